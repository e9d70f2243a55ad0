// A choosing guest's list read on a worker, against a stand-in service that
// answers, loses answers or hangs: lost answers are counted across ticks,
// one lost answer while the service is otherwise up leaves the lobby
// alone, two in a row (gone or hung) end it; a read the service answered
// brings its rows.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "game/netsync/net_service.h"
#include "menus/lobby/lobby_list_read.h"
#include "menus/lobby/lobby_protocol.h"
#include "menus/lobby/lobby_state.h"
#include "net/web_request.h"
#include "platform/window/glfw_thread_list.h"

namespace {

// What each request of the stand-in meets.
enum Behaviour { Answer, Lose, Hang };

std::mutex g_Lock;
std::condition_variable g_Released;
bool g_Release = false;
std::vector<Behaviour> g_Script;  // the first requests' fate, then g_Then
Behaviour g_Then = Answer;
std::atomic<int> g_Requests{0};

const char* const kRow = "M41PAnnaIDLINUXhost2PnoneID0x00003PnoneID0x00004PnoneID0x0000";

int StandIn(const char*, const char* command, char* reply, int, size_t size) {
  Behaviour b;
  {
    std::lock_guard<std::mutex> lock(g_Lock);
    const size_t n = static_cast<size_t>(g_Requests.fetch_add(1));
    b = n < g_Script.size() ? g_Script[n] : g_Then;
  }
  if (b == Lose) return WEB_CONNECT_FAILED;
  if (b == Hang) {
    std::unique_lock<std::mutex> lock(g_Lock);
    g_Released.wait(lock, [] { return g_Release; });
    return WEB_RECV_FAILED;  // as the request's own time limit ends it
  }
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
  // The frames between two ticks: the screen takes a read as soon as it
  // ends. True when one was taken with its answers.
  bool FramesUntilTheReadEnds() {
    for (int frame = 0; frame < 10000; ++frame) {
      if (reader.Take(&read)) return true;
      if (!reader.Reading()) return false;  // taken without its answers
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ADD_FAILURE() << "the read never ended";
    return false;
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

// The count alone, tick after tick: what each sequence of answers does.
TEST(LobbyAnswerCount, TwoLostAnswersInARowEndTheLobbyOneDoesNot) {
  struct Case {
    const char* what;
    std::vector<LobbyTickAnswer> ticks;
    int failsAt;  // the tick (from 0) that ends the lobby, -1 none
  };
  const LobbyTickAnswer N = LobbyTickNoRead, A = LobbyTickAnswered, L = LobbyTickLost;
  const Case cases[] = {
      {"answered every time", {N, A, A, A}, -1},
      {"one lost among answers", {N, A, L, A, A}, -1},
      {"lost answers apart", {N, L, A, L, A, L}, -1},
      {"two lost in a row", {N, A, L, L}, 3},
      {"lost from the start", {N, L, L, L}, 2},
      {"a tick without a read keeps the count", {L, N, L}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LobbyAnswerCount count;
    int failed = -1;
    for (size_t t = 0; t < c.ticks.size() && failed < 0; ++t)
      if (lobby_CountAnswer(&count, c.ticks[t])) failed = static_cast<int>(t);
    EXPECT_EQ(failed, c.failsAt);
  }
}

// The service up: a read brings the open table's row, the session's first
// reads with it.
TEST_F(ListRead, AnAnsweredReadBringsTheRows) {
  ASSERT_FALSE(reader.OnTick(0, "LINUXguest"));
  ASSERT_TRUE(FramesUntilTheReadEnds());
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

// One request refused to connect, then the service answers again: one lost
// answer, cleared by the next read; the lobby goes on.
TEST_F(ListRead, OneLostAnswerDoesNotEndTheLobby) {
  g_Script = {Lose};
  ASSERT_FALSE(reader.OnTick(0, nullptr));
  EXPECT_FALSE(FramesUntilTheReadEnds());
  EXPECT_FALSE(reader.OnTick(0, nullptr));
  EXPECT_EQ(reader.LostInRow(), 1);
  ASSERT_TRUE(FramesUntilTheReadEnds());
  EXPECT_FALSE(reader.OnTick(0, nullptr));
  EXPECT_EQ(reader.LostInRow(), 0);
}

// One request hung for longer than a tick while the service answers the
// next read: the late read is left behind, its tick counts one lost answer.
TEST_F(ListRead, OneReadLateByATickDoesNotEndTheLobby) {
  g_Script = {Hang};
  ASSERT_FALSE(reader.OnTick(0, nullptr));
  UntilRequests(1);
  EXPECT_FALSE(reader.Take(&read));
  EXPECT_FALSE(reader.OnTick(0, nullptr));  // still running: lost, a new read
  EXPECT_EQ(reader.LostInRow(), 1);
  ASSERT_TRUE(FramesUntilTheReadEnds());
  EXPECT_FALSE(reader.OnTick(0, nullptr));
  EXPECT_EQ(reader.LostInRow(), 0);
}

// A slow service: the read has answers but is still running at the next
// tick; it goes on, and the lobby with it. Only a tick without a single
// answer counts as lost.
TEST_F(ListRead, AReadStillHavingAnswersAtTheTickGoesOn) {
  g_Script = {Answer, Hang};
  ASSERT_FALSE(reader.OnTick(0, nullptr));
  UntilRequests(2);  // the first answered, the second held
  EXPECT_FALSE(reader.OnTick(0, nullptr));
  EXPECT_EQ(reader.LostInRow(), 0);
  EXPECT_TRUE(reader.Reading());
  EXPECT_FALSE(reader.Take(&read));
  EXPECT_FALSE(reader.OnTick(0, nullptr));  // nothing since: lost, a new read
  EXPECT_EQ(reader.LostInRow(), 1);
  ASSERT_TRUE(FramesUntilTheReadEnds());
  EXPECT_FALSE(reader.OnTick(0, nullptr));
  EXPECT_EQ(reader.LostInRow(), 0);
}

// The service gone (every connection refused): the second tick after the
// first read ends the lobby.
TEST_F(ListRead, AServiceGoneEndsTheLobbyAtTheSecondLostAnswer) {
  g_Then = Lose;
  ASSERT_FALSE(reader.OnTick(0, "LINUXguest"));
  EXPECT_FALSE(FramesUntilTheReadEnds());
  EXPECT_FALSE(reader.OnTick(0, "LINUXguest"));
  EXPECT_FALSE(FramesUntilTheReadEnds());
  EXPECT_TRUE(reader.OnTick(0, "LINUXguest"));
}

// The service hung (nothing ever answered): the same, without waiting for
// any request to end.
TEST_F(ListRead, AHungServiceEndsTheLobbyWithoutWaitingForItsRequests) {
  g_Then = Hang;
  ASSERT_FALSE(reader.OnTick(0, nullptr));
  UntilRequests(1);
  EXPECT_FALSE(reader.OnTick(0, nullptr));
  UntilRequests(2);
  EXPECT_TRUE(reader.OnTick(0, nullptr));
}
