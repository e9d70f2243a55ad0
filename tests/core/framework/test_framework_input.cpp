/*
 * Runs the input layer against a fake GLFW host. Tests push key, button and mouse events into the
 * host, then a frame polls GLFW and updates the input records, and the checks read the global
 * record 0. The order counts: events pushed after the poll would wait for the next frame.
 */
#include <gtest/gtest.h>

#include "core/framework/framework_input.h"
#include "platform/window/glfw.h"
#include "platform/window/glfw_null_backend.h"
#include "platform/input/input_device.h"

namespace {

class FrameworkInputTest : public ::testing::Test {
 protected:
  // The host must be in place before glfwInit, and the window is open before the input layer
  // starts.
  void SetUp() override {
    glfw_SetBackend(&host);
    ASSERT_EQ(glfwInit(), 1);
    ASSERT_EQ(glfwOpenWindow(800, 600, 8, 8, 8, 0, 0, 0, GLFW_WINDOW), 1);
    core_InputInit();
  }
  void TearDown() override {
    // The query is global, so one set by a test would otherwise change the pointer range in the
    // next. The host is a member of the fixture, so GLFW lets go of it last, after terminating
    // through it.
    core_InputSetDisplayQuery(nullptr);
    glfwTerminate();
    glfw_SetBackend(nullptr);
  }
  // Gives the live record, not a copy: a reference kept from one frame shows the values of the
  // next.
  const InputDeviceState& Frame() {
    glfwPollEvents();
    core_InputUpdate();
    return g_InputDevices[0];
  }
  glfw_NullBackend host;
};

TEST_F(FrameworkInputTest, StartsWithOneRecordOverKeyboardAndMouse) {
  EXPECT_EQ(g_InputDeviceCount, 1);
  ASSERT_NE(core_InputKeyboard(), nullptr);
  EXPECT_EQ(core_InputKeyboard()->type, VR_INPUT_KEYBOARD);
  ASSERT_NE(core_InputPointer(0), nullptr);
  EXPECT_STREQ(core_InputPointer(0)->name, "GLFW Mouse");  // no Wiimote: the mouse
  EXPECT_EQ(core_InputPointer(1), core_InputPointer(0));
  EXPECT_EQ(core_InputPointer(2), nullptr);
  EXPECT_EQ(sizeof(g_InputDevices) / sizeof(g_InputDevices[0]), 2u);
}

TEST_F(FrameworkInputTest, ButtonHeldThreeFramesHasOnePressAndOneRelease) {
  host.PushMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS);
  for (int frame = 0; frame < 3; ++frame) {
    const InputDeviceState& rec = Frame();
    EXPECT_EQ(rec.current, uint32_t(INPUT_MOUSE_LEFT)) << frame;
    EXPECT_EQ(rec.sampled, rec.current);
    EXPECT_EQ(rec.pressed, frame == 0 ? uint32_t(INPUT_MOUSE_LEFT) : 0u) << frame;
    EXPECT_EQ(rec.released, 0u);
    // After an update previous already equals current, even in the frame of the press, so edges
    // have to be read from pressed and released.
    EXPECT_EQ(rec.previous, rec.current);
  }
  host.PushMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE);
  const InputDeviceState& rec = Frame();
  EXPECT_EQ(rec.current, 0u);
  EXPECT_EQ(rec.released, uint32_t(INPUT_MOUSE_LEFT));
  EXPECT_EQ(rec.changed, uint32_t(INPUT_MOUSE_LEFT));
  EXPECT_EQ(Frame().released, 0u);
}

TEST_F(FrameworkInputTest, MouseButtonsJoinTheKeyboardActions) {
  struct Case {
    int button;
    uint32_t bit;
  } cases[] = {{GLFW_MOUSE_BUTTON_LEFT, 0x200}, {GLFW_MOUSE_BUTTON_RIGHT, 0x100},
               {GLFW_MOUSE_BUTTON_MIDDLE, 0x400}};
  host.PushKey(GLFW_KEY_RIGHT, GLFW_PRESS);
  for (const Case& c : cases) {
    host.PushMouseButton(c.button, GLFW_PRESS);
    // The arrow is never released, so the left button reads 0x200 | 1 = 0x201.
    EXPECT_EQ(Frame().current, c.bit | 1u) << c.button;  // with the right arrow's bit 0
    host.PushMouseButton(c.button, GLFW_RELEASE);
    Frame();
  }
}

TEST_F(FrameworkInputTest, PointerIsValidOnlyStrictlyInsideTheDisplay) {
  struct Case {
    int x, y, valid;
  } cases[] = {{0, 10, 0},   {10, 0, 0},   {1, 1, 1},     {799, 599, 1},
               {800, 10, 0}, {10, 600, 0}, {400, 300, 1}, {-5, 10, 0}};
  for (const Case& c : cases) {
    host.PushMouseMove(c.x, c.y);
    const InputDeviceState& rec = Frame();
    EXPECT_EQ(rec.x, c.x);
    EXPECT_EQ(rec.y, c.y);
    EXPECT_EQ(rec.pointerValid, c.valid) << c.x << "," << c.y;
  }
  const InputDeviceState& rec = g_InputDevices[0];
  // The position lags, unlike the button field: after the last case (-5, 10) it still holds (400,
  // 300).
  EXPECT_EQ(rec.previousX, 400);
  EXPECT_EQ(rec.previousY, 300);
  ASSERT_NE(rec.data, nullptr);

  core_InputSetDisplayQuery([](int32_t* w, int32_t* h, float* aspect) {
    *w = 450;
    *h = 600;
    *aspect = 4.0f / 3.0f;
  });
  // 500 is inside the window's 800 but beyond the 450 the query now answers.
  host.PushMouseMove(500, 100);
  EXPECT_EQ(Frame().pointerValid, 0);
}

// The start-up resets the records after setting the devices up: the next
// frames poll them again.
TEST_F(FrameworkInputTest, ResetClearsTheRecordsAndKeepsTheDevices) {
  host.PushMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS);
  host.PushMouseMove(5, 5);
  Frame();
  // No poll follows before the update, so the values read back come from the state GLFW holds, not
  // from new events.
  core_InputReset();
  EXPECT_EQ(g_InputDevices[0].current, 0u);
  EXPECT_EQ(g_InputDevices[0].x, 0);
  EXPECT_EQ(g_InputDeviceCount, 1);
  core_InputUpdate();  // the mouse is read again: still held at (5, 5)
  EXPECT_EQ(g_InputDevices[0].current, static_cast<uint32_t>(INPUT_MOUSE_LEFT));
  EXPECT_EQ(g_InputDevices[0].x, 5);
}

}  // namespace
