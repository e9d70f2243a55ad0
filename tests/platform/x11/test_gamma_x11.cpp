// The gamma ramp on a real X server (Xvfb has one gamma ramp of 256 entries
// on its CRTC): the connection the gamma calls keep follows DISPLAY, and a
// child process gets one of its own.
#include <gtest/gtest.h>
// clang-format off
#include <X11/Xlib.h>
// clang-format on
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/x11/x11_gamma.h"

namespace {

void Fill(uint16_t* ramp, int step) {
  for (int i = 0; i < 768; ++i) ramp[i] = static_cast<uint16_t>((i % 256) * step);
}

class GammaX11 : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* d = std::getenv("DISPLAY");
    if (!d) GTEST_SKIP() << "no X display";
    display_ = d;
    // Held open so that the server does not reset when the gamma calls'
    // connection closes.
    keeper_ = XOpenDisplay(nullptr);
    ASSERT_NE(keeper_, nullptr);
    ASSERT_EQ(host_GetDeviceGammaRamp(saved_), 1);
  }
  void TearDown() override {
    if (display_.empty()) return;
    setenv("DISPLAY", display_.c_str(), 1);
    host_SetDeviceGammaRamp(saved_);
    if (keeper_) XCloseDisplay(keeper_);
  }
  std::string display_;
  Display* keeper_ = nullptr;
  uint16_t saved_[768];
};

TEST_F(GammaX11, WithoutDisplayNothingReachesTheServerSeenBefore) {
  uint16_t a[768], b[768], back[768];
  Fill(a, 200);
  Fill(b, 100);
  ASSERT_EQ(host_SetDeviceGammaRamp(a), 1);
  ASSERT_EQ(host_GetDeviceGammaRamp(back), 1);
  ASSERT_EQ(back[256 + 200], a[256 + 200]);

  // No server named: the ramp is only kept.
  unsetenv("DISPLAY");
  ASSERT_EQ(host_SetDeviceGammaRamp(b), 1);
  ASSERT_EQ(host_GetDeviceGammaRamp(back), 1);
  EXPECT_EQ(back[256 + 200], b[256 + 200]);

  // The server still has the first ramp.
  setenv("DISPLAY", display_.c_str(), 1);
  ASSERT_EQ(host_GetDeviceGammaRamp(back), 1);
  EXPECT_EQ(back[10], a[10]);
  EXPECT_EQ(back[512 + 255], a[512 + 255]);
}

TEST_F(GammaX11, ChildProcessUsesAConnectionOfItsOwn) {
  uint16_t a[768], back[768];
  Fill(a, 150);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    uint16_t got[768];
    bool ok = host_SetDeviceGammaRamp(a) == 1 && host_GetDeviceGammaRamp(got) == 1 && got[300] == a[300];
    _exit(ok ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // The parent's connection still answers, and sees what the child wrote.
  ASSERT_EQ(host_GetDeviceGammaRamp(back), 1);
  EXPECT_EQ(back[300], a[300]);
  EXPECT_EQ(back[600], a[600]);
}

}  // namespace
