// Two programs at one online table whose game row is deleted mid-deal, as
// the host's error screen deletes it. The test starts the local web service
// and ngircd, two X servers and two program processes (this binary again as
// "RowGonePlay.Plays", each with its own identity and folder), as the other
// online display tests do. The host creates a four-deal table, the guest
// joins it from the lobby's list, the host puts robots in the two other
// seats, both tick ready and the host starts; both play their turns by
// clicks. Once each has made a move, the test deletes the host's game row.
// Each program must then end its game on the error screen with the
// unreadable-record message ("Error" 8), well before the 120 s of the
// host's silence (the row is known gone from the service's refusals),
// leave it by its Ok to the main menu (the program goes on), open the lobby
// as a person does (the host through "Create" and a length, the guest
// through "Play"), make and join a new table, and play by clicks until a
// trick of its deal is collected. Then the guest's link is cut (the guest
// reaches the service through a relay, which holds its commands): the host
// plays on until it is offered "Replace with a robot" for the silent guest,
// clicks it where it is drawn, and plays the deal on with the robot in the
// guest's seat to its result (every card won, counting 91) and into the next
// deal, never failing; the link comes back (the held commands reach the
// service), the guest ends on its error screen, and the host plays a trick
// more with the robot still in that seat. Screenshots: rowgone_host_*.png,
// rowgone_guest_*.png.
//
// OnlineQuit starts the same two programs as "QuitPlay.Plays": a seated
// guest's "Quit" with its frames slowed on purpose, at a table that stays
// and then 1 s after its host's "Quit", each time on the main menu with no
// error screen (quit_*.png).
#include "online_table_play.h"
// (online_table_play.h brings gtest before Xlib.)
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "game/context/vivar_context.h"
#include "game/netsync/net_game_sync.h"
#include "game/netsync/net_service.h"
#include "game/project/item_access.h"
#include "game/rules/card_rules.h"
#include "game/rules/deal_phases.h"
#include "game/widgets/vivar_widgets.h"
#include "menus/connect/service_date.h"
#include "menus/lobby/lobby_state.h"
#include "menus/lobby/menu_lobby.h"
#include "menus/screens/menu_error.h"
#include "scene/text/text_item.h"
#include "tests/app/hung_service.h"
#include "tests/app/online_processes.h"
#include "tests/app/online_table_launch.h"

namespace {
namespace fs = std::filesystem;
using online::Driver;
using onlineproc::Clock;
using namespace onlineplay;
using onlinelaunch::Ask;

// ---------------------------------------------------------------------------
// The program process.

// Seconds of the clock the program waits for its error screen once the test
// says the row is gone: its loss must be known well before the host's
// silence (120 s) would end the game.
const double kErrorWait = 90.0;

bool InResult(uint32_t phase) { return phase >= VivarPhaseResult && phase <= VivarPhaseResultLast; }

int HandCount(int seat) {
  int n = 0;
  for (uint8_t c : g_VivarGame.hands[seat]) n += c != 0;
  return n;
}

// The deal's won piles: the cards in them (*cards), and the taker's and the
// defence's points together.
int DealPoints(int* cards) {
  std::vector<uint8_t> taker, defence;
  *cards = 0;
  for (int seat = 0; seat < 4; ++seat) {
    // A pile's empty entries stand beside the low card given for the Excuse.
    const int n = std::min<int>(g_VivarGame.pileCounts[seat], 78);
    for (int i = 0; i < n; ++i) *cards += g_VivarGame.wonPiles[seat][i] != 0;
    std::vector<uint8_t>& into = seat == static_cast<int>(g_VivarGame.taker) ? taker : defence;
    into.insert(into.end(), g_VivarGame.wonPiles[seat], g_VivarGame.wonPiles[seat] + n);
  }
  return VivarCountPoints(taker.data(), taker.size()) + VivarCountPoints(defence.data(), defence.size());
}

class RowGonePlay : public onlineplay::OnlineTablePlay {
 protected:
  std::string Shot(const char* what) override {
    return Driver::Shot(std::string(Env("VIVAR_ROWGONE_SHOTS")) + "/rowgone_" + Env("VIVAR_ROWGONE_ROLE") + "_" +
                        what + ".png");
  }
  // Plays the local seat's turns by clicks while the game goes on here,
  // reporting the first move once ("moved"), until the error screen shows
  // (true) or kErrorWait seconds of the clock have passed since the test
  // said the row is gone.
  bool PlayUntilError(bool host) {
    g_VivarDealTrace = online::Trace;
    bool takeOnce = host, moved = false;
    int cards = 0;
    double goneAt = -1.0, limit = 600.0;
    for (double last = glfwGetTime();;) {
      if (Driver::Shown("MenuError")) return true;
      double now = glfwGetTime();
      if (now < last) limit -= last - now;  // a clock set back moves the limit with it
      last = now;
      if (goneAt < 0.0 && Heard("gone")) {
        goneAt = now;
        limit = now + kErrorWait;
      }
      if (now > limit) return false;
      doDivivivizFrame();
      // No click once the game has failed here: the error screen is on its way.
      if (!Driver::Shown("MenuGame") || g_PingFailed.load()) continue;
      if (static_cast<int32_t>(online::g_Seen.currentPlayer) != g_LocalSeat) continue;
      if (d.Move(&takeOnce, &cards) > 0 && !moved) {
        moved = true;
        Report("moved seat %d", g_LocalSeat);
      }
    }
  }
  // Plays the local seat's turns by clicks until done() holds; fails when
  // the game fails or leaves the screen first, or after seconds of the clock.
  template <class Done>
  void PlayOn(Done done, double seconds, const char* what) {
    g_VivarDealTrace = online::Trace;
    bool takeOnce = false;
    int cards = 0;
    for (double last = glfwGetTime(), limit = last + seconds; !done();) {
      ASSERT_TRUE(Driver::Shown("MenuGame") || Driver::Current() == nullptr || g_MgrProject->GetSwitchStep() != 0)
          << what << ": left the game: " << Driver::ShownName();
      ASSERT_FALSE(g_PingFailed.load()) << what << ": the game failed: unreadable " << int(g_RecordUnreadable)
                                        << " idle " << int(g_LocalPlayerIdle) << " silent " << int(g_SeatSilent)
                                        << " " << Shot("failed");
      double now = glfwGetTime();
      if (now < last) limit -= last - now;
      last = now;
      ASSERT_LT(now, limit) << what << ", phase " << online::g_Seen.phase << " turn " << online::g_Seen.currentPlayer;
      doDivivivizFrame();
      if (static_cast<int32_t>(online::g_Seen.currentPlayer) == g_LocalSeat) d.Move(&takeOnce, &cards);
    }
  }
  // The host: plays on until the silent guest's seat is offered to a robot,
  // clicks "Replace with a robot" where it is drawn, and plays the deal on
  // to its result (every card won, counting 91) and into the next deal; then,
  // once the guest came back, on until a whole trick more has been played.
  void ReplaceTheSilentGuest() {
    auto* game = dynamic_cast<MenuGame*>(Driver::Current());
    ASSERT_NE(game, nullptr);
    zov_cTask* play = game->playButton;
    ASSERT_NO_FATAL_FAILURE(PlayOn([play] { return Heard("silent") && Drawn(play); }, 400, "no robot offered"));
    d.Frames(10);
    ASSERT_TRUE(Drawn(play)) << "the offer went";
    EXPECT_EQ("", Shot("robot_offered"));
    Report("offered notice %s", ItemText(game->partText2).c_str());
    const AimPoint at = DrawnPlace(play);
    d.Click(at.x, at.y);
    ASSERT_FALSE(Drawn(play)) << "the click was not taken";
    const uint32_t deals = g_VivarGame.dealsPlayed;
    const int held = HandCount(1);
    Report("taken over seat 1 %s id %s deal %u phase %u holding %d", g_SeatNames[1], g_VivarGame.seatIds[1], deals,
           g_VivarGame.phase, held);
    ASSERT_NE(std::strstr(g_SeatNames[1], "0xffffffff"), nullptr) << g_SeatNames[1];
    ASSERT_GT(held, 0) << "the deal was over already";

    ASSERT_NO_FATAL_FAILURE(PlayOn([] { return InResult(online::g_Seen.phase); }, 600, "the deal never ended"));
    int cards = 0;
    const int points = DealPoints(&cards);
    EXPECT_EQ(points, 91);
    EXPECT_EQ(cards, 78);
    EXPECT_EQ("", Shot("robot_result"));
    Report("deal counted %d cards %d seat 1 left %d", points, cards, HandCount(1));
    ASSERT_NO_FATAL_FAILURE(PlayOn([deals] { return online::g_Seen.dealsPlayed > deals; }, 300, "no next deal"));
    Report("next deal %u seat 1 %s", g_VivarGame.dealsPlayed, g_SeatNames[1]);

    // The guest is back: the deal goes on with the robot in its seat.
    ASSERT_NO_FATAL_FAILURE(PlayOn([] { return Heard("returned"); }, 400, "the guest never came back"));
    const int before = HandCount(0) + HandCount(1) + HandCount(2) + HandCount(3);
    ASSERT_NO_FATAL_FAILURE(PlayOn(
        [before] { return HandCount(0) + HandCount(1) + HandCount(2) + HandCount(3) <= before - 4; }, 400,
        "no trick after the guest's return"));
    EXPECT_NE(std::strstr(g_SeatNames[1], "0xffffffff"), nullptr) << g_SeatNames[1];
    EXPECT_NE(std::strstr(g_VivarGame.seatIds[1], "0xffffffff"), nullptr) << g_VivarGame.seatIds[1];
    EXPECT_EQ("", Shot("robot_after_return"));
    Report("after the return seat 1 %s id %s deal %u", g_SeatNames[1], g_VivarGame.seatIds[1],
           g_VivarGame.dealsPlayed);
  }
  // The guest: plays its turns until the test says it is back (its link was
  // cut meanwhile), then reports the screen it ends on.
  void ComeBack() {
    g_VivarDealTrace = online::Trace;
    bool takeOnce = false;
    int cards = 0;
    while (!Heard("back")) {
      doDivivivizFrame();
      if (Driver::Shown("MenuGame") && !g_PingFailed.load() &&
          static_cast<int32_t>(online::g_Seen.currentPlayer) == g_LocalSeat)
        d.Move(&takeOnce, &cards);
    }
    d.WaitFor([] { return !Driver::Shown("MenuGame") && Driver::Current() && g_MgrProject->GetSwitchStep() == 0; },
              120);
    d.Frames(10);
    EXPECT_EQ("", Shot("returned"));
    Report("returned on %s failed %d unreadable %d idle %d silent %d", Driver::ShownName().c_str(),
           int(g_PingFailed.load()), int(g_RecordUnreadable), int(g_LocalPlayerIdle), int(g_SeatSilent));
  }
};

TEST_F(RowGonePlay, Plays) {
  const std::string role = Env("VIVAR_ROWGONE_ROLE");
  if (role.empty()) GTEST_SKIP() << "run by OnlineRowGone.BothPlayersReachANewTableWhereARobotReplacesTheSilentGuest";
  const bool host = role == "host";
  ASSERT_NO_FATAL_FAILURE(StartToLobby(host));
  ASSERT_NO_FATAL_FAILURE(Table(host, "lobby"));
  Report("game seat %d row %s", g_LocalSeat, g_NetGameId);

  // The row goes (the test's act) while the deal goes on: the game ends
  // here on the error screen, which names the unreadable record.
  const bool reached = PlayUntilError(host);
  ASSERT_TRUE(reached) << "still on " << Driver::ShownName() << " with the row gone; failed "
                       << int(g_PingFailed.load()) << " " << Shot("stuck");
  auto* error = dynamic_cast<MenuError*>(Driver::Current());
  ASSERT_NE(error, nullptr);
  d.Frames(10);
  EXPECT_EQ("", Shot("error"));
  Report("error %d unreadable %d silent %d net %u text %s", error->ErrorNumber(), int(g_RecordUnreadable),
         int(g_SeatSilent), g_NetEnabled.load(), ItemText(error->FindByName("Error")).c_str());

  // Its Ok leads to the main menu (the program goes on), and from there to
  // the lobby and a new table.
  d.ClickItem(error->FindByName("Ok"));
  ASSERT_TRUE(d.WaitFor([] { return Driver::Shown("MenuPrincipal"); }, 60)) << Driver::ShownName();
  Report("main menu");
  ASSERT_NO_FATAL_FAILURE(ToLobby(host));
  ASSERT_NO_FATAL_FAILURE(Table(host, "lobby_again"));
  Report("game again seat %d row %s", g_LocalSeat, g_NetGameId);
  ASSERT_NO_FATAL_FAILURE(PlayATrick(host));
  d.Frames(10);
  EXPECT_EQ("", Shot("trick"));
  Report("played seat %d deals %u", g_LocalSeat, g_VivarGame.dealsPlayed);

  // The guest's link is cut mid-deal (the test's act). The host sees the
  // silent player's notice, hands the seat to a robot with "Replace with a
  // robot" and plays the deal on to its end; the guest's link comes back
  // (what it sent meanwhile reaching the service then), and the host's deal
  // goes on as it was.
  if (host)
    ASSERT_NO_FATAL_FAILURE(ReplaceTheSilentGuest());
  else
    ASSERT_NO_FATAL_FAILURE(ComeBack());

  // Heartbeats and the other's last moves go on until the test says stop.
  for (double last = glfwGetTime(), end = last + 300.0; !Heard("stop");) {
    double now = glfwGetTime();
    if (now < last) end -= last - now;
    last = now;
    if (now > end) break;
    d.Frames(1);
  }
  Done();
}

// A seated guest's "Quitter" (QuitPlay, run by OnlineQuit): the frames after
// the click are slowed on purpose (kSlowFrame each, as on a machine loaded
// far beyond its cores), so that the screen's fade-out outlasts the lobby's
// 4 s tick. The guest must reach the main menu and no error screen, first
// at a table that stays (its seat given back: the host sees it free), then
// 1 s after its host left.
const double kSlowFrame = 0.25;

class QuitPlay : public onlineplay::OnlineTablePlay {
 protected:
  std::string Shot(const char* what) override {
    return Driver::Shot(std::string(Env("VIVAR_QUIT_SHOTS")) + "/quit_" + Env("VIVAR_QUIT_ROLE") + "_" + what +
                        ".png");
  }
  static MenuLobby* Lobby() { return dynamic_cast<MenuLobby*>(Driver::Current()); }
  // Frames until word is heard from the test (false after 10 minutes).
  bool UntilHeard(const char* word) {
    for (double last = glfwGetTime(), end = last + 600.0; !Heard(word);) {
      double now = glfwGetTime();
      if (now < last) end -= last - now;
      last = now;
      if (now > end) return false;
      d.Frames(1);
    }
    return true;
  }
  // The guest joins the host's table from the list, until seated with the
  // join's command ended.
  void Join() {
    MenuLobby* lobby = Lobby();
    ASSERT_NE(lobby, nullptr);
    ASSERT_TRUE(d.WaitFor([lobby] { return HostsTableListed(lobby); }, 180)) << "the host's table never listed";
    d.Frames(5);
    d.ClickItem(lobby->tableButtons[1]);
    ASSERT_TRUE(d.WaitFor(
        [&] { return Lobby() != lobby || (g_LobbyState.load() >= LobbySeated && !lobby->command.Running()); }, 60));
    ASSERT_EQ(Lobby(), lobby) << Driver::ShownName();
    ASSERT_TRUE(d.WaitFor([&] { return Driver::Active(lobby->quitButton); }, 30));
  }
  // "Quitter" clicked, then slow frames until the main menu or an error
  // screen shows (two minutes at most); the screen reached.
  std::string SlowQuit() {
    MenuLobby* lobby = Lobby();
    if (!lobby) return "no lobby";
    d.ClickItem(lobby->quitButton);
    const auto clicked = std::chrono::steady_clock::now();
    for (;;) {
      d.Frames(1);
      std::this_thread::sleep_for(std::chrono::duration<double>(kSlowFrame));
      if (Driver::Current() && Driver::ShownName() == "MenuError") return "MenuError " + Shot("error");
      if (Driver::Shown("MenuPrincipal")) break;
      if (std::chrono::steady_clock::now() - clicked > std::chrono::minutes(2))
        return "stuck on " + Driver::ShownName();
    }
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - clicked).count();
    return "MenuPrincipal after " + std::to_string(took) + " s";
  }
};

TEST_F(QuitPlay, Plays) {
  const std::string role = Env("VIVAR_QUIT_ROLE");
  if (role.empty()) GTEST_SKIP() << "run by OnlineQuit.ASeatedGuestsQuitReachesTheMainMenu";
  const bool host = role == "host";
  ASSERT_NO_FATAL_FAILURE(StartToLobby(host));
  ASSERT_TRUE(d.WaitFor([] { return Lobby() && !Lobby()->awaitService && !Lobby()->command.Running(); }, 60));
  if (host) {
    ASSERT_TRUE(d.WaitFor([] { return g_LobbySeatedCount >= 2; }, 300)) << "no guest came";
    Report("guest seated");
    ASSERT_TRUE(d.WaitFor([] { return g_LobbySeatedCount == 1; }, 120)) << "the guest's seat was never given back";
    Report("seat free");
    ASSERT_TRUE(d.WaitFor([] { return g_LobbySeatedCount >= 2; }, 300)) << "the guest never came back";
    Report("guest back");
    ASSERT_TRUE(UntilHeard("host quits"));
    MenuLobby* lobby = Lobby();
    d.ClickItem(lobby->quitButton);
    ASSERT_TRUE(d.WaitFor([lobby] { return lobby->leaving != 0; }, 30));
    Report("host quit");
    ASSERT_TRUE(d.WaitFor([] { return Driver::Shown("MenuPrincipal"); }, 60)) << Driver::ShownName();
    Report("host left");
  } else {
    ASSERT_NO_FATAL_FAILURE(Join());
    Report("seated");
    ASSERT_TRUE(UntilHeard("guest quits once"));
    Report("left %s", SlowQuit().c_str());
    ASSERT_NO_FATAL_FAILURE(ToLobby(false));
    ASSERT_NO_FATAL_FAILURE(Join());
    Report("seated again");
    ASSERT_TRUE(UntilHeard("guest quits again"));
    Report("left again %s", SlowQuit().c_str());
  }
  ASSERT_TRUE(UntilHeard("stop"));
  Done();
}

// ---------------------------------------------------------------------------
// The test.

class OnlineRowGone : public onlinelaunch::TwoPlayerLaunch {
 protected:
  OnlineRowGone() : TwoPlayerLaunch("rowgone") {}
  // Runs until program reported what (then true), ended, or the limit passed.
  bool Until(onlineproc::Program& program, const std::string& what, double limit) {
    for (auto end = Clock::now() + std::chrono::duration<double>(limit); Clock::now() < end;) {
      AllRunning();
      if (!program.Lines(what).empty()) return true;
      if (program.Ended()) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }
};

TEST_F(OnlineRowGone, BothPlayersReachANewTableWhereARobotReplacesTheSilentGuest) {
  // The guest reaches the service through a relay, which cuts its link later.
  ServiceRelay relay(service->Port());
  ASSERT_TRUE(relay.Start());
  ASSERT_NO_FATAL_FAILURE(StartPlayers("RowGonePlay.Plays", "0a:0b:0c:0d:0e:0", relay.Port()));
  ASSERT_TRUE(UntilAll("game seat", 600)) << "no deal began\n" << Output();
  // Mid-deal: each program has made a move of its own.
  ASSERT_TRUE(UntilAll("moved", 300)) << Output();

  // The host's game row goes, as the host's error screen deletes it.
  const std::string line = programs[0].Lines("game seat")[0];
  const std::string row = line.substr(line.find(" row ") + 5);
  ASSERT_FALSE(row.empty()) << line;
  const int port = service->Port();
  const std::string where = "identifier='" + row + "'";
  std::string reply;
  ASSERT_EQ(Ask(port, "doDivivivizGetEntrySQL(game,playing," + where + ")", &reply), WEB_OK) << reply;
  ASSERT_EQ(Ask(port, "doDivivivizDeleteSingleEntrySQL(game," + where + ")", &reply), WEB_OK) << reply;
  ASSERT_NE(Ask(port, "doDivivivizGetEntrySQL(game,playing," + where + ")", &reply), WEB_OK) << "the row stayed";
  const auto deleted = Clock::now();
  for (onlineproc::Program& p : programs) p.Say("gone");

  // Both end the game on the error screen, soon: from the service's
  // refusals, long before the 120 s of the host's silence.
  ASSERT_TRUE(UntilAll("error", 150)) << Output();
  const double took = std::chrono::duration<double>(Clock::now() - deleted).count();
  std::printf("both on the error screen %.1f s after the row went\n", took);
  EXPECT_LT(took, 80.0);
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(kRoles[i]);
    const std::string error = programs[i].Lines("error")[0];
    std::printf("%s: %s\n", kRoles[i], error.c_str());
    EXPECT_EQ(error.rfind("error 8 unreadable 1 silent 0 net 1 ", 0), 0u) << error;
  }

  // Both back to the main menu, then the lobby; a new table made, joined
  // and a trick of its deal played in both programs.
  ASSERT_TRUE(UntilAll("main menu", 120)) << Output();
  ASSERT_TRUE(UntilAll("game again", 400)) << Output();
  ASSERT_TRUE(UntilAll("played", 400)) << Output();

  // The guest's link cut mid-deal, as a network does: its commands held,
  // then passed on when the link comes back. The host hands its seat to a
  // robot and plays the deal to its end; then the link is back.
  relay.Hang(true);
  programs[0].Say("silent");
  const bool dealEnded = Until(programs[0], "next deal", 900);
  relay.Hang(false);
  ASSERT_TRUE(dealEnded) << Output();
  for (const char* what : {"offered", "taken over", "deal counted", "next deal"})
    for (const std::string& l : programs[0].Lines(what)) std::printf("host: %s\n", l.c_str());
  EXPECT_NE(programs[0].Lines("deal counted 91 cards 78 seat 1 left 0").size(), 0u) << programs[0].text;
  for (onlineproc::Program& p : programs) p.Say("back");
  ASSERT_TRUE(Until(programs[1], "returned", 180)) << Output();
  std::printf("guest: %s\n", programs[1].Lines("returned")[0].c_str());
  programs[0].Say("returned");
  ASSERT_TRUE(Until(programs[0], "after the return", 400)) << Output();
  std::printf("host: %s\n", programs[0].Lines("after the return")[0].c_str());
  StopAll();
}

class OnlineQuit : public onlinelaunch::TwoPlayerLaunch {
 protected:
  OnlineQuit() : TwoPlayerLaunch("quit") {}
};

// The guest's "Quitter" under slow frames at a table that stays, then 1 s
// after its host's "Quitter": each time the main menu, never an error.
TEST_F(OnlineQuit, ASeatedGuestsQuitReachesTheMainMenu) {
  ASSERT_NO_FATAL_FAILURE(StartPlayers("QuitPlay.Plays", "0a:0b:0c:0d:0e:2"));
  onlineproc::Program& host = programs[0];
  onlineproc::Program& guest = programs[1];
  auto until = [](onlineproc::Program& p, const char* what, double limit) {
    for (auto end = Clock::now() + std::chrono::duration<double>(limit); Clock::now() < end; ) {
      if (!p.Lines(what).empty()) return true;
      if (p.Ended()) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  };
  ASSERT_TRUE(until(guest, "seated", 600) && until(host, "guest seated", 120)) << Output();
  guest.Say("guest quits once");
  ASSERT_TRUE(until(guest, "left", 180)) << Output();
  EXPECT_EQ(guest.Lines("left")[0].rfind("left MenuPrincipal", 0), 0u) << guest.Lines("left")[0];
  ASSERT_TRUE(until(host, "seat free", 120)) << Output();

  ASSERT_TRUE(until(guest, "seated again", 300) && until(host, "guest back", 120)) << Output();
  host.Say("host quits");
  ASSERT_TRUE(until(host, "host quit", 120)) << Output();
  std::this_thread::sleep_for(std::chrono::seconds(1));
  guest.Say("guest quits again");
  ASSERT_TRUE(until(host, "host left", 120)) << Output();
  ASSERT_TRUE(until(guest, "left again", 180)) << Output();
  EXPECT_EQ(guest.Lines("left again")[0].rfind("left again MenuPrincipal", 0), 0u) << guest.Lines("left again")[0];
  StopAll();
}

}  // namespace
