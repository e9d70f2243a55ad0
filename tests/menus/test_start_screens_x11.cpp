// The program's start screens under a real X server, with the local web
// service and ngircd started on ports of the test's own: a new player goes
// from the connect screen to the nickname screen, types a nickname (XTest
// key presses) and reaches the main menu, and the service's row holds the
// nickname; Escape there ends the program with status 0. Without a service
// the error screen shows and Escape ends the program with status 0.
// Screenshots of each screen are left in the test's folder.
// gtest before Xlib: Xlib defines None and Bool as macros.
#include <gtest/gtest.h>
// clang-format off
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
// clang-format on
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/net/net_peers.h"
#include "tests/support/screenshot.h"
#include "tests/support/x11_find_window.h"

namespace {
using Clock = std::chrono::steady_clock;

struct Program {
  pid_t pid = -1;
  int out = -1;
  std::string text;

  void Start(int servicePort, int chatPort) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      dup2(fds[1], 1);
      close(fds[0]);
      close(fds[1]);
      if (chdir(VIVAR_BINARY_DIR "/app") != 0) _exit(126);
      setenv("VIVAR_TEST_SERVICE_PORT", std::to_string(servicePort).c_str(), 1);
      setenv("VIVAR_TEST_CHAT_PORT", std::to_string(chatPort).c_str(), 1);
      std::string path = VIVAR_BINARY_DIR "/app/vivar";
      char* argv[] = {&path[0], nullptr};
      execv(path.c_str(), argv);
      _exit(127);
    }
    close(fds[1]);
    out = fds[0];
    fcntl(out, F_SETFL, O_NONBLOCK);
  }
  void Drain() {
    char buffer[4096];
    ssize_t n;
    while ((n = read(out, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
  }
  // Waits for a text on standard output; false when it did not come in time.
  bool WaitFor(const std::string& marker, double seconds) {
    auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < end) {
      Drain();
      if (text.find(marker) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
  // The exit status, or -1 when it has not ended in time.
  int Wait(double seconds) {
    auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < end) {
      Drain();
      int status = 0;
      if (waitpid(pid, &status, WNOHANG) == pid) {
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 1000;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
  }
  ~Program() {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    if (out >= 0) close(out);
  }
};

class StartScreens : public testing::Test {
 protected:
  void SetUp() override {
    // The X server may be resetting after its last client left: try a while.
    for (int i = 0; i < 100 && !display_; ++i) {
      display_ = XOpenDisplay(nullptr);
      if (!display_) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!display_) GTEST_SKIP() << "no X display";
    // A fresh save store: the player has no nickname yet.
    std::filesystem::remove(VIVAR_BINARY_DIR "/app/vivar.bin");
  }
  void TearDown() override {
    if (display_) XCloseDisplay(display_);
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
  // Writes the window's contents to name.png; the share of bright (text)
  // pixels in rows from y0 to y1 (fractions of the height).
  double Screenshot(Window w, const std::string& name, double y0, double y1) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(display_, w, &a)) return -1;
    XImage* image = XGetImage(display_, w, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
    if (!image) return -1;
    std::vector<uint8_t> rgba(static_cast<size_t>(a.width) * a.height * 4, 255);
    size_t bright = 0, counted = 0;
    for (int y = 0; y < a.height; ++y)
      for (int x = 0; x < a.width; ++x) {
        unsigned long p = XGetPixel(image, x, y);
        uint8_t* o = &rgba[(static_cast<size_t>(y) * a.width + x) * 4];
        o[0] = static_cast<uint8_t>((p & image->red_mask) >> __builtin_ctzl(image->red_mask));
        o[1] = static_cast<uint8_t>((p & image->green_mask) >> __builtin_ctzl(image->green_mask));
        o[2] = static_cast<uint8_t>((p & image->blue_mask) >> __builtin_ctzl(image->blue_mask));
        if (y >= y0 * a.height && y < y1 * a.height) {
          ++counted;
          if (o[0] > 220 && o[1] > 220 && o[2] > 220) ++bright;
        }
      }
    XDestroyImage(image);
    EXPECT_EQ(vrWritePNG(name + ".png", rgba, a.width, a.height), "");
    return counted ? static_cast<double>(bright) / counted : 0.0;
  }
  void Key(const char* keysym) {
    KeyCode code = XKeysymToKeycode(display_, XStringToKeysym(keysym));
    ASSERT_NE(code, 0) << keysym;
    // Held for several frames: the program samples the keys once a frame,
    // and a loaded machine draws slowly.
    XTestFakeKeyEvent(display_, code, True, 0);
    XFlush(display_);
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    XTestFakeKeyEvent(display_, code, False, 0);
    XFlush(display_);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
  }
  void Focus(Window w) {
    XSetInputFocus(display_, w, RevertToParent, CurrentTime);
    XFlush(display_);
  }
  Display* display_ = nullptr;
};

std::string Ask(int port, const std::string& command) {
  char reply[WEB_REPLY_SIZE] = "";
  return doDivivivizSendRequest("127.0.0.1", command.c_str(), reply, port) == WEB_OK ? reply : "";
}
}  // namespace

TEST_F(StartScreens, NewPlayerTypesANicknameAndReachesTheMainMenu) {
  netpeers::ServicePeer service;
  ASSERT_TRUE(service.Start());
  netpeers::IrcdPeer ircd;
  ASSERT_TRUE(ircd.Start());
  Program game;
  game.Start(service.Port(), ircd.Port());
  Window w = FindWindow(20.0);
  ASSERT_NE(w, 0u) << game.text;

  // The connect screen while the login runs (it waits 1 s before it).
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  Screenshot(w, "menus_connect_x11", 0.4, 0.55);
  // The login ends with the chat join; the nickname screen follows the fade.
  ASSERT_TRUE(game.WaitFor("logged on channel #vivar", 30.0)) << game.text;
  std::this_thread::sleep_for(std::chrono::milliseconds(4000));
  EXPECT_GT(Screenshot(w, "menus_nickname_x11", 0.0, 0.25), 0.002) << "no title or nickname shown";

  Focus(w);
  for (const char* k : {"z", "o", "e"}) Key(k);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  Screenshot(w, "menus_nickname_typed_x11", 0.0, 0.25);
  Key("Return");
  ASSERT_TRUE(game.WaitFor("Menu Principal", 15.0)) << game.text;

  // The worker writes the row after the switch (the only row: column 1 of
  // row 0 is its name).
  std::string name;
  for (int i = 0; i < 200 && name != "ZOE___________"; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    name = Ask(service.Port(), "doDivivivizGetEntryFromIndexSQL(players3,1,0)");
  }
  EXPECT_EQ(name, "ZOE___________");
  std::this_thread::sleep_for(std::chrono::milliseconds(2000));
  EXPECT_GT(Screenshot(w, "menus_main_x11", 0.85, 1.0), 0.002) << "no hint text on the main menu";

  Focus(w);
  Key("Escape");
  EXPECT_EQ(game.Wait(30.0), 0) << game.text;
}

TEST_F(StartScreens, WithoutTheServiceTheErrorScreenAndEscapeEnds) {
  int nobody = netpeers::FreeLoopbackPort();
  netpeers::IrcdPeer ircd;
  ASSERT_TRUE(ircd.Start());
  Program game;
  game.Start(nobody, ircd.Port());
  Window w = FindWindow(20.0);
  ASSERT_NE(w, 0u) << game.text;
  ASSERT_TRUE(game.WaitFor("Menu Error", 60.0)) << game.text;
  std::this_thread::sleep_for(std::chrono::milliseconds(2500));
  EXPECT_GT(Screenshot(w, "menus_error_x11", 0.25, 0.4), 0.002) << "no error text shown";
  Focus(w);
  Key("Escape");
  EXPECT_EQ(game.Wait(30.0), 0) << game.text;
}
