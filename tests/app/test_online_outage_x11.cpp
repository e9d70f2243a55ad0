// Two programs at one online table through a service outage, an idle drop
// and a chat server outage. The test starts the local web service (over a
// database file) and ngircd, two X servers and two program processes (this
// binary again as "OutagePlay.Plays", each with its own identity and
// folder), as the two-program online test does. The host creates a
// four-deal table, the guest joins it from the lobby's list, the host puts
// robots in the two other seats, both tick ready (each sees the other's
// tick ticked) and the host starts. Once both show the deal, the test stops
// the service for 15 s: each program ends on the error screen, which must
// name the cause, or goes on with the deal. With the service back, each
// leaves the error screen by its Ok (or the deal by its home button) and
// opens the lobby again as a person does (the host through "Create" and a
// length, the guest through "Play"): both must be online again (the host's
// new table made on the restarted service and listed in the guest's lobby).
// The guest joins that table by clicking it, both tick ready, the host
// starts, and both play by clicks until a trick is collected: the new game
// is the host's, not the lost one. Then the guest stops playing (the idle
// limits shortened for these programs alone): it is dropped with the idle
// reason, presses Ok, and the two make, join and play a new table once
// more while the host leaves its game by the home button. Then the chat
// server stops for 15 s; once it is back, both programs must be on "#vivar"
// again (the test asks the server itself). Screenshots: outage_host_*.png,
// outage_guest_*.png.
#include "online_table_play.h"
// (online_table_play.h brings gtest before Xlib.)
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game/context/vivar_context.h"
#include "game/netsync/net_game_sync.h"
#include "game/netsync/net_service.h"
#include "game/project/item_access.h"
#include "game/widgets/vivar_widgets.h"
#include "menus/connect/service_date.h"
#include "menus/connect/service_rejoin.h"
#include "menus/lobby/lobby_state.h"
#include "menus/lobby/menu_lobby.h"
#include "scene/text/text_item.h"
#include "tests/app/online_processes.h"
#include "tests/app/online_table_launch.h"

namespace {
namespace fs = std::filesystem;
using online::Driver;
using onlineproc::Clock;
using namespace onlineplay;

// ---------------------------------------------------------------------------
// The program process.

class OutagePlay : public onlineplay::OnlineTablePlay {
 protected:
  std::string Shot(const char* what) override {
    std::string name = what;
    std::replace(name.begin(), name.end(), ' ', '_');
    return Driver::Shot(std::string(Env("VIVAR_OUTAGE_SHOTS")) + "/outage_" + Env("VIVAR_OUTAGE_ROLE") + "_" + name +
                        ".png");
  }
  // The way back to the lobby from where a lost game left the program: the
  // error screen's Ok, or the home button of a game that went on.
  void BackToLobby(bool host) {
    if (Driver::Shown("MenuGame")) {
      d.ClickFixed(VivarFixHome);
    } else {
      ASSERT_TRUE(d.WaitFor([] { return Driver::Shown("MenuError"); }, 60)) << Driver::ShownName();
      d.ClickItem(Driver::Current()->FindByName("Ok"));
    }
    ToLobby(host);
  }
  // Plays the local seat's turns by clicks until the test says word; a
  // collected trick is reported once as "played <what>". Fails when the
  // game fails or leaves the screen before.
  void PlayUntil(const char* word, const char* what, bool host) {
    g_VivarDealTrace = online::Trace;
    bool takeOnce = host, reported = false;
    int cards = 0;
    while (!Heard(word)) {
      ASSERT_TRUE(Driver::Shown("MenuGame") || Driver::Current() == nullptr || g_MgrProject->GetSwitchStep() != 0)
          << "left the game: " << Driver::ShownName();
      ASSERT_FALSE(g_PingFailed.load()) << "the network game failed: unreadable " << int(g_RecordUnreadable)
                                        << " idle " << int(g_LocalPlayerIdle) << " silent " << int(g_SeatSilent);
      doDivivivizFrame();
      if (!reported && *what && TrickCollected() && cards > 0) {
        reported = true;
        EXPECT_EQ("", Shot(what));
        Report("played %s seat %d cards %d deals %u", what, g_LocalSeat, cards, g_VivarGame.dealsPlayed);
      }
      if (static_cast<int32_t>(online::g_Seen.currentPlayer) == g_LocalSeat) d.Move(&takeOnce, &cards);
    }
  }
};

TEST_F(OutagePlay, Plays) {
  const std::string role = Env("VIVAR_OUTAGE_ROLE");
  if (role.empty()) GTEST_SKIP() << "run by OnlineOutage.TheServiceAndTheChatComeBack";
  const bool host = role == "host";
  ASSERT_NO_FATAL_FAILURE(StartToLobby(host));

  // The first table, the guest's list shown before it joins.
  ASSERT_NO_FATAL_FAILURE(Table(host, "lobby", "list"));
  d.Frames(30);
  Report("game seat %d", g_LocalSeat);

  // The service stops and comes back (the test's acts): by then the
  // program shows the error screen, or the deal goes on.
  ASSERT_TRUE(d.WaitFor([] { return Heard("back"); }, 300));
  d.WaitFor([] { return Driver::Shown("MenuError") || (Driver::Shown("MenuGame") && !g_PingFailed.load()); }, 30);
  if (Driver::Shown("MenuError")) {
    d.Frames(10);
    EXPECT_EQ("", Shot("error"));
    Report("error net %u text %s", g_NetEnabled.load(), ItemText(Driver::Current()->FindByName("Error")).c_str());
  } else {
    Report("deal goes on");
  }
  ASSERT_NO_FATAL_FAILURE(BackToLobby(host));
  auto* lobby = dynamic_cast<MenuLobby*>(Driver::Current());
  ASSERT_NE(lobby, nullptr);
  ASSERT_TRUE(d.WaitFor([&] { return !lobby->awaitService; }, 60)) << "the ping never answered";
  if (host) ASSERT_TRUE(d.WaitFor([] { return g_LobbySeatedCount >= 1; }, 60));  // the new table on the service
  d.Frames(10);
  EXPECT_EQ("", Shot("online"));
  Report("online net %u rejoins %d", g_NetEnabled.load(), menus_RejoinAnswered());

  // A new table after the outage, joined by a click, and a trick of its
  // deal played by clicks in both programs.
  ASSERT_NO_FATAL_FAILURE(Table(host, "lobby_again"));
  ASSERT_NO_FATAL_FAILURE(PlayUntil("idle", "after the outage", host));

  // The guest stops playing: dropped for idleness once its turn lasts past
  // the shortened limits, it goes back to the lobby by the error's Ok; the
  // host plays on until the test says so, then leaves by the home button.
  g_IdleNoticedSeconds = 10;
  g_IdleReplacedSeconds = 20;
  if (host) {
    ASSERT_NO_FATAL_FAILURE(PlayUntil("home", "", host));
    ASSERT_NO_FATAL_FAILURE(BackToLobby(host));
  } else {
    ASSERT_TRUE(d.WaitFor([] { return Driver::Shown("MenuError"); }, 240)) << Driver::ShownName();
    d.Frames(10);
    EXPECT_EQ("", Shot("idle"));
    Report("dropped idle %d text %s", int(g_LocalPlayerIdle),
           ItemText(Driver::Current()->FindByName("Error")).c_str());
    ASSERT_NO_FATAL_FAILURE(BackToLobby(host));
  }
  g_IdleNoticedSeconds = VivarIdleNoticed;
  g_IdleReplacedSeconds = VivarIdleReplaced;
  ASSERT_NO_FATAL_FAILURE(Table(host, "lobby_after_idle"));

  // The chat server goes and comes back (the test's act) while the deal
  // goes on; the program lives on until the test says stop.
  ASSERT_NO_FATAL_FAILURE(PlayUntil("stop\n", "after the idle drop", host));
  EXPECT_EQ("", Shot("end"));
  Done();
}

// ---------------------------------------------------------------------------
// The test.

class OnlineOutage : public onlinelaunch::TwoPlayerLaunch {
 protected:
  OnlineOutage() : TwoPlayerLaunch("outage") {}
  // An outage of the test's own making: seconds with the peer stopped,
  // the programs' output read meanwhile.
  void Outage(onlineproc::RestartablePeer& peer, double seconds) {
    peer.Stop();
    for (auto end = Clock::now() + std::chrono::duration<double>(seconds); Clock::now() < end;) {
      AllRunning();
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_TRUE(peer.Restart()) << "the peer did not come back on its port";
  }
};

TEST_F(OnlineOutage, TheServiceAndTheChatComeBack) {
  ASSERT_NO_FATAL_FAILURE(StartPlayers("OutagePlay.Plays", "0a:0b:0c:0d:0f:0"));
  ASSERT_TRUE(UntilAll("game", 600)) << "no deal began\n" << Output();

  // The service's outage, mid-deal.
  Outage(*service, 15.0);
  for (onlineproc::Program& p : programs) p.Say("back");
  ASSERT_TRUE(UntilAll("online", 300)) << Output();
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(kRoles[i]);
    for (const char* what : {"error", "deal goes on", "online"})
      for (const std::string& line : programs[i].Lines(what)) std::printf("%s: %s\n", kRoles[i], line.c_str());
    // An error screen names its cause: never the general message alone.
    for (const std::string& line : programs[i].Lines("error")) {
      std::string text = line.substr(line.find(" text ") + 6);
      EXPECT_NE(text.back(), ':') << line;
      EXPECT_GT(text.size(), 8u) << line;
    }
    EXPECT_NE(programs[i].Lines("online net 1").size(), 0u) << programs[i].text;
  }

  // A new table after the outage: joined, and a trick of its deal played
  // by clicks in both programs.
  ASSERT_TRUE(UntilAll("played after the outage", 400)) << Output();
  // The guest dropped for idleness; the host leaves its game once it is.
  for (onlineproc::Program& p : programs) p.Say("idle");
  for (auto end = Clock::now() + std::chrono::seconds(300);
       programs[1].Lines("dropped").empty() && Clock::now() < end && AllRunning();)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ASSERT_EQ(programs[1].Lines("dropped").size(), 1u) << Output();
  const std::string dropped = programs[1].Lines("dropped")[0];
  std::printf("guest: %s\n", dropped.c_str());
  EXPECT_NE(dropped.find("dropped idle 1"), std::string::npos) << dropped;
  programs[0].Say("home");
  // And the next table plays as well.
  ASSERT_TRUE(UntilAll("played after the idle drop", 400)) << Output();
  for (size_t i = 0; i < 2; ++i)
    for (const std::string& line : programs[i].Lines("played")) std::printf("%s: %s\n", kRoles[i], line.c_str());

  // The chat server's outage; then both programs are on the channel again.
  Outage(chat, 15.0);
  bool both = false;
  std::vector<std::string> names;
  for (auto end = Clock::now() + std::chrono::seconds(240); !both && Clock::now() < end && AllRunning();) {
    names = onlineproc::ChannelNames(chat.Port(), "#vivar");
    auto has = [&names](const char* base) {
      return std::any_of(names.begin(), names.end(), [base](const std::string& s) { return s.rfind(base, 0) == 0; });
    };
    both = has("ANNA") && has("BRUNO");
    if (!both) std::this_thread::sleep_for(std::chrono::milliseconds(500));
  }
  std::string listed;
  for (const std::string& s : names) listed += s + " ";
  EXPECT_TRUE(both) << "on #vivar: " << listed << "\n" << Output();

  StopAll();
}

}  // namespace
