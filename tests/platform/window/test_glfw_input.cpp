#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/platform/window/glfw_fixture.h"

namespace {

std::vector<std::pair<int, int>> g_keys, g_chars, g_buttons;
int g_lastX, g_lastY, g_lastWheel, g_posCalls;
void OnKey(int key, int action) { g_keys.push_back({key, action}); }
void OnChar(int ch, int action) { g_chars.push_back({ch, action}); }
void OnButton(int b, int action) { g_buttons.push_back({b, action}); }
void OnPos(int x, int y) {
  g_lastX = x;
  g_lastY = y;
  ++g_posCalls;
}
void OnWheel(int w) { g_lastWheel = w; }

class InputTest : public NullWindowTest {
 protected:
  void SetUp() override {
    NullWindowTest::SetUp();
    g_keys.clear();
    g_chars.clear();
    g_buttons.clear();
    g_posCalls = 0;
  }
};

TEST_F(InputTest, EveryOneOfThe327KeyCodesHasItsOwnState) {
  for (int code = 0; code <= GLFW_KEY_LAST; ++code) host.PushKey(code, GLFW_PRESS);
  host.PushKey(GLFW_KEY_COUNT, GLFW_PRESS);  // out of range: ignored
  host.PushKey(-1, GLFW_PRESS);
  Poll();
  for (int code = 0; code <= GLFW_KEY_LAST; ++code) ASSERT_EQ(glfwGetKey(code), 1) << code;
  EXPECT_EQ(glfwGetKey(327), 0);
  EXPECT_EQ(glfwGetKey(-1), 0);
  host.PushKey(GLFW_KEY_LAST, GLFW_RELEASE);
  Poll();
  EXPECT_EQ(glfwGetKey(GLFW_KEY_LAST), 0);
  EXPECT_EQ(glfwGetKey(GLFW_KEY_LAST - 1), 1);
  glfwSetKeyDown(327);  // ignored
  glfwSetKeyDown(GLFW_KEY_LAST);
  EXPECT_EQ(glfwGetKey(GLFW_KEY_LAST), 1);
}

TEST_F(InputTest, StickyKeysKeepAPressUntilItIsRead) {
  host.PushKey('Q', GLFW_PRESS);
  host.PushKey('Q', GLFW_RELEASE);
  Poll();
  EXPECT_EQ(glfwGetKey('Q'), 0);  // not sticky: the press is gone

  glfwEnable(GLFW_STICKY_KEYS);
  host.PushKey('Q', GLFW_PRESS);
  host.PushKey('Q', GLFW_RELEASE);
  Poll();
  EXPECT_EQ(g_glfw.input.key[int('Q')], GLFW_STICK);
  EXPECT_EQ(glfwGetKey('Q'), 1);  // once
  EXPECT_EQ(glfwGetKey('Q'), 0);

  host.PushKey('W', GLFW_PRESS);
  host.PushKey('W', GLFW_RELEASE);
  Poll();
  glfwDisable(GLFW_STICKY_KEYS);  // pending states are dropped
  EXPECT_EQ(glfwGetKey('W'), 0);
}

TEST_F(InputTest, StickyMouseButtons) {
  host.PushMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS);
  host.PushMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE);
  host.PushMouseButton(3, GLFW_PRESS);  // ignored
  Poll();
  EXPECT_EQ(glfwGetMouseButton(GLFW_MOUSE_BUTTON_LEFT), 0);
  glfwEnable(GLFW_STICKY_MOUSE_BUTTONS);
  host.PushMouseButton(GLFW_MOUSE_BUTTON_MIDDLE, GLFW_PRESS);
  host.PushMouseButton(GLFW_MOUSE_BUTTON_MIDDLE, GLFW_RELEASE);
  host.PushMouseButton(GLFW_MOUSE_BUTTON_RIGHT, GLFW_PRESS);
  host.PushMouseButton(GLFW_MOUSE_BUTTON_RIGHT, GLFW_RELEASE);
  Poll();
  EXPECT_EQ(glfwGetMouseButton(GLFW_MOUSE_BUTTON_MIDDLE), 1);
  EXPECT_EQ(glfwGetMouseButton(GLFW_MOUSE_BUTTON_MIDDLE), 0);
  glfwDisable(GLFW_STICKY_MOUSE_BUTTONS);
  EXPECT_EQ(glfwGetMouseButton(GLFW_MOUSE_BUTTON_RIGHT), 0);
  EXPECT_EQ(glfwGetMouseButton(3), 0);
  EXPECT_EQ(glfwGetMouseButton(-1), 0);
}

// With sticky states no press and no release is lost between two reads, and
// they are read in the order they came: "+" press, "-" release, "r" one
// read (after the pump). The same rules hold for keys and buttons.
TEST_F(InputTest, StickyReadsGiveEveryTapInTurn) {
  struct Case {
    const char* events;
    const char* reads;
  } cases[] = {
      {"+-rr", "10"},        // a tap between two reads: down once, then up
      {"+-+-rrrr", "1010"},  // two taps: both, each with its release
      {"+-+-+-rrrrrr", "101010"},
      {"+r-r", "10"},        // held when read: up as soon as it is let go
      {"+r-+rr", "101"},     // let go and pressed again: up in between
      {"+r-+-rrr", "1010"},
      {"+r+r++-rr", "1100"},  // repeats are the same press
      {"+-+rr-rr", "1010"},  // a tap, then a press read while held
      {"-rr", "00"},         // a release of nothing is no press
  };
  glfwEnable(GLFW_STICKY_KEYS);
  glfwEnable(GLFW_STICKY_MOUSE_BUTTONS);
  for (const Case& c : cases) {
    std::string keyReads, buttonReads;
    for (const char* e = c.events; *e; ++e) {
      if (*e == 'r') {
        Poll();
        keyReads += char('0' + glfwGetKey('K'));
        buttonReads += char('0' + glfwGetMouseButton(GLFW_MOUSE_BUTTON_LEFT));
        continue;
      }
      const int action = *e == '+' ? GLFW_PRESS : GLFW_RELEASE;
      host.PushKey('K', action);
      host.PushMouseButton(GLFW_MOUSE_BUTTON_LEFT, action);
    }
    EXPECT_EQ(keyReads, c.reads) << c.events;
    EXPECT_EQ(buttonReads, c.reads) << c.events;
  }
}

// One latch a frame: every read until the next latch gives the same answer,
// and a button read down stays down for one more latch, unread, so that
// what comes meanwhile waits for the latch after.
TEST_F(InputTest, LatchGivesOneReadingPerFrame) {
  glfwEnable(GLFW_STICKY_KEYS);
  glfwEnable(GLFW_STICKY_MOUSE_BUTTONS);
  host.PushKey('Q', GLFW_PRESS);
  host.PushKey('Q', GLFW_RELEASE);
  host.PushMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS);
  host.PushMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE);
  Poll();
  std::string keys, buttons;
  for (int frame = 0; frame < 6; ++frame) {
    if (frame == 1) {  // a second click while the first is held
      host.PushMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS);
      host.PushMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE);
      Poll();
    }
    glfwLatchInput();
    for (int read = 0; read < 2; ++read) {
      keys += char('0' + glfwGetKey('Q'));
      buttons += char('0' + glfwGetMouseButton(GLFW_MOUSE_BUTTON_LEFT));
    }
  }
  EXPECT_EQ(keys, "110000000000");
  EXPECT_EQ(buttons, "111100111100");
  // A new window reads the layer directly again.
  glfwCloseWindow();
  ASSERT_EQ(glfwOpenWindow(640, 480, 8, 8, 8, 0, 0, 0, GLFW_WINDOW), 1);
  glfwEnable(GLFW_STICKY_KEYS);
  host.PushKey('Q', GLFW_PRESS);
  host.PushKey('Q', GLFW_RELEASE);
  Poll();
  EXPECT_EQ(glfwGetKey('Q'), 1);
  EXPECT_EQ(glfwGetKey('Q'), 0);
}

TEST_F(InputTest, KeyRepeatReachesTheCallbackOnlyWhenEnabled) {
  glfwSetKeyCallback(OnKey);
  host.PushKey('A', GLFW_PRESS);
  host.PushKey('A', GLFW_PRESS);  // auto-repeat
  host.PushKey('A', GLFW_RELEASE);
  host.PushKey('A', GLFW_RELEASE);  // not down: ignored
  Poll();
  std::vector<std::pair<int, int>> once = {{'A', 1}, {'A', 0}};
  EXPECT_EQ(g_keys, once);

  g_keys.clear();
  glfwEnable(GLFW_KEY_REPEAT);
  host.PushKey('A', GLFW_PRESS);
  host.PushKey('A', GLFW_PRESS);
  host.PushKey('A', GLFW_RELEASE);
  Poll();
  std::vector<std::pair<int, int>> repeated = {{'A', 1}, {'A', 1}, {'A', 0}};
  EXPECT_EQ(g_keys, repeated);
}

TEST_F(InputTest, CharactersOutsideLatin1PrintablesAreDropped) {
  glfwSetCharCallback(OnChar);
  for (int ch : {31, 127, 159, 32, 126, 160, 255}) host.PushChar(ch, GLFW_PRESS);
  host.PushChar('e', GLFW_PRESS);  // repeat of nothing: 'e' differs from 255
  host.PushChar('e', GLFW_PRESS);  // repeat: skipped without key repeat
  host.PushChar('e', GLFW_RELEASE);
  host.PushChar('e', GLFW_PRESS);  // a release cleared the last character
  Poll();
  std::vector<std::pair<int, int>> want = {{32, 1}, {126, 1}, {160, 1}, {255, 1},
                                           {'e', 1}, {'e', 0}, {'e', 1}};
  EXPECT_EQ(g_chars, want);
}

TEST_F(InputTest, MouseMovesAbsoluteOrByDeltaWhenLocked) {
  glfwSetMousePosCallback(OnPos);
  EXPECT_EQ(g_posCalls, 1);  // at once
  host.PushMouseMove(100, 50);
  Poll();
  EXPECT_EQ(g_lastX * 1000 + g_lastY, 100050);
  EXPECT_EQ(g_glfw.input.mouseMoved, 1);
  host.PushMouseMove(100, 50);  // the same raw position: nothing
  Poll();
  EXPECT_EQ(g_posCalls, 2);
  EXPECT_EQ(g_glfw.input.mouseMoved, 0);

  glfwDisable(GLFW_MOUSE_CURSOR);  // lock: moves count from the centre
  host.PushMouseMove(410, 290);
  Poll();
  int x, y;
  glfwGetMousePos(&x, &y);
  EXPECT_EQ(x, 110);
  EXPECT_EQ(y, 40);
  glfwGetMousePos(nullptr, nullptr);
}

TEST_F(InputTest, SetMousePosMovesTheCursorUnlessLocked) {
  glfwSetMousePos(20, 30);
  EXPECT_EQ(host.cursorX * 100 + host.cursorY, 2030);
  glfwDisable(GLFW_MOUSE_CURSOR);  // cursor centred at 400, 300
  glfwSetMousePos(70, 80);
  EXPECT_EQ(host.cursorX, 400);
  int x, y;
  glfwGetMousePos(&x, &y);
  EXPECT_EQ(x * 100 + y, 7080);
}

TEST_F(InputTest, WheelAccumulates) {
  glfwSetMouseWheelCallback(OnWheel);
  host.PushWheel(1);
  host.PushWheel(1);
  host.PushWheel(-3);
  Poll();
  EXPECT_EQ(glfwGetMouseWheel(), -1);
  EXPECT_EQ(g_lastWheel, -1);
  glfwSetMouseWheel(7);
  EXPECT_EQ(glfwGetMouseWheel(), 7);
}

TEST_F(InputTest, ButtonCallbackSeesEveryAction) {
  glfwSetMouseButtonCallback(OnButton);
  glfwEnable(GLFW_STICKY_MOUSE_BUTTONS);
  host.PushMouseButton(0, GLFW_PRESS);
  host.PushMouseButton(0, GLFW_RELEASE);
  Poll();
  std::vector<std::pair<int, int>> want = {{0, 1}, {0, 0}};
  EXPECT_EQ(g_buttons, want);
}

TEST_F(InputTest, OpeningAWindowClearsInputFeaturesAndCallbacks) {
  glfwEnable(GLFW_STICKY_KEYS);
  glfwEnable(GLFW_KEY_REPEAT);
  glfwSetKeyCallback(OnKey);
  host.PushKey('Z', GLFW_PRESS);
  host.PushMouseMove(5, 5);
  host.PushWheel(2);
  Poll();
  glfwCloseWindow();
  ASSERT_EQ(glfwOpenWindow(640, 480, 8, 8, 8, 0, 0, 0, GLFW_WINDOW), 1);
  EXPECT_EQ(glfwGetKey('Z'), 0);
  EXPECT_EQ(glfwGetMouseWheel(), 0);
  EXPECT_EQ(g_glfw.features.stickyKeys, 0);
  EXPECT_EQ(g_glfw.features.keyRepeat, 0);
  EXPECT_EQ(g_glfw.callbacks.key, nullptr);
  int x = -1, y = -1;
  glfwGetMousePos(&x, &y);
  EXPECT_EQ(x + y, 0);
}

TEST_F(InputTest, NoJoystickIsPresent) {
  EXPECT_EQ(glfwGetJoystickParam(GLFW_JOYSTICK_1, GLFW_PRESENT), 0);
  float axes[3] = {5, 5, 5};
  unsigned char buttons[4] = {9, 9, 9, 9};
  EXPECT_EQ(glfwGetJoystickPos(0, axes, 3), 0);
  EXPECT_EQ(axes[0] + axes[1] + axes[2], 0.0f);
  EXPECT_EQ(glfwGetJoystickButtons(0, buttons, 4), 0);
  EXPECT_EQ(buttons[3], 0);
}

}  // namespace
