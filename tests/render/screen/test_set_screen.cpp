// The screen set-up over the fake window host and the fake GL: sizes by
// orientation, the path level, GL defaults, and the display state.
#include <algorithm>

#include "platform/gl/gl_loader.h"
#include "platform/gl/gl_values.h"
#include "platform/window/glfw.h"
#include "platform/window/win_backend.h"
#include "render/texture/texture_record.h"
#include "tests/render/render_fixture.h"
#include "tests/support/win_fake_host.h"

namespace {

// Opens screens with vadurov_SetScreen and compares the stored display mode, viewport, state
// words, printed text and logged GL calls with values worked out from the request. SetUp puts the
// window backend in place before glfwInit, then starts the renderer, then sets the orientation.
// Open empties both call logs and captures the output, so a test sees what the last opening did.
// Extension and renderer strings have to be in the fake before Open, because the path level comes
// out of that call.
const char kLevel1[] = "GL_EXT_compiled_vertex_array GL_ARB_multitexture";
const char kLevel4[] =
    "GL_EXT_compiled_vertex_array GL_ARB_multitexture GL_ARB_vertex_program GL_ARB_texture_compression "
    "GL_ARB_vertex_buffer_object";

class SetScreen : public RenderFixture {
 protected:
  void SetUp() override {
    host.current = {1920, 1080, 24, 60};
    host.workArea = {0, 0, 1920, 1080};
    glfw_SetBackend(&backend);
    ASSERT_EQ(glfwInit(), 1);
    gl.extensions = kLevel1;
    Start();
    Orientation(0);
  }
  void TearDown() override {
    // Terminating needs the backend still installed; the pointer is cleared afterwards because the
    // backend dies with the fixture.
    glfwTerminate();
    glfw_SetBackend(nullptr);
  }
  void Orientation(int o) { vadurov_SetOrientationBits(o); }
  // vadurov_SetScreen with its output captured.
  int Open(int w, int h, int bits = 24, int fullscreen = 0) {
    gl.clear();
    host.calls.clear();
    testing::internal::CaptureStdout();
    int ok = vadurov_SetScreen(w, h, bits, 0, fullscreen);
    output = testing::internal::GetCapturedStdout();
    return ok;
  }
  vadurov_DisplayMode Mode() {
    vadurov_DisplayMode m;
    vadurov_GetDisplayMode(&m);
    return m;
  }
  std::vector<int> Viewport() {
    int v[4];
    vadurov_GetViewport(v);
    return std::vector<int>(v, v + 4);
  }

  win_FakeHost host;
  // Built from host, so host has to stay declared above it: members are initialised in declaration
  // order.
  glfw_WinBackend backend{host};
  std::string output;
};

TEST_F(SetScreen, WindowAtOrientationZero) {
  ASSERT_EQ(Open(800, 600), 1);
  vadurov_DisplayMode m = Mode();
  EXPECT_EQ(m.width, 800);
  EXPECT_EQ(m.height, 600);
  // 800 pixels of 3 bytes each make a row of 2400.
  EXPECT_EQ(m.pitch, 2400);
  EXPECT_EQ(m.colourBits, 24);
  EXPECT_EQ(m.refreshRate, 60);
  EXPECT_EQ(m.fullScreen, 0);
  EXPECT_FLOAT_EQ(vadurov_GetAspectRatio(), 0.75f);
  EXPECT_EQ(Viewport(), (std::vector<int>{0, 0, 800, 600}));
  EXPECT_EQ(Calls("glScissor"), std::vector<std::string>{"glScissor(0,0,800,600)"});
  EXPECT_EQ(glfwGetWindowParam(GLFW_OPENED), 1);
  const win_PixelFormat& f = host.lastSpec.format;
  EXPECT_EQ(std::vector<int>({f.red, f.green, f.blue, f.alpha, f.depth, f.stencil}),
            (std::vector<int>{8, 8, 8, 0, 32, 0}));
  EXPECT_FALSE(host.lastSpec.fullscreen);
  // The projection is the identity and the defaults are sent.
  EXPECT_EQ(gl.top(VR_GL_PROJECTION)[0], 1.0f);
  EXPECT_EQ(Calls("glDrawBuffer"), std::vector<std::string>{"glDrawBuffer(1029)"});
  // Parameter 33272 is sent twice, so the second value, 33273, is the one left in force.
  EXPECT_EQ(Calls("glLightModeli"), (std::vector<std::string>{"glLightModeli(2898,1)", "glLightModeli(33272,33274)",
                                                               "glLightModeli(33272,33273)"}));
  EXPECT_EQ(Calls("glPolygonOffset"), std::vector<std::string>{"glPolygonOffset(1.1,4)"});
  EXPECT_EQ(Calls("glTexGeni"), (std::vector<std::string>{"glTexGeni(8192,9472,9218)", "glTexGeni(8193,9472,9218)"}));
  EXPECT_EQ(Calls("glHint"), (std::vector<std::string>{"glHint(3152,4354)", "glHint(3153,4354)"}));
  EXPECT_EQ(g_vadurovFilterTable[1], VR_GL_LINEAR);
  vadurov_PictureDesc d;
  vadurov_CopyScreenDescription(&d);
  EXPECT_EQ(d.format, static_cast<uint32_t>(VADUROV_FORMAT_24BIT));
  EXPECT_EQ(d.flags, VADUROV_DISPLAY_WINDOWED);
  EXPECT_EQ(d.spare0, 800);
}

// Orientation 1 keeps the height and narrows the picture to 3:4: 600 * 3 / 4 = 450. The 350
// columns left over are split evenly, which puts the left edge at 175.
TEST_F(SetScreen, ThreeByFourDisplayIsCentred) {
  Orientation(1);
  ASSERT_EQ(Open(800, 600), 1);
  EXPECT_EQ(Mode().width, 450);
  EXPECT_EQ(Mode().height, 600);
  EXPECT_EQ(Mode().pitch, 2400);  // the window's row
  EXPECT_FLOAT_EQ(vadurov_GetAspectRatio(), 4.0f / 3.0f);
  EXPECT_EQ(Viewport(), (std::vector<int>{175, 0, 450, 600}));
  vadurov_PictureDesc d;
  vadurov_CopyScreenDescription(&d);
  EXPECT_EQ(d.flags, VADUROV_DISPLAY_WINDOWED | (1 << VADUROV_DISPLAY_ORIENTATION_SHIFT));
}

// Orientation 2 exchanges the width and height of the request, so the viewport starts at 0, 0 with
// no centring offset.
TEST_F(SetScreen, QuarterTurnSwapsTheWindowedSizes) {
  Orientation(2);
  ASSERT_EQ(Open(800, 600), 1);
  EXPECT_EQ(Mode().width, 600);
  EXPECT_EQ(Mode().height, 800);
  EXPECT_FLOAT_EQ(vadurov_GetAspectRatio(), 4.0f / 3.0f);
  EXPECT_EQ(Viewport(), (std::vector<int>{0, 0, 600, 800}));
}

// Each side is cut to the desktop on its own: 3000 becomes 1920 and 2000 becomes 1080, so the 3:2
// shape is not kept.
TEST_F(SetScreen, ClampsToTheDesktopAndRefusesBadRequests) {
  ASSERT_EQ(Open(3000, 2000), 1);
  EXPECT_EQ(Mode().width, 1920);
  EXPECT_EQ(Mode().height, 1080);
  // Sizes below 1 fail before anything changes.
  EXPECT_EQ(Open(0, 600), 0);
  EXPECT_EQ(glfwGetWindowParam(GLFW_OPENED), 1);
  // Other colour bits fail after the old window was closed.
  EXPECT_EQ(Open(800, 600, 15), 0);
  EXPECT_EQ(glfwGetWindowParam(GLFW_OPENED), 0);
  EXPECT_EQ(vadurov_SetScreenByIndex(10, 0), 0);
  EXPECT_EQ(vadurov_SetScreenByIndex(5, 0), 1);
  EXPECT_EQ(Mode().width, 800);
  EXPECT_EQ(Mode().colourBits, 16);
}

TEST_F(SetScreen, PathLevelFromTheEntryPoints) {
  // The level is the expected path level, and arb tells whether the OPENGLARB line must be
  // printed. The last two rows differ in the renderer string alone.
  struct Case {
    std::string extensions, renderer;
    int level;
    bool arb;
  } cases[] = {
      {"GL_ARB_multitexture", "Hardware", 0, false},
      {kLevel1, "Hardware", 1, false},
      {kLevel4, "Hardware", 4, true},
      {kLevel4, "Mesa software", 1, false},  // never level 4 on a software renderer
  };
  for (const Case& c : cases) {
    gl.extensions = c.extensions;
    gl.renderer = c.renderer;
    ASSERT_EQ(Open(640, 480), 1);
    EXPECT_EQ(vadurov_GetPathLevel(), c.level) << c.extensions << " / " << c.renderer;
    EXPECT_EQ(output.find("\nOPENGLARB") != std::string::npos, c.arb) << output;
    EXPECT_NE(output.find(std::string(c.level == 0 ? "\nREF GL 1.1: -Fake" : "\nREF GL 1.2: -Fake")),
              std::string::npos)
        << output;
    // A software renderer hints for speed (and filters nearest).
    EXPECT_EQ(Calls("glHint").front(), c.renderer == "Hardware" ? "glHint(3152,4354)" : "glHint(3152,4353)");
    EXPECT_EQ(g_vadurovFilterTable[1], c.renderer == "Hardware" ? VR_GL_LINEAR : VR_GL_NEAREST);
    // Finish flushes at path level 4 and waits below it.
    gl.clear();
    vadurov_Finish();
    EXPECT_EQ(Count(c.level == 4 ? "glFlush" : "glFinish"), 1u);
  }
}

// States switched on after the first opening must survive two more: 0x22 is blending (0x2) plus
// the depth test (0x20), and the fake GL has to agree with the mask. Textures made while opening
// must be gone again, or every mode change would leak.
TEST_F(SetScreen, ReopeningLeaksNoTextureAndKeepsTheStates) {
  ASSERT_EQ(Open(640, 480), 1);
  vadurov_EnableState(VADUROV_STATE_BLEND);
  vadurov_EnableState(VADUROV_STATE_DEPTH_TEST);
  ASSERT_EQ(Open(640, 480), 1);
  ASSERT_EQ(Open(640, 480), 1);
  EXPECT_TRUE(gl.textures.empty());
  EXPECT_EQ(vadurov_GetStateMask(), 0x22u);
  EXPECT_EQ(gl.enabled.count(VR_GL_BLEND), 1u);
  EXPECT_EQ(gl.enabled.count(VR_GL_DEPTH_TEST), 1u);
  vadurov_DisableState(VADUROV_STATE_BLEND);
  vadurov_DisableState(VADUROV_STATE_DEPTH_TEST);
}

// Enabling an orientation state opens the screen again by itself, from the size first asked for.
// Going back to orientation 0 gives 800 x 600 again, not a size derived from the narrowed 450.
TEST_F(SetScreen, OrientationStatesReopenTheScreen) {
  ASSERT_EQ(Open(800, 600), 1);
  vadurov_EnableState(VADUROV_STATE_ORIENTATION1);
  EXPECT_EQ(Mode().width, 450);
  EXPECT_EQ(Viewport()[0], 175);
  EXPECT_EQ((vadurov_CapsRecord()->wordB >> 22) & 3, 1u);
  vadurov_EnableState(VADUROV_STATE_ORIENTATION0);
  EXPECT_EQ(Mode().width, 800);
  EXPECT_EQ(Mode().height, 600);
  EXPECT_EQ((vadurov_CapsRecord()->wordB >> 22) & 3, 0u);
}

TEST_F(SetScreen, SixteenBitsAndFullScreenFormats) {
  ASSERT_EQ(Open(640, 480, 16), 1);
  // A reference into the host, so it changes with the next opening; the 5-6-5 check has to come
  // before that.
  const win_PixelFormat& f = host.lastSpec.format;
  EXPECT_EQ(std::vector<int>({f.red, f.green, f.blue, f.alpha}), (std::vector<int>{5, 6, 5, 0}));
  ASSERT_EQ(Open(640, 480, 24, 1), 1);
  EXPECT_EQ(host.lastSpec.format.alpha, 8);  // full screen always asks for alpha
  EXPECT_TRUE(host.lastSpec.fullscreen);
  EXPECT_EQ(Mode().fullScreen, 1);
  // With the host refusing the window, the call returns 0 and nothing is left open: the earlier
  // full-screen window is not brought back.
  host.createOk = false;
  EXPECT_EQ(Open(640, 480, 24, 1), 0);
  EXPECT_EQ(glfwGetWindowParam(GLFW_OPENED), 0);
}

TEST_F(SetScreen, ClearsSwapsAndTiles) {
  ASSERT_EQ(Open(640, 480), 1);
  gl.clear();
  vadurov_Clear(7);
  EXPECT_EQ(Calls("glClear"), (std::vector<std::string>{"glClear(16384)", "glClear(256)", "glClear(512)"}));
  vadurov_ClearAccum(0.5f, 0, 0, 1);
  EXPECT_EQ(Calls("glClearAccum"), std::vector<std::string>{"glClearAccum(0.5,0,0,1)"});
  int swaps = host.swaps;
  vadurov_SwapBuffers(1);
  vadurov_SwapBuffers(0);
  EXPECT_EQ(host.swaps, swaps + 2);
  EXPECT_EQ(vadurov_GetRefreshRate(0), 60);

  // Expected tile counts for the width at full, half, quarter and eighth size. The width is halved
  // rounding down, then divided by 256 rounding up: 1025 gives 5 at full size, and 512 / 256 = 2
  // at half. A width of 1 halves to 0 and needs no tile.
  struct Case {
    int width, across[4];
  } cases[] = {{1024, {4, 2, 1, 1}}, {1025, {5, 2, 1, 1}}, {2048, {8, 4, 2, 1}}, {1, {1, 0, 0, 0}}};
  const int slots[4] = {0, 2, 3, 4};
  for (const Case& c : cases) {
    vadurov_SetViewport(0, 0, c.width, 256);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(vadurov_GetTileCount(slots[i], 0), c.across[i]) << c.width << " / " << i;
    EXPECT_EQ(vadurov_GetTileCount(1, 0), c.across[0]);  // the full-size pair, kept twice
    EXPECT_EQ(vadurov_GetTileCount(0, 1), 1);
  }
  float x = 0, y = 0;
  // Scales by the screen of 640 x 480, not by the viewport, which the loop left at 1 x 256: 0.5 *
  // 640 = 320 and 0.25 * 480 = 120.
  vadurov_ScaleToScreen(&x, &y, 0.5f, 0.25f);
  EXPECT_FLOAT_EQ(x, 320.0f);
  EXPECT_FLOAT_EQ(y, 120.0f);
}

TEST_F(SetScreen, DisplayModesOfferedUntilRefused) {
  host.modes = {{640, 480, 32, 60}, {800, 600, 16, 60}, {8192, 4096, 32, 60}, {1024, 768, 32, 60}};
  // Static because the callbacks are lambdas without captures, which cannot reach an ordinary
  // local vector. It outlives the test body, hence the clear before each listing.
  static std::vector<std::pair<int, int>> seen;
  seen.clear();
  vadurov_ListDisplayModes([](const vadurov_DisplayMode* m) {
    seen.emplace_back(m->width, m->height);
    return 1;
  });
  // In the window layer's order (by depth, then size), the mode too large
  // for the screen tables left out.
  EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{800, 600}, {640, 480}, {1024, 768}}));
  seen.clear();
  // A return of 0 ends the listing after the mode just offered, so one entry is kept.
  vadurov_ListDisplayModes([](const vadurov_DisplayMode* m) {
    seen.emplace_back(m->width, m->height);
    return 0;
  });
  EXPECT_EQ(seen.size(), 1u);
}

}  // namespace
