// A window layer over the null back end (the driver's threads come from
// it) and a fake HID host with one remote, plugged in for the test.
#pragma once
#include <gtest/gtest.h>

#include "fake_wiimote_hid.h"
#include "platform/hid/host_hid.h"
#include "platform/window/glfw.h"
#include "platform/window/glfw_null_backend.h"
#include "wiimote/wiimote.h"

class RemoteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    glfw_SetBackend(&window);
    ASSERT_EQ(glfwInit(), 1);
    hid.Add("/fake/hidraw0", 0x046D, 0xC52B, nullptr);  // some other device first
    hid.Add("/fake/hidraw1", Wiimote::VendorId, Wiimote::ProductId, &remote);
    host_HidSetHost(&hid);
  }
  void TearDown() override {
    wiimote.Disconnect();
    host_HidSetHost(nullptr);
    glfwTerminate();
    glfw_SetBackend(nullptr);
  }
  // Connects and forgets what the connection sent.
  void Connect(int flags = 0) {
    ASSERT_TRUE(wiimote.Connect(-1, flags));
    remote.ClearSent();
  }

  glfw_NullBackend window;
  FakeHidHost hid;
  FakeRemote remote;
  Wiimote wiimote;
};
