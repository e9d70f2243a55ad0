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

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "game/project/menu_places.h"
#include "game/project/screen_places.h"
#include "game/widgets/keyboard_keys.h"
#include "menus/options/table_settings.h"
#include "tests/menus/start_screens_seen.h"
#include "tests/net/net_peers.h"
#include "tests/support/child_program.h"
#include "tests/support/private_xserver.h"
#include "tests/support/program_reports.h"
#include "tests/support/screenshot.h"
#include "tests/support/x11_find_window.h"
#include "tests/support/x11_window_shot.h"
#include "tests/support/x11_xtest.h"

namespace {
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// Limits that end a test whose program never gets somewhere: no pauses.
const double kScreenLimit = 120.0;  // a screen switch, however loaded the machine
const double kLoginLimit = 300.0;   // the start-up, the login and the chat's join
const double kKeyHold = 0.05;       // a key typed at 50 ms a key
const double kClickHold = 0.05;     // a short hold of the button
// The least frame delay while the keys go in during a fade-in: its 30
// frames then last 4.5 s at least, beyond four keys at a person's pace.
const int kFadeInFrameDelayMs = 150;

void Sleep(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

// The program in its folder, with the local service's and ngircd's ports
// and its test-only reports, which the test reads from its start on.
struct Program : ChildProgram {
  void Start(const std::string& folder, int servicePort, int chatPort) {
    auto env = ReportingEnvironment();
    env.insert(env.end(), {{"VIVAR_TEST_SERVICE_PORT", std::to_string(servicePort)},
                           {"VIVAR_TEST_CHAT_PORT", std::to_string(chatPort)}});
    ChildProgram::Start(folder + "/vivar", folder, {}, env);
  }
  ProgramReports reports{this};
};

// The lower part of the window (rows 0.6 to 1.0) is the backdrop on every
// screen this test passes. A switch fades it to one colour: the backdrop's
// grain is gone (nine in ten pixels within a small distance of the part's
// mean colour); out of the fade the backdrop is dark again (six in ten
// pixels with a channel under 80, which a fade's white lifts).
bool Washed(const WindowShot& s) {
  if (s.Empty()) return false;
  long sum[3] = {0, 0, 0}, n = 0;
  const int y0 = s.h * 6 / 10;
  for (int y = y0; y < s.h; y += 4)
    for (int x = 0; x < s.w; x += 4, ++n)
      for (int c = 0; c < 3; ++c) sum[c] += s.At(x, y)[c];
  if (n == 0) return false;
  long near = 0;
  for (int y = y0; y < s.h; y += 4)
    for (int x = 0; x < s.w; x += 4) {
      const uint8_t* p = s.At(x, y);
      long d = 0;
      for (int c = 0; c < 3; ++c) d += std::labs(p[c] - sum[c] / n);
      near += d < 24;
    }
  return near * 10 >= n * 9;
}
bool Unfaded(const WindowShot& s) {
  return !s.Empty() && s.Share(0.6, 1.0, [](const uint8_t* p) { return std::min({p[0], p[1], p[2]}) < 80; }) > 0.6;
}
// The blue backdrop below the texts, out of its fade.
bool BlueBackdrop(const WindowShot& s) {
  return Unfaded(s) && s.Share(0.6, 1.0, [](const uint8_t* p) { return p[2] > p[0] + 30 && p[2] > p[1] + 30; }) > 0.6;
}

class Restart : public testing::Test {
 protected:
  void SetUp() override {
    server_.Start();
    // The X server may be resetting after its last client left: try a while.
    for (int i = 0; i < 100 && !display_; ++i) {
      display_ = XOpenDisplay(nullptr);
      if (!display_) Sleep(0.05);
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
      Sleep(0.05);
    }
    return 0;
  }
  // Clicks a place of the virtual screen (3072 x 4096 in portrait, y down),
  // fitted into the window as the program draws it.
  void Click(Window w, float vx, float vy) {
    XWindowAttributes a;
    ASSERT_TRUE(XGetWindowAttributes(display_, w, &a));
    const X11Point p = VirtualFitted(static_cast<float>(a.width), static_cast<float>(a.height), vx, vy);
    X11Click(display_, X11ToRoot(display_, w, p), [] {}, [] { Sleep(kClickHold); }, [] {});
  }
  // A click that switches screens: the fade seen, then the program's report
  // of the next screen shown out of its switch, drawn out of the fade.
  // False when the program shows neither (the click was not taken, or the
  // switch never came).
  bool ClickAndSwitch(Program& game, Window w, float vx, float vy, const char* type) {
    Click(w, vx, vy);
    if (!Washed(GrabUntil(display_, w, kScreenLimit, Washed))) return false;
    return game.reports.Shown(type, kScreenLimit) && Unfaded(GrabWindow(display_, w));
  }
  void Key(Window w, const char* keysym) {
    XSetInputFocus(display_, w, RevertToParent, CurrentTime);
    ASSERT_TRUE(X11TapKey(display_, keysym, [] { Sleep(kKeyHold); }, [] { Sleep(kKeyHold); })) << keysym;
  }
  std::string Shot(const WindowShot& s, const std::string& name) {
    if (s.Empty()) return "no picture";
    return vrWritePNG(name + ".png", s.rgba, s.w, s.h);
  }
  std::string Shot(Window w, const std::string& name) { return Shot(GrabWindow(display_, w), name); }
  PrivateXServer server_;  // first member: it outlives the connection
  Display* display_ = nullptr;
  std::string folder_;
};

// The nickname's line (rows 0.12 to 0.22) drawn otherwise than in before.
bool NameChanged(const WindowShot& s, const WindowShot& before) {
  return startseen::KeyboardShown(s) && s.Differs(before, 0.12, 0.22) > 100u;
}

TEST_F(Restart, BackdropAndLandscapeHoldOnTheNextStart) {
  netpeers::ServicePeer service;
  ASSERT_TRUE(service.Start());
  netpeers::IrcdPeer ircd;
  ASSERT_TRUE(ircd.Start());
  const float centreX = VivarScreenCentreX;
  {
    Program game;
    game.Start(folder_, service.Port(), ircd.Port());
    Window w = FindWindow(20.0);
    ASSERT_NE(w, 0u) << game.text;
    XWindowAttributes a;
    ASSERT_TRUE(XGetWindowAttributes(display_, w, &a));
    ASSERT_LT(a.width, a.height) << "a new player starts in portrait";
    // The login ends with the chat join; the nickname screen follows. The
    // name is typed once the screen shows out of its fade, and Return once
    // the typed name is drawn.
    ASSERT_TRUE(game.reports.Shown("MenuPseudo", kLoginLimit)) << game.text;
    const WindowShot nickname = GrabWindow(display_, w);
    ASSERT_TRUE(startseen::KeyboardShown(nickname)) << Shot(nickname, "restart_no_nickname_x11") << game.text;
    for (const char* k : {"r", "u", "n"}) Key(w, k);
    const WindowShot typed =
        GrabUntil(display_, w, kScreenLimit, [&](const WindowShot& s) { return NameChanged(s, nickname); });
    ASSERT_TRUE(NameChanged(typed, nickname)) << Shot(typed, "restart_name_not_typed_x11");
    Key(w, "Return");
    ASSERT_TRUE(game.reports.Shown("MenuPrincipal", kScreenLimit)) << game.text;
    ASSERT_TRUE(Unfaded(GrabWindow(display_, w)));
    // Options, their table settings, the blue backdrop.
    ASSERT_TRUE(ClickAndSwitch(game, w, centreX, VivarMainButtonY[0][2], "MenuOptions"));
    ASSERT_TRUE(ClickAndSwitch(game, w, centreX, VivarOptionsButtonY[0][3], "MenuParameters"));
    const MenuBackdrop& blue = menus_Backdrop(1);
    ASSERT_TRUE(ClickAndSwitch(game, w, blue.portraitX, blue.portraitY, "MenuParameters"));
    const WindowShot blueShown = GrabWindow(display_, w);
    EXPECT_TRUE(BlueBackdrop(blueShown)) << "the table settings are not on the blue backdrop";
    EXPECT_EQ(Shot(blueShown, "restart_parameters_blue_x11"), "");
    // "Quitter" saves and leaves; back to the table settings, then the
    // orientation screen.
    ASSERT_TRUE(ClickAndSwitch(game, w, centreX, VivarPortraitPlaces.columnFootY, "MenuPrincipal"));
    ASSERT_TRUE(ClickAndSwitch(game, w, centreX, VivarMainButtonY[0][2], "MenuOptions"));
    ASSERT_TRUE(ClickAndSwitch(game, w, centreX, VivarOptionsButtonY[0][3], "MenuParameters"));
    ASSERT_TRUE(ClickAndSwitch(game, w, centreX, VivarSettingsPlacesOf[0].screenY, "MenuScreen"));
    EXPECT_EQ(Shot(w, "restart_orientation_x11"), "");
    Click(w, centreX, VivarOrientationFormatY);  // "Format"
    ASSERT_TRUE(game.reports.Shown("MenuError", kScreenLimit)) << game.text;
    EXPECT_EQ(Shot(GrabWindow(display_, w), "restart_orientation_message_x11"), "");
    Key(w, "Escape");
    EXPECT_EQ(game.Wait(kScreenLimit), 0) << game.text;
  }
  ASSERT_TRUE(fs::exists(fs::path(folder_) / "vivar.bin"));

  Program again;
  again.Start(folder_, service.Port(), ircd.Port());
  // The start-up opens its window again for landscape (95 % of the
  // desktop, 1280 x 1200 here), with the program's title, before the first
  // screen.
  ASSERT_TRUE(again.WaitFor("End cManager", kLoginLimit)) << again.text;
  Window w = FindWindow(20.0);
  ASSERT_NE(w, 0u) << "no window with the program's title: " << again.text;
  XWindowAttributes a;
  ASSERT_TRUE(XGetWindowAttributes(display_, w, &a));
  EXPECT_GT(a.width, a.height) << "the second start opens in portrait";
  // A known player, on the blue backdrop (below the texts). The screens
  // draw it from the connect screen on; a wooden one never turns blue.
  const WindowShot shown = GrabSettled(display_, w, kLoginLimit, BlueBackdrop);
  EXPECT_EQ(Shot(shown, "restart_second_start_x11"), "");
  EXPECT_TRUE(BlueBackdrop(shown)) << "the second start is not on the blue backdrop";
}

// A player who types as the nickname screen appears: the letters and the
// Return typed during its fade-in are all taken (the screen has the keys
// from its fade-in's first frame on), so the typed name is the one stored
// and the main menu follows. The program reports each key it reads and
// whether the fade-in still ran; its frames are slowed (at least
// kFadeInFrameDelay) so that its fade-in outlasts four keys at a person's
// pace however the machine is loaded.
TEST_F(Restart, NameAndReturnTypedDuringTheFadeInAreBothTaken) {
  netpeers::ServicePeer service;
  ASSERT_TRUE(service.Start());
  netpeers::IrcdPeer ircd;
  ASSERT_TRUE(ircd.Start());
  const char* given = std::getenv(kFrameDelayVariable);
  const int delay = std::max(kFadeInFrameDelayMs, given ? std::atoi(given) : 0);
  setenv(kFrameDelayVariable, std::to_string(delay).c_str(), 1);
  Program game;
  game.Start(folder_, service.Port(), ircd.Port());
  if (given) setenv(kFrameDelayVariable, given, 1);
  else unsetenv(kFrameDelayVariable);
  Window w = FindWindow(20.0);
  ASSERT_NE(w, 0u) << game.text;
  const WindowShot appearing = GrabUntil(display_, w, kLoginLimit, startseen::KeyboardAppearing);
  ASSERT_TRUE(startseen::KeyboardAppearing(appearing)) << Shot(appearing, "restart_no_keyboard_x11") << game.text;
  for (const char* k : {"a", "b", "c", "Return"}) Key(w, k);
  // Every key went in while the fade still ran, as the program read them.
  std::string keys, read;
  while (read.find("Enter") == std::string::npos && game.reports.Next("nickname keys ", kScreenLimit, &read)) {
    SCOPED_TRACE(read);
    EXPECT_NE(read.find("read in the fade-in"), std::string::npos) << Shot(w, "restart_keys_late_x11");
    keys += read.substr(1, read.find('"', 1) - 1);
  }
  EXPECT_EQ(keys, "abc");
  EXPECT_NE(read.find("and Enter"), std::string::npos) << "no Return read: " << game.text;
  ASSERT_TRUE(game.WaitFor("Menu Principal", kScreenLimit)) << Shot(w, "restart_return_lost_x11") << game.text;
  // The name worker writes the row after the switch (the only row: column
  // 1 of row 0 is its name).
  std::string name;
  for (auto end = Clock::now() + std::chrono::duration<double>(kScreenLimit);
       name != "ABC___________" && Clock::now() < end; Sleep(0.05)) {
    char reply[WEB_REPLY_SIZE] = "";
    if (doDivivivizSendRequest("127.0.0.1", "doDivivivizGetEntryFromIndexSQL(players3,1,0)", reply, service.Port()) ==
        WEB_OK)
      name = reply;
  }
  EXPECT_EQ(name, "ABC___________");
  Key(w, "Escape");
  EXPECT_EQ(game.Wait(kScreenLimit), 0) << game.text;
}

}  // namespace
