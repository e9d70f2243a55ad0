// Light setters and screen locks on the fake GL.
#include "platform/gl/gl_values.h"
#include "render/lights/lights.h"
#include "tests/render/render_fixture.h"

namespace {
// Drives the light setters and the screen lock pair, then checks both the GL calls and the copies
// the renderer keeps. The setters turn small light and parameter numbers into GL enums, and a
// number outside the table makes no call. A lock sets a bit in the surface's flags; the matching
// unlock clears it and draws if it was given pixels.
class Lights : public RenderFixture {};

TEST_F(Lights, SettersMapThroughTheirTables) {
  Start();
  gl.clear();
  // A light has no position to return until one has been set.
  EXPECT_EQ(vadurov_LightPosition(3), nullptr);
  vadurov_SetLightColor(1, 0, 0.5f, 1.0f, 0.25f, 0.0f);
  vadurov_SetLightColor(0, 3, 1, 1, 1, 1);
  vadurov_SetLightColor(0, 4, 1, 1, 1, 1);  // outside the table
  vadurov_SetLightf(2, 4, 0.125f);
  vadurov_SetLightVector(3, 0, 1, 2, 3, 0);
  vadurov_SetLightVector(3, 1, 0, 0, -1, 0);
  vadurov_EnableLight(4, 1);
  vadurov_EnableLight(4, 0);
  EXPECT_EQ(Calls("glLightfv"),
            (std::vector<std::string>{"glLightfv(16385,4609,ptr)", "glLightfv(16384,4610,ptr)",
                                      "glLightfv(16387,4611,ptr)", "glLightfv(16387,4612,ptr)"}));
  EXPECT_EQ(Calls("glLightf"), std::vector<std::string>{"glLightf(16386,4617,0.125)"});
  EXPECT_EQ(Calls("glEnable"), std::vector<std::string>{"glEnable(16388)"});
  EXPECT_EQ(Calls("glDisable"), std::vector<std::string>{"glDisable(16388)"});
  const float* d = vadurov_DiffuseCopy();
  // The setter takes alpha first, so red is 1 and green 0.25; the copy's alpha is 1, not the 0.5
  // passed.
  EXPECT_EQ(d[0], 1.0f);
  EXPECT_EQ(d[1], 0.25f);
  EXPECT_EQ(d[3], 1.0f);
  const float* p = vadurov_LightPosition(3);
  EXPECT_EQ(p[2], 3.0f);
  EXPECT_EQ(vadurov_LightPosition(8), nullptr);
  float v[4];
  vadurov_SetVec4(v, 1, 2, 3, 4);
  EXPECT_EQ(v[3], 4.0f);
  vadurov_SetVec4(nullptr, 1, 2, 3, 4);
}

TEST_F(Lights, ScreenLocksSetAndClearBitZero) {
  Start();
  g_vadurov.screen.width = 4;
  g_vadurov.screen.height = 2;
  g_vadurov.windowWidth = 3;
  vadurov_PictureDesc out;
  EXPECT_EQ(vadurov_LockScreen(1, &out), 0);
  EXPECT_TRUE(g_vadurov.screen.flags & VADUROV_DISPLAY_LOCKED);
  // The lock reports the window's width, 3, not the screen's 4.
  EXPECT_EQ(out.width, 3);
  vadurov_LockScreen(2, &out);
  EXPECT_TRUE(g_vadurov.backBuffer.flags & VADUROV_DISPLAY_LOCKED);
  gl.clear();
  const uint32_t px[2] = {0xAA, 0xBB};
  vadurov_UnlockScreen(1, px, 1, 0, 2, 1);
  EXPECT_FALSE(g_vadurov.screen.flags & VADUROV_DISPLAY_LOCKED);
  // The draw covers the whole 4 x 2 screen although px holds two pixels.
  EXPECT_EQ(Calls("glDrawPixels"), std::vector<std::string>{"glDrawPixels(4,2," + std::to_string(VR_GL_BGRA) + ",5121,ptr)"});
  // Null pixels still release the lock but draw nothing, so the count stays at 1.
  vadurov_UnlockScreen(2, nullptr, 0, 0, 9, 9);
  EXPECT_FALSE(g_vadurov.backBuffer.flags & VADUROV_DISPLAY_LOCKED);
  EXPECT_EQ(Count("glDrawPixels"), 1u);
}
}  // namespace
