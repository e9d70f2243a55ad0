/*
 * Drives the keyboard, mouse and joystick devices through the null window host and checks the
 * action state they produce. Events are pushed into the host, glfwPollEvents hands them to the
 * window layer, Poll samples them, and GetState merges the sample into a vrActionState. That state
 * belongs to the caller and carries the last frame's bits, from which pressed and released are
 * worked out, so the same one must be passed each frame. Devices are shared between requests, so
 * the tests that read input call Reset first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/window/glfw_fixture.h"
#include "platform/input/input_device.h"
#include "platform/input/joystick_device.h"
#include "platform/input/keyboard_device.h"
#include "platform/input/mouse_device.h"

namespace {

class DeviceTest : public NullWindowTest {
 protected:
  // The base set-up runs first because the devices read from the window layer it prepares. The
  // state is reset so that the first frame has no earlier bits to compare with.
  void SetUp() override {
    NullWindowTest::SetUp();
    vrResetActionState(&state);
  }
  // The order is fixed: Poll sees just what glfwPollEvents has already delivered, and GetState
  // reports what Poll sampled.
  void Frame(vrInputDevice* d) {
    glfwPollEvents();
    d->Poll();
    d->GetState(&state);
  }
  vrActionState state;
};

// The player argument counts from 1 and PlayerIndex from 0. Keyboard and mouse are single objects,
// while joysticks get one object per number.
TEST_F(DeviceTest, FactoryHandsOutKeyboardMouseAndJoysticksOnly) {
  for (int type : {-1, 0, 2, 3, 6, 7, 8, 9, 10, 11, 12, 100})
    EXPECT_EQ(zov_InitInputDevices(type, 1), nullptr) << type;
  vrInputDevice* mouse = zov_InitInputDevices(VR_INPUT_MOUSE, 1);
  ASSERT_NE(mouse, nullptr);
  EXPECT_STREQ(mouse->name, "GLFW Mouse");
  EXPECT_EQ(mouse->type, VR_INPUT_MOUSE);
  EXPECT_TRUE(mouse->flags & VR_INPUT_FLAG_MOUSE);
  EXPECT_EQ(mouse->PlayerIndex(), 0);
  EXPECT_EQ(zov_InitInputDevices(VR_INPUT_MOUSE, 2), mouse);  // one mouse...
  EXPECT_EQ(mouse->PlayerIndex(), 1);                         // ...with the later player
  vrInputDevice* kb = zov_InitInputDevices(VR_INPUT_KEYBOARD, 1);
  ASSERT_NE(kb, nullptr);
  EXPECT_STREQ(kb->name, "GLFW Keyboard");
  EXPECT_EQ(kb->flags & VR_INPUT_FLAG_MOUSE, 0u);
  vrInputDevice* j1 = zov_InitInputDevices(VR_INPUT_JOYSTICK, 1);
  vrInputDevice* j2 = zov_InitInputDevices(VR_INPUT_JOYSTICK, 2);
  ASSERT_TRUE(j1 && j2);
  EXPECT_NE(j1, j2);  // one per joystick number
  EXPECT_STREQ(j2->name, "GLFW Joystick");
  EXPECT_EQ(j2->PlayerIndex(), 1);
  EXPECT_EQ(j2->flags & VR_INPUT_BUTTONS_MASK, 0u);  // no joystick: no buttons
  // 17 is past the last joystick number, so the factory answers null rather than a device that can
  // never be read.
  EXPECT_EQ(zov_InitInputDevices(VR_INPUT_JOYSTICK, 17), nullptr);
  // Starts out non-null to show that a refused type clears the output pointer as well as returning
  // 0.
  vrInputDevice* out = mouse;
  EXPECT_EQ(zov_InitInputDevices(VR_INPUT_WIIMOTE, 1, &out), 0);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(zov_InitInputDevices(VR_INPUT_KEYBOARD, 1, &out), 1);
  EXPECT_EQ(out, kb);
}

TEST_F(DeviceTest, KeyboardHeldArrowGivesBitAndDirectionPressedOnce) {
  vrInputDevice* kb = zov_InitInputDevices(VR_INPUT_KEYBOARD, 1);
  kb->Reset();
  EXPECT_EQ(g_glfw.features.keyRepeat, 1);
  host.PushKey(GLFW_KEY_RIGHT, GLFW_PRESS);
  // RIGHT is action 0, so its bit is 1. In frame 0 previous is 0 and pressed is 1; from frame 1 on
  // previous is 1, so pressed drops to 0 while current stays set.
  for (int frame = 0; frame < 3; ++frame) {
    Frame(kb);
    EXPECT_EQ(state.current, 1u);
    EXPECT_EQ(state.x, 1);
    EXPECT_EQ(state.y, 0);
    EXPECT_EQ(state.pressed, frame == 0 ? 1u : 0u);
    EXPECT_EQ(state.previous, frame == 0 ? 0u : 1u);
  }
  host.PushKey(GLFW_KEY_RIGHT, GLFW_RELEASE);
  Frame(kb);
  EXPECT_EQ(state.current, 0u);
  EXPECT_EQ(state.released, 1u);
  EXPECT_EQ(state.x, 0);
  EXPECT_EQ(state.data, nullptr);
}

// Each action sets the bit of its own number, and the four arrows also set a direction, with y
// growing downwards. The 'A' row has no binding and must give nothing.
TEST_F(DeviceTest, KeyboardDefaultBindingsMapToActionBits) {
  vrInputDevice* kb = zov_InitInputDevices(VR_INPUT_KEYBOARD, 1);
  kb->Reset();
  struct Case {
    int key;
    uint32_t bit;
    int x, y;
  } cases[] = {{GLFW_KEY_RIGHT, 1u << 0, 1, 0},  {GLFW_KEY_LEFT, 1u << 1, -1, 0},
               {GLFW_KEY_UP, 1u << 2, 0, -1},    {GLFW_KEY_DOWN, 1u << 3, 0, 1},
               {GLFW_KEY_LALT, 1u << 6, 0, 0},   {GLFW_KEY_RALT, 1u << 7, 0, 0},
               {GLFW_KEY_SPACE, 1u << 8, 0, 0},  {GLFW_KEY_RCTRL, 1u << 9, 0, 0},
               {GLFW_KEY_KP_ADD, 1u << 10, 0, 0}, {GLFW_KEY_LSHIFT, 1u << 11, 0, 0},
               {GLFW_KEY_KP_SUBTRACT, 1u << 12, 0, 0}, {GLFW_KEY_LCTRL, 1u << 13, 0, 0},
               {GLFW_KEY_HOME, 1u << 14, 0, 0},  {'A', 0, 0, 0}};
  for (const Case& c : cases) {
    host.PushKey(c.key, GLFW_PRESS);
    Frame(kb);
    EXPECT_EQ(state.current, c.bit) << c.key;
    EXPECT_EQ(state.x, c.x) << c.key;
    EXPECT_EQ(state.y, c.y) << c.key;
    // The key is released and one more frame run, so that its bit cannot leak into the next row.
    host.PushKey(c.key, GLFW_RELEASE);
    Frame(kb);
  }
  // Actions 4 and 5 give no bit even when bound.
  kb->SetBinding('Q', 4);
  host.PushKey('Q', GLFW_PRESS);
  Frame(kb);
  EXPECT_EQ(state.current, 0u);
}

// The caller sets the masks in its own state and GetState applies them to the result: or2 adds
// bits and and3 removes them.
TEST_F(DeviceTest, KeyboardMasksForceAndSuppressActions) {
  vrInputDevice* kb = zov_InitInputDevices(VR_INPUT_KEYBOARD, 1);
  kb->Reset();
  state.or2 = 1u << 8;  // force SPACE
  Frame(kb);
  EXPECT_EQ(state.current, 1u << 8);
  host.PushKey(GLFW_KEY_SPACE, GLFW_PRESS);
  Frame(kb);
  host.PushKey(GLFW_KEY_SPACE, GLFW_RELEASE);
  Frame(kb);
  EXPECT_EQ(state.current, 1u << 8);  // released, still forced
  state.or2 = 0;
  // ~1u has every bit set except bit 0, so a held RIGHT is sampled but filtered out of current.
  state.and3 = ~1u;  // suppress RIGHT
  host.PushKey(GLFW_KEY_RIGHT, GLFW_PRESS);
  Frame(kb);
  EXPECT_EQ(state.current, 0u);
}

TEST_F(DeviceTest, KeyboardBindingsNamesAndEnumeration) {
  vrInputDevice* kb = zov_InitInputDevices(VR_INPUT_KEYBOARD, 1);
  kb->Reset();
  // The odd starting values show that GetBinding writes both fields even when the action has no
  // key.
  vrBindableKey key{99, nullptr};
  kb->GetBinding(20, &key);  // unbound
  EXPECT_EQ(key.code, 0);
  EXPECT_STREQ(key.name, "UNDEFINED");
  kb->GetBinding(9, &key);
  EXPECT_EQ(key.code, GLFW_KEY_RCTRL);
  EXPECT_STREQ(key.name, "RCTRL");
  kb->SetBinding('X', 20);
  kb->GetBinding(20, &key);
  EXPECT_STREQ(key.name, "X");
  host.PushKey('X', GLFW_PRESS);
  Frame(kb);
  EXPECT_EQ(state.current, 1u << 20);

  std::vector<std::pair<int, std::string>> seen;
  kb->EnumKeys(
      [](const vrBindableKey* k, void* ctx) {
        static_cast<std::vector<std::pair<int, std::string>>*>(ctx)->push_back({k->code, k->name});
      },
      &seen);
  // SPACE is at 0, the digits at 1 to 10, the letters at 11 to 36, and the special keys 257 to 326
  // at 37 to 106. Code 318 is therefore at 37 + (318 - 257) = 98.
  ASSERT_EQ(seen.size(), 1u + 10 + 26 + 70);
  EXPECT_EQ(seen[0], (std::pair<int, std::string>{32, "SPACE"}));
  EXPECT_EQ(seen[1].second, "0");
  EXPECT_EQ(seen[11].second, "A");
  EXPECT_EQ(seen[37], (std::pair<int, std::string>{257, "ESC"}));
  EXPECT_EQ(seen[37 + 61], (std::pair<int, std::string>{318, "KP_ENTER"}));
  EXPECT_EQ(seen.back(), (std::pair<int, std::string>{326, ""}));
}

TEST_F(DeviceTest, KeyboardPressClearAndEndFrame) {
  auto* kb = static_cast<vrKeyboardDevice*>(zov_InitInputDevices(VR_INPUT_KEYBOARD, 1));
  kb->Reset();
  vrActionState forced;
  vrResetActionState(&forced);
  // Bit 3 is DOWN, so PressActions must also give y = 1. Bit 30 has no direction and passes
  // straight through.
  forced.current = (1u << 3) | (1u << 30);
  kb->PressActions(&forced);
  kb->GetState(&state);
  EXPECT_EQ(state.current, (1u << 3) | (1u << 30));
  EXPECT_EQ(state.y, 1);
  EXPECT_EQ(state.pressed, state.current);
  // Ends the forced press. The state still holds the old bits, so the next GetState reports them
  // as released.
  kb->EndFrame();
  kb->GetState(&state);
  EXPECT_EQ(state.current, 0u);
  EXPECT_EQ(state.released, (1u << 3) | (1u << 30));
  kb->PressActions(&forced);
  kb->ClearActions();
  kb->GetState(&state);
  EXPECT_EQ(state.current, 0u);
}

TEST_F(DeviceTest, MouseMotionButtonsAndWheelBecomeActions) {
  auto* mouse = static_cast<vrMouseDevice*>(zov_InitInputDevices(VR_INPUT_MOUSE, 1));
  mouse->Reset();
  // The reported motion is the average of this frame's and the last one's, so a still frame is
  // needed to make the earlier value 0.
  Frame(mouse);  // settle at the origin
  host.PushMouseMove(10, 4);
  host.PushMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS);
  Frame(mouse);
  EXPECT_EQ(state.current, (1u << 0) | (1u << 3) | (1u << 6));  // RIGHT, DOWN, LBUTTON
  EXPECT_EQ(state.pressed, state.current);
  EXPECT_EQ(state.x, 5);  // (10 + 0) / 2
  EXPECT_EQ(state.y, 2);
  ASSERT_NE(state.data, nullptr);
  const float* pos = static_cast<const float*>(state.data);
  EXPECT_EQ(pos[0], 10.0f);
  EXPECT_EQ(pos[1], 4.0f);

  // Positions are absolute: going from (10,4) to (4,4) is a move of -6 in x and 0 in y. The LEFT
  // bit follows that raw move, while the averaged x is still +2, so bit and sign can disagree for
  // a frame.
  host.PushMouseMove(4, 4);
  host.PushMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE);
  host.PushMouseButton(GLFW_MOUSE_BUTTON_RIGHT, GLFW_PRESS);
  host.PushMouseButton(GLFW_MOUSE_BUTTON_MIDDLE, GLFW_PRESS);
  host.PushWheel(-1);
  Frame(mouse);
  EXPECT_EQ(state.current, (1u << 1) | (1u << 4) | (1u << 7) | (1u << 8));  // LEFT, FORWARD
  EXPECT_EQ(state.released, (1u << 0) | (1u << 3) | (1u << 6));
  EXPECT_EQ(state.x, 2);  // (-6 + 10) / 2
  // Integer division rounds towards zero, so one wheel step gives z = 0. The FORWARD bit still
  // reports it.
  EXPECT_EQ(state.z, 0);  // (-1 + 0) / 2

  host.PushWheel(2);
  Frame(mouse);
  EXPECT_TRUE(state.current & (1u << 5));  // BACKWARD
}

TEST_F(DeviceTest, MouseRebindingAndPressActions) {
  auto* mouse = static_cast<vrMouseDevice*>(zov_InitInputDevices(VR_INPUT_MOUSE, 1));
  mouse->Reset();
  // Moves the left button from its default action 6 to action 20, so the press below must set bit
  // 20 alone.
  mouse->SetBinding(vrMouseDevice::InputLButton, 20);
  vrBindableKey key{};
  mouse->GetBinding(20, &key);
  EXPECT_EQ(key.code, vrMouseDevice::InputLButton);
  EXPECT_STREQ(key.name, "LBUTTON");
  mouse->GetBinding(31, &key);
  EXPECT_STREQ(key.name, "UNDEFINED");
  host.PushMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS);
  Frame(mouse);
  EXPECT_EQ(state.current, 1u << 20);

  vrActionState forced;
  vrResetActionState(&forced);
  forced.current = 1u << 20;
  // PressActions turns a given motion into direction bits too: x = -7 adds LEFT (bit 1) and y = 3
  // adds DOWN (bit 3), though forced.current holds bit 20 alone.
  forced.x = -7;
  forced.y = 3;
  mouse->PressActions(&forced);
  mouse->GetState(&state);
  EXPECT_EQ(state.x, -7);  // as given, not averaged
  EXPECT_EQ(state.y, 3);
  EXPECT_EQ(state.current, (1u << 20) | (1u << 1) | (1u << 3));
  mouse->EndFrame();
  mouse->GetState(&state);
  EXPECT_EQ(state.current, 0u);
  // The mouse differs here from the keyboard and joystick, whose EndFrame is followed by a frame
  // that reports the released bits.
  EXPECT_EQ(state.released, 0u);  // nothing carried over
  mouse->Reset();
  int count = 0;
  mouse->EnumKeys([](const vrBindableKey*, void* c) { ++*static_cast<int*>(c); }, &count);
  EXPECT_EQ(count, 9);
}

TEST_F(DeviceTest, JoystickWithoutHardwareReadsNothingButTakesPressedActions) {
  auto* joy = static_cast<vrJoystickDevice*>(zov_InitInputDevices(VR_INPUT_JOYSTICK, 1));
  joy->Reset();
  Frame(joy);
  EXPECT_EQ(state.current, 0u);
  EXPECT_EQ(state.data, nullptr);
  vrActionState forced;
  vrResetActionState(&forced);
  // Buttons start at action 6, so bit 21 stands for button 21 - 6 = 15, which comes back as action
  // 15. Bits 1 and 2 are LEFT and UP and give x = -1 and y = -1.
  forced.current = (1u << 1) | (1u << 2) | (1u << 6) | (1u << 21);
  joy->PressActions(&forced);
  joy->GetState(&state);
  EXPECT_EQ(state.x, -1);
  EXPECT_EQ(state.y, -1);
  // Button 0 is action 6; button 15 shares action 15 with buttons 10..14.
  EXPECT_EQ(state.current, (1u << 1) | (1u << 2) | (1u << 6) | (1u << 15));
  joy->EndFrame();
  joy->GetState(&state);
  EXPECT_EQ(state.current, 0u);
  EXPECT_EQ(state.released, (1u << 1) | (1u << 2) | (1u << 6) | (1u << 15));
  vrBindableKey key{};
  joy->GetBinding(7, &key);
  EXPECT_STREQ(key.name, "BUTTON1");
  joy->GetBinding(20, &key);
  EXPECT_STREQ(key.name, "UNDEFINED");
}

}  // namespace
