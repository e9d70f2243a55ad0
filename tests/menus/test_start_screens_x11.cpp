// The program's start screens under a real X server, with the local web
// service and ngircd started on ports of the test's own, driven from
// outside by injected clicks (XTest) at the items' places:
// - a new player goes from the connect screen to the nickname screen,
//   types a nickname on the on-screen keyboard and confirms it with the
//   keyboard's Enter key, reaches the main menu (the service's row holds the
//   nickname); Escape there ends the program with status 0;
// - the next day's start: connect screen, donation page, main menu,
//   "Joindre", the support pause (its countdown runs on screen; "clicked"
//   becomes 1 in the row after 10 s; Ok pressed during the pause does
//   nothing; Ok only after 29 s), then the lobby, asked for with
//   "Create" = 0;
// Each click follows the program's test-only report of the screen shown
// out of its switch, and the pause's checks follow the page's reports of
// its countdown and of the click it read (tests/support/program_reports.h).
// - without the service: the error screen, whose Ok ends with status 0.
// Screenshots of each screen are left in the test's folder.
// gtest before Xlib: Xlib defines None and Bool as macros.
#include <gtest/gtest.h>
// clang-format off
#include <X11/Xlib.h>
#include <X11/Xutil.h>
// clang-format on
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "game/widgets/keyboard_keys.h"
#include "tests/net/net_peers.h"
#include "tests/support/child_program.h"
#include "tests/support/private_xserver.h"
#include "tests/support/program_reports.h"
#include "tests/support/screenshot.h"
#include "tests/support/x11_find_window.h"
#include "tests/support/x11_window_shot.h"
#include "tests/support/x11_xtest.h"
#include "tests/menus/start_screens_seen.h"

namespace {
using Clock = std::chrono::steady_clock;

// The support pause runs this many times as fast as the wall clock. The
// test acts on what the page reports of its pause, never on how much of it
// is left; at the pause's own pace a slow program still draws the page
// while its pause runs.
const int kSupportClockRate = 1;
double SupportSeconds(double s) { return s / kSupportClockRate; }

// Limits that end a test whose program never gets somewhere: no pauses.
const double kScreenLimit = 120.0;
const double kLoginLimit = 300.0;  // the start-up, the login and the chat's join
const double kKeyHold = 0.05;    // a key typed at 50 ms a key
const double kClickHold = 0.05;  // a short hold of the button

void Sleep(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

// The program, with the local service's and ngircd's ports, the support
// pause's clock rate and its test-only reports.
struct Program : ChildProgram {
  void Start(int servicePort, int chatPort) {
    auto env = ReportingEnvironment();
    env.insert(env.end(), {{"VIVAR_TEST_SERVICE_PORT", std::to_string(servicePort)},
                           {"VIVAR_TEST_CHAT_PORT", std::to_string(chatPort)},
                           {"VIVAR_TEST_SUPPORT_CLOCK_RATE", std::to_string(kSupportClockRate)}});
    ChildProgram::Start(VIVAR_BINARY_DIR "/app/vivar", VIVAR_BINARY_DIR "/app", {}, env);
  }
};

using startseen::Bright;
using startseen::ConnectDrawn;
using startseen::Gold;
using startseen::KeyArea;
using startseen::KeyboardShown;
using startseen::KeyPixels;
using startseen::KeyPlace;
using startseen::OnBackdrop;
using Shot = WindowShot;

// The main menu out of its fade: the logo's gold over the backdrop.
bool MainMenuDrawn(const Shot& s) { return OnBackdrop(s) && Gold(s, 0.05, 0.25) > 0.02; }

std::string Ask(int port, const std::string& command) {
  char reply[WEB_REPLY_SIZE] = "";
  return doDivivivizSendRequest("127.0.0.1", command.c_str(), reply, port) == WEB_OK ? reply : "";
}

class StartScreens : public testing::Test {
 protected:
  // An X server of the suite's own, up across the program's starts: the
  // pointer it moves meets no other test's window.
  static void SetUpTestSuite() { xserver_.Start(PrivateXServer::kStayUp); }
  static void TearDownTestSuite() { xserver_.Stop(); }
  void SetUp() override {
    // The X server may be resetting after its last client left: try a while.
    for (int i = 0; i < 100 && !display_; ++i) {
      display_ = XOpenDisplay(nullptr);
      if (!display_) Sleep(0.05);
    }
    if (!display_) GTEST_SKIP() << "no X display";
    // A fresh save store: the player has no nickname yet.
    std::filesystem::remove(VIVAR_BINARY_DIR "/app/vivar.bin");
    std::filesystem::remove(VIVAR_BINARY_DIR "/app/vivar.bin.prev");
  }
  void TearDown() override {
    if (display_) XCloseDisplay(display_);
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
  Shot Grab(Window w) { return GrabWindow(display_, w); }
  void Save(const Shot& s, const std::string& name) {
    ASSERT_GT(s.w, 0);
    EXPECT_EQ(vrWritePNG(name + ".png", s.rgba, s.w, s.h), "");
  }
  Shot GrabUntil(Window w, double seconds, const std::function<bool(const Shot&)>& done) {
    return ::GrabUntil(display_, w, seconds, done);
  }
  // A key typed at 50 ms a key: the program keeps a press and its release
  // until a frame reads them, however slowly it draws.
  void Key(const char* keysym) {
    ASSERT_TRUE(X11TapKey(display_, keysym, [] { Sleep(kKeyHold); }, [] { Sleep(kKeyHold); })) << keysym;
  }
  void Focus(Window w) {
    XSetInputFocus(display_, w, RevertToParent, CurrentTime);
    XFlush(display_);
  }
  // A click at a place in the screen's units (3072 × 4096, portrait).
  void Click(Window w, float vx, float vy) {
    XWindowAttributes a;
    ASSERT_TRUE(XGetWindowAttributes(display_, w, &a));
    // A short hold: the window layer keeps a press until a frame reads it
    // down and its release until the next one reads it up, so the item
    // under the pointer is found while it is held however slowly frames come.
    X11Click(display_, X11ToRoot(display_, w, VirtualStretched(a.width, a.height, vx, vy)), [] {},
             [] { Sleep(kClickHold); }, [] {});
  }
  // Clicks a place of a screen shown out of its fade, once, and waits for
  // the program to say marker.
  bool ClickFor(Program& game, Window w, float vx, float vy, const std::string& marker) {
    Click(w, vx, vy);
    return game.WaitFor(marker, kScreenLimit);
  }
  Display* display_ = nullptr;
  static PrivateXServer xserver_;
};
PrivateXServer StartScreens::xserver_;

}  // namespace

TEST_F(StartScreens, NewPlayerByClicksThenTheNextDayThroughTheSupportPause) {
  netpeers::ServicePeer service;
  ASSERT_TRUE(service.Start());
  netpeers::IrcdPeer ircd;
  ASSERT_TRUE(ircd.Start());
  {
    Program game;
    ProgramReports reports{&game};
    game.Start(service.Port(), ircd.Port());
    Window w = FindWindow(20.0);
    ASSERT_NE(w, 0u) << game.text;

    // The connect screen while the login runs.
    Shot connect = GrabUntil(w, kLoginLimit, ConnectDrawn);
    Save(connect, "menus_connect_x11");
    EXPECT_TRUE(ConnectDrawn(connect)) << "the connect screen was never drawn";
    EXPECT_GT(Bright(connect, 0.42, 0.48), 0.002) << "no connecting text";

    ASSERT_TRUE(reports.Shown("MenuPseudo", kLoginLimit)) << game.text;
    Shot nickname = Grab(w);
    Save(nickname, "menus_nickname_x11");
    ASSERT_TRUE(KeyboardShown(nickname)) << game.text;
    EXPECT_GT(Bright(nickname, 0.0, 0.25), 0.002) << "no title or nickname shown";
    // Each letter key's labels read on it: the light letter in the key's
    // lower middle on the key's dark body, the small light symbol inside
    // the key's top right corner (not above the key's top edge), and
    // nothing light in the top left corner.
    for (int i = 0; i < 26; ++i) {
      const VivarKeyRow& k = kVivarKeyboard[i];
      SCOPED_TRACE(std::string(1, k.letter) + " / " + std::string(1, k.symbol));
      const KeyArea letter = KeyPixels(nickname, k, -48, 0, 48, 72);
      EXPECT_GE(letter.light, 15);
      EXPECT_GT(letter.dark * 2, letter.total) << letter.dark << " of " << letter.total;
      const KeyArea symbol = KeyPixels(nickname, k, 64, -64, 124, -12);
      EXPECT_GE(symbol.light, 3);
      EXPECT_GT(symbol.dark * 2, symbol.total) << symbol.dark << " of " << symbol.total;
      EXPECT_EQ(KeyPixels(nickname, k, -124, -64, -64, -12).light, 0);
      EXPECT_EQ(KeyPixels(nickname, k, 64, -100, 124, -84).light, 0) << "a symbol above the key";
    }

    // The nickname typed on the on-screen keyboard, confirmed by its Enter.
    // Each letter once the one before it is drawn on the nickname's line.
    Shot typed = nickname;
    for (char c : {'Z', 'O', 'E'}) {
      float x = 0, y = 0;
      ASSERT_TRUE(KeyPlace(c, 0, &x, &y));
      Click(w, x, y);
      const Shot before = typed;
      typed = GrabUntil(w, kScreenLimit, [&](const Shot& s) { return s.Differs(before, 0.12, 0.22) > 100u; });
      ASSERT_GT(typed.Differs(before, 0.12, 0.22), 100u) << "the nickname line did not change for " << c;
    }
    Save(typed, "menus_nickname_typed_x11");
    float ex = 0, ey = 0;
    ASSERT_TRUE(KeyPlace(0, VivarKeyEnter, &ex, &ey));
    ASSERT_TRUE(ClickFor(game, w, ex, ey, "Menu Principal")) << game.text;

    // The worker writes the row after the switch (the only row: column 1
    // of row 0 is its name).
    std::string name;
    for (int i = 0; i < 200 && name != "ZOE___________"; ++i) {
      Sleep(0.05);
      name = Ask(service.Port(), "doDivivivizGetEntryFromIndexSQL(players3,1,0)");
    }
    EXPECT_EQ(name, "ZOE___________");
    ASSERT_TRUE(reports.Shown("MenuPrincipal", kScreenLimit)) << game.text;
    Shot menu = Grab(w);
    EXPECT_TRUE(MainMenuDrawn(menu));
    Save(menu, "menus_main_x11");
    EXPECT_GT(Bright(menu, 0.85, 1.0), 0.002) << "no hint text on the main menu";

    Focus(w);
    Key("Escape");
    EXPECT_EQ(game.Wait(kScreenLimit), 0) << game.text;
  }

  // The next day: the stored date is older, so the login rolls the day's
  // counters ("clicked" back to 0) and "Joindre" leads to the support pause.
  const std::string id = Ask(service.Port(), "doDivivivizGetEntryFromIndexSQL(players3,0,0)");
  ASSERT_FALSE(id.empty());
  const std::string where = "where id='" + id + "'";
  ASSERT_FALSE(Ask(service.Port(), "doDivivivizSqlQuery(UPDATE players3 SET curDate = '01-01-2000' " + where + ")")
                   .empty());
  const std::string clicked = "doDivivivizGetEntrySQL(players3,clicked," + where + ")";

  Program game;
  ProgramReports reports{&game};
  game.Start(service.Port(), ircd.Port());
  Window w = FindWindow(20.0);
  ASSERT_NE(w, 0u) << game.text;
  Shot connect = GrabUntil(w, kLoginLimit, ConnectDrawn);
  Save(connect, "menus_connect_again_x11");
  EXPECT_TRUE(ConnectDrawn(connect));

  ASSERT_TRUE(game.WaitFor("Menu Donate", kLoginLimit)) << game.text;
  EXPECT_EQ(Ask(service.Port(), clicked), "0") << "the day's counters were not rolled";
  // The donation page once its fade is over: its Ok and donation button.
  ASSERT_TRUE(reports.Shown("MenuDonate", kScreenLimit)) << game.text;
  Shot donate = Grab(w);
  EXPECT_TRUE(OnBackdrop(donate));
  Save(donate, "menus_donate_x11");
  EXPECT_GT(Bright(donate, 0.2, 0.5), 0.002) << "no donation text";
  ASSERT_TRUE(ClickFor(game, w, 1536.0f, 3448.0f, "Menu Principal")) << game.text;
  ASSERT_TRUE(reports.Shown("MenuPrincipal", kScreenLimit)) << game.text;
  ASSERT_TRUE(MainMenuDrawn(Grab(w))) << game.text;
  ASSERT_TRUE(ClickFor(game, w, 1536.0f, 1248.0f, "Menu Support")) << game.text;
  EXPECT_EQ(Ask(service.Port(), clicked), "0");
  // Ok pressed during the pause does nothing. The click goes in as soon as
  // the page reports its countdown (the page takes clicks from its
  // fade-in's first frame on), and the page reports whether its Ok was
  // shown when it read the release: the test acts on what the page says,
  // not on how much of the pause is left when the test gets there.
  std::string countdown;
  ASSERT_TRUE(reports.Next("support countdown ", kScreenLimit, &countdown)) << game.text;
  ProgramReports count = reports;  // the count's report, wherever it falls
  Click(w, 1536.0f, 3448.0f);
  std::string release;
  ASSERT_TRUE(reports.Next("support release read, ", kScreenLimit, &release)) << game.text;
  // Only a page whose pause outlasted the click's frames can show that
  // the Ok was not there: a program that read the release after the pause
  // (it drew no frame for most of 29 s) let the click through, as it should.
  const bool inThePause = release == "in the pause";
  if (inThePause) {
    // Frames run after the click: the countdown counted down twice more
    // (or ran out into the Ok).
    std::string next;
    int figures = 0;
    while (figures < 2 && next != "Ok shown" && reports.Next("support ", kScreenLimit, &next))
      figures += next.rfind("countdown ", 0) == 0;
    EXPECT_TRUE(figures == 2 || next == "Ok shown") << "the countdown stopped after " << figures << " figures";
    EXPECT_FALSE(game.Said("to MenuLobby")) << "Ok pressed during the pause";
  } else {
    EXPECT_EQ(release, "Ok shown");
    std::printf("the page read the click after its pause: Ok pressed during the pause not seen\n");
    ASSERT_TRUE(game.WaitFor("to MenuLobby, Create = 0", kScreenLimit)) << game.text;
  }

  // "clicked" becomes 1 after 10 s on the page, counted at the countdown's
  // 19 (the page reports the count before it sends it).
  std::string value;
  for (auto end = Clock::now() + std::chrono::duration<double>(SupportSeconds(25.0) + kScreenLimit);
       Clock::now() < end && (value = Ask(service.Port(), clicked)) != "1";)
    Sleep(0.05);
  EXPECT_EQ(value, "1");
  std::string countedAt;
  ASSERT_TRUE(count.Next("support counted at ", 0.0, &countedAt)) << game.text;
  EXPECT_LE(countedAt, "00:19") << "counted before 10 s";
  if (!inThePause) return;

  // The page as drawn while the pause runs, once out of its fade (a page
  // the machine showed only after its pause has no countdown left to see).
  ASSERT_TRUE(game.WaitFor("\nshown MenuSupport\n", kScreenLimit)) << game.text;
  Shot first = Grab(w);
  // Taken before the frame that shows the Ok when the page has not said so.
  const bool countdownSeen = !game.Said("support Ok shown");
  if (countdownSeen) {
    Save(first, "menus_support_x11");
    EXPECT_GT(Bright(first, 0.79, 0.845), 0.002) << "no countdown shown";
    // The countdown's figures change as the page's own clock runs.
    Shot later = GrabUntil(w, kScreenLimit, [&](const Shot& s) {
      return s.Differs(first, 0.79, 0.845) > 50u || game.Said("support Ok shown");
    });
    if (!game.Said("support Ok shown")) {
      Save(later, "menus_support_later_x11");
      EXPECT_GT(later.Differs(first, 0.79, 0.845), 50u) << "the countdown does not run";
      EXPECT_LT(later.Differs(first, 0.0, 0.7), 2000u) << "the page itself changed";
    }
  }

  // The Ok shows once the page's own clock has run the pause out: drawn
  // where the countdown was.
  ASSERT_TRUE(game.WaitFor("support Ok shown", SupportSeconds(30.0) + kScreenLimit)) << game.text;
  Shot ready = GrabUntil(w, kScreenLimit, [&](const Shot& s) {
    return OnBackdrop(s) && (!countdownSeen || s.Differs(first, 0.78, 0.9) > 5000u);
  });
  Save(ready, "menus_support_ok_x11");
  if (countdownSeen) EXPECT_GT(ready.Differs(first, 0.78, 0.9), 5000u) << "no Ok after the pause";
  ASSERT_TRUE(ClickFor(game, w, 1536.0f, 3448.0f, "to MenuLobby, Create = 0")) << game.text;
  ASSERT_TRUE(reports.Shown("MenuLobby", kScreenLimit)) << game.text;
  Shot lobby = Grab(w);
  Save(lobby, "menus_lobby_x11");
  EXPECT_TRUE(OnBackdrop(lobby)) << "the lobby did not show";
}

TEST_F(StartScreens, WithoutTheServiceTheErrorScreenAndItsOkEnds) {
  int nobody = netpeers::FreeLoopbackPort();
  netpeers::IrcdPeer ircd;
  ASSERT_TRUE(ircd.Start());
  Program game;
  game.Start(nobody, ircd.Port());
  Window w = FindWindow(20.0);
  ASSERT_NE(w, 0u) << game.text;
  ProgramReports reports{&game};
  ASSERT_TRUE(reports.Shown("MenuError", kLoginLimit)) << game.text;
  Shot error = Grab(w);
  EXPECT_TRUE(OnBackdrop(error));
  Save(error, "menus_error_x11");
  EXPECT_GT(Bright(error, 0.25, 0.4), 0.002) << "no error text shown";
  // Ok, on the screen shown out of its fade.
  Click(w, 1536.0f, 2848.0f);
  const int status = game.Wait(kScreenLimit);
  EXPECT_EQ(status, 0) << game.text;
}
