// Settings that outlive the program, under a real X server: the program is
// started twice from one program folder of the test's own, with the local
// web service and ngircd. In the first run a new player chooses a nickname
// and, by clicks injected through XTest from the main menu, picks the blue
// backdrop in the table settings, leaves them, comes back and presses
// "Format" on the orientation screen; the error screen's message follows
// and Escape ends the program with status 0. The second run opens in
// landscape on the blue backdrop. Screenshots of both runs. The test runs
// its own X server: its clicks and pixels meet no other test's window.
// gtest before Xlib: Xlib defines None and Bool as macros.
#include <gtest/gtest.h>
// clang-format off
#include <X11/Xlib.h>
#include <X11/Xutil.h>
// clang-format on
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/private_xserver.h"
#include "tests/net/net_peers.h"
#include "tests/support/child_program.h"
#include "tests/support/screenshot.h"
#include "tests/support/x11_find_window.h"
#include "tests/support/x11_xtest.h"

namespace {
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// The program in its folder, with the local service's and ngircd's ports.
struct Program : ChildProgram {
  void Start(const std::string& folder, int servicePort, int chatPort) {
    ChildProgram::Start(folder + "/vivar", folder, {},
                        {{"VIVAR_TEST_SERVICE_PORT", std::to_string(servicePort)},
                         {"VIVAR_TEST_CHAT_PORT", std::to_string(chatPort)}});
  }
};

class Restart : public testing::Test {
 protected:
  void SetUp() override {
    server_.Start();
    // The X server may be resetting after its last client left: try a while.
    for (int i = 0; i < 100 && !display_; ++i) {
      display_ = XOpenDisplay(nullptr);
      if (!display_) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!display_) GTEST_SKIP() << "no X display";
    // The program folder: the program and its data, no save store yet.
    folder_ = netpeers::TempPath("vivar-restart");
    fs::create_directories(folder_);
    for (const char* name : {"vivar", "resource.dat", "_Profile.bin"}) {
      std::error_code error;
      fs::copy_file(fs::path(VIVAR_BINARY_DIR "/app") / name, fs::path(folder_) / name, error);
    }
  }
  void TearDown() override {
    if (display_) XCloseDisplay(display_);
    std::error_code error;
    if (!folder_.empty() && !std::getenv("VIVAR_KEEP_FOLDER")) fs::remove_all(folder_, error);
  }
  Window FindWindow(double seconds) {
    auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < end) {
      Window w = FindNamedWindow(display_, DefaultRootWindow(display_), "Pellucon 2.9.9.6");
      if (w) return w;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return 0;
  }
  std::array<int, 3> Pixel(Window w, int x, int y) {
    XImage* image = XGetImage(display_, w, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return {-1, -1, -1};
    unsigned long p = XGetPixel(image, 0, 0);
    std::array<int, 3> rgb = {static_cast<int>((p & image->red_mask) >> __builtin_ctzl(image->red_mask)),
                              static_cast<int>((p & image->green_mask) >> __builtin_ctzl(image->green_mask)),
                              static_cast<int>((p & image->blue_mask) >> __builtin_ctzl(image->blue_mask))};
    XDestroyImage(image);
    return rgb;
  }
  // A screen switch fades the whole window to one colour and back: waits for
  // that colour over a grid of points, then for the next screen to show.
  // Nine points of the window, three values each.
  std::vector<int> Grid(Window w) {
    XWindowAttributes a;
    std::vector<int> values;
    if (!XGetWindowAttributes(display_, w, &a)) return values;
    for (int i = 1; i <= 5; i += 2)
      for (int j = 1; j <= 5; j += 2)
        for (int c : Pixel(w, a.width * i / 6, a.height * j / 6)) values.push_back(c);
    return values;
  }
  // One colour all over: a fade at its height (or nothing drawn yet).
  static bool Uniform(const std::vector<int>& v) {
    for (size_t k = 3; k < v.size(); ++k)
      if (std::abs(v[k] - v[k % 3]) > 10) return false;
    return true;
  }
  bool WaitSwitch(Window w, double seconds = 20.0) {
    auto grid = [&] { return Grid(w); };
    auto uniform = [](const std::vector<int>& v) { return Uniform(v); };
    auto end = Clock::now() + std::chrono::duration<double>(seconds);
    bool peak = false;
    while (Clock::now() < end) {
      bool now = uniform(grid());
      if (now) peak = true;
      if (peak && !now) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (!peak) return false;
    // The fade back runs over 30 frames: done when the grid holds still.
    std::vector<int> last = grid();
    while (Clock::now() < end) {
      std::this_thread::sleep_for(std::chrono::milliseconds(250));
      std::vector<int> now = grid();
      bool still = true;
      for (size_t k = 0; k < now.size(); ++k) still = still && std::abs(now[k] - last[k]) <= 2;
      if (still) return true;
      last = now;
    }
    return false;
  }
  // Clicks a place of the virtual screen (3072 x 4096 in portrait, y down).
  void Click(Window w, float vx, float vy) {
    XWindowAttributes a;
    ASSERT_TRUE(XGetWindowAttributes(display_, w, &a));
    const X11Point p = VirtualFitted(static_cast<float>(a.width), static_cast<float>(a.height), vx, vy);
    X11Click(
        display_, X11ToRoot(display_, w, p), [] { std::this_thread::sleep_for(std::chrono::milliseconds(150)); },
        [] { std::this_thread::sleep_for(std::chrono::milliseconds(200)); }, [] {});
  }
  // A peak missed on a loaded machine costs a pause, not the test: what the
  // clicks did is checked at the end.
  void ClickAndSwitch(Window w, float vx, float vy) {
    Click(w, vx, vy);
    if (!WaitSwitch(w, 8.0)) std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  }
  void Key(Window w, const char* keysym) {
    XSetInputFocus(display_, w, RevertToParent, CurrentTime);
    ASSERT_TRUE(X11TapKey(
        display_, keysym, [] { std::this_thread::sleep_for(std::chrono::milliseconds(250)); },
        [] { std::this_thread::sleep_for(std::chrono::milliseconds(150)); }))
        << keysym;
  }
  std::string Shot(Window w, const std::string& name) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(display_, w, &a)) return "no window";
    XImage* image = XGetImage(display_, w, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
    if (!image) return "no image";
    std::vector<uint8_t> rgba(static_cast<size_t>(a.width) * a.height * 4, 255);
    for (int y = 0; y < a.height; ++y)
      for (int x = 0; x < a.width; ++x) {
        unsigned long p = XGetPixel(image, x, y);
        uint8_t* o = &rgba[(static_cast<size_t>(y) * a.width + x) * 4];
        o[0] = static_cast<uint8_t>((p & image->red_mask) >> __builtin_ctzl(image->red_mask));
        o[1] = static_cast<uint8_t>((p & image->green_mask) >> __builtin_ctzl(image->green_mask));
        o[2] = static_cast<uint8_t>((p & image->blue_mask) >> __builtin_ctzl(image->blue_mask));
      }
    XDestroyImage(image);
    return vrWritePNG(name + ".png", rgba, a.width, a.height);
  }
  PrivateXServer server_;  // first member: it outlives the connection
  Display* display_ = nullptr;
  std::string folder_;
};

TEST_F(Restart, BackdropAndLandscapeHoldOnTheNextStart) {
  netpeers::ServicePeer service;
  ASSERT_TRUE(service.Start());
  netpeers::IrcdPeer ircd;
  ASSERT_TRUE(ircd.Start());
  {
    Program game;
    game.Start(folder_, service.Port(), ircd.Port());
    Window w = FindWindow(20.0);
    ASSERT_NE(w, 0u) << game.text;
    XWindowAttributes a;
    ASSERT_TRUE(XGetWindowAttributes(display_, w, &a));
    ASSERT_LT(a.width, a.height) << "a new player starts in portrait";
    // The login ends with the chat join; the nickname screen follows.
    ASSERT_TRUE(game.WaitFor("logged on channel #vivar", 30.0)) << game.text;
    // The switch may have begun before the line came: a pause, and a second
    // try when the first keys came too early.
    std::this_thread::sleep_for(std::chrono::milliseconds(3000));
    for (int attempt = 0; attempt < 2 && game.text.find("Menu Principal") == std::string::npos; ++attempt) {
      for (const char* k : {"r", "u", "n"}) Key(w, k);
      Key(w, "Return");
      game.WaitFor("Menu Principal", 10.0);
    }
    ASSERT_NE(game.text.find("Menu Principal"), std::string::npos) << game.text;
    ASSERT_TRUE(WaitSwitch(w));
    ClickAndSwitch(w, 1536.0f, 2448.0f);
    ClickAndSwitch(w, 1536.0f, 2288.0f);
    ClickAndSwitch(w, 1024.0f, 800.0f);
    EXPECT_EQ(Shot(w, "restart_parameters_blue_x11"), "");
    ClickAndSwitch(w, 1536.0f, 3496.0f);  // saves and leaves
    ClickAndSwitch(w, 1536.0f, 2448.0f);
    ClickAndSwitch(w, 1536.0f, 2288.0f);
    ClickAndSwitch(w, 1536.0f, 2976.0f);
    EXPECT_EQ(Shot(w, "restart_orientation_x11"), "");
    Click(w, 1536.0f, 1648.0f);  // "Format"
    ASSERT_TRUE(game.WaitFor("Menu Error", 15.0)) << game.text;
    ASSERT_TRUE(WaitSwitch(w));
    EXPECT_EQ(Shot(w, "restart_orientation_message_x11"), "");
    Key(w, "Escape");
    EXPECT_EQ(game.Wait(30.0), 0) << game.text;
  }
  ASSERT_TRUE(fs::exists(fs::path(folder_) / "vivar.bin"));

  Program again;
  again.Start(folder_, service.Port(), ircd.Port());
  // The start-up opens its window again for landscape (95 % of the
  // desktop, 1280 x 1200 here), with the program's title, before the first
  // screen.
  ASSERT_TRUE(again.WaitFor("End cManager", 30.0)) << again.text;
  Window w = FindWindow(20.0);
  ASSERT_NE(w, 0u) << "no window with the program's title: " << again.text;
  XWindowAttributes a;
  ASSERT_TRUE(XGetWindowAttributes(display_, w, &a));
  EXPECT_GT(a.width, a.height) << "the second start opens in portrait";
  // A known player, on the blue backdrop (below the texts, in the middle).
  // The screens draw it from the connect screen on; a wooden one never
  // turns blue.
  ASSERT_TRUE(again.WaitFor("logged on channel #vivar", 30.0)) << again.text;
  auto blue = [](const std::array<int, 3>& p) { return p[2] > p[0] + 30 && p[2] > p[1] + 30; };
  std::array<int, 3> below = Pixel(w, a.width / 2, a.height * 4 / 5);
  // A screen drawn (not a fade's one colour, which is the backdrop's too).
  for (auto end = Clock::now() + std::chrono::seconds(20);
       !(blue(below) && !Uniform(Grid(w))) && Clock::now() < end;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    below = Pixel(w, a.width / 2, a.height * 4 / 5);
  }
  EXPECT_FALSE(Uniform(Grid(w))) << "no screen drawn";
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));  // the fade's end, for the picture
  EXPECT_EQ(Shot(w, "restart_second_start_x11"), "");
  EXPECT_GT(below[2], below[0] + 30) << below[0] << "," << below[1] << "," << below[2];
  EXPECT_GT(below[2], below[1] + 30) << below[0] << "," << below[1] << "," << below[2];
}

}  // namespace
