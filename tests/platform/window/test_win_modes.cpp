// Display modes: channels, the closest mode, the video-mode list and the
// desktop mode over a fake host.
#include <gtest/gtest.h>

#include "platform/window/win_modes.h"
#include "tests/support/win_fake_host.h"

namespace {

TEST(WinModes, BitsToChannels) {
  struct Case {
    int bits, r, g, b;
  } cases[] = {{16, 5, 6, 5}, {15, 5, 5, 5}, {24, 8, 8, 8}, {32, 8, 8, 8}, {8, 3, 3, 2}, {0, 0, 0, 0}};
  for (const Case& c : cases) {
    int r, g, b;
    win_BitsToChannels(c.bits, &r, &g, &b);
    EXPECT_EQ(r, c.r) << c.bits;
    EXPECT_EQ(g, c.g) << c.bits;
    EXPECT_EQ(b, c.b) << c.bits;
  }
}

win_FakeHost HostWithModes() {
  win_FakeHost host;
  host.modes = {{640, 480, 32, 60},  {800, 600, 16, 60},  {800, 600, 32, 60},
                {800, 600, 32, 75},  {1024, 768, 32, 60}, {1024, 768, 8, 60},
                {1280, 1024, 32, 50}, {640, 480, 32, 85}};
  return host;
}

TEST(WinModes, ClosestModeByBitsThenSizeThenRate) {
  win_FakeHost host = HostWithModes();
  int w = 790, h = 590, r = 5, g = 6, b = 5, rate = 0;
  EXPECT_EQ(win_ClosestMode(host, &w, &h, &r, &g, &b, &rate), 1);
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 600);
  EXPECT_EQ(r + g + b, 16);
  EXPECT_EQ(g, 6);

  // 8-8-8 asks for 32 bits; without a rate the first equal match wins.
  w = 800, h = 600, r = g = b = 8, rate = 0;
  EXPECT_EQ(win_ClosestMode(host, &w, &h, &r, &g, &b, &rate), 2);
  EXPECT_EQ(rate, 60);
  // With a rate, the nearer frequency wins between equal matches.
  w = 800, h = 600, r = g = b = 8, rate = 72;
  EXPECT_EQ(win_ClosestMode(host, &w, &h, &r, &g, &b, &rate), 3);
  EXPECT_EQ(rate, 75);
  // A sum below 15 is taken as 32 bits.
  w = 1024, h = 768, r = g = b = 4, rate = 0;
  EXPECT_EQ(win_ClosestMode(host, &w, &h, &r, &g, &b, &rate), 4);
  EXPECT_EQ(r, 8);
  // A request far beyond every mode gets the largest, not an overflow.
  int bits = 32;
  w = 200000, h = 200000, rate = 0;
  EXPECT_EQ(win_ClosestModeBPP(host, &w, &h, &bits, &rate), 6);
  EXPECT_EQ(w, 1280);
}

TEST(WinModes, SettingAModeFallsBackToTheDesktopOne) {
  win_FakeHost host = HostWithModes();
  int w = 0, h = 0;
  EXPECT_EQ(win_SetDisplayMode(host, 4, 0, &w, &h), 4);
  EXPECT_EQ(w, 1024);
  EXPECT_EQ(h, 768);
  host.changeOk = false;
  EXPECT_EQ(win_SetDisplayMode(host, 4, 60, &w, &h), WIN_REGISTRY_MODE);
  EXPECT_EQ(w, 1280);
  EXPECT_EQ(h, 1024);
}

TEST(WinModes, VideoModeListSortedWithoutRepeats) {
  win_FakeHost host = HostWithModes();
  win_VideoMode list[16];
  ASSERT_EQ(win_ListVideoModes(host, list, 16), 4);
  // 16-bit first, then 24-bit by area; 8-bit, 50 Hz and repeated sizes dropped.
  EXPECT_EQ(list[0].Width, 800);
  EXPECT_EQ(list[0].GreenBits, 6);
  EXPECT_EQ(list[1].Width, 640);
  EXPECT_EQ(list[2].Width, 800);
  EXPECT_EQ(list[2].RedBits + list[2].GreenBits + list[2].BlueBits, 24);
  EXPECT_EQ(list[3].Width, 1024);
  EXPECT_EQ(win_ListVideoModes(host, list, 2), 2);
  EXPECT_EQ(win_ListVideoModes(host, list, 0), 0);
  EXPECT_EQ(win_ListVideoModes(host, nullptr, 4), 0);
}

TEST(WinModes, DesktopModeSharedAmongMonitorsAndFittedToWorkArea) {
  win_FakeHost host;
  win_VideoMode m;
  // One monitor, a panel takes 30 rows at the bottom.
  host.workArea = {0, 0, 1280, 994};
  win_DesktopMode(host, &m);
  EXPECT_EQ(m.Width, 1280);
  EXPECT_EQ(m.Height, 994);
  EXPECT_EQ(m.RedBits + m.GreenBits + m.BlueBits, 24);

  // Two monitors side by side: half the width before the fit.
  host.registry = {2560, 1024, 32, 60};
  host.monitors = 2;
  host.workArea = {0, 0, 1280, 1024};
  win_DesktopMode(host, &m);
  EXPECT_EQ(host.askedRect.left, 1280);
  EXPECT_EQ(host.askedRect.bottom, 1024);
  EXPECT_EQ(m.Width, 1280);
  EXPECT_EQ(m.Height, 1024);

  // Before the later versions no work-area fit is made.
  host.versionCode = WIN_VERSION_2000;
  host.workArea = {0, 0, 1000, 700};
  win_DesktopMode(host, &m);
  EXPECT_EQ(m.Width, 1280);
  EXPECT_EQ(m.Height, 1024);
  // An undetermined monitor count keeps the whole width.
  host.monitors = -1;
  win_DesktopMode(host, &m);
  EXPECT_EQ(m.Width, 2560);
}

TEST(WinModes, WindowLargerThanTheDesktopIsCutAndCentred) {
  win_VideoMode desktop = {1280, 994, 8, 8, 8};
  int w = 1600, h = 1200, x, y;
  win_FitWindowToDesktop(desktop, &w, &h, &x, &y);
  EXPECT_EQ(w, 1280);
  EXPECT_EQ(h, 994);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  w = 640, h = 480;
  win_FitWindowToDesktop(desktop, &w, &h, &x, &y);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(x, 320);
  EXPECT_EQ(y, 257);
}

}  // namespace
