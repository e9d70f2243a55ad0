// Texture environments per mode and path level.
#include "platform/gl/gl_loader.h"
#include "tests/render/render_fixture.h"

namespace {

// Checks vadurov_SetTexEnv by the exact, ordered list of GL calls it issues on the recording fake
// GL. SetUp starts the renderer, loads the extension entry points and sets path level 1, then
// clears the log so that only the calls of the test body remain. EnvCalls reduces that log to unit
// selections and glTexEnv calls, which the tests compare as text.
class TexEnv : public RenderFixture {
 protected:
  void SetUp() override {
    gl.extensions = "GL_EXT_compiled_vertex_array GL_ARB_multitexture";
    Start(4, 2);
    ASSERT_EQ(vrInitGLExtEntryPoints(), 0);  // no 3D textures, but the units are there
    ASSERT_NE(vrGLExt.glActiveTextureARB, nullptr);
    g_vadurov.pathLevel = 1;
    gl.clear();
  }
  std::vector<std::string> EnvCalls() const {
    std::vector<std::string> out;
    // rfind at position 0 can match only at the start, so this is a prefix test that takes
    // glTexEnvf and glTexEnvi alike.
    for (const auto& c : gl.calls)
      if (c.name == "glActiveTextureARB" || c.name.rfind("glTexEnv", 0) == 0) out.push_back(c.text());
    return out;
  }
};

TEST_F(TexEnv, PlainModesSelectTheUnit) {
  struct Case {
    int unit, mode;
    const char* glMode;
  } cases[] = {{0, 0, "7681"}, {1, 1, "8448"}, {0, 4, "260"}};
  for (const Case& c : cases) {
    gl.clear();
    vadurov_SetTexEnv(c.unit, c.mode);
    // The plain modes send a scale of 1 as well: GL keeps the value per unit, so a 2 or 4 left by
    // a combiner mode would otherwise carry over.
    EXPECT_EQ(EnvCalls(), (std::vector<std::string>{"glActiveTextureARB(" + std::to_string(33984 + c.unit) + ")",
                                                    std::string("glTexEnvf(8960,8704,") + c.glMode + ")",
                                                    "glTexEnvf(8960,34163,1)"}));
    EXPECT_EQ(vadurov_GetTexEnv(c.unit), c.mode);
  }
}

TEST_F(TexEnv, CombinerModesScaleTheColour) {
  struct Case {
    int mode;
    const char* function;
    const char* scale;
  } cases[] = {{2, "8448", "2"}, {3, "8448", "4"}, {5, "260", "2"}, {6, "260", "4"}, {7, "3042", "1"}};
  for (const Case& c : cases) {
    gl.clear();
    vadurov_SetTexEnv(1, c.mode);
    EXPECT_EQ(EnvCalls(), (std::vector<std::string>{
                              "glActiveTextureARB(33985)", "glTexEnvi(8960,8704,34160)",
                              std::string("glTexEnvi(8960,34161,") + c.function + ")", "glTexEnvi(8960,34176,34167)",
                              "glTexEnvi(8960,34192,768)", "glTexEnvi(8960,34177,5890)", "glTexEnvi(8960,34193,768)",
                              "glTexEnvi(8960,34178,5890)", "glTexEnvi(8960,34194,770)",
                              std::string("glTexEnvf(8960,34163,") + c.scale + ")"}))
        << c.mode;
  }
}

TEST_F(TexEnv, UnitsBeyondTheTablesAreIgnored) {
  // The driver reports 7 units; the tables hold the profile's 2.
  vadurov_SetTexEnv(2, 1);
  vadurov_SetTexEnv(-1, 1);
  vadurov_SetTexEnv(0, 8);
  EXPECT_TRUE(gl.calls.empty());
  EXPECT_EQ(vadurov_GetTexEnv(2), -1);
}

TEST_F(TexEnv, PathLevelZeroSetsOnlyTheMode) {
  g_vadurov.pathLevel = 0;
  // Unit 5 is past the tables, yet the mode still goes out here: path level 0 selects no unit and
  // sends no scale.
  vadurov_SetTexEnv(5, 7);
  EXPECT_EQ(EnvCalls(), std::vector<std::string>{"glTexEnvf(8960,8704,3042)"});
}

}  // namespace
