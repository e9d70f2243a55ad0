/*
 * Checks how a Wiimote serves as an input device, from the remote's state up to the framework's
 * pointer record. Poll turns dev.remote.state into buttons and scaled data, GetState maps the
 * buttons through the bindings to action bits, and core_InputUpdate carries both into
 * g_InputDevices. Most tests write the state by hand and set connected to 1 first, because Poll
 * reads nothing from an unconnected device. One test goes through a fake remote instead, where
 * reports arrive on a read thread and have to be waited for.
 */
#include <gtest/gtest.h>

#include "core/framework/framework_input.h"
#include "platform/window/glfw.h"
#include "platform/window/glfw_null_backend.h"
#include "wiimote/wiimote_input_device.h"
#include "remote_fixture.h"

namespace {

// Fills in the raw camera position, which is what the device's pointer is worked out from.
void ShowDot(WiimoteState::Dot& dot, int rawX, int rawY) {
  dot.visible = 1;
  dot.rawX = rawX;
  dot.rawY = rawY;
}

TEST(WiimoteDevice, NoRemoteNoConnection) {
  FakeHidHost none;  // no HID device at all
  host_HidSetHost(&none);
  vrWiimoteDevice dev(1);
  EXPECT_EQ(dev.type, VR_INPUT_WIIMOTE);
  EXPECT_EQ(dev.Connect(), 0);
  EXPECT_EQ(dev.connected, 0);
  dev.remote.state.buttons = 2;
  dev.Poll();  // not connected: nothing is read
  vrActionState s;
  vrResetActionState(&s);
  dev.GetState(&s);
  EXPECT_EQ(s.current, 0u);
  EXPECT_FALSE(dev.remote.IsBalanceBoard());
  dev.remote.state.extensionConnected = 1;
  // IsBalanceBoard goes by the public state, so setting these two fields is enough without a
  // remote.
  dev.remote.state.extensionType = Wiimote::BalanceBoard;
  EXPECT_TRUE(dev.remote.IsBalanceBoard());
  // The fake host is a local object, so the pointer to it is withdrawn before it goes.
  host_HidSetHost(nullptr);
}

// The device over a connected fake remote: the player's LED, the report
// type, buttons through Poll, and the loss of the remote.
TEST_F(RemoteTest, DeviceConnectsPollsAndNoticesTheLoss) {
  // The device drives a Wiimote of its own, dev.remote; plain remote is the fixture's fake at the
  // other end.
  vrWiimoteDevice dev(2);
  ASSERT_EQ(dev.Connect(), 1);
  EXPECT_EQ(remote.SentWithId(0x11).back().bytes[1], 0x20);  // player 2: LED bit 1
  EXPECT_EQ(remote.SentWithId(0x12).back().bytes[2], Wiimote::IN_BUTTONS_ACCEL_IR);
  // 0x08 in the second button byte is the high half of the mask, hence 0x0800 below.
  remote.Push({0x33, 0x00, 0x08, 0x80, 0x80, 0x9A});  // button A
  ASSERT_TRUE(WaitUntil([&] {
    dev.Poll();
    return dev.buttons == 0x0800u;
  }));
  vrActionState s;
  vrResetActionState(&s);
  dev.GetState(&s);
  EXPECT_EQ(s.current, 1u << 4);  // BUTTONA
  remote.Unplug();
  EXPECT_TRUE(WaitUntil([&] {
    dev.Poll();
    return dev.connected == 0;
  }));
  dev.remote.Disconnect();
}

TEST(WiimoteDevice, DefaultBindingsMapRemoteButtonsToActions) {
  vrWiimoteDevice dev(2);
  dev.connected = 1;  // as if a remote had answered
  struct Case {
    uint32_t button;
    uint32_t bit;
    int x, y;
  } cases[] = {{2, 1u << 0, 1, 0},       {1, 1u << 1, -1, 0},     {8, 1u << 2, 0, -1},
               {4, 1u << 3, 0, 1},       {2048, 1u << 4, 0, 0},   {0x20000, 1u << 5, 0, 0},
               {1024, 1u << 6, 0, 0},    {0x10000, 1u << 7, 0, 0}, {16, 1u << 8, 0, 0},
               {512, 1u << 9, 0, 0},     {4096, 1u << 10, 0, 0},  {256, 1u << 11, 0, 0},
               {32768, 1u << 12, 0, 0},  {0x4000, 0, 0, 0}};
  vrActionState s;
  vrResetActionState(&s);
  // s is kept through the loop because pressed and released come from comparing with the state
  // before. The release that ends a row makes the next press a fresh one. 0x4000, in the last row,
  // is bound to nothing.
  for (const Case& c : cases) {
    dev.remote.state.buttons = c.button;
    dev.Poll();
    dev.GetState(&s);
    EXPECT_EQ(s.current, c.bit) << c.button;
    EXPECT_EQ(s.pressed, c.bit) << c.button;
    EXPECT_EQ(s.x, c.x);
    EXPECT_EQ(s.y, c.y);
    dev.remote.state.buttons = 0;
    dev.Poll();
    dev.GetState(&s);
    EXPECT_EQ(s.released, c.bit);
  }
  vrBindableKey key{};
  dev.GetBinding(6, &key);
  EXPECT_STREQ(key.name, "BUTTON_HOME");
  // The bindings run from 0 to 12, so 13 is past the end.
  dev.GetBinding(13, &key);
  EXPECT_STREQ(key.name, "UNDEFINED");
}

TEST(WiimoteDevice, DataCarriesAccelerationAndTheFirstVisibleDot) {
  vrWiimoteDevice dev(1);
  dev.connected = 1;
  WiimoteState& st = dev.remote.state;
  // Raw bytes are divided by 255: 51 gives 0.2. The pointer is 256 / 1024 and 384 / 768, from dot
  // 1, since dot 0 is not visible and dot 2 comes later.
  st.accelRaw[0] = 255;
  st.accelRaw[2] = 51;
  ShowDot(st.dots[1], 256, 384);
  ShowDot(st.dots[2], 1000, 700);
  dev.Poll();
  EXPECT_FLOAT_EQ(dev.data[vrWiimoteDevice::DataAccelX], 1.0f);
  EXPECT_FLOAT_EQ(dev.data[vrWiimoteDevice::DataAccelZ], 0.2f);
  EXPECT_FLOAT_EQ(dev.data[vrWiimoteDevice::DataPointerX], 0.25f);
  EXPECT_FLOAT_EQ(dev.data[vrWiimoteDevice::DataPointerY], 0.5f);
  EXPECT_EQ(dev.data[vrWiimoteDevice::DataPointerSeen], 1.0f);
  st.dots[1].visible = st.dots[2].visible = 0;
  dev.Poll();
  EXPECT_EQ(dev.data[vrWiimoteDevice::DataPointerSeen], 0.0f);
}

// The framework's Wiimote path: pointer from the camera, idle count and
// rumble cut after 3600 idle frames.
class WiimoteFrameworkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    glfw_SetBackend(&host);
    ASSERT_EQ(glfwInit(), 1);
    ASSERT_EQ(glfwOpenWindow(800, 600, 8, 8, 8, 0, 0, 0, GLFW_WINDOW), 1);
    core_InputInit();  // aspect 0.75: horizontal offset 96
    dev.connected = 1;
    core_InputSetPointer(0, &dev);
  }
  // Undoes SetUp in reverse; the framework has to let go of dev before the fixture destroys it.
  void TearDown() override {
    core_InputSetPointer(0, nullptr);
    glfwTerminate();
    glfw_SetBackend(nullptr);
  }
  glfw_NullBackend host;
  vrWiimoteDevice dev{1};
};

TEST_F(WiimoteFrameworkTest, PointerFromTheCameraWithOffsets) {
  ShowDot(dev.remote.state.dots[0], 512, 384);
  core_InputUpdate();
  const InputDeviceState& rec = g_InputDevices[0];
  EXPECT_EQ(rec.pointerValid, 1);
  // The dot is in the middle of the camera image: 0.5 * 832 = 416 less the offset 96 is 320, and
  // 0.5 * 624 = 312 less 72 is 240.
  EXPECT_EQ(rec.x, 416 - 96);
  EXPECT_EQ(rec.y, 312 - 72);
  dev.remote.state.dots[0].visible = 0;
  core_InputUpdate();
  EXPECT_EQ(rec.pointerValid, 0);
  EXPECT_EQ(rec.x, 320);  // kept while unseen
}

TEST_F(WiimoteFrameworkTest, IdleRemoteStopsRumblingAfter3600Frames) {
  InputDeviceState& rec = g_InputDevices[0];
  rec.rumble = 1;
  core_InputUpdate();
  EXPECT_EQ(dev.rumble, 1);
  // One update has run already and the loop adds INPUT_IDLE_LIMIT - 2, which stops one frame short
  // of the limit.
  for (int i = 1; i < INPUT_IDLE_LIMIT - 1; ++i) core_InputUpdate();
  EXPECT_EQ(rec.idle, INPUT_IDLE_LIMIT - 1);
  EXPECT_EQ(dev.rumble, 1);
  core_InputUpdate();
  EXPECT_EQ(rec.idle, INPUT_IDLE_LIMIT);
  EXPECT_EQ(dev.rumble, 0);  // asked for, but idle too long
  core_InputUpdate();
  EXPECT_EQ(rec.idle, INPUT_IDLE_LIMIT);  // stays at the limit
  // A button ends the idle time. rec.rumble is still 1, so the rumble comes back without being
  // asked for again.
  dev.remote.state.buttons = 2048;
  core_InputUpdate();
  EXPECT_EQ(rec.idle, 0);
  EXPECT_EQ(dev.rumble, 1);
  EXPECT_EQ(rec.pressed, 1u << 4);
  core_InputShutdown();
  EXPECT_EQ(dev.rumble, 0);
}

}  // namespace
