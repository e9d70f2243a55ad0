// The window procedure, the message pump and the window back end, driven
// with messages through a fake host and checked through the window layer's
// own interface.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/window/glfw.h"
#include "platform/window/glfw_layer_state.h"
#include "platform/window/win_backend.h"
#include "platform/window/win_window_proc.h"
#include "tests/support/gl_fake.h"
#include "tests/support/win_fake_host.h"

namespace {

// Messages posted to the fake host wait in its queue until glfwPollEvents pumps them through the
// window procedure. Results are read through the layer and from the host's log of calls. The back
// end is built from the host, so the host must be declared before it and is destroyed after it.
class WinWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The work area is 30 rows shorter than the 1024-row mode, so tests can tell the fitted
    // desktop height from the mode's own. Positions in the mode list matter too, since modeIndex
    // is checked against them.
    host.workArea = {0, 0, 1280, 994};
    host.modes = {{640, 480, 32, 60}, {800, 600, 32, 60}, {1024, 768, 32, 60}, {1280, 1024, 32, 60}};
    glfw_SetBackend(&backend);
    ASSERT_EQ(glfwInit(), 1);
  }
  // Terminate comes first, while the back end is still attached, so that an open window is closed
  // through it. Then the pointer is dropped before the members go away.
  void TearDown() override {
    glfwTerminate();
    glfw_SetBackend(nullptr);
  }
  // Clears the log after opening, so that Called finds only what the test itself causes.
  void Open(int w = 800, int h = 600, int mode = GLFW_WINDOW) {
    ASSERT_EQ(glfwOpenWindow(w, h, 8, 8, 8, 8, 24, 8, mode), 1);
    host.calls.clear();
  }
  // Compares whole log entries and says nothing of their order or number.
  bool Called(const std::string& what) const {
    return std::find(host.calls.begin(), host.calls.end(), what) != host.calls.end();
  }
  void Key(unsigned message, int vk, int scan, bool extended = false, unsigned time = 0) {
    host.Post(message, static_cast<uintptr_t>(vk), win_FakeHost::KeyData(scan, extended), time);
  }

  vrGLFake gl;
  win_FakeHost host;
  glfw_WinBackend backend{host};
};

// Centring halves the space left over: (1280 - 640) / 2 = 320 and (994 - 480) / 2 = 257. A window
// cut to the desktop has none left and sits at 0,0.
TEST_F(WinWindowTest, WindowIsCutToTheDesktopAndCentred) {
  ASSERT_EQ(glfwOpenWindow(1600, 1200, 8, 8, 8, 8, 24, 8, GLFW_WINDOW), 1);
  EXPECT_TRUE(Called("create 1280x994 at 0,0"));
  int w, h;
  glfwGetWindowSize(&w, &h);
  EXPECT_EQ(w, 1280);
  EXPECT_EQ(h, 994);
  // The first picture is cleared and shown.
  EXPECT_EQ(gl.callTexts("glClear"), std::vector<std::string>{"glClear(16384)"});
  EXPECT_EQ(host.swaps, 1);
  EXPECT_EQ(glfwGetWindowParam(GLFW_DEPTH_BITS), 24);
  EXPECT_EQ(glfwGetWindowParam(GLFW_ACCELERATED), 1);
  EXPECT_EQ(glfwGetWindowParam(GLFW_REFRESH_RATE), 60);
  glfwCloseWindow();

  host.calls.clear();
  ASSERT_EQ(glfwOpenWindow(640, 480, 8, 8, 8, 8, 24, 8, GLFW_WINDOW), 1);
  EXPECT_TRUE(Called("create 640x480 at 320,257"));
}

// A window that shows a backdrop is cleared but not presented: the backdrop
// stays on screen until the program's own first frame. One whose host cannot
// show it opens as any other.
TEST_F(WinWindowTest, BackdropStaysUntilTheProgramsFirstFrame) {
  const unsigned int pixel = 0xFF336699u;
  const GLFWbackdrop backdrop = {&pixel, 1, 1, 0.0f, 0.0f, 1.0f, 1.0f};
  for (bool shown : {true, false}) {
    SCOPED_TRACE(shown ? "shown" : "not shown");
    host.canShowBackdrop = shown;
    host.swaps = 0;
    // Both counters start afresh in each round, so one clear and zero or one swap can be checked
    // exactly.
    gl.clear();
    glfwOpenWindowBackdrop(&backdrop);
    Open(320, 240);
    EXPECT_EQ(host.lastSpec.backdrop, &backdrop);
    EXPECT_EQ(gl.callTexts("glClear"), std::vector<std::string>{"glClear(16384)"});
    EXPECT_EQ(host.swaps, shown ? 0 : 1);
    glfwSwapBuffers();
    EXPECT_FALSE(host.ShowsBackdrop());
    glfwCloseWindow();
  }
}

// 790 x 610 is nearest to 800 x 600, entry 1 of the fixture's list. The window is created at the
// mode's size and not at the size asked for, and closing returns the display to the registry mode.
TEST_F(WinWindowTest, FullScreenTakesTheClosestModeAndGivesItBack) {
  ASSERT_EQ(glfwOpenWindow(790, 610, 8, 8, 8, 8, 24, 8, GLFW_FULLSCREEN), 1);
  EXPECT_TRUE(Called("change 800x600"));
  EXPECT_TRUE(Called("create 800x600 at 0,0 full screen"));
  EXPECT_TRUE(Called("hide cursor"));
  EXPECT_TRUE(Called("capture"));
  EXPECT_EQ(g_glfw.win.modeIndex, 1);
  host.calls.clear();
  glfwCloseWindow();
  EXPECT_TRUE(Called("destroy"));
  EXPECT_TRUE(Called("change registry"));
}

// The display mode is switched before the window is created, so a failed creation has to switch it
// back or the desktop would stay in the game's mode.
TEST_F(WinWindowTest, FailedOpenLeavesNothing) {
  host.createOk = false;
  EXPECT_EQ(glfwOpenWindow(800, 600, 8, 8, 8, 8, 24, 8, GLFW_FULLSCREEN), 0);
  EXPECT_TRUE(Called("change registry"));
  EXPECT_EQ(glfwGetWindowParam(GLFW_OPENED), 0);

  // Stereo asked, none obtained: the window is undone.
  host.createOk = true;
  host.calls.clear();
  glfwOpenWindowHint(GLFW_STEREO, 1);
  EXPECT_EQ(glfwOpenWindow(800, 600, 8, 8, 8, 8, 24, 8, GLFW_WINDOW), 0);
  EXPECT_TRUE(Called("destroy"));
  EXPECT_FALSE(host.windowExists);
}

// The extended flag must survive the trip through the queue: return with it presses the keypad key
// only, and the main enter key stays up.
TEST_F(WinWindowTest, KeysThroughThePump) {
  Open();
  host.keys['A'].plain = 'a';
  Key(WM_KEYDOWN, 'A', 0x1E);
  Key(WM_KEYDOWN, VK_RETURN, 0x1C, true);
  glfwPollEvents();
  EXPECT_EQ(glfwGetKey('A'), 1);
  EXPECT_EQ(glfwGetKey(GLFW_KEY_KP_ENTER), 1);
  EXPECT_EQ(glfwGetKey(GLFW_KEY_ENTER), 0);
  Key(WM_KEYUP, 'A', 0x1E);
  glfwPollEvents();
  EXPECT_EQ(glfwGetKey('A'), 0);
}

// The control and the right alt carry the same time, 700, so the control is dropped as AltGr's
// half. The one at 800 has nothing queued behind it and counts.
TEST_F(WinWindowTest, AltGrGivesOnlyTheRightAlt) {
  Open();
  Key(WM_KEYDOWN, VK_CONTROL, 0x1D, false, 700);
  Key(WM_KEYDOWN, VK_MENU, 0x38, true, 700);
  glfwPollEvents();
  EXPECT_EQ(glfwGetKey(GLFW_KEY_RALT), 1);
  EXPECT_EQ(glfwGetKey(GLFW_KEY_LCTRL), 0);
  EXPECT_EQ(glfwGetKey(GLFW_KEY_LALT), 0);
  // A control on its own is the left control.
  Key(WM_KEYDOWN, VK_CONTROL, 0x1D, false, 800);
  glfwPollEvents();
  EXPECT_EQ(glfwGetKey(GLFW_KEY_LCTRL), 1);
}

// The pump releases a shift that the system reports as up, so both must be marked as held or the
// presses would not last. They stay marked during the release, which shows that the single key-up
// message clears both sides.
TEST_F(WinWindowTest, ReleasingEitherShiftReleasesBoth) {
  Open();
  host.asyncDown[VK_LSHIFT] = host.asyncDown[VK_RSHIFT] = true;
  Key(WM_KEYDOWN, VK_SHIFT, 0x2A);
  Key(WM_KEYDOWN, VK_SHIFT, 0x36);
  glfwPollEvents();
  EXPECT_EQ(glfwGetKey(GLFW_KEY_LSHIFT), 1);
  EXPECT_EQ(glfwGetKey(GLFW_KEY_RSHIFT), 1);
  Key(WM_KEYUP, VK_SHIFT, 0x36);
  glfwPollEvents();
  EXPECT_EQ(glfwGetKey(GLFW_KEY_LSHIFT), 0);
  EXPECT_EQ(glfwGetKey(GLFW_KEY_RSHIFT), 0);
}

// No key-up message is posted here. The pump compares its pressed shifts with the system's state,
// so a release that went to another window does not leave the key stuck.
TEST_F(WinWindowTest, ShiftUpElsewhereIsReleasedByThePump) {
  Open();
  host.asyncDown[VK_LSHIFT] = true;
  Key(WM_KEYDOWN, VK_SHIFT, 0x2A);
  glfwPollEvents();
  EXPECT_EQ(glfwGetKey(GLFW_KEY_LSHIFT), 1);
  host.asyncDown[VK_LSHIFT] = false;  // let go while another window had the focus
  glfwPollEvents();
  EXPECT_EQ(glfwGetKey(GLFW_KEY_LSHIFT), 0);
}

// A key without a code translates to -1, which must not be used as an index. Comparing the whole
// key array before and after also catches a write to some other key.
TEST_F(WinWindowTest, KeyWithoutCodeChangesNothing) {
  Open();
  host.keys[VK_OEM_7].plain = 0x80000000u | 0x2DB;  // dead ogonek
  std::vector<unsigned char> before(g_glfw.input.key, g_glfw.input.key + GLFW_KEY_COUNT);
  Key(WM_KEYDOWN, VK_OEM_7, 0x28);
  Key(WM_KEYUP, VK_OEM_7, 0x28);
  glfwPollEvents();
  std::vector<unsigned char> after(g_glfw.input.key, g_glfw.input.key + GLFW_KEY_COUNT);
  EXPECT_EQ(before, after);
}

std::vector<std::pair<int, int>> g_chars;
void OnChar(int c, int action) { g_chars.push_back({c, action}); }

// The callback gets the typed character, 0xE9, and not the unmodified 'e'. The first press is
// pumped before a callback is set and is not delivered later, so only the second press and its
// release are listed.
TEST_F(WinWindowTest, CharactersOnlyWithACallback) {
  Open();
  host.keys['E'] = {0xE9, 'e'};  // é typed on the E key
  Key(WM_KEYDOWN, 'E', 0x12);
  glfwPollEvents();
  g_chars.clear();
  glfwSetCharCallback(OnChar);
  Key(WM_KEYDOWN, 'E', 0x12);
  Key(WM_KEYUP, 'E', 0x12);
  glfwPollEvents();
  EXPECT_EQ(g_chars, (std::vector<std::pair<int, int>>{{0xE9, GLFW_PRESS}, {0xE9, GLFW_RELEASE}}));
}

// A move packs x in the low word and y in the high word. The wheel's turn is the signed high word,
// 120 to a step: 240 gives 2 and 0xFF88 is -120, giving -1, so the position ends at 1. A turn of
// 100 does not move it.
TEST_F(WinWindowTest, MouseButtonsMovesAndWheel) {
  Open();
  host.Post(WM_LBUTTONDOWN, 0, 0);
  host.Post(WM_MBUTTONDOWN, 0, 0);
  host.Post(WM_MOUSEMOVE, 0, win_MakeLong(120, 45));
  host.Post(WM_MOUSEWHEEL, static_cast<uintptr_t>(240u << 16), 0);
  host.Post(WM_MOUSEWHEEL, static_cast<uintptr_t>(0xFF88u << 16), 0);  // -120
  glfwPollEvents();
  EXPECT_EQ(glfwGetMouseButton(GLFW_MOUSE_BUTTON_LEFT), 1);
  EXPECT_EQ(glfwGetMouseButton(GLFW_MOUSE_BUTTON_MIDDLE), 1);
  EXPECT_EQ(glfwGetMouseButton(GLFW_MOUSE_BUTTON_RIGHT), 0);
  int x, y;
  glfwGetMousePos(&x, &y);
  EXPECT_EQ(x, 120);
  EXPECT_EQ(y, 45);
  EXPECT_EQ(glfwGetMouseWheel(), 1);
  host.Post(WM_LBUTTONUP, 0, 0);
  host.Post(WM_MOUSEWHEEL, static_cast<uintptr_t>(100u << 16), 0);  // less than a step
  glfwPollEvents();
  EXPECT_EQ(glfwGetMouseButton(GLFW_MOUSE_BUTTON_LEFT), 0);
  EXPECT_EQ(glfwGetMouseWheel(), 1);
}

// While locked, the position grows by the distance from the centre: 410 - 400 = 10 and 290 - 300 =
// -10. The cursor is then put back, so the next distance is again measured from the centre. The
// log is cleared after locking so that the centring found comes from the move.
TEST_F(WinWindowTest, LockedMouseMovesByDifferenceAndIsRecentred) {
  Open();
  glfwDisable(GLFW_MOUSE_CURSOR);
  host.calls.clear();
  host.Post(WM_MOUSEMOVE, 0, win_MakeLong(410, 290));  // centre is 400,300
  glfwPollEvents();
  int x, y;
  glfwGetMousePos(&x, &y);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, -10);
  EXPECT_TRUE(Called("cursor 400,300"));
}

int g_sizeW, g_sizeH;
void OnSize(int w, int h) {
  g_sizeW = w;
  g_sizeH = h;
}

// The new size comes packed in the message, width in the low word. A close message takes effect
// within the same poll: the window is destroyed and no longer reads as open.
TEST_F(WinWindowTest, SizeAndCloseMessages) {
  Open();
  glfwSetWindowSizeCallback(OnSize);
  host.Post(WM_SIZE, 0, win_MakeLong(1024, 700));
  glfwPollEvents();
  EXPECT_EQ(g_sizeW, 1024);
  EXPECT_EQ(g_sizeH, 700);
  EXPECT_EQ(glfwGetWindowParam(GLFW_OPENED), 1);
  host.Post(WM_CLOSE, 0, 0);
  glfwPollEvents();
  EXPECT_EQ(glfwGetWindowParam(GLFW_OPENED), 0);
  EXPECT_TRUE(Called("destroy"));
}

// A full-screen window that loses focus must give back the display mode and the cursor, or the
// user could not work elsewhere. Coming back takes all of it again, the mouse lock included.
TEST_F(WinWindowTest, DeactivationInFullScreenMinimisesAndRestores) {
  Open(800, 600, GLFW_FULLSCREEN);
  EXPECT_EQ(g_glfw.features.mouseLock, 1);
  host.Post(WM_ACTIVATE, WA_INACTIVE, 0);
  glfwPollEvents();
  EXPECT_TRUE(Called("minimize"));
  EXPECT_TRUE(Called("change registry"));
  EXPECT_TRUE(Called("show cursor"));
  EXPECT_EQ(glfwGetWindowParam(GLFW_ICONIFIED), 1);
  EXPECT_EQ(glfwGetWindowParam(GLFW_ACTIVE), 0);
  EXPECT_EQ(g_glfw.features.mouseLock, 0);

  host.calls.clear();
  // The high word of the activation parameter says the window is minimised, so it has to be
  // restored as well as made active.
  host.Post(WM_ACTIVATE, static_cast<uintptr_t>(WA_ACTIVE | (1u << 16)), 0);
  glfwPollEvents();
  EXPECT_TRUE(Called("change 800x600"));
  EXPECT_TRUE(Called("restore"));
  EXPECT_TRUE(Called("hide cursor"));
  EXPECT_EQ(glfwGetWindowParam(GLFW_ICONIFIED), 0);
  EXPECT_EQ(glfwGetWindowParam(GLFW_ACTIVE), 1);
  EXPECT_EQ(g_glfw.features.mouseLock, 1);
}

// The lock is off while iconified and remembered in mouseLockSaved. Restoring takes it from there
// and clears the saved flag.
TEST_F(WinWindowTest, IconifyKeepsTheMouseLockForRestore) {
  Open();
  glfwDisable(GLFW_MOUSE_CURSOR);
  host.calls.clear();
  glfwIconifyWindow();
  EXPECT_TRUE(Called("minimize"));
  EXPECT_TRUE(Called("show cursor"));
  EXPECT_FALSE(Called("change registry"));  // windowed: the display mode stays
  EXPECT_EQ(glfwGetWindowParam(GLFW_ICONIFIED), 1);
  EXPECT_EQ(g_glfw.features.mouseLock, 0);
  host.calls.clear();
  glfwRestoreWindow();
  EXPECT_TRUE(Called("restore"));
  EXPECT_TRUE(Called("hide cursor"));
  EXPECT_EQ(glfwGetWindowParam(GLFW_ICONIFIED), 0);
  EXPECT_EQ(g_glfw.features.mouseLock, 1);
  EXPECT_EQ(g_glfw.features.mouseLockSaved, 0);
}

// A result of 0 means the command was swallowed. The menu key is swallowed even in a window, while
// the screen saver and monitor power are held back only in full screen.
TEST_F(WinWindowTest, SystemCommands) {
  Open();
  EXPECT_EQ(win_WindowProc(host, {WM_SYSCOMMAND, SC_KEYMENU, 0, 0, 0}), 0);
  EXPECT_EQ(win_WindowProc(host, {WM_SYSCOMMAND, SC_SCREENSAVE, 0, 0, 0}), 1);  // windowed
  // The flag is set by hand to avoid a full-screen open. It is put back so that closing in
  // TearDown treats the window as the windowed one it is.
  g_glfw.win.fullscreen = 1;
  EXPECT_EQ(win_WindowProc(host, {WM_SYSCOMMAND, SC_MONITORPOWER, 0, 0, 0}), 0);
  g_glfw.win.fullscreen = 0;
}

// 1000 x 760 is nearest to 1024 x 768, entry 2, and the layer then reports the mode's size. The
// new mode is shown black once, which accounts for the one extra swap.
TEST_F(WinWindowTest, FullScreenResizeSwitchesModeAndBlacksIt) {
  Open(800, 600, GLFW_FULLSCREEN);
  gl.clear();
  vrGL.glClearColor(0.25f, 0.5f, 0.75f, 1);
  gl.integers[VR_GL_DRAW_BUFFER] = VR_GL_BACK;
  int swaps = host.swaps;
  glfwSetWindowSize(1000, 760);
  EXPECT_TRUE(Called("resize 1024x768"));
  EXPECT_TRUE(Called("change 1024x768"));
  EXPECT_EQ(g_glfw.win.modeIndex, 2);
  EXPECT_EQ(host.swaps, swaps + 1);
  auto clears = gl.callTexts("glClearColor");
  // The three calls are the test's own, the black one for the blank picture, and the one that
  // gives the program its colour back.
  ASSERT_EQ(clears.size(), 3u);
  EXPECT_EQ(clears[1], "glClearColor(0,0,0,0)");
  int w, h;
  glfwGetWindowSize(&w, &h);
  EXPECT_EQ(w, 1024);
  EXPECT_EQ(h, 768);
}

// The same host seen through the public calls. The desktop height is the work area's 994 and not
// the 1024 of the display mode, and joystick 0 reads as absent.
TEST_F(WinWindowTest, ModesThroughTheLayer) {
  GLFWvidmode list[8];
  ASSERT_EQ(glfwGetVideoModes(list, 8), 4);
  EXPECT_EQ(list[3].Width, 1280);
  GLFWvidmode desktop;
  glfwGetDesktopMode(&desktop);
  EXPECT_EQ(desktop.Width, 1280);
  EXPECT_EQ(desktop.Height, 994);
  EXPECT_EQ(glfwGetJoystickParam(0, GLFW_PRESENT), 0);
}

}  // namespace
