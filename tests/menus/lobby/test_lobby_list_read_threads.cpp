// A choosing guest's list read on a worker, and the lobby thread's cycles
// (the host's, a seated guest's), against a stand-in service that answers,
// loses answers or hangs, on a clock of the test's own: lost answers are
// counted, one lost answer while the service is otherwise up leaves the
// lobby alone, two in a row (gone or hung) end it with the words that the
// service does not answer; a read the service answered brings its rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "game/netsync/net_service.h"
#include "menus/lobby/lobby_command.h"
#include "menus/lobby/lobby_list_read.h"
#include "menus/lobby/lobby_protocol.h"
#include "menus/lobby/lobby_screen_logic.h"
#include "menus/lobby/lobby_state.h"
#include "menus/lobby/lobby_thread.h"
#include "menus/lobby/lobby_thread_requests.h"
#include "game/game_state.h"
#include "game/netsync/net_game_sync.h"
#include "game/stats/failure_reasons.h"
#include "net/web_request.h"
#include "platform/window/glfw_thread_list.h"

namespace {

// What each request of the stand-in meets.
enum Behaviour { Answer, Lose, Hang, Slow };
// A slow answer's wait on the lobby's clock: well over the old 3 s patience,
// under the 6 s a working service takes at worst.
constexpr double kSlowAnswer = 5.9;
constexpr int kSlowLookMs = 100;
// The lobby's clock in these tests.
std::atomic<double> g_Clock{1000.0};
double TestNow() { return g_Clock.load(); }

std::mutex g_Lock;
std::condition_variable g_Released;
bool g_Release = false;
std::vector<Behaviour> g_Script;  // the first requests' fate, then g_Then
Behaviour g_Then = Answer;
std::atomic<int> g_Requests{0};
std::vector<std::string> g_Commands;  // every command the stand-in met (under g_Lock)

// The fate of request n (from 0).
Behaviour FateOf(int n) {
  std::lock_guard<std::mutex> lock(g_Lock);
  return static_cast<size_t>(n) < g_Script.size() ? g_Script[n] : g_Then;
}

const char* const kRow = "M41PAnnaIDLINUXhost2PnoneID0x00003PnoneID0x00004PnoneID0x0000";

int StandIn(const char*, const char* command, char* reply, int, size_t size) {
  Behaviour b;
  {
    std::lock_guard<std::mutex> lock(g_Lock);
    const size_t n = static_cast<size_t>(g_Requests.load());
    b = n < g_Script.size() ? g_Script[n] : g_Then;
    g_Commands.push_back(command);
    g_Requests.fetch_add(1);
  }
  if (b == Lose) return WEB_CONNECT_FAILED;
  if (b == Slow) {
    // Answers once the test's clock moved on by kSlowAnswer (the test moves it).
    const double from = TestNow();
    for (int i = 0; i < 10000 && TestNow() < from + kSlowAnswer; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The waiting side looks at the moved clock (every 5 ms) before the
    // answer comes: a patience shorter than the wait loses it.
    std::this_thread::sleep_for(std::chrono::milliseconds(kSlowLookMs));
    b = Answer;
  }
  if (b == Hang) {
    std::unique_lock<std::mutex> lock(g_Lock);
    g_Released.wait(lock, [] { return g_Release; });
    return WEB_RECV_FAILED;  // as the request's own time limit ends it
  }
  if (!reply) return WEB_OK;  // a write: its answer is not read
  // One open table at index 0, nothing after it.
  const char* text = std::strstr(command, "GetEntryFromIndexSQL(lobby,0,0)") ? kRow : "1000.0";
  if (std::strstr(command, "GetEntryFromIndexSQL") && !std::strstr(command, ",0,0)")) {
    std::snprintf(reply, size, "error: no entry");
    return WEB_REFUSED_REPLY;
  }
  std::snprintf(reply, size, "%s", text);
  return WEB_OK;
}

class ListRead : public testing::Test {
 protected:
  void SetUp() override {
    glfw_StartThreadsAndTimer();  // the workers are window-layer threads
    lobby_ResetState();
    g_NetEnabled = 1;
    g_Script.clear();
    g_Then = Answer;
    g_Release = false;
    g_Requests = 0;
    g_Commands.clear();
    vivar_NetSetSender(StandIn);
  }
  void TearDown() override {
    reader.Stop();
    {
      std::lock_guard<std::mutex> lock(g_Lock);
      g_Release = true;
    }
    g_Released.notify_all();
    EXPECT_TRUE(menus_WaitWorkers(10.0));
    vivar_NetSetSender(nullptr);
    g_NetEnabled = 0;
    lobby_ResetState();
  }
  // Frames at the clock's time now until the read under way ends: what the
  // frame it ended in told.
  LobbyListReader::Event FramesUntilTheReadEnds(double now) {
    for (int frame = 0; frame < 10000; ++frame) {
      LobbyListReader::Event e = reader.Poll(now, &read);
      if (e != LobbyListReader::Nothing || !reader.Reading()) return e;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ADD_FAILURE() << "the read never ended";
    return LobbyListReader::Nothing;
  }
  // Until the stand-in holds n requests (a hung one among them).
  static void UntilRequests(int n) {
    for (int i = 0; i < 10000 && g_Requests.load() < n; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_GE(g_Requests.load(), n);
  }
  LobbyListReader reader;
  LobbyListRead read;
};

}  // namespace

// The count alone: what each sequence of answers (true) and lost answers
// (false) does.
TEST(LobbyAnswerCount, TwoLostAnswersInARowEndTheLobbyOneDoesNot) {
  struct Case {
    const char* what;
    std::vector<bool> answers;
    int failsAt;  // the answer (from 0) that ends the lobby, -1 none
  };
  const Case cases[] = {
      {"answered every time", {true, true, true}, -1},
      {"one lost among answers", {true, false, true, true}, -1},
      {"lost answers apart", {false, true, false, true, false}, -1},
      {"two lost in a row", {true, false, false}, 2},
      {"lost from the start", {false, false, false}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LobbyAnswerCount count;
    int failed = -1;
    for (size_t i = 0; i < c.answers.size() && failed < 0; ++i)
      if (lobby_CountAnswer(&count, c.answers[i])) failed = static_cast<int>(i);
    EXPECT_EQ(failed, c.failsAt);
  }
}

// The service up: a read brings the open table's row, the session's first
// reads with it.
TEST_F(ListRead, AnAnsweredReadBringsTheRows) {
  reader.OnTick(0.0, 0, "LINUXguest");
  ASSERT_EQ(FramesUntilTheReadEnds(0.0), LobbyListReader::Rows);
  EXPECT_EQ(read.offset, 0);
  EXPECT_TRUE(read.withStart);
  EXPECT_TRUE(read.ownRowRead);
  EXPECT_STREQ(read.rows[0], kRow);
  EXPECT_EQ(read.rows[1][0], 0);
  lobby_TakeListRows(read);
  EXPECT_EQ(g_LobbyListRows[0][0], 0);  // the robots' slot
  EXPECT_STREQ(g_LobbyListRows[1], kRow);
  EXPECT_EQ(reader.LostInRow(), 0);
}

// One connection refused, then the service answers again: one lost answer,
// the next read after the retry pause (not before), which clears it.
TEST_F(ListRead, OneLostAnswerDoesNotEndTheLobby) {
  g_Script = {Lose};
  reader.OnTick(0.0, 0, nullptr);
  EXPECT_EQ(FramesUntilTheReadEnds(0.0), LobbyListReader::Nothing);
  EXPECT_EQ(reader.LostInRow(), 1);
  EXPECT_EQ(reader.Poll(kLobbyRetryPause - 0.1, &read), LobbyListReader::Nothing);
  EXPECT_FALSE(reader.Reading());
  EXPECT_EQ(reader.Poll(kLobbyRetryPause, &read), LobbyListReader::Nothing);
  ASSERT_TRUE(reader.Reading());
  EXPECT_EQ(FramesUntilTheReadEnds(kLobbyRetryPause), LobbyListReader::Rows);
  EXPECT_EQ(reader.LostInRow(), 0);
}

// One request hung while the service answers the others: the read is lost
// once it has had no answer for the patience, left behind, and the retry
// answers.
TEST_F(ListRead, OneHungRequestDoesNotEndTheLobby) {
  g_Script = {Hang};
  reader.OnTick(0.0, 0, nullptr);
  UntilRequests(1);
  EXPECT_EQ(reader.Poll(kLobbyReadPatience - 0.1, &read), LobbyListReader::Nothing);
  EXPECT_TRUE(reader.Reading());
  reader.OnTick(kLobbyReadPatience - 0.1, 0, nullptr);  // a tick while it runs starts none
  EXPECT_EQ(menus_WorkersRunning(), 1);
  EXPECT_EQ(reader.Poll(kLobbyReadPatience + 0.1, &read), LobbyListReader::Nothing);
  EXPECT_EQ(reader.LostInRow(), 1);
  EXPECT_EQ(FramesUntilTheReadEnds(kLobbyReadPatience + 0.1), LobbyListReader::Rows);
  EXPECT_EQ(reader.LostInRow(), 0);
}

// A slow service: the read has answers coming, its last one longer ago than
// the patience only once the service stops answering.
TEST_F(ListRead, AReadHavingAnswersGoesOn) {
  g_Script = {Answer, Hang};
  reader.OnTick(0.0, 0, nullptr);
  UntilRequests(2);  // the first answered, the second held
  EXPECT_EQ(reader.Poll(2.0, &read), LobbyListReader::Nothing);
  EXPECT_EQ(reader.Poll(2.0 + kLobbyReadPatience - 0.1, &read), LobbyListReader::Nothing);
  EXPECT_TRUE(reader.Reading());
  EXPECT_EQ(reader.LostInRow(), 0);
  EXPECT_EQ(reader.Poll(2.0 + kLobbyReadPatience + 0.1, &read), LobbyListReader::Nothing);
  EXPECT_EQ(reader.LostInRow(), 1);
}

// The service gone (every connection refused): the retry's lost answer ends
// the lobby, a retry pause after the first.
TEST_F(ListRead, AServiceGoneEndsTheLobbyAtTheRetry) {
  g_Then = Lose;
  reader.OnTick(0.0, 0, "LINUXguest");
  EXPECT_EQ(FramesUntilTheReadEnds(0.0), LobbyListReader::Nothing);
  EXPECT_EQ(reader.Poll(kLobbyRetryPause, &read), LobbyListReader::Nothing);
  ASSERT_TRUE(reader.Reading());
  EXPECT_EQ(FramesUntilTheReadEnds(kLobbyRetryPause), LobbyListReader::Gone);
  EXPECT_FALSE(reader.Reading());
}

// The service hung (nothing ever answered): lost at the patience, the retry
// at once, lost at its patience: the lobby ends, without waiting for any
// request to end.
TEST_F(ListRead, AHungServiceEndsTheLobbyAtTheSecondPatience) {
  g_Then = Hang;
  reader.OnTick(0.0, 0, nullptr);
  UntilRequests(1);
  const double lost = kLobbyReadPatience + 0.1;
  EXPECT_EQ(reader.Poll(lost, &read), LobbyListReader::Nothing);
  EXPECT_EQ(reader.Poll(lost, &read), LobbyListReader::Nothing);  // the retry
  ASSERT_TRUE(reader.Reading());
  UntilRequests(2);
  EXPECT_EQ(reader.Poll(lost + kLobbyReadPatience - 0.1, &read), LobbyListReader::Nothing);
  EXPECT_EQ(reader.Poll(lost + kLobbyReadPatience + 0.1, &read), LobbyListReader::Gone);
}

namespace {

double TestClock() { return g_Clock.load(); }
void NoSleep(double) {}

// The lobby thread's cycles: the host's, and a guest's seated at its table.
// The clock is the lobby's own (the patience counts on it) and "1000.0"
// is every time the stand-in answers, so no seat is ever silent.
class LobbyCycle : public ListRead {
 protected:
  enum Role { Host, SeatedGuest };
  void SetUp() override {
    ListRead::SetUp();
    g_Clock = 1000.0;
    lobby_SetClock(TestClock);
    lobby_SetSleep(NoSleep);
  }
  void TearDown() override {
    ListRead::TearDown();
    lobby_SetClock(nullptr);
    lobby_SetSleep(nullptr);
    g_LocalSeat = 0;
  }
  static void Be(Role role) {
    std::snprintf(g_LobbyPlayerId, sizeof g_LobbyPlayerId, "%s", role == Host ? "LINUXhost" : "LINUXguest");
    std::snprintf(g_LobbyNickname, sizeof g_LobbyNickname, "%s", role == Host ? "Anna" : "Bruno");
    std::snprintf(g_LobbyHostKey, sizeof g_LobbyHostKey, "%s", "LINUXhost");
    g_LobbyHostMode = role == Host ? 1 : 0;
    g_LobbyState = role == Host ? LobbyChoosing : LobbySeated;
    g_LocalSeat = role == Host ? 0 : 1;
  }
  // One cycle on a thread of its own; each request the stand-in holds moves
  // the clock past the patience once it is held.
  static void Cycle() {
    std::atomic<bool> done{false};
    std::thread cycle([&done] {
      lobby_ThreadCycle();
      done = true;
    });
    int seen = 0;
    for (int i = 0; i < 30000 && !done.load(); ++i) {
      const int n = g_Requests.load();
      if (n > seen && FateOf(n - 1) == Hang) g_Clock = g_Clock.load() + kLobbyReadPatience + 0.1;
      seen = n;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(done.load()) << "the cycle waited on the service";
    {
      std::lock_guard<std::mutex> lock(g_Lock);
      g_Release = true;  // a cycle that waited on a hung request ends
    }
    g_Released.notify_all();
    cycle.join();
    std::lock_guard<std::mutex> lock(g_Lock);
    g_Release = false;
  }
  static std::string Error() {
    char code[LobbyErrorSize];
    lobby_GetErrorCode(code, sizeof code);
    return code;
  }
  static bool Sent(const std::string& part) {
    std::lock_guard<std::mutex> lock(g_Lock);
    for (const std::string& c : g_Commands)
      if (c.find(part) != std::string::npos) return true;
    return false;
  }
};

}  // namespace

// Each request of a cycle waits for its answer at most the patience; the
// unanswered ones are lost answers, counted by the list reader's rule: two
// in a row end the lobby with the code whose words say that the service
// does not answer, and nothing more is sent; one does not.
TEST_F(LobbyCycle, LostAnswersEndTheLobbyOnlyTwoInARow) {
  struct Case {
    const char* what;
    Role role;
    std::vector<Behaviour> script;
    Behaviour then;
    bool ends;
  };
  const Case cases[] = {
      {"host, the service hung", Host, {}, Hang, true},
      {"host, the service gone", Host, {}, Lose, true},
      {"host, one answer lost", Host, {Lose}, Answer, false},
      {"host, one request hung", Host, {Answer, Hang}, Answer, false},
      {"seated guest, the service hung", SeatedGuest, {}, Hang, true},
      {"seated guest, the service gone", SeatedGuest, {Answer}, Lose, true},
      {"seated guest, one answer lost", SeatedGuest, {Answer, Answer, Lose}, Answer, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    lobby_ResetState();
    Be(c.role);
    {
      std::lock_guard<std::mutex> lock(g_Lock);
      g_Script = c.script;
      g_Then = c.then;
      g_Commands.clear();
      g_Requests = 0;
    }
    const int lostAt = static_cast<int>(c.script.size());  // the first request the service leaves unanswered
    Cycle();
    if (c.ends) {
      EXPECT_EQ(Error(), kVivarReasonNoService);
      EXPECT_EQ(g_LobbyState, LobbyNetworkFailure);
      EXPECT_EQ(g_Requests.load(), lostAt + LobbyLostAnswersToFail) << "a request after the service counted gone";
      // The next cycle sends nothing either.
      Cycle();
      EXPECT_EQ(g_Requests.load(), lostAt + LobbyLostAnswersToFail);
    } else {
      EXPECT_EQ(Error(), "");
      EXPECT_NE(g_LobbyState, LobbyNetworkFailure);
      EXPECT_EQ(lobby_CycleLostInRow(), 0);
      EXPECT_GT(g_Requests.load(), lostAt + 1) << "the cycle stopped at the lost answer";
    }
  }
}

// A seated guest not ready at a full table: the screen's tick only asks,
// and the thread's next cycle clears the flag on the service.
TEST_F(LobbyCycle, TheReadyFlagIsClearedByTheThreadNotTheTick) {
  Be(SeatedGuest);
  g_LobbySeatedCount = 4;
  LobbyScreenState screen;
  lobby_ScreenTick(&screen);
  EXPECT_EQ(g_Requests.load(), 0) << "the window's tick asked the service";
  EXPECT_EQ(g_LobbyClearReadyAsked.load(), 1);
  Cycle();
  EXPECT_TRUE(Sent("ready1='0'"));
  EXPECT_EQ(g_LobbyClearReadyAsked.load(), 0);
}

// The window stops the thread while a request of its cycle hangs: the stop
// does not wait for the request (the clock never reaches the patience), and
// what is left of the cycle fails nothing.
TEST_F(LobbyCycle, StoppingTheThreadDoesNotWaitForAHungRequest) {
  Be(Host);
  g_Then = Hang;
  lobby_StartSession();
  ASSERT_GE(g_LobbyThread, 0);
  UntilRequests(1);
  std::atomic<bool> stopped{false};
  std::thread stop([&stopped] {
    lobby_StopThread();
    stopped = true;
  });
  for (int i = 0; i < 10000 && !stopped.load(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_TRUE(stopped.load()) << "the stop waited for the service";
  {
    std::lock_guard<std::mutex> lock(g_Lock);
    g_Release = true;
  }
  g_Released.notify_all();
  stop.join();
  EXPECT_EQ(g_Requests.load(), 1);
  EXPECT_EQ(Error(), "");
  EXPECT_NE(g_LobbyState, LobbyNetworkFailure);
}

namespace {
void KeepFrameTime(double) {}

// The lobby's commands on a worker, polled as the window polls them: the
// poll never waits for the service, a request held moves the clock past the
// patience (a slow one by kSlowAnswer), and the command's end is taken.
class LobbyCommands : public LobbyCycle {
 protected:
  void SetUp() override {
    LobbyCycle::SetUp();
    lobby_SetFrameTimeSetter(KeepFrameTime);
  }
  void TearDown() override {
    lobby_SetFrameTimeSetter(nullptr);
    LobbyCycle::TearDown();
  }
  static int Run(std::function<int()> job) {
    LobbyCommand command;
    EXPECT_TRUE(command.Start(std::move(job)));
    int result = -100, seen = 0;
    double longestPoll = 0.0;
    bool ended = false;
    for (int i = 0; i < 30000 && !ended; ++i) {
      const auto start = std::chrono::steady_clock::now();
      ended = command.Poll(&result);
      longestPoll = std::max(longestPoll, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
      const int n = g_Requests.load();
      for (int k = seen; k < n; ++k) {
        if (FateOf(k) == Hang) g_Clock = g_Clock.load() + kLobbyReadPatience + 0.1;
        if (FateOf(k) == Slow) g_Clock = g_Clock.load() + kSlowAnswer;
      }
      seen = n;
      if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(ended) << "the command waited on the service";
    EXPECT_LT(longestPoll, 0.1) << "the window waited on the command";
    {
      std::lock_guard<std::mutex> lock(g_Lock);
      g_Release = true;  // the requests left behind end
    }
    g_Released.notify_all();
    EXPECT_TRUE(menus_WaitWorkers(10.0));
    std::lock_guard<std::mutex> lock(g_Lock);
    g_Release = false;
    return result;
  }
};
}  // namespace

// The host's table made, a guest's join and the host's start, each on a
// worker: a service that hangs or is gone ends the command at its second
// unanswered request with the words that the service does not answer (the
// command's own code comes after and is not kept), sending nothing more; a
// single lost answer or answers slower than the old patience end nothing
// early: the command goes on to its own outcome (the stand-in's rows make
// the join find no free seat and the start an empty one: ERR_07, no code).
TEST_F(LobbyCommands, ACommandEndsOnAServiceThatDoesNotAnswerAndOnlyThen) {
  enum Command { MakeTable, Join, Start };
  struct Case {
    const char* what;
    Command command;
    Role role;
    std::vector<Behaviour> script;
    Behaviour then;
    const char* error;  // "" none
    int result;
  };
  const Case cases[] = {
      {"table, answering", MakeTable, Host, {}, Answer, "", 1},
      {"table, slow", MakeTable, Host, {}, Slow, "", 1},
      {"table, one answer lost", MakeTable, Host, {Lose}, Answer, "", 1},
      {"table, hung", MakeTable, Host, {}, Hang, kVivarReasonNoService, 0},
      {"table, gone", MakeTable, Host, {}, Lose, kVivarReasonNoService, 0},
      {"join, slow", Join, SeatedGuest, {}, Slow, LOBBY_ERR_JOIN, -1},
      {"join, one answer lost", Join, SeatedGuest, {Lose}, Answer, LOBBY_ERR_JOIN, -1},
      {"join, hung", Join, SeatedGuest, {}, Hang, kVivarReasonNoService, -1},
      {"join, hung after an answer", Join, SeatedGuest, {Answer}, Hang, kVivarReasonNoService, -1},
      {"start, slow", Start, Host, {}, Slow, "", 0},
      {"start, hung", Start, Host, {}, Hang, kVivarReasonNoService, 0},
      {"start, gone", Start, Host, {}, Lose, kVivarReasonNoService, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    lobby_ResetState();
    Be(c.role);
    if (c.command == Join) g_LobbyState = LobbyChoosing;
    {
      std::lock_guard<std::mutex> lock(g_Lock);
      g_Script = c.script;
      g_Then = c.then;
      g_Commands.clear();
      g_Requests = 0;
    }
    std::function<int()> job;
    switch (c.command) {
      case MakeTable: job = [] { return lobby_CreateTable(1); }; break;
      case Join: job = [] { static char row[LobbyRowSize]; std::snprintf(row, sizeof row, "%s", kRow); return lobby_TakeSeat(row); }; break;
      case Start: job = [] { return lobby_MakeGame(); }; break;
    }
    EXPECT_EQ(Run(job), c.result);
    EXPECT_EQ(Error(), c.error);
    if (c.then == Hang || c.then == Lose) {
      const int lostAt = static_cast<int>(c.script.size());
      EXPECT_EQ(g_Requests.load(), lostAt + LobbyLostAnswersToFail) << "a request after the service counted gone";
    }
  }
}
