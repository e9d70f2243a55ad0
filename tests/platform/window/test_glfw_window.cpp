/*
 * Runs the window layer's public calls over an in-memory back end and compares what the layer
 * reports with what reached the host's recorded fields. Hints and backdrops are set before an open
 * and used up by it. Events are queued on the host and change the layer's state only when polled,
 * either directly or by a swap with auto poll on. The last two tests need no window: one checks
 * the scaling of a backdrop into a pixel buffer, the other the numeric values of the tokens and
 * the layout of the video-mode struct.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/window/window_backdrop.h"
#include "tests/platform/window/glfw_fixture.h"

namespace {

// The flag is cleared in the constructor because GoogleTest runs it before SetUp. Tests on this
// class choose their own open arguments, while those directly on NullWindowTest start with an
// 800-wide window already open.
class LayerTest : public NullWindowTest {
 protected:
  LayerTest() { openWindow = false; }
};

// Without a back end each call must give a neutral answer and not reach for a host. The second
// half attaches a host whose start fails, which must leave the layer as if init had not been
// called. That host is a local, so it is detached before it goes out of scope.
TEST(GlfwGuards, NothingWorksBeforeInitOrWithoutBackEnd) {
  glfw_SetBackend(nullptr);
  EXPECT_EQ(glfwInit(), 0);
  EXPECT_EQ(glfwOpenWindow(640, 480, 8, 8, 8, 0, 0, 0, GLFW_WINDOW), 0);
  EXPECT_EQ(glfwGetWindowParam(GLFW_OPENED), 0);
  EXPECT_EQ(glfwGetKey('A'), 0);
  EXPECT_EQ(glfwGetTime(), 0.0);
  EXPECT_EQ(glfwCreateThread([](void*) {}, nullptr), -1);
  // Unlike its neighbours this answers 1, so a caller waiting for a thread that cannot exist is
  // told the wait is over.
  EXPECT_EQ(glfwWaitThread(1, GLFW_WAIT), 1);
  EXPECT_EQ(glfwCreateMutex(), nullptr);
  EXPECT_EQ(glfwGetNumberOfProcessors(), 0);
  int major = 0, minor = 0, rev = 0;
  glfwGetVersion(&major, &minor, &rev);  // no guard
  // The three parts are packed into one number: 2, 4 and 2 give 200 + 40 + 2 = 242.
  EXPECT_EQ(major * 100 + minor * 10 + rev, 242);
  // Each of the three out pointers may be null.
  glfwGetVersion(nullptr, nullptr, nullptr);

  glfw_NullBackend host;
  host.startResult = 0;
  glfw_SetBackend(&host);
  EXPECT_EQ(glfwInit(), 0);
  EXPECT_EQ(glfwGetWindowParam(GLFW_OPENED), 0);
  glfw_SetBackend(nullptr);
}

// A repeated init reports success without starting the host again, so the start count stays at 1.
// After terminate an open is refused, and a new init starts the host a second time.
TEST_F(LayerTest, InitTwiceAndTerminateRestart) {
  EXPECT_EQ(glfwInit(), 1);
  EXPECT_EQ(host.started, 1);
  EXPECT_GT(glfwGetNumberOfProcessors(), 0);
  glfwTerminate();
  EXPECT_EQ(host.shutdowns, 1);
  EXPECT_EQ(glfwOpenWindow(0, 0, 8, 8, 8, 0, 0, 0, GLFW_WINDOW), 0);
  EXPECT_EQ(glfwInit(), 1);
  EXPECT_EQ(host.started, 2);
}

// A side of zero or less counts as missing and is worked out from the other at 4:3: width 800
// gives 800 * 3 / 4 = 600, height 300 gives 300 * 4 / 3 = 400. With both missing the size is 640 x
// 480. Modes other than the windowed and full-screen tokens are refused.
TEST_F(LayerTest, MissingSizesAndBadModes) {
  struct Case {
    int w, h, mode, ok, ow, oh;
  } cases[] = {
      {800, 0, GLFW_WINDOW, 1, 800, 600},   {0, 0, GLFW_WINDOW, 1, 640, 480},
      {-5, 300, GLFW_WINDOW, 1, 400, 300},  {1024, 768, GLFW_FULLSCREEN, 1, 1024, 768},
      {640, 480, 0, 0, 0, 0},               {640, 480, GLFW_OPENED, 0, 0, 0},
  };
  for (const Case& c : cases) {
    // Packs the requested size into one number to name the failing row: 800 x 0 shows as 8000000,
    // -5 x 300 as -49700.
    SCOPED_TRACE(c.w * 10000 + c.h);
    EXPECT_EQ(glfwOpenWindow(c.w, c.h, 8, 8, 8, 0, 24, 0, c.mode), c.ok);
    // A refused row has no window to measure or close, so its ow and oh are not used.
    if (!c.ok) continue;
    int w = 0, h = 0;
    glfwGetWindowSize(&w, &h);
    EXPECT_EQ(w, c.ow);
    EXPECT_EQ(h, c.oh);
    EXPECT_EQ(host.lastConfig.width, c.ow);
    EXPECT_EQ(host.lastConfig.mode, c.mode);
    EXPECT_EQ(glfwGetWindowParam(GLFW_OPENED), 1);
    // The refusal must leave the first window alone: the close below still has to find it and pass
    // it to the host.
    EXPECT_EQ(glfwOpenWindow(320, 240, 8, 8, 8, 0, 0, 0, GLFW_WINDOW), 0);  // one at a time
    glfwCloseWindow();
    EXPECT_EQ(glfwGetWindowParam(GLFW_OPENED), 0);
    EXPECT_EQ(host.windowOpen, 0);
  }
  // Null pointers are accepted, here even with no window open.
  glfwGetWindowSize(nullptr, nullptr);
}

// Each side is cut on its own and the proportions are not kept: 1920 x 1080 becomes 1024 x 600,
// where keeping 16:9 would give 1024 x 576.
TEST_F(LayerTest, WindowIsCutToTheDesktop) {
  host.desktopMode = GLFWvidmode{1024, 600, 8, 8, 8};
  ASSERT_EQ(glfwOpenWindow(1920, 1080, 8, 8, 8, 0, 0, 0, GLFW_WINDOW), 1);
  int w, h;
  glfwGetWindowSize(&w, &h);
  EXPECT_EQ(w, 1024);
  EXPECT_EQ(h, 600);
}

// If a failed open left its window marked as open, the rule of one window at a time would refuse
// the later, good open too.
TEST_F(LayerTest, FailedOpenLeavesNoWindow) {
  host.openResult = 0;
  EXPECT_EQ(glfwOpenWindow(640, 480, 8, 8, 8, 0, 0, 0, GLFW_WINDOW), 0);
  EXPECT_EQ(glfwGetWindowParam(GLFW_OPENED), 0);
  host.openResult = 1;
  EXPECT_EQ(glfwOpenWindow(640, 480, 8, 8, 8, 0, 0, 0, GLFW_WINDOW), 1);
}

// The layer holds hints until the next open, hands them to the host in the config and then resets
// them. The second open passes the same arguments without hints, so whatever differs in its config
// came from the hints.
TEST_F(LayerTest, HintsApplyToOneOpenOnly) {
  glfwOpenWindowHint(GLFW_REFRESH_RATE, 75);
  glfwOpenWindowHint(GLFW_ACCUM_RED_BITS, 16);
  glfwOpenWindowHint(GLFW_AUX_BUFFERS, 2);
  glfwOpenWindowHint(GLFW_STEREO, 1);
  glfwOpenWindowHint(GLFW_RED_BITS, 5);  // not a hint: ignored
  ASSERT_EQ(glfwOpenWindow(640, 480, 8, 8, 8, 8, 24, 8, GLFW_WINDOW), 1);
  EXPECT_EQ(host.lastConfig.refreshRate, 75);
  EXPECT_EQ(host.lastConfig.accumRedBits, 16);
  EXPECT_EQ(host.lastConfig.auxBuffers, 2);
  EXPECT_EQ(host.lastConfig.stereo, 1);
  // Colour depth comes from the arguments of the open call, so the 5 given as a hint does not
  // replace the 8.
  EXPECT_EQ(host.lastConfig.redBits, 8);
  EXPECT_EQ(glfwGetWindowParam(GLFW_REFRESH_RATE), 75);
  EXPECT_EQ(glfwGetWindowParam(GLFW_AUX_BUFFERS), 2);
  EXPECT_EQ(glfwGetWindowParam(GLFW_DEPTH_BITS), 24);
  EXPECT_EQ(glfwGetWindowParam(GLFW_ACCELERATED), 1);
  EXPECT_EQ(glfwGetWindowParam(GLFW_ACTIVE), 1);
  // One past GLFW_STEREO (0x20011), the highest parameter used here. An unknown token reads as 0.
  EXPECT_EQ(glfwGetWindowParam(0x20012), 0);
  glfwCloseWindow();
  // Closing wipes the window's parameters, so the 24 read before does not linger.
  EXPECT_EQ(glfwGetWindowParam(GLFW_DEPTH_BITS), 0);
  ASSERT_EQ(glfwOpenWindow(640, 480, 8, 8, 8, 8, 24, 8, GLFW_WINDOW), 1);
  EXPECT_EQ(host.lastConfig.refreshRate, 0);
  EXPECT_EQ(host.lastConfig.accumRedBits, 0);
  EXPECT_EQ(host.lastConfig.stereo, 0);
}

// Full screen takes the mouse lock by itself: the cursor is hidden and put at the centre, 800 / 2
// = 400 and 600 / 2 = 300. Closing has to undo both, or the desktop would be left without a
// visible cursor.
TEST_F(LayerTest, FullScreenLocksTheCursorUntilClosed) {
  ASSERT_EQ(glfwOpenWindow(800, 600, 8, 8, 8, 0, 0, 0, GLFW_FULLSCREEN), 1);
  EXPECT_EQ(g_glfw.features.mouseLock, 1);
  EXPECT_EQ(host.cursorHidden, 1);
  EXPECT_EQ(host.cursorX, 400);
  EXPECT_EQ(host.cursorY, 300);
  glfwSetWindowPos(10, 10);  // not in full screen
  EXPECT_EQ(host.windowX, 0);
  glfwCloseWindow();
  EXPECT_EQ(g_glfw.features.mouseLock, 0);
  EXPECT_EQ(host.cursorHidden, 0);
}

// A close event closes the window itself and does not merely raise a flag, so a loop that tests
// GLFW_OPENED ends on its next turn. The swap polls before it presents, and must then notice that
// the window has gone.
TEST_F(NullWindowTest, CloseRequestEndsTheMainLoop) {
  glfwSetWindowTitle("Vivar");
  EXPECT_EQ(host.title, "Vivar");
  host.PushClose();
  glfwSwapBuffers();  // auto poll handles the close, then no swap
  EXPECT_EQ(glfwGetWindowParam(GLFW_OPENED), 0);
  EXPECT_EQ(host.swapCount, 0);
}

// With auto poll off the key press stays queued: the swap is made but the key still reads as up.
// The same queued event is delivered by the first swap after auto poll is turned on again.
TEST_F(NullWindowTest, SwapPollsOnlyWithAutoPoll) {
  host.PushKey('A', GLFW_PRESS);
  glfwDisable(GLFW_AUTO_POLL_EVENTS);
  glfwSwapBuffers();
  EXPECT_EQ(host.swapCount, 1);
  EXPECT_EQ(glfwGetKey('A'), 0);
  glfwEnable(GLFW_AUTO_POLL_EVENTS);
  glfwSwapBuffers();
  EXPECT_EQ(glfwGetKey('A'), 1);
  glfwSwapInterval(1);
  EXPECT_EQ(host.swapInterval, 1);
}

// The size callback is a plain function with no user pointer, so it reports through globals. They
// outlive a test, so the count is set to zero before use.
int g_sizeCalls, g_sizeW, g_sizeH;
void OnSize(int w, int h) {
  ++g_sizeCalls;
  g_sizeW = w;
  g_sizeH = h;
}

// The call count tells real size changes from ignored ones. It rises on registration, on a set to
// a new size and on a host resize once polled. It stays put on a set to the same size or while
// iconified.
TEST_F(NullWindowTest, SizeCallbackAndResizes) {
  g_sizeCalls = 0;
  glfwSetWindowSizeCallback(OnSize);
  EXPECT_EQ(g_sizeCalls, 1);  // at once with the current size
  EXPECT_EQ(g_sizeW, 800);
  glfwSetWindowSize(800, 600);  // unchanged: nothing
  EXPECT_EQ(g_sizeCalls, 1);
  glfwSetWindowSize(1024, 768);
  EXPECT_EQ(g_sizeCalls, 2);
  EXPECT_EQ(g_sizeH, 768);
  host.PushResize(300, 200);
  Poll();
  EXPECT_EQ(g_sizeCalls, 3);
  int w, h;
  glfwGetWindowSize(&w, &h);
  // Both sides in one number: 300 * 1000 + 200 = 300200.
  EXPECT_EQ(w * 1000 + h, 300200);
  glfwIconifyWindow();
  glfwSetWindowSize(500, 500);  // not while iconified
  EXPECT_EQ(g_sizeCalls, 3);
  glfwSetWindowPos(5, 6);
  // Moving is ignored while iconified just as resizing is. The same call after the restore takes
  // effect, and 5 * 10 + 6 gives 56.
  EXPECT_EQ(host.windowX, 0);
  glfwRestoreWindow();
  glfwSetWindowPos(5, 6);
  EXPECT_EQ(host.windowX * 10 + host.windowY, 56);
}

// The lock the program asked for must survive losing the window. The cursor is shown while the
// window is iconified or inactive and hidden again on return, without a second glfwDisable.
TEST_F(NullWindowTest, IconifyGivesTheCursorBackAndRestoreRelocksIt) {
  glfwDisable(GLFW_MOUSE_CURSOR);
  EXPECT_EQ(host.cursorHidden, 1);
  glfwIconifyWindow();
  EXPECT_EQ(glfwGetWindowParam(GLFW_ICONIFIED), 1);
  EXPECT_EQ(host.cursorHidden, 0);
  glfwRestoreWindow();
  EXPECT_EQ(glfwGetWindowParam(GLFW_ICONIFIED), 0);
  EXPECT_EQ(host.cursorHidden, 1);
  // The same round trip, now caused by host events, which take effect at the poll.
  host.PushActivate(0, 0);
  Poll();
  EXPECT_EQ(glfwGetWindowParam(GLFW_ACTIVE), 0);
  EXPECT_EQ(host.cursorHidden, 0);
  host.PushActivate(1, 0);
  Poll();
  EXPECT_EQ(glfwGetWindowParam(GLFW_ACTIVE), 1);
  EXPECT_EQ(host.cursorHidden, 1);
}

// The feature and the protection are opposites: disabling system keys turns the host's protection
// on. Terminate is called with it still on and has to lift it, as well as close the open window.
TEST_F(NullWindowTest, SystemKeysProtectionSwitchesOnceAndEndsAtShutdown) {
  glfwDisable(GLFW_SYSTEM_KEYS);
  EXPECT_EQ(host.systemKeysProtected, 1);
  glfwEnable(GLFW_SYSTEM_KEYS);
  EXPECT_EQ(host.systemKeysProtected, 0);
  glfwDisable(GLFW_SYSTEM_KEYS);
  glfwTerminate();
  EXPECT_EQ(host.systemKeysProtected, 0);
  EXPECT_EQ(host.windowOpen, 0);
}

// Missing version parts read as 0, and parsing stops at the first text after the number: "2.1 Mesa
// 22.3.6" gives 2, 1, 0 and takes nothing from 22.3.6. Parts may have several digits, as in
// 4.5.12.
TEST_F(NullWindowTest, GlVersionAndExtensions) {
  struct Case {
    const char* text;
    int major, minor, rev;
  } cases[] = {{"1.4.0", 1, 4, 0}, {"2.1 Mesa 22.3.6", 2, 1, 0}, {"3", 3, 0, 0},
               {"4.5.12 Core", 4, 5, 12}};
  for (const Case& c : cases) {
    host.glVersion = c.text;
    // Starting from -1 tells a part written as 0 from one left unwritten.
    int major = -1, minor = -1, rev = -1;
    glfwGetGLVersion(&major, &minor, &rev);
    EXPECT_EQ(major, c.major) << c.text;
    EXPECT_EQ(minor, c.minor) << c.text;
    EXPECT_EQ(rev, c.rev) << c.text;
  }
  host.glExtensions = "GL_ARB_multitexture GL_EXT_texture_edge_clamp_x GL_ARB_vertex_buffer_object";
  host.platformExtensions = "GLX_EXT_swap_control";
  EXPECT_EQ(glfwExtensionSupported("GL_ARB_multitexture"), 1);
  EXPECT_EQ(glfwExtensionSupported("GL_ARB_vertex_buffer_object"), 1);
  EXPECT_EQ(glfwExtensionSupported("GL_EXT_texture_edge_clamp"), 0);  // only a prefix
  EXPECT_EQ(glfwExtensionSupported("multitexture"), 0);              // only a suffix
  // Found in the platform's own list, which is searched as well as the GL one.
  EXPECT_EQ(glfwExtensionSupported("GLX_EXT_swap_control"), 1);
  EXPECT_EQ(glfwExtensionSupported(""), 0);
  // Names are matched as whole words between spaces, so a query that itself holds a space matches
  // none.
  EXPECT_EQ(glfwExtensionSupported("GL_ARB_multitexture GL_ARB_vertex_buffer_object"), 0);
  glfwCloseWindow();
  int major = -1;
  glfwGetGLVersion(&major, nullptr, nullptr);  // needs a window
  EXPECT_EQ(major, -1);
}

// The result is the number of entries written, limited by the room given: 2 of the 3 modes for
// room 2, all 3 for room 8. No room or no list gives 0.
TEST_F(LayerTest, VideoModesAndDesktopMode) {
  host.videoModes = {{640, 480, 5, 5, 6}, {800, 600, 8, 8, 8}, {1024, 768, 8, 8, 8}};
  GLFWvidmode list[8];
  EXPECT_EQ(glfwGetVideoModes(list, 0), 0);
  EXPECT_EQ(glfwGetVideoModes(nullptr, 8), 0);
  EXPECT_EQ(glfwGetVideoModes(list, 2), 2);
  EXPECT_EQ(list[1].Width, 800);
  EXPECT_EQ(glfwGetVideoModes(list, 8), 3);
  // The struct keeps blue before green, so the 6 that ends {640, 480, 5, 5, 6} is green.
  EXPECT_EQ(list[0].GreenBits, 6);
  host.desktopMode = GLFWvidmode{1920, 1080, 8, 8, 8};
  GLFWvidmode desk{};
  glfwGetDesktopMode(&desk);
  EXPECT_EQ(desk.Width, 1920);
  EXPECT_EQ(desk.Height, 1080);
  glfwGetDesktopMode(nullptr);
}

// The backdrop reaches the next open only, and only with pixels to show.
TEST_F(LayerTest, BackdropGoesToTheNextOpenAlone) {
  const unsigned int pixel = 0xFF102030u;
  const GLFWbackdrop backdrop = {&pixel, 1, 1, 0.0f, 0.0f, 1.0f, 1.0f};
  // It has a size but no pixels, which must count as no backdrop.
  const GLFWbackdrop empty = {nullptr, 1, 1, 0.0f, 0.0f, 1.0f, 1.0f};
  glfwOpenWindowBackdrop(&backdrop);  // before init: nothing
  ASSERT_EQ(glfwInit(), 1);
  glfwOpenWindowBackdrop(&backdrop);
  ASSERT_EQ(glfwOpenWindow(320, 240, 8, 8, 8, 0, 0, 0, GLFW_WINDOW), 1);
  // The pointers are equal: the host gets the caller's own struct and not a copy, so struct and
  // pixels must stay alive until the open returns.
  EXPECT_EQ(host.lastConfig.backdrop, &backdrop);
  glfwCloseWindow();
  ASSERT_EQ(glfwOpenWindow(320, 240, 8, 8, 8, 0, 0, 0, GLFW_WINDOW), 1);
  EXPECT_EQ(host.lastConfig.backdrop, nullptr);
  glfwCloseWindow();
  // An open refused at once takes it all the same: the caller's pixels are
  // not kept past that call.
  glfwOpenWindowBackdrop(&backdrop);
  EXPECT_EQ(glfwOpenWindow(320, 240, 8, 8, 8, 0, 0, 0, 12345), 0);
  ASSERT_EQ(glfwOpenWindow(320, 240, 8, 8, 8, 0, 0, 0, GLFW_WINDOW), 1);
  EXPECT_EQ(host.lastConfig.backdrop, nullptr);
  glfwCloseWindow();
  // Setting an empty or null backdrop must also drop the good one set just before it, so the open
  // sees none.
  for (const GLFWbackdrop* b : {&empty, static_cast<const GLFWbackdrop*>(nullptr)}) {
    glfwOpenWindowBackdrop(&backdrop);
    glfwOpenWindowBackdrop(b);
    ASSERT_EQ(glfwOpenWindow(320, 240, 8, 8, 8, 0, 0, 0, GLFW_WINDOW), 1);
    EXPECT_EQ(host.lastConfig.backdrop, nullptr);
    glfwCloseWindow();
  }
}

// Each window pixel takes the texel under its centre; past the picture's
// edges the edge texels.
TEST(WindowBackdrop, StretchTakesTheTexelUnderEachPixelCentre) {
  // A 4 x 2 picture, texel (x, y) = 0xFF0000yx.
  const unsigned int picture[8] = {0xFF000000u, 0xFF000001u, 0xFF000002u, 0xFF000003u,
                                   0xFF000010u, 0xFF000011u, 0xFF000012u, 0xFF000013u};
  // s0, t0, s1 and t1 name the part of the picture spread over the window. The column is (s0 + (x
  // + 0.5) / width * (s1 - s0)) * 4, rounded down and held to 0..3. Halved across, x = 0 gives
  // 0.25 * 4 = 1 and x = 1 gives 0.75 * 4 = 3. Past the edges, the three columns give -2, 2 and 6,
  // held to 0, 2 and 3.
  const struct {
    const char* what;
    float s0, t0, s1, t1;
    int width, height;
    std::vector<uint32_t> expected;  // the low bytes, row by row
  } cases[] = {
      {"same size", 0, 0, 1, 1, 4, 2, {0x00, 0x01, 0x02, 0x03, 0x10, 0x11, 0x12, 0x13}},
      // One window row over two picture rows: its centre is on the second.
      {"doubled across", 0, 0, 1, 1, 8, 1, {0x10, 0x10, 0x11, 0x11, 0x12, 0x12, 0x13, 0x13}},
      {"halved across", 0, 0, 1, 1, 2, 1, {0x11, 0x13}},
      {"left half, bottom row", 0, 0.5f, 0.5f, 1, 2, 1, {0x10, 0x11}},
      {"three quarters over three", 0, 0, 0.75f, 1, 3, 2, {0x00, 0x01, 0x02, 0x10, 0x11, 0x12}},
      {"past the edges", -1, -1, 2, 2, 3, 3, {0x00, 0x02, 0x03, 0x10, 0x12, 0x13, 0x10, 0x12, 0x13}},
      {"flipped", 1, 1, 0, 0, 4, 2, {0x13, 0x12, 0x11, 0x10, 0x03, 0x02, 0x01, 0x00}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const GLFWbackdrop b = {picture, 4, 2, c.s0, c.t0, c.s1, c.t1};
    std::vector<uint32_t> out(static_cast<size_t>(c.width) * c.height, 0);
    win_ScaleBackdrop(b, out.data(), c.width, c.height);
    for (uint32_t& w : out) {
      // The upper 24 bits are the same in each texel, so they are checked once here and masked
      // off, leaving the low byte that the table lists.
      EXPECT_EQ(w >> 8, 0xFF0000u);
      w &= 0xFF;
    }
    EXPECT_EQ(out, c.expected);
  }
  // Nothing to read or nowhere to write: out is left as it was.
  std::vector<uint32_t> out(4, 7u);
  // In turn: no pixels, a picture of zero width, a target of zero width and no target. The sevens
  // show any stray write.
  win_ScaleBackdrop(GLFWbackdrop{nullptr, 4, 2, 0, 0, 1, 1}, out.data(), 2, 2);
  win_ScaleBackdrop(GLFWbackdrop{picture, 0, 2, 0, 0, 1, 1}, out.data(), 2, 2);
  win_ScaleBackdrop(GLFWbackdrop{picture, 4, 2, 0, 0, 1, 1}, out.data(), 0, 2);
  win_ScaleBackdrop(GLFWbackdrop{picture, 4, 2, 0, 0, 1, 1}, nullptr, 2, 2);
  EXPECT_EQ(out, std::vector<uint32_t>(4, 7u));
}

// Token values are pinned at compile time, so a renumbering stops the build. The layout part reads
// the struct as five consecutive ints: with {1, 2, 3, 4, 5}, word 3 is blue and word 4 green, and
// the size check rules out padding.
TEST(GlfwTokens, ValuesAndVideoModeLayout) {
  static_assert(GLFW_OPENED == 0x20001 && GLFW_STEREO == 0x20011, "window params");
  static_assert(GLFW_AUTO_POLL_EVENTS == 0x30006 && GLFW_NOWAIT == 0x40002, "features, waits");
  static_assert(GLFW_BUTTONS == 0x50003 && GLFW_FULLSCREEN == 0x10002, "joystick, modes");
  static_assert(GLFW_KEY_ESC == 257 && GLFW_KEY_F24 == 281 && GLFW_KEY_UP == 283, "keys");
  static_assert(GLFW_KEY_LSHIFT == 287 && GLFW_KEY_RALT == 292 && GLFW_KEY_END == 301, "keys");
  static_assert(GLFW_KEY_KP_0 == 302 && GLFW_KEY_KP_DIVIDE == 312 && GLFW_KEY_KP_ENTER == 318,
                "keypad");
  static_assert(GLFW_KEY_CONSOLE == 319 && GLFW_KEY_COUNT == 327, "last codes");
  GLFWvidmode m{1, 2, 3, 4, 5};
  const int* words = &m.Width;
  EXPECT_EQ(words[2], m.RedBits);
  EXPECT_EQ(words[3], m.BlueBits);
  EXPECT_EQ(words[4], m.GreenBits);
  EXPECT_EQ(sizeof(GLFWvidmode), 5 * sizeof(int));
}

}  // namespace
