// The program's start screens under a real X server, with the local web
// service and ngircd started on ports of the test's own, driven from
// outside by injected clicks (XTest) at the items' places:
// - a new player goes from the connect screen to the nickname screen,
//   types a nickname on the on-screen keyboard and confirms it with the
//   keyboard's Enter key, reaches the main menu (the service's row holds the
//   nickname); Escape there ends the program with status 0;
// - the next day's start: connect screen, donation page, main menu,
//   "Joindre", the support pause (its countdown runs on screen; "clicked"
//   becomes 1 in the row after 10 s; Ok only after 29 s; the program's
//   pause clock runs three times as fast), then the lobby, asked for with
//   "Create" = 0;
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
#include "tests/support/screenshot.h"
#include "tests/support/x11_find_window.h"
#include "tests/support/x11_xtest.h"

namespace {
using Clock = std::chrono::steady_clock;

// The support pause runs this many times as fast as the wall clock. At the
// pause's own pace the test's click between its 10th and 29th second lands
// inside the pause even when a loaded machine answers the test's requests
// slowly (three times as fast left it a window of 6 s, which a loaded
// machine missed).
const int kSupportClockRate = 1;
double SupportSeconds(double s) { return s / kSupportClockRate; }

void Sleep(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

// The program, with the local service's and ngircd's ports and the support
// pause's clock rate.
struct Program : ChildProgram {
  void Start(int servicePort, int chatPort) {
    ChildProgram::Start(VIVAR_BINARY_DIR "/app/vivar", VIVAR_BINARY_DIR "/app", {},
                        {{"VIVAR_TEST_SERVICE_PORT", std::to_string(servicePort)},
                         {"VIVAR_TEST_CHAT_PORT", std::to_string(chatPort)},
                         {"VIVAR_TEST_SUPPORT_CLOCK_RATE", std::to_string(kSupportClockRate)}});
  }
};

// One picture of the window, RGBA.
struct Shot {
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;
  const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * w + x) * 4]; }
  // The share of pixels in rows y0..y1 (fractions of the height) that pass.
  double Share(double y0, double y1, const std::function<bool(const uint8_t*)>& pass) const {
    size_t hit = 0, counted = 0;
    for (int y = static_cast<int>(y0 * h); y < static_cast<int>(y1 * h) && y < h; ++y)
      for (int x = 0; x < w; ++x, ++counted) hit += pass(At(x, y)) ? 1 : 0;
    return counted ? static_cast<double>(hit) / counted : 0.0;
  }
  double Bright(double y0, double y1) const {
    return Share(y0, y1, [](const uint8_t* p) { return p[0] > 220 && p[1] > 220 && p[2] > 220; });
  }
  // The logo's gold letters.
  double Gold(double y0, double y1) const {
    return Share(y0, y1, [](const uint8_t* p) { return p[0] > 190 && p[1] > 130 && p[2] < 110 && p[0] > p[2] + 100; });
  }
  // The on-screen keyboard's dark slate keys (bluish grey, where the wood
  // and the keyboard's dark panel over it are brown).
  double Slate(double y0, double y1) const {
    return Share(y0, y1, [](const uint8_t* p) { return p[2] > p[0] + 8 && p[2] < 140 && p[0] > 30; });
  }
  // The wooden backdrop, not whitened by a fade.
  double Wood(double y0, double y1) const {
    return Share(y0, y1, [](const uint8_t* p) { return p[0] > p[1] && p[1] > p[2] && p[0] < 170 && p[2] < 65 && p[0] > p[2] + 40; });
  }
  // How many pixels of rows y0..y1 differ from another picture's.
  size_t Differs(const Shot& o, double y0, double y1) const {
    size_t n = 0;
    for (int y = static_cast<int>(y0 * h); y < static_cast<int>(y1 * h) && y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const uint8_t *a = At(x, y), *b = o.At(x, y);
        if (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 60) ++n;
      }
    return n;
  }
};

std::string Ask(int port, const std::string& command) {
  char reply[WEB_REPLY_SIZE] = "";
  return doDivivivizSendRequest("127.0.0.1", command.c_str(), reply, port) == WEB_OK ? reply : "";
}

// The on-screen keyboard's key for a letter (or Enter), in the screen's
// units: the keyboard sits at (1536, 1800) in portrait, its keys at twice
// their row offsets.
bool KeyPlace(char letter, int code, float* x, float* y) {
  for (const VivarKeyRow& k : kVivarKeyboard)
    if ((letter && k.letter == letter && k.sprite[0] == 'k') || (code && k.letterCode == code)) {
      *x = 1536.0f + 2.0f * k.x;
      *y = 1800.0f + 2.0f * k.y;
      return true;
    }
  return false;
}

// Pixels of a box around an on-screen key's place (x0..x1, y0..y1 in the
// screen's units from it) that are light (a label's ink) and dark (the
// key's body).
struct KeyArea {
  int light = 0, dark = 0, total = 0;
};
KeyArea KeyPixels(const Shot& s, const VivarKeyRow& k, float x0, float y0, float x1, float y1) {
  const float kx = 1536.0f + 2.0f * k.x, ky = 1800.0f + 2.0f * k.y;
  const X11Point a = VirtualStretched(s.w, s.h, kx + x0, ky + y0), b = VirtualStretched(s.w, s.h, kx + x1, ky + y1);
  KeyArea area;
  for (int y = std::max(a.y, 0); y < std::min(b.y, s.h); ++y)
    for (int x = std::max(a.x, 0); x < std::min(b.x, s.w); ++x, ++area.total) {
      const uint8_t* p = s.At(x, y);
      area.light += p[0] > 180 && p[1] > 180 && p[2] > 180;
      area.dark += p[0] < 120 && p[1] < 120 && p[2] < 130;
    }
  return area;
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
  Shot Grab(Window w) {
    Shot s;
    XWindowAttributes a;
    if (!XGetWindowAttributes(display_, w, &a)) return s;
    XImage* image = XGetImage(display_, w, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
    if (!image) return s;
    s.w = a.width;
    s.h = a.height;
    s.rgba.assign(static_cast<size_t>(a.width) * a.height * 4, 255);
    const int rs = __builtin_ctzl(image->red_mask), gs = __builtin_ctzl(image->green_mask),
              bs = __builtin_ctzl(image->blue_mask);
    // 32-bit pixels in the host's order are read from the rows as they are.
    const bool direct = image->bits_per_pixel == 32 && image->byte_order == LSBFirst;
    for (int y = 0; y < a.height; ++y)
      for (int x = 0; x < a.width; ++x) {
        unsigned long p = direct ? reinterpret_cast<const uint32_t*>(image->data + y * image->bytes_per_line)[x]
                                 : XGetPixel(image, x, y);
        uint8_t* o = &s.rgba[(static_cast<size_t>(y) * a.width + x) * 4];
        o[0] = static_cast<uint8_t>((p & image->red_mask) >> rs);
        o[1] = static_cast<uint8_t>((p & image->green_mask) >> gs);
        o[2] = static_cast<uint8_t>((p & image->blue_mask) >> bs);
      }
    XDestroyImage(image);
    return s;
  }
  void Save(const Shot& s, const std::string& name) {
    ASSERT_GT(s.w, 0);
    EXPECT_EQ(vrWritePNG(name + ".png", s.rgba, s.w, s.h), "");
  }
  // Pictures until one passes (or the time is up: the last one).
  Shot GrabUntil(Window w, double seconds, const std::function<bool(const Shot&)>& done) {
    auto end = Clock::now() + std::chrono::duration<double>(seconds);
    Shot s = Grab(w);
    while (!done(s) && Clock::now() < end) {
      Sleep(0.03);
      s = Grab(w);
    }
    return s;
  }
  // A screen out of its fade: it passes and its picture holds still
  // (rows 0.55 to 0.75 hold only the backdrop or fixed items) over three
  // pictures 0.15 s apart.
  Shot GrabSettled(Window w, double seconds, const std::function<bool(const Shot&)>& done) {
    auto end = Clock::now() + std::chrono::duration<double>(seconds);
    Shot before = Grab(w), s = before;
    int still = 0;
    while (Clock::now() < end) {
      Sleep(0.15);
      s = Grab(w);
      still = done(s) && s.Differs(before, 0.55, 0.75) < 20 ? still + 1 : 0;
      if (still >= 2) break;
      before = s;
    }
    return s;
  }
  void Key(const char* keysym) {
    // Held for several frames: the program samples the keys once a frame,
    // and a loaded machine draws slowly.
    ASSERT_TRUE(X11TapKey(display_, keysym, [] { Sleep(0.25); }, [] { Sleep(0.15); })) << keysym;
  }
  void Focus(Window w) {
    XSetInputFocus(display_, w, RevertToParent, CurrentTime);
    XFlush(display_);
  }
  // A click at a place in the screen's units (3072 × 4096, portrait).
  void Click(Window w, float vx, float vy) {
    XWindowAttributes a;
    ASSERT_TRUE(XGetWindowAttributes(display_, w, &a));
    // The button stays down for several frames: the item under the pointer
    // is found while it is held, and an item hit before keeps its hit until
    // a held frame moves it off (a press and release within one frame would
    // click it again).
    X11Click(
        display_, X11ToRoot(display_, w, VirtualStretched(a.width, a.height, vx, vy)), [] { Sleep(0.15); },
        [] { Sleep(0.35); }, [] { Sleep(0.2); });
  }
  // Clicks at a place until the program says marker (a switch may come
  // during a fade, when clicks are not taken yet).
  bool ClickUntil(Program& game, Window w, float vx, float vy, const std::string& marker, double seconds) {
    auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < end) {
      if (game.Said(marker)) return true;
      Click(w, vx, vy);
      if (game.WaitFor(marker, 1.0)) return true;
    }
    return game.Said(marker);
  }
  Display* display_ = nullptr;
  static PrivateXServer xserver_;
};
PrivateXServer StartScreens::xserver_;

// A screen on its backdrop, out of any fade (not the start-up picture
// either: that has no wood).
bool OnBackdrop(const Shot& s) { return s.Wood(0.6, 1.0) > 0.6; }
// The connect screen as drawn: the logo's gold over the backdrop.
bool ConnectDrawn(const Shot& s) { return OnBackdrop(s) && s.Gold(0.05, 0.35) > 0.02; }
// The nickname screen: the on-screen keyboard's keys.
bool KeyboardShown(const Shot& s) { return OnBackdrop(s) && s.Slate(0.33, 0.52) > 0.2; }
}  // namespace

TEST_F(StartScreens, NewPlayerByClicksThenTheNextDayThroughTheSupportPause) {
  netpeers::ServicePeer service;
  ASSERT_TRUE(service.Start());
  netpeers::IrcdPeer ircd;
  ASSERT_TRUE(ircd.Start());
  {
    Program game;
    game.Start(service.Port(), ircd.Port());
    Window w = FindWindow(20.0);
    ASSERT_NE(w, 0u) << game.text;

    // The connect screen while the login runs.
    Shot connect = GrabUntil(w, 20.0, ConnectDrawn);
    Save(connect, "menus_connect_x11");
    EXPECT_TRUE(ConnectDrawn(connect)) << "the connect screen was never drawn";
    EXPECT_GT(connect.Bright(0.42, 0.48), 0.002) << "no connecting text";

    Shot nickname = GrabSettled(w, 30.0, KeyboardShown);
    Save(nickname, "menus_nickname_x11");
    ASSERT_TRUE(KeyboardShown(nickname)) << game.text;
    EXPECT_GT(nickname.Bright(0.0, 0.25), 0.002) << "no title or nickname shown";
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
    for (char c : {'Z', 'O', 'E'}) {
      float x = 0, y = 0;
      ASSERT_TRUE(KeyPlace(c, 0, &x, &y));
      Click(w, x, y);
    }
    Sleep(0.3);
    Shot typed = Grab(w);
    Save(typed, "menus_nickname_typed_x11");
    EXPECT_GT(typed.Differs(nickname, 0.12, 0.22), 100u) << "the nickname line did not change";
    float ex = 0, ey = 0;
    ASSERT_TRUE(KeyPlace(0, VivarKeyEnter, &ex, &ey));
    ASSERT_TRUE(ClickUntil(game, w, ex, ey, "Menu Principal", 15.0)) << game.text;

    // The worker writes the row after the switch (the only row: column 1
    // of row 0 is its name).
    std::string name;
    for (int i = 0; i < 200 && name != "ZOE___________"; ++i) {
      Sleep(0.05);
      name = Ask(service.Port(), "doDivivivizGetEntryFromIndexSQL(players3,1,0)");
    }
    EXPECT_EQ(name, "ZOE___________");
    Shot menu = GrabSettled(w, 10.0, [](const Shot& s) { return OnBackdrop(s) && s.Gold(0.05, 0.25) > 0.02; });
    Save(menu, "menus_main_x11");
    EXPECT_GT(menu.Bright(0.85, 1.0), 0.002) << "no hint text on the main menu";

    Focus(w);
    Key("Escape");
    EXPECT_EQ(game.Wait(30.0), 0) << game.text;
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
  game.Start(service.Port(), ircd.Port());
  Window w = FindWindow(20.0);
  ASSERT_NE(w, 0u) << game.text;
  Shot connect = GrabUntil(w, 20.0, ConnectDrawn);
  Save(connect, "menus_connect_again_x11");
  EXPECT_TRUE(ConnectDrawn(connect));

  ASSERT_TRUE(game.WaitFor("Menu Donate", 30.0)) << game.text;
  EXPECT_EQ(Ask(service.Port(), clicked), "0") << "the day's counters were not rolled";
  // The donation page once its fade is over: its Ok and donation button.
  Shot donate = GrabSettled(w, 10.0, OnBackdrop);
  Save(donate, "menus_donate_x11");
  EXPECT_GT(donate.Bright(0.2, 0.5), 0.002) << "no donation text";
  ASSERT_TRUE(ClickUntil(game, w, 1536.0f, 3448.0f, "Menu Principal", 15.0)) << game.text;

  ASSERT_TRUE(ClickUntil(game, w, 1536.0f, 1248.0f, "Menu Support", 15.0)) << game.text;
  const auto supportStart = Clock::now();
  auto since = [&] { return std::chrono::duration<double>(Clock::now() - supportStart).count(); };
  EXPECT_EQ(Ask(service.Port(), clicked), "0");
  Shot first = GrabSettled(w, 10.0, OnBackdrop);
  Save(first, "menus_support_x11");
  EXPECT_GT(first.Bright(0.79, 0.845), 0.002) << "no countdown shown";
  // The countdown's figures change as the page's own clock runs (a loaded
  // machine draws fewer frames a second: the limit is generous).
  Shot later = GrabUntil(w, SupportSeconds(6.0) + 60.0, [&](const Shot& s) { return s.Differs(first, 0.79, 0.845) > 50u; });
  Save(later, "menus_support_later_x11");
  EXPECT_GT(later.Differs(first, 0.79, 0.845), 50u) << "the countdown does not run";
  EXPECT_LT(later.Differs(first, 0.0, 0.7), 2000u) << "the page itself changed";

  // "clicked" becomes 1 after 10 s on the page; Ok cannot be pressed yet.
  std::string value;
  while (since() < SupportSeconds(25.0) + 60.0 && (value = Ask(service.Port(), clicked)) != "1") Sleep(0.05);
  EXPECT_EQ(value, "1");
  EXPECT_GT(since(), SupportSeconds(9.0)) << "counted before 10 s";
  Click(w, 1536.0f, 3448.0f);
  Sleep(0.5);
  EXPECT_FALSE(game.Said("to MenuLobby")) << "Ok pressed during the pause";

  // The Ok shows once the page's own clock has run the pause out.
  Shot ready = GrabUntil(w, SupportSeconds(30.0) + 60.0, [&](const Shot& s) { return s.Differs(first, 0.78, 0.9) > 5000u; });
  Save(ready, "menus_support_ok_x11");
  EXPECT_GT(ready.Differs(first, 0.78, 0.9), 5000u) << "no Ok after the pause";
  ASSERT_TRUE(ClickUntil(game, w, 1536.0f, 3448.0f, "to MenuLobby, Create = 0", 15.0)) << game.text;
  Shot lobby = GrabSettled(w, 15.0, OnBackdrop);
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
  ASSERT_TRUE(game.WaitFor("Menu Error", 60.0)) << game.text;
  Shot error = GrabSettled(w, 10.0, OnBackdrop);
  Save(error, "menus_error_x11");
  EXPECT_GT(error.Bright(0.25, 0.4), 0.002) << "no error text shown";
  // Ok (clicked again while a fade may still hold the input back).
  int status = -1;
  for (int i = 0; i < 10 && status == -1; ++i) {
    Click(w, 1536.0f, 2848.0f);
    status = game.Wait(2.0);
  }
  EXPECT_EQ(status, 0) << game.text;
}
