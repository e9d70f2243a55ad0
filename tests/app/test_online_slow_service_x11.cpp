// A guest seated at a table for ten minutes while the web service answers
// slowly. The test starts the local web service with a relay in front of it
// (the programs find the service at the relay), ngircd, two X servers and
// two program processes (this binary again as "SlowServicePlay.Plays"), as
// the other online display tests do. The host makes a four-deal table, the
// guest joins it from the list, the host puts robots in the two other
// seats and both tick ready, the service still quick. Then the relay holds
// every answer 4 s for five minutes and 6 s for five more: each side's
// lobby cycle stretches past the other side's limit for a silent seat (60 s
// for a guest, 90 s for the host), and neither may take the other for
// gone: the guest keeps its seat and its lobby, the host its four seats.
// The host then starts (answers still 6 s late), both reach the game
// screen, and with quick answers again each plays by clicks until the
// first trick is collected. The programs draw at most about ten frames a
// second while they hold, to keep the run's cost low. Screenshots:
// slow_host_*.png, slow_guest_*.png.
#include "online_table_play.h"
// (online_table_play.h brings gtest before Xlib.)
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "menus/lobby/lobby_state.h"
#include "tests/app/hung_service.h"
#include "tests/app/online_processes.h"
#include "tests/app/online_table_launch.h"

namespace {
using online::Driver;
using onlineproc::Clock;
using namespace onlineplay;

// ---------------------------------------------------------------------------
// The program process.

// A frame at most this often while the program holds at its table.
constexpr auto kHoldFrame = std::chrono::milliseconds(100);
// The hold's own limit on the program's clock (the test says when it ends).
constexpr double kHoldLimit = 1800.0;

class SlowServicePlay : public onlineplay::OnlineTablePlay {
 protected:
  std::string Shot(const char* what) override {
    return Driver::Shot(std::string(Env("VIVAR_SLOW_SHOTS")) + "/slow_" + Env("VIVAR_SLOW_ROLE") + "_" + what +
                        ".png");
  }
  // Whether this side still sees the table whole: the lobby on the screen,
  // the guest seated (or waiting for the start), the host with the guest's
  // name in a seat (a seat freed reads "---").
  static bool TableWhole(bool host) {
    if (!Driver::Shown("MenuLobby")) return false;
    if (host) {
      char names[4][95];
      lobby_GetSeatNames(names);
      for (int seat = 1; seat < 4; ++seat)
        if (strcasestr(names[seat], "bruno")) return true;
      return false;
    }
    const int state = g_LobbyState.load();
    return state == LobbySeated || state == LobbyWaitingStart;
  }
  static std::string Why() {
    char code[LobbyErrorSize];
    lobby_GetErrorCode(code, sizeof code);
    return Driver::ShownName() + " code " + code + " seated " + std::to_string(g_LobbySeatedCount.load()) +
           " state " + std::to_string(g_LobbyState.load());
  }
  // Both ready: the table held, few frames a second, until the test says
  // "start"; a table no longer whole is reported ("lost") and fails.
  void Hold(bool host) {
    Report("ready seat %d", g_LocalSeat);
    for (double last = glfwGetTime(), end = last + kHoldLimit; !Heard("start");) {
      const double now = glfwGetTime();
      if (now < last) end -= last - now;  // a clock set back moves the limit with it
      last = now;
      ASSERT_LT(now, end) << "never told to start";
      d.Frames(1);
      if (!TableWhole(host)) {
        // A switch under way shows no screen for a frame or two: the
        // screen it reaches tells.
        d.Frames(30);
        if (!TableWhole(host)) {
          const std::string why = Why();
          Report("lost %s", why.c_str());
          Shot("lost");
          FAIL() << "the table was lost: " << why;
        }
      }
      std::this_thread::sleep_for(kHoldFrame);
    }
    Report("start heard");
  }
};

TEST_F(SlowServicePlay, Plays) {
  const std::string role = Env("VIVAR_SLOW_ROLE");
  if (role.empty()) GTEST_SKIP() << "run by OnlineSlowService.AGuestSeatedTenMinutesKeepsItsSeatAndPlays";
  const bool host = role == "host";
  ASSERT_NO_FATAL_FAILURE(StartToLobby(host));
  ASSERT_NO_FATAL_FAILURE(Table(host, "lobby", nullptr, [this, host] { Hold(host); }));
  Report("game seat %d", g_LocalSeat);
  // The test makes the answers quick again; the first trick by clicks.
  while (!Heard("play")) d.Frames(1);
  ASSERT_NO_FATAL_FAILURE(PlayATrick(host));
  d.Frames(10);
  EXPECT_EQ("", Shot("trick"));
  Report("played seat %d", g_LocalSeat);
  for (double last = glfwGetTime(), end = last + 300.0; !Heard("stop");) {
    const double now = glfwGetTime();
    if (now < last) end -= last - now;
    last = now;
    if (now > end) break;
    d.Frames(1);
    std::this_thread::sleep_for(kHoldFrame);
  }
  Done();
}

// ---------------------------------------------------------------------------
// The test.

class OnlineSlowService : public onlinelaunch::TwoPlayerLaunch {
 protected:
  OnlineSlowService() : TwoPlayerLaunch("slow") {}
  void SetUp() override {
    TwoPlayerLaunch::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    relay = std::make_unique<ServiceRelay>(service->Port());
    ASSERT_TRUE(relay->Start());
    programServicePort = relay->Port();
  }
  void TearDown() override {
    programs.clear();
    if (relay) relay->Stop();
    TwoPlayerLaunch::TearDown();
  }
  // The programs run for seconds, each one's table whole; false (with a
  // failure) when one lost it or ended.
  bool HoldFor(double seconds) {
    for (auto end = Clock::now() + std::chrono::duration<double>(seconds); Clock::now() < end;) {
      for (size_t i = 0; i < 2; ++i) {
        onlineproc::Program& p = programs[i];
        if (p.Ended() || !p.Lines("lost").empty()) {
          ADD_FAILURE() << kRoles[i] << " lost its table after "
                        << std::chrono::duration<double>(Clock::now() - held).count() << " s of a slow service\n"
                        << Output();
          return false;
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    return true;
  }
  std::unique_ptr<ServiceRelay> relay;
  Clock::time_point held;
};

TEST_F(OnlineSlowService, AGuestSeatedTenMinutesKeepsItsSeatAndPlays) {
  ASSERT_NO_FATAL_FAILURE(StartPlayers("SlowServicePlay.Plays", "0a:0b:0c:0d:0f:0"));
  ASSERT_TRUE(UntilAll("ready seat", 900)) << "never both ready\n" << Output();
  held = Clock::now();
  relay->Late(4.0);
  ASSERT_TRUE(HoldFor(300.0));
  relay->Late(6.0);
  ASSERT_TRUE(HoldFor(300.0));
  const int passed = relay->Passed();
  std::printf("ten minutes seated behind a slow service: %d commands passed\n", passed);
  for (onlineproc::Program& p : programs) p.Say("start");
  ASSERT_TRUE(UntilAll("game seat", 600)) << "the game never started behind the slow service\n" << Output();
  relay->Late(0.0);
  for (onlineproc::Program& p : programs) p.Say("play");
  ASSERT_TRUE(UntilAll("played", 900)) << Output();
  StopAll();
}

}  // namespace
