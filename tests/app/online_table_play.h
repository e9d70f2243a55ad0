// The program's side of the two-program online display tests that start
// this binary again as a player (the outage and the lost game row): the
// lines it reports to the test, what the test said on its standard input,
// and a person's way from the program's start to a table by clicks:
//   StartToLobby  this binary started as the program, the name typed, then
//            ToLobby;
//   ToLobby  the main menu's "Create a table" (then the top length) or
//            "Play", through the support pause when it shows;
//   Table    the host waits for the guest and puts robots in the two other
//            seats, the guest joins the host's table from the list; both
//            tick ready, each sees the other's tick (then, when given, each
//            runs the test's hold), the host starts. Ends on the game
//            screen;
//   PlayATrick  the local seat's turns played by clicks until a trick is
//            collected.
// A test derives from OnlineTablePlay and names its screenshots (Shot).
#pragma once
#include "online_driver.h"
// (online_driver.h brings gtest before Xlib.)
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "game/context/vivar_context.h"
#include "game/netsync/net_game_sync.h"
#include "game/project/item_access.h"
#include "game/widgets/vivar_widgets.h"
#include "menus/creation/menu_creation.h"
#include "menus/lobby/lobby_state.h"
#include "menus/lobby/menu_lobby.h"
#include "scene/text/text_item.h"

namespace onlineplay {

inline const char* Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// A line for the test, marked "@@" with the program's clock.
inline void Report(const char* format, ...) __attribute__((format(printf, 1, 2)));
inline void Report(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::printf("\n@@ [%.1f] ", glfwGetTime());
  std::vprintf(format, args);
  std::printf("\n");
  std::fflush(stdout);
  va_end(args);
}

// What the test said on the standard input so far.
inline bool Heard(const char* word) {
  static std::string said;
  pollfd p = {0, POLLIN, 0};
  while (poll(&p, 1, 0) > 0) {
    char buffer[256];
    ssize_t n = read(0, buffer, sizeof buffer);
    if (n <= 0) break;
    said.append(buffer, static_cast<size_t>(n));
  }
  return said.find(word) != std::string::npos;
}

inline std::string ItemText(zov_cTask* item) {
  auto* text = dynamic_cast<zov_c2DText*>(item);
  std::string s = text ? text->GetText().Text() : "";
  std::replace(s.begin(), s.end(), '\n', '|');
  return s;
}

inline bool Ticked(zov_cTask* tick) {
  auto* t = dynamic_cast<VivarTickButton*>(tick);
  return t && online::Driver::Active(t) && t->IsTicked();
}

// A trick of the game played and collected: every hand is down to 17 cards
// or fewer, and the table shows no full trick waiting to be collected. The
// next trick may have begun already: a guest's record can bring the
// collection and the next lead's card in one update, and a guest that
// waited for an empty table then waited for ever.
inline bool TrickCollected() {
  for (int seat = 0; seat < 4; ++seat) {
    int cards = 0;
    for (uint8_t c : g_VivarGame.hands[seat]) cards += c != 0;
    if (cards > 17) return false;
  }
  int onTable = 0;
  for (uint8_t c : g_VivarGame.trick) onTable += c != VivarTrickEmpty;
  return onTable < 4 && g_VivarGame.phase <= VivarPhaseResultLast;
}

class OnlineTablePlay : public testing::Test {
 protected:
  using Driver = online::Driver;
  virtual std::string Shot(const char* what) = 0;

  // The main menu's way to the lobby, through the support pause when the
  // day's click is not counted (each game clears it).
  void ToLobby(bool host) {
    ASSERT_TRUE(d.WaitFor([] { return Driver::Shown("MenuPrincipal"); }, 60)) << Driver::ShownName();
    d.Frames(5);
    zov_cTask* way = Driver::Current()->FindByName(host ? "Create" : "Joindre");
    ASSERT_TRUE(d.WaitFor([way] { return Driver::Active(way); }, 30)) << "no way to the lobby";
    d.ClickItem(way);
    ASSERT_TRUE(d.WaitFor([] { return Driver::Shown("MenuSupport") || Driver::Shown("MenuCreation") ||
                                      Driver::Shown("MenuLobby"); },
                          30))
        << Driver::ShownName();
    if (Driver::Shown("MenuSupport")) {
      zov_cTask* ok = Driver::Current()->FindByName("Ok");
      ASSERT_TRUE(d.WaitFor([ok] { return Driver::Active(ok); }, 60)) << "the pause never ended";
      d.ClickItem(ok);
    }
    if (host) {
      ASSERT_TRUE(d.WaitFor([] { return Driver::Shown("MenuCreation"); }, 30)) << Driver::ShownName();
      d.Frames(5);
      auto* creation = dynamic_cast<MenuCreation*>(Driver::Current());
      ASSERT_NE(creation, nullptr);
      d.ClickItem(creation->lengthButtons[0]);  // the top length: four deals
    }
    ASSERT_TRUE(d.WaitFor([] { return Driver::Shown("MenuLobby"); }, 30)) << Driver::ShownName();
  }

  // The program's end: "done" reported with the outcome, then the process
  // ends at once (the program's threads still run).
  [[noreturn]] static void Done() {
    Report("done %s", testing::Test::HasFailure() ? "failed" : "passed");
    std::fflush(stdout);
    _exit(testing::Test::HasFailure() ? 1 : 0);
  }

  // This binary started again as a player: the program on the X server of
  // DISPLAY, the player's name typed on the name screen (the host's "anna",
  // the guest's "bruno"), then the main menu's way to the lobby.
  void StartToLobby(bool host) {
    char self[4096];
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(n, 0);
    self[n] = 0;
    ASSERT_TRUE(d.Start(self)) << "no display or no start";
    ASSERT_TRUE(d.WaitFor([] { return Driver::Shown("MenuPseudo"); }, 120)) << Driver::ShownName();
    d.Frames(10);
    for (const char* k : host ? std::vector<const char*>{"a", "n", "n", "a"}
                              : std::vector<const char*>{"b", "r", "u", "n", "o"})
      d.Key(k);
    d.Key("Return");
    ToLobby(host);
  }

  // The host's table on the guest's list, drawn: its free seats ("---")
  // tell it from a full one.
  static bool HostsTableListed(MenuLobby* lobby) {
    zov_cTask* b = lobby->tableButtons[1];
    if (!b || !Driver::Active(b)) return false;
    std::string caption = ItemText(b->FindByName("PartText"));
    return caption.find("ANNA") != std::string::npos && caption.find("---") != std::string::npos;
  }

  // The table by clicks (see the header's top); listShot, when given, names
  // a shot of the guest's list before it joins; hold, when given, runs on
  // both sides once each is ready and sees the other ready, before the
  // start.
  void Table(bool host, const char* shot, const char* listShot = nullptr,
             const std::function<void()>& hold = nullptr) {
    auto* lobby = dynamic_cast<MenuLobby*>(Driver::Current());
    ASSERT_NE(lobby, nullptr);
    ASSERT_TRUE(d.WaitFor([&] { return !lobby->awaitService; }, 60)) << "the ping never answered";
    const int kind = lobby_TickKind(g_VivarContext.playerId);
    ASSERT_GE(kind, 0);
    if (host) {
      ASSERT_TRUE(d.WaitFor([] { return g_LobbySeatedCount >= 2; }, 180)) << "no guest came";
      for (int seat = 2; seat <= 3; ++seat) {
        zov_cTask* add = lobby->add[seat - 1];
        ASSERT_TRUE(d.WaitFor([&] { return Driver::Active(add); }, 30)) << seat;
        d.ClickItem(add);
        ASSERT_TRUE(d.WaitFor([&] { return g_LobbySeatedCount >= seat + 1; }, 60)) << seat;
      }
      zov_cTask* own = lobby->ticks[kind][0];
      ASSERT_TRUE(d.WaitFor([&] { return Driver::Active(own); }, 30));
      d.ClickItem(own);
      ASSERT_TRUE(d.WaitFor([&] { return Ticked(lobby->ticks[kind][1]); }, 120)) << "the guest's tick never ticked";
      if (hold) ASSERT_NO_FATAL_FAILURE(hold());
      ASSERT_TRUE(d.WaitFor([&] { return Driver::Active(lobby->startButton); }, 120)) << "never all ready";
      d.Frames(10);
      EXPECT_EQ("", Shot(shot));
      d.ClickItem(lobby->startButton);
    } else {
      ASSERT_TRUE(d.WaitFor([lobby] { return HostsTableListed(lobby); }, 180)) << "the host's table never listed";
      d.Frames(5);
      if (listShot) EXPECT_EQ("", Shot(listShot));
      d.ClickItem(lobby->tableButtons[1]);
      // The lobby stays until the game: a failure shows its code.
      auto failed = [] { return Driver::Current() != nullptr && Driver::ShownName() != "MenuLobby"; };
      auto code = [] {
        char text[LobbyErrorSize];
        lobby_GetErrorCode(text, sizeof text);
        char names[4][95];
        lobby_GetSeatNames(names);
        char own[LobbyTextSize];
        lobby_CopyShared(own, sizeof own, g_LobbyOwnTableText);
        return std::string(text) + " seat " + std::to_string(g_LocalSeat) + " seated " +
               std::to_string(g_LobbySeatedCount.load()) + " names " + names[0] + "|" + names[1] + "|" + names[2] +
               "|" + names[3] + " table " + own;
      };
      ASSERT_TRUE(d.WaitFor([&] { return g_LobbyState.load() >= LobbySeated || failed(); }, 30));
      ASSERT_FALSE(failed()) << Driver::ShownName() << " " << code() << " " << Shot("failed");
      zov_cTask* own = lobby->ticks[kind][g_LocalSeat & 3];
      ASSERT_TRUE(d.WaitFor([&] { return failed() || Driver::Active(own); }, 30));
      ASSERT_FALSE(failed()) << Driver::ShownName() << " " << code() << " " << Shot("failed");
      d.ClickItem(own);
      ASSERT_TRUE(d.WaitFor([&] { return failed() || Ticked(lobby->ticks[kind][0]); }, 180))
          << "the host's tick never ticked";
      ASSERT_TRUE(!failed() || Driver::ShownName() == "MenuGame")
          << Driver::ShownName() << " " << code() << " " << Shot("failed");
      if (Driver::Shown("MenuLobby")) {
        d.Frames(5);
        EXPECT_EQ("", Shot(shot));
        if (hold) ASSERT_NO_FATAL_FAILURE(hold());
      }
    }
    // A slow service's start: the guest learns it in its next lobby cycle.
    ASSERT_TRUE(d.WaitFor([] { return Driver::Shown("MenuGame"); }, 300)) << Driver::ShownName();
  }

  // Plays the local seat's turns by clicks until a trick is collected;
  // fails when the game fails or leaves the screen before.
  void PlayATrick(bool host) {
    g_VivarDealTrace = online::Trace;
    bool takeOnce = host;
    int cards = 0;
    const double end = glfwGetTime() + 400.0;
    for (double last = glfwGetTime(), limit = end;;) {
      ASSERT_TRUE(Driver::Shown("MenuGame") || Driver::Current() == nullptr || g_MgrProject->GetSwitchStep() != 0)
          << "left the game: " << Driver::ShownName();
      ASSERT_FALSE(g_PingFailed.load()) << "the new game failed: unreadable " << int(g_RecordUnreadable) << " idle "
                                        << int(g_LocalPlayerIdle) << " silent " << int(g_SeatSilent);
      double now = glfwGetTime();
      if (now < last) limit -= last - now;
      last = now;
      ASSERT_LT(now, limit) << "no trick collected, phase " << online::g_Seen.phase;
      doDivivivizFrame();
      if (TrickCollected() && cards > 0) return;
      if (static_cast<int32_t>(online::g_Seen.currentPlayer) == g_LocalSeat) d.Move(&takeOnce, &cards);
    }
  }

  Driver d;
};

}  // namespace onlineplay
