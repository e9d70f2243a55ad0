// The lobby under a real X server, in this process, with a web service that
// hangs: it takes every connection and never answers (as a stopped service
// does). The guest's list, the host's table being made, the host's lobby
// once its table is made and a guest's join must keep drawing (the requests
// wait on workers and the lobby thread, never on the window; no frame over
// about a second) and, within 30 s, show the error screen whose words say
// that the service does not answer; that screen's Ok leads to the main menu.
// With a working service whose every answer comes 4 s late the lobby lists
// the tables and makes a table, and never says so. "Quit" clicked while a
// command waits on the service (a table made with answers 4 s late, a join
// on the hung service) or by a seated guest (service hung or slow) brings
// the main menu within 2 s, never an error screen.
// gtest before Xlib: Xlib defines None and Bool as macros.
#include <gtest/gtest.h>
// clang-format off
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
// clang-format on

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "app/framework.h"
#include "game/netsync/net_service.h"
#include "game/project/mgr_project.h"
#include "game/project/vivar_project.h"
#include "menus/connect/menu_request.h"
#include "menus/lobby/lobby_delete_own_table.h"
#include "menus/lobby/lobby_state.h"
#include "menus/lobby/lobby_thread.h"
#include "menus/lobby/menu_lobby.h"
#include "menus/workers/worker_copy.h"
#include "net/web_request.h"
#include "platform/window/glfw.h"
#include "render/vadurov.h"
#include "scene/resources/dictionary.h"
#include "scene/text/text_item.h"
#include "tests/app/hung_service.h"
#include "tests/app/in_process_program.h"
#include "tests/app/mode_shown.h"
#include "tests/app/person_aim.h"
#include "tests/net/net_peers.h"
#include "tests/support/screenshot.h"
#include "tests/support/x11_find_window.h"

extern uint32_t g_vivarFrameCount;

namespace {

using Clock = std::chrono::steady_clock;

// Letters and digits only: the words as laid out (line breaks, spaces) and
// as the dictionary holds them compare alike.
std::string Letters(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
      ++i;
      continue;
    }
    if (static_cast<unsigned char>(text[i]) > ' ') out += text[i];
  }
  return out;
}

class LobbyHungServiceX11 : public testing::Test {
 protected:
  // The program starts once for the process: the suites below inherit
  // this, and a second start made a second window and project whose
  // connect screen, answered by the previous case's service, took the
  // player to the nickname screen over the lobby asked for.
  static void SetUpTestSuite() {
    if (display_) return;
    display_ = XOpenDisplay(nullptr);
    if (!display_) return;
    CopyResourcesBesideTest();
    PointPeersAtNothing();
    ready_ = StartProgramInProcess(VIVAR_BINARY_DIR "/app/vivar");
    // This thread runs the program's frames: every request it makes is
    // counted, and none may be made while the service is slow or hung.
    web_WatchThisThread(true);
  }
  void SetUp() override {
    if (!display_) GTEST_SKIP() << "no X display";
    ASSERT_TRUE(ready_);
    ASSERT_TRUE(service_.Start());
  }
  void TearDown() override {
    // The reads left behind end at their own time limit once the service
    // closes their connections.
    service_.Stop();
    EXPECT_TRUE(menus_WaitWorkers(2 * doDivivivizGetRequestTimeout()));
  }
  static bool Shown(const char* type) { return ModeShown(type); }
  // The start has left its connect screen and the screen it went to has
  // settled: a screen asked for now is not replaced by the connect screen's
  // own switch (its service's answer acted on after the ask).
  static bool StartSettled() {
    zov_cTask* current = g_MgrProject ? g_MgrProject->GetCurrentTask() : nullptr;
    return current && !Shown("MenuConnect") && Shown(current->GetTypeName());
  }
  // A place of the virtual screen (3072 x 4096, y down) in window pixels.
  static void ToWindow(float x, float y, int* wx, int* wy) {
    vrDisplayMode mode;
    vadurov_GetDisplayMode(&mode);
    const float w = static_cast<float>(mode.width), h = static_cast<float>(mode.height);
    const float scale = std::min(w / 3072.0f, h / 4096.0f);
    *wx = static_cast<int>(w / 2 + (x - 1536.0f) * scale);
    *wy = static_cast<int>(h / 2 + (y - 2048.0f) * scale);
  }
  // A press and its release in one frame, as a person clicks.
  void Click(float vx, float vy) {
    int x = 0, y = 0;
    ToWindow(vx, vy, &x, &y);
    Window w = FindNamedWindow(display_, DefaultRootWindow(display_), "Pellucon 2.9.9.6");
    ASSERT_NE(0u, w);
    int rootX = 0, rootY = 0;
    Window child;
    XTranslateCoordinates(display_, w, DefaultRootWindow(display_), 0, 0, &rootX, &rootY, &child);
    XTestFakeMotionEvent(display_, -1, rootX + x, rootY + y, 0);
    XFlush(display_);
    FramesUntil([] { return false; }, 3);
    XTestFakeButtonEvent(display_, 1, True, 0);
    XTestFakeButtonEvent(display_, 1, False, 0);
    XFlush(display_);
  }
  static std::string Shot(const char* name) {
    vrDisplayMode mode;
    vadurov_GetDisplayMode(&mode);
    return vrWriteScreenshot(name, 0, 0, static_cast<int>(mode.width), static_cast<int>(mode.height));
  }
  // Online, the service's requests going to the fake; the lobby asked for.
  void OpenLobby(const char* create) {
    FramesUntil(StartSettled, 1200);
    ASSERT_TRUE(StartSettled());
    menus_SetServicePorts(service_.Port(), service_.Port());
    doDivivivizSetRequestPorts(service_.Port(), service_.Port());
    g_NetEnabled = 1;
    core_cParam params;
    params.SetField("Create", create);
    g_MgrProject->RequestMode("MenuLobby", &params, 0);
  }
  // The error screen shows the words that the service does not answer.
  static bool Told() {
    const char* words = core_DicoGetText("ERR_38");
    zov_cTask* current = g_MgrProject->GetCurrentTask();
    auto* shown = dynamic_cast<zov_c2DText*>(Shown("MenuError") && current ? current->FindByName("Error") : nullptr);
    return words && shown && Letters(shown->GetText().Text()).find(Letters(words)) != std::string::npos;
  }
  static double Since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }
  // Every frame timed until the words show (three times the limit at
  // most), each one the program counted; the count of seconds starts at
  // once when begun() holds already, else after the first frame after
  // which it holds. The longest frame is every frame's, the first one's
  // too.
  struct Frames {
    double longest = 0.0, stalled = 0.0;
    int frames = 0;
    unsigned requests = 0;  // the window's thread's requests before
    uint32_t counted = 0;
    bool begun = false;
    Clock::time_point from;
  };
  static Frames FramesUntilTold(const std::function<bool()>& begun) {
    Frames f;
    f.counted = g_vivarFrameCount;
    f.requests = web_WatchedThreadRequests();
    const Clock::time_point asked = Clock::now();
    f.from = asked;
    // Begun already (a click made): the count starts now, the click's own
    // frame within it.
    f.begun = begun();
    while (!Told() && Since(asked) < 3 * kLimit) {
      const Clock::time_point start = Clock::now();
      doDivivivizFrame();
      const double took = Since(start);
      f.longest = std::max(f.longest, took);
      if (took > 0.5) f.stalled += took;
      ++f.frames;
      if (!f.begun && begun()) {
        f.begun = true;
        f.from = Clock::now();
      }
    }
    return f;
  }
  // Told within the limit, frames kept coming (the program counted each one
  // run, the window's thread asked the service nothing, and no frame lasted
  // a request's patience); then the error screen's Ok, where it is drawn,
  // leads to the main menu.
  void ExpectToldInTimeThenMainMenu(const Frames& f, const char* shot, int asked) {
    const double seconds = Since(f.from);
    std::printf("told %.1f s after the count began: %d frames, the longest %.2f s, %.2f s in frames over 0.5 s\n",
                seconds, f.frames, f.longest, f.stalled);
    EXPECT_EQ(g_vivarFrameCount - f.counted, static_cast<uint32_t>(f.frames));
    // Whatever the machine's pace: no request on the window's thread, and
    // no frame as long as a wait on the hung service.
    EXPECT_EQ(web_WatchedThreadRequests(), f.requests) << "the window's thread asked the service";
    EXPECT_LT(f.longest, doDivivivizGetRequestTimeout()) << f.frames << " frames";
    ASSERT_TRUE(f.begun);
    ASSERT_TRUE(Told()) << "no word of the service " << seconds << " s after the count began";
    EXPECT_LT(seconds, kLimit);
    EXPECT_GT(asked, 0) << "the lobby never asked the service";
    for (int i = 0; i < 5; ++i) doDivivivizFrame();
    EXPECT_EQ("", Shot(shot));
    ClickDrawn(g_MgrProject->GetCurrentTask()->FindByName("Ok"));
    FramesUntil([] { return Shown("MenuPrincipal"); }, 600);
    EXPECT_TRUE(Shown("MenuPrincipal"));
    g_NetEnabled = 0;
  }
  static MenuLobby* Lobby() {
    return Shown("MenuLobby") ? dynamic_cast<MenuLobby*>(g_MgrProject->GetCurrentTask()) : nullptr;
  }
  // A click at the middle of what is drawn of item.
  void ClickDrawn(zov_cTask* item) {
    ASSERT_TRUE(Drawn(item));
    const AimPoint at = DrawnPlace(item);
    Click(at.x, at.y);
  }
  static constexpr double kLimit = 30.0;
  static Display* display_;
  static bool ready_;
  HungService service_;
};
Display* LobbyHungServiceX11::display_ = nullptr;
bool LobbyHungServiceX11::ready_ = false;

// A guest's list: the count from the first frame the lobby shows (the
// player is in the lobby, the service hung).
TEST_F(LobbyHungServiceX11, TheListKeepsDrawingAndTellsTheServiceDoesNotAnswer) {
  OpenLobby("0");
  const Frames f = FramesUntilTold([] { return Shown("MenuLobby"); });
  ExpectToldInTimeThenMainMenu(f, "lobby_hung_service_x11.png", service_.Accepted());
}

// A host: its table made while the service answers, which then hangs once
// the lobby shows with its thread running; the count from there.
TEST_F(LobbyHungServiceX11, TheHostsLobbyKeepsDrawingAndTellsTheServiceDoesNotAnswer) {
  service_.Answering(true);
  OpenLobby("1");
  HungService& service = service_;
  const Frames f = FramesUntilTold([&service] {
    if (!Shown("MenuLobby") || g_LobbyThread < 0) return false;
    service.Answering(false);
    return true;
  });
  ExpectToldInTimeThenMainMenu(f, "lobby_hung_service_host_x11.png", service_.Accepted());
}

// A host whose table is being made when the service hangs (it never
// answers the first request): the count from the lobby on the screen.
TEST_F(LobbyHungServiceX11, TheHostsTableMadeKeepsDrawingAndTellsTheServiceDoesNotAnswer) {
  OpenLobby("1");
  const Frames f = FramesUntilTold([] { return Shown("MenuLobby"); });
  ExpectToldInTimeThenMainMenu(f, "lobby_hung_service_table_x11.png", service_.Accepted());
}

// A working service (the test's) behind a relay, a table of another host
// on it.
class LobbyRelayedServiceX11 : public LobbyHungServiceX11 {
 protected:
  void SetUp() override {
    LobbyHungServiceX11::SetUp();
    if (IsSkipped()) return;
    ASSERT_TRUE(working_.Start());
    relay_ = std::make_unique<ServiceRelay>(working_.Port());
    ASSERT_TRUE(relay_->Start());
    char command[512];
    std::snprintf(command, sizeof command,
                  "doDivivivizCreateSingleEntrySQL(lobby,'M41PZoeID%s2PnoneID0x00003PnoneID0x00004PnoneID0x0000','%s',"
                  "'free','free','free','%f','0','0','0','0','0','0','0')",
                  kOtherHost, kOtherHost, 1000.0);
    std::string reply;
    ASSERT_TRUE(ServiceRelay::Ask(working_.Port(), command, &reply));
    ASSERT_NE("error", reply.substr(0, 5)) << reply;
  }
  void TearDown() override {
    if (relay_) relay_->Stop();
    LobbyHungServiceX11::TearDown();
  }
  // Online through the relay; the lobby asked for.
  void OpenRelayedLobby(const char* create) {
    FramesUntil(StartSettled, 1200);
    ASSERT_TRUE(StartSettled());
    menus_SetServicePorts(relay_->Port(), relay_->Port());
    doDivivivizSetRequestPorts(relay_->Port(), relay_->Port());
    g_NetEnabled = 1;
    core_cParam params;
    params.SetField("Create", create);
    g_MgrProject->RequestMode("MenuLobby", &params, 0);
  }
  // Frames until done() or the error screen, a minute and a half at most;
  // the longest frame.
  static double FramesUntilOrError(const std::function<bool()>& done) {
    double longest = 0.0;
    const Clock::time_point asked = Clock::now();
    while (!done() && !Shown("MenuError") && Since(asked) < 90.0) {
      const Clock::time_point start = Clock::now();
      doDivivivizFrame();
      longest = std::max(longest, Since(start));
    }
    return longest;
  }
  // The other host's table on the guest's list, drawn.
  static zov_cTask* ListedTable() {
    MenuLobby* lobby = Lobby();
    return lobby && Drawn(lobby->tableButtons[1]) ? lobby->tableButtons[1] : nullptr;
  }
  // The service's answer to a command, asked directly ("" for none).
  std::string Asked(const std::string& command) {
    std::string reply;
    return ServiceRelay::Ask(working_.Port(), command, &reply) && reply.compare(0, 5, "error") != 0 ? reply : "";
  }
  // The back way to the main menu: the lobby's Quit where it is drawn.
  void QuitToMainMenu() {
    MenuLobby* lobby = Lobby();
    ASSERT_NE(lobby, nullptr);
    ClickDrawn(lobby->quitButton);
    FramesUntilOrError([] { return Shown("MenuPrincipal"); });
    EXPECT_TRUE(Shown("MenuPrincipal"));
    g_NetEnabled = 0;
  }
  // "Quitter" clicked where it is drawn while the lobby waits on the
  // service: the main menu is asked for within 2 s of the click and shown
  // once the switch's frames have run, and no error screen shows on the way.
  void QuitAtOnce(const char* shot) {
    MenuLobby* lobby = Lobby();
    ASSERT_NE(lobby, nullptr);
    const int fadeFrames = 4 * VivarSwitchFadeFrames;  // out, in, and room for a slow frame's steps
    ClickDrawn(lobby->quitButton);
    const Clock::time_point clicked = Clock::now();
    double asked = -1.0;
    int framesAfterAsk = 0;
    bool error = false;
    while (!Shown("MenuPrincipal") && Since(clicked) < 60.0) {
      doDivivivizFrame();
      zov_cTask* current = g_MgrProject->GetCurrentTask();
      error = error || (current && std::string(current->GetTypeName()) == "MenuError");
      if (asked < 0.0 && (current != lobby || g_MgrProject->GetSwitchStep() != 0)) asked = Since(clicked);
      if (asked >= 0.0) ++framesAfterAsk;
    }
    std::printf("quit: the main menu asked %.2f s after the click, shown %.2f s after it, %d frames later\n", asked,
                Since(clicked), framesAfterAsk);
    EXPECT_FALSE(error) << "an error screen on the way to the main menu";
    ASSERT_GE(asked, 0.0) << "the click was never taken";
    EXPECT_LT(asked, 2.0);
    EXPECT_TRUE(Shown("MenuPrincipal"));
    EXPECT_LE(framesAfterAsk, fadeFrames);
    EXPECT_EQ("", Shot(shot));
    g_NetEnabled = 0;
  }
  // The guest seated at the other host's table by a click on its list
  // button, the service working.
  void SeatTheGuest() {
    OpenRelayedLobby("0");
    FramesUntilOrError([] { return ListedTable() != nullptr; });
    ASSERT_NE(ListedTable(), nullptr) << "the table was never listed";
    ClickDrawn(ListedTable());
    FramesUntilOrError([] { return g_LobbyState.load() >= LobbySeated && Lobby() && !Lobby()->command.Running(); });
    ASSERT_FALSE(Shown("MenuError"));
    ASSERT_GE(g_LobbyState.load(), LobbySeated);
  }
  static constexpr const char* kOtherHost = "LINUX0a:0b:0c:0d:0e:09";
  netpeers::ServicePeer working_;
  std::unique_ptr<ServiceRelay> relay_;
};

// A guest who clicks a table listed while the service answered; the service
// hangs before the click: the count and the frames from the click (its
// own frame, where a join on the window's thread would hold it, counted).
TEST_F(LobbyRelayedServiceX11, AGuestsJoinKeepsDrawingAndTellsTheServiceDoesNotAnswer) {
  OpenRelayedLobby("0");
  FramesUntilOrError([] { return ListedTable() != nullptr; });
  ASSERT_NE(ListedTable(), nullptr) << "the table was never listed";
  relay_->Hang(true);
  ClickDrawn(ListedTable());
  const Frames f = FramesUntilTold([] { return true; });
  ExpectToldInTimeThenMainMenu(f, "lobby_hung_service_join_x11.png", relay_->Passed());
}

// Every answer 4 s late: the guest's list shows the table, the host's table
// is made and its lobby thread keeps it (its heartbeat written), and the
// error screen never shows.
TEST_F(LobbyRelayedServiceX11, ASlowServiceListsTheTablesAndMakesATable) {
  relay_->Late(4.0);
  OpenRelayedLobby("0");
  const unsigned requests = web_WatchedThreadRequests();
  double longest = FramesUntilOrError([] { return ListedTable() != nullptr; });
  ASSERT_FALSE(Shown("MenuError")) << "a slow service was told it does not answer";
  ASSERT_NE(ListedTable(), nullptr) << "the table was never listed";
  EXPECT_EQ("", Shot("lobby_slow_service_list_x11.png"));
  QuitToMainMenu();

  OpenRelayedLobby("1");
  std::string made;
  int frames = 0;
  const std::string time0 = "doDivivivizGetEntrySQL(lobby,time0,where identifier0='";
  // The heartbeat: time0 written again by the lobby thread (the table is
  // made with the clock then, its thread writes the screen's tick).
  longest = std::max(longest, FramesUntilOrError([&] {
    if (++frames % 30 != 0 || !Lobby()) return false;
    const std::string now = Asked(time0 + g_LobbyPlayerId + "')");
    if (made.empty()) made = now;
    return !made.empty() && !now.empty() && now != made;
  }));
  ASSERT_FALSE(Shown("MenuError")) << "a slow service was told it does not answer";
  EXPECT_FALSE(made.empty()) << "the table was never made";
  EXPECT_NE(made, Asked(time0 + g_LobbyPlayerId + "')")) << "the lobby thread never wrote its heartbeat";
  EXPECT_EQ("", Shot("lobby_slow_service_host_x11.png"));
  std::printf("slow service: %d commands passed, the longest frame %.2f s\n", relay_->Passed(), longest);
  EXPECT_EQ(web_WatchedThreadRequests(), requests) << "the window's thread waited on the slow service";
  QuitToMainMenu();
  // The table goes from a worker (the main menu does not wait for it).
  FramesUntilOrError([] { return lobby_LeavingAside() == 0; });
  EXPECT_EQ("", Asked(time0 + g_LobbyPlayerId + "')")) << "the host's Quit left its table";
}

// Every answer 4 s late: the host's "Quitter" while its table is being made
// (on the service already, the command still waiting for answers) is taken
// at once; the table is taken off the service afterwards.
TEST_F(LobbyRelayedServiceX11, QuitWhileASlowServiceMakesTheTableIsTakenAtOnce) {
  relay_->Late(4.0);
  OpenRelayedLobby("1");
  // The player's identifier is the lobby's once its screen is made.
  auto waiting = [] {
    return std::string("doDivivivizGetEntrySQL(lobby,waiting,where identifier0='") + g_LobbyPlayerId + "')";
  };
  int frames = 0;
  FramesUntilOrError([&] { return Lobby() && ++frames % 20 == 0 && !Asked(waiting()).empty(); });
  ASSERT_TRUE(Lobby() && Lobby()->command.Running()) << "the table's command ended before the click";
  QuitAtOnce("lobby_quit_slow_table_x11.png");
  FramesUntilOrError([] { return lobby_LeavingAside() == 0; });
  EXPECT_EQ("", Asked(waiting())) << "the dropped table stayed on the service";
}

// The service hung while a guest's join waits for it: "Quitter" is taken at
// once.
TEST_F(LobbyRelayedServiceX11, QuitDuringAJoinOnAHungServiceIsTakenAtOnce) {
  OpenRelayedLobby("0");
  FramesUntilOrError([] { return ListedTable() != nullptr; });
  ASSERT_NE(ListedTable(), nullptr) << "the table was never listed";
  relay_->Hang(true);
  ClickDrawn(ListedTable());
  FramesUntilOrError([] { return Lobby() && Lobby()->command.Running(); });
  ASSERT_TRUE(Lobby() && Lobby()->command.Running()) << "the join never began";
  QuitAtOnce("lobby_quit_hung_join_x11.png");
}

// A seated guest's "Quitter": with the service hung, the main menu at once;
// with every answer 4 s late, the same, and its seat is given back.
TEST_F(LobbyRelayedServiceX11, ASeatedGuestsQuitIsTakenAtOnceOnAHungOrSlowService) {
  for (bool hung : {true, false}) {
    SCOPED_TRACE(hung ? "hung" : "4 s late");
    ASSERT_NO_FATAL_FAILURE(SeatTheGuest());
    if (hung)
      relay_->Hang(true);
    else
      relay_->Late(4.0);
    QuitAtOnce(hung ? "lobby_quit_seated_hung_x11.png" : "lobby_quit_seated_slow_x11.png");
    if (hung) {
      relay_->Hang(false);
    } else {
      FramesUntilOrError([] { return lobby_LeavingAside() == 0; });
      const std::string row = Asked(std::string("doDivivivizGetEntrySQL(lobby,waiting,where identifier0='") +
                                    kOtherHost + "')");
      EXPECT_EQ(row.find(g_LobbyPlayerId), std::string::npos) << "the seat was not given back: " << row;
    }
    FramesUntilOrError([] { return lobby_LeavingAside() == 0; });
    relay_->Late(0.0);
  }
}

}  // namespace
