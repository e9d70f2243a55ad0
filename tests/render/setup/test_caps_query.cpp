// The capability query over fake GL strings and limits.
#include "platform/gl/gl_loader.h"
#include "platform/gl/gl_values.h"
#include "render/texture/texture_record.h"
#include "tests/render/render_fixture.h"

namespace {

class CapsQuery : public RenderFixture {
 protected:
  void SetUp() override {
    gl.vendor = "Vendor";
    gl.renderer = "Renderer";
    gl.integers[VR_GL_MAX_TEXTURE_SIZE] = 8192;
    gl.integers[VR_GL_MAX_3D_TEXTURE_SIZE] = 0;
    gl.integers[VR_GL_STENCIL_BITS] = 8;
    gl.integers[VR_GL_MAX_LIGHTS] = 8;
    gl.integers[VR_GL_MAX_TEXTURE_UNITS_ARB] = 8;
  }
  // Runs the query at a path level and returns what it printed.
  std::string Query(int level) {
    g_vadurov.pathLevel = level;
    testing::internal::CaptureStdout();
    vadurov_QueryCaps();
    return testing::internal::GetCapturedStdout();
  }
  uint32_t A() const { return g_vadurov.caps.wordA; }
  uint32_t B() const { return g_vadurov.caps.wordB; }
};

TEST_F(CapsQuery, WithoutAContextOnlyWindowedModeIsAllowed) {
  gl.context = false;
  Start();
  EXPECT_EQ(vadurov_CapsQueried(), 0);
  EXPECT_EQ(initOutput, "");
  vadurov_Caps caps;
  vrRenderGetCaps(&caps);
  EXPECT_EQ(caps.wordA, VADUROV_CAPS_A_WINDOWED_OK);
  EXPECT_EQ(caps.maxTextureWidth, 1024u);
  EXPECT_EQ(caps.minTextureHeight, 32u);
  EXPECT_EQ(caps.max3DDepth, 64u);
  EXPECT_EQ((caps.wordA >> VADUROV_CAPS_A_UNITS_SHIFT) & 7, 0u);
  // Defaults of start-up: vertex path 3 and orientation 0 mirrored in word B.
  EXPECT_EQ((caps.wordB >> VADUROV_CAPS_B_PATH_SHIFT) & 7, 3u);
  EXPECT_EQ(vadurov_GetAspectRatio(), 0.75f);
  vrRenderGetCaps(nullptr);  // nothing happens
}

TEST_F(CapsQuery, LimitsCountsAndWords) {
  Start();
  std::string out = Query(1);
  EXPECT_EQ(vadurov_CapsQueried(), 1);
  const vadurov_Caps& c = *vadurov_CapsRecord();
  EXPECT_EQ(c.maxTextureWidth, 8192u);
  EXPECT_EQ(c.maxTextureHeight, 8192u);
  EXPECT_EQ(c.max3DWidth, 0u);
  EXPECT_EQ(c.max3DDepth, 1u);  // a depth of 0 becomes 1
  EXPECT_EQ(c.stencilBits, 8u);
  EXPECT_EQ((A() >> VADUROV_CAPS_A_LIGHTS_SHIFT) & 7, 7u);  // 8 clamped
  EXPECT_EQ((A() >> VADUROV_CAPS_A_UNITS_SHIFT) & 7, 7u);
  EXPECT_EQ(A() & VADUROV_CAPS_A_SET, VADUROV_CAPS_A_SET);
  EXPECT_EQ(A() & VADUROV_CAPS_A_CLEARED, 0u);
  EXPECT_EQ(B() & 0x7F, 0x7Fu);
  EXPECT_TRUE(B() & VADUROV_CAPS_B_BIT16);
  EXPECT_FALSE(B() & VADUROV_CAPS_B_BIT15);
  // Texture formats are not probed yet: bits 10-13 and 17 stay clear.
  EXPECT_EQ(B() & (VADUROV_CAPS_B_PALETTED | VADUROV_CAPS_B_COMPRESSED_PALETTED | VADUROV_CAPS_B_DXT), 0u);
  EXPECT_EQ(B() & VADUROV_CAPS_B_CLEARED, 0u);
  EXPECT_EQ(std::string(c.description), "REF GL 1.2: -Vendor- certified 1.1 Specs: none.(Renderer) ");
  EXPECT_EQ(out, "\n" + std::string(c.description));
}

TEST_F(CapsQuery, PathLevelZeroHasNoUnitsAndTheShortPrefix) {
  Start();
  Query(0);
  EXPECT_EQ((A() >> VADUROV_CAPS_A_UNITS_SHIFT) & 7, 0u);
  EXPECT_EQ(std::string(vadurov_CapsRecord()->description).rfind("REF GL 1.1: -Vendor- certified", 0), 0u);
}

TEST_F(CapsQuery, DescriptionByLevelVendorAndRendererLength) {
  Start();
  struct Case {
    int level;
    std::string vendor, renderer, expected;
  } cases[] = {
      {2, "V", "R", "REF GL 1.3: -V- certified 1.1 Specs: none.(R) "},
      {3, "NVIDIA Corporation", "R", "T&L: -NVIDIA Corporation- certified 1.1 Specs: NV Ext.(R) "},
      {4, "NVIDIA Corporation", "R", "T&L: -NVIDIA Corporation- certified 1.1 Specs: none.(R) "},
      {1, "V", std::string(127, 'r'), "REF GL 1.2: -V- certified 1.1 Specs: none.(" + std::string(127, 'r') + ") "},
      {1, "V", std::string(128, 'r'), "REF GL 1.2: -V- certified 1.1 Specs: none."},
  };
  for (const Case& c : cases) {
    gl.vendor = c.vendor;
    gl.renderer = c.renderer;
    Query(c.level);
    EXPECT_EQ(std::string(vadurov_CapsRecord()->description), c.expected) << c.level;
  }
  // A long vendor string is cut at 255 characters.
  gl.vendor = std::string(400, 'v');
  Query(1);
  EXPECT_EQ(std::string(vadurov_CapsRecord()->description).size(), 255u);
}

TEST_F(CapsQuery, SoftwareRendererNames) {
  Start();
  struct Case {
    const char* renderer;
    int software;
  } cases[] = {{"Mesa DRI Intel", 1},     {"MESA", 0},          {"llvmpipe (LLVM 15.0.6, 256 bits)", 0},
               {"GDI Generic microsoft", 1}, {"Software Rasterizer", 1}, {"software", 0}};
  for (const Case& c : cases) {
    gl.renderer = c.renderer;
    Query(1);
    EXPECT_EQ(vadurov_IsSoftwareRenderer(), c.software) << c.renderer;
  }
}

TEST_F(CapsQuery, EdgeClampChangesTheWrapTable) {
  Start();
  g_vadurovWrapTable[1] = VR_GL_CLAMP;
  Query(1);
  EXPECT_EQ(g_vadurovWrapTable[1], VR_GL_CLAMP);
  gl.extensions = "GL_ARB_multitexture GL_EXT_texture_edge_clamp";
  Query(1);
  EXPECT_EQ(g_vadurovWrapTable[1], VR_GL_CLAMP_TO_EDGE);
  g_vadurovWrapTable[1] = VR_GL_CLAMP;
}

TEST_F(CapsQuery, AccumulationTestDeletesItsTexture) {
  Start();
  gl.clear();
  Query(1);
  EXPECT_EQ(Calls("glCopyTexImage2D"), std::vector<std::string>{"glCopyTexImage2D(3553,0,6408,0,0,512,512,0)"});
  EXPECT_EQ(Calls("glClearAccum"), std::vector<std::string>{"glClearAccum(0,0,0,0)"});
  EXPECT_EQ(Calls("glAccum"), (std::vector<std::string>{"glAccum(256,0.25)", "glAccum(258,1)"}));
  EXPECT_EQ(Calls("glReadBuffer"), (std::vector<std::string>{"glReadBuffer(1029)", "glReadBuffer(1029)"}));
  EXPECT_EQ(Calls("glClear"), (std::vector<std::string>{"glClear(512)", "glClear(16384)"}));
  EXPECT_EQ(Count("glCopyTexSubImage2D"), 1u);
  // Each query leaves no texture behind.
  Query(1);
  EXPECT_TRUE(gl.textures.empty());
  EXPECT_EQ(Count("glDeleteTextures"), 2u);
}

// Start-up puts the test off: the query leaves the bit and the frame buffer
// alone, and the pending test later runs once, as the query would have run
// it, with what it changes put back.
TEST_F(CapsQuery, PutOffAccumulationTestRunsOnceLaterAndPutsItsStateBack) {
  gl.extensions = "GL_EXT_compiled_vertex_array GL_ARB_multitexture";
  gl.integers[VR_GL_UNPACK_ALIGNMENT] = 4;
  Start();
  vrInitGLExtEntryPoints();  // so that the unit choice reaches the fake
  g_vadurov.caps.wordA &= ~VADUROV_CAPS_A_ACCUM_FAST;
  vadurov_DeferAccumTest(1);
  gl.clear();
  Query(1);
  EXPECT_EQ(vadurov_AccumTestPending(), 1);
  EXPECT_EQ(A() & VADUROV_CAPS_A_ACCUM_FAST, 0u);
  EXPECT_EQ(Count("glAccum") + Count("glCopyTexImage2D") + Count("glClear"), 0u);
  EXPECT_EQ(vadurov_CapsQueried(), 1);  // the rest of the query is done

  gl.clear();
  gl.error = VR_GL_INVALID_OPERATION;  // as glAccum raises without an accumulation buffer
  EXPECT_EQ(vadurov_RunPendingAccumTest(), 1);
  EXPECT_EQ(gl.error, 0u);  // read off, not left for the frame's checks
  EXPECT_EQ(vadurov_AccumTestPending(), 0);
  // No clock runs here: both passes take no time, so the pass counts as fast.
  EXPECT_TRUE(A() & VADUROV_CAPS_A_ACCUM_FAST);
  const std::vector<std::string> all = gl.callTexts();
  auto at = [&](const std::string& text) {
    for (size_t i = 0; i < all.size(); ++i)
      if (all[i] == text) return static_cast<int>(i);
    return -1;
  };
  const int push = at("glPushAttrib(270880)"), pop = at("glPopAttrib()");
  ASSERT_GE(push, 0);
  ASSERT_GT(pop, push);
  EXPECT_GT(at("glActiveTextureARB(33984)"), push);
  EXPECT_GT(at("glDisable(3089)"), push);
  for (const char* inside : {"glCopyTexImage2D(3553,0,6408,0,0,512,512,0)", "glAccum(256,0.25)", "glAccum(258,1)",
                             "glClear(16384)", "glClearAccum(0,0,0,0)"}) {
    EXPECT_GT(at(inside), at("glDisable(3089)")) << inside;
    EXPECT_LT(at(inside), pop) << inside;
  }
  EXPECT_TRUE(gl.textures.empty());
  EXPECT_EQ(Calls("glPixelStorei").back(), "glPixelStorei(3317,4)");  // the alignment read before
  EXPECT_GT(at("glPixelStorei(3317,4)"), pop);

  // Once only; afterwards queries test at once again.
  gl.clear();
  EXPECT_EQ(vadurov_RunPendingAccumTest(), 0);
  EXPECT_TRUE(gl.calls.empty());
  Query(1);
  EXPECT_EQ(vadurov_AccumTestPending(), 0);
  EXPECT_EQ(Count("glAccum"), 2u);
}

TEST_F(CapsQuery, PendingAccumulationTestIsDroppedWithItsWindow) {
  Start();
  vadurov_DeferAccumTest(1);
  Query(1);
  ASSERT_EQ(vadurov_AccumTestPending(), 1);
  vrRenderShutdown();
  EXPECT_EQ(vadurov_AccumTestPending(), 0);

  // The context gone before the pending test runs: nothing is drawn.
  vadurov_DeferAccumTest(1);
  Start();
  ASSERT_EQ(vadurov_AccumTestPending(), 1);
  gl.context = false;
  gl.clear();
  EXPECT_EQ(vadurov_RunPendingAccumTest(), 0);
  EXPECT_EQ(vadurov_AccumTestPending(), 0);
  EXPECT_EQ(Count("glAccum") + Count("glCopyTexImage2D"), 0u);
}

TEST_F(CapsQuery, AccumulationOperations) {
  Start();
  gl.clear();
  for (int op = -1; op <= 5; ++op) vadurov_Accum(op, 0.5f);
  EXPECT_EQ(Calls("glAccum"), (std::vector<std::string>{"glAccum(256,0.5)", "glAccum(257,0.5)", "glAccum(260,0.5)",
                                                        "glAccum(259,0.5)", "glAccum(258,0.5)"}));
}

TEST_F(CapsQuery, ShutdownForgetsTheBlock) {
  Start();
  vrRenderShutdown();
  EXPECT_EQ(g_vadurov.tables.textures, nullptr);
  EXPECT_EQ(vadurov_CapsRecord()->memory, nullptr);
}

}  // namespace
