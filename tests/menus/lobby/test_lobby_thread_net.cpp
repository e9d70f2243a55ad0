// The lobby thread's cycles against the local web service: the host's
// requests served once, a guest in a state without work sends nothing, and
// the thread stopping after its cycle.
#include <atomic>
#include <cstring>

#include "game/netsync/net_game_sync.h"
#include "lobby_fixture.h"

using namespace lobbytest;

namespace {

class LobbyThread : public LobbyTest {};

int CountOf(const std::string& text, const std::string& word) {
  int n = 0;
  for (size_t p = text.find(word); p != std::string::npos; p = text.find(word, p + 1)) ++n;
  return n;
}

TEST_F(LobbyThread, HostCycleServesARobotRequestOnce) {
  CreateHostTable(1);
  g_LobbyLastTick = 1004.0;
  lobby_AskSeat(g_LobbyRobotRequest, 2);
  lobby_ThreadCycle();
  EXPECT_EQ(lobby_RequestedSeat(g_LobbyRobotRequest), LobbyNoSeat);
  lobby_ThreadCycle();
  std::string row = Column("waiting");
  EXPECT_EQ(CountOf(row, "ROBOT"), 1) << row;
  EXPECT_EQ(CountOf(row, "3PROBOT1ID:0xfffffffe"), 1) << row;
  EXPECT_EQ(g_LobbySeatedCount, 2);
  EXPECT_EQ(std::atof(Column("time0").c_str()), 1004.0);
  EXPECT_EQ(std::atof(Column("time2").c_str()), 1004.0);
  char text[LobbyTextSize];
  lobby_CopyShared(text, sizeof text, g_LobbyOwnTableText);
  EXPECT_NE(std::strstr(text, "ROBOT1"), nullptr) << text;

  lobby_AskSeat(g_LobbyFreeRequest, 2);
  g_LobbyOwnReady = 1;
  lobby_ThreadCycle();
  EXPECT_EQ(lobby_RequestedSeat(g_LobbyFreeRequest), LobbyNoSeat);
  EXPECT_EQ(CountOf(Column("waiting"), "ROBOT"), 0);
  EXPECT_EQ(Column("ready0"), "1");
  EXPECT_TRUE(Error().empty());
}

// The screen asks again while the thread still serves seat 2 (here at the
// moment the thread reads the row back): the second request, for another
// seat or for the same one, is served at the next cycle, not cleared with
// the first.
int g_AskedWhileServing = LobbyNoSeat;

void AskAgainWhileServing(const char* command) {
  Trace(command);
  if (std::strstr(command, "GetEntrySQL(lobby,waiting") && g_AskedWhileServing != LobbyNoSeat) {
    lobby_AskSeat(g_LobbyRobotRequest, g_AskedWhileServing);
    g_AskedWhileServing = LobbyNoSeat;
  }
}

TEST_F(LobbyThread, ARequestMadeWhileAnotherIsServedIsKept) {
  struct Case {
    int askedAgain;
    const char* rowAfter;
    int seatedAfter;
  };
  const Case cases[] = {
      {3, "3PROBOT1ID:0xfffffffe4PROBOT2ID:0xfffffffd", 3},
      {2, "3PROBOT1ID:0xfffffffe4PnoneID", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.askedAgain);
    CreateHostTable(1);
    lobby_AskSeat(g_LobbyRobotRequest, 2);
    g_AskedWhileServing = c.askedAgain;
    lobby_SetCommandTrace(AskAgainWhileServing);
    lobby_ThreadCycle();
    lobby_SetCommandTrace(Trace);
    EXPECT_EQ(lobby_RequestedSeat(g_LobbyRobotRequest), c.askedAgain);
    lobby_ThreadCycle();
    EXPECT_EQ(lobby_RequestedSeat(g_LobbyRobotRequest), LobbyNoSeat);
    std::string row = Column("waiting");
    EXPECT_EQ(CountOf(row, c.rowAfter), 1) << row;
    EXPECT_EQ(g_LobbySeatedCount, c.seatedAfter);
  }
}

TEST_F(LobbyThread, GuestWithoutATableSendsNothing) {
  CreateHostTable(1);
  BeGuest();
  g_LobbyHostMode = 0;
  std::strcpy(g_LobbyHostKey, kHostId);
  for (int state : {LobbyChoosing, LobbyNetworkFailure}) {
    ClearTrace();
    g_LobbyState = state;
    lobby_ThreadCycle();
    EXPECT_TRUE(Sent().empty()) << state;
  }
}

TEST_F(LobbyThread, SeatedGuestKeepsItsSeatAlive) {
  CreateHostTable(1);
  BeGuest();
  g_LobbyHostMode = 0;
  char row[LobbyRowSize];
  std::snprintf(row, sizeof row, "%s", Column("waiting").c_str());
  ASSERT_EQ(lobby_JoinTable(row), 1);
  lobby_StopThread();
  g_LobbyLastTick = 1030.0;
  g_LobbyOwnReady = 1;
  g_Now = 1031.0;
  lobby_ThreadCycle();
  EXPECT_EQ(g_LobbySeatedCount, 2);
  EXPECT_EQ(std::atof(Column("time1").c_str()), 1030.0);
  EXPECT_EQ(Column("ready1"), "1");
  EXPECT_EQ(g_LobbyReady[0], 0);
  EXPECT_TRUE(Error().empty());
  // Waiting for the start with two seated: the check answers "still waiting".
  g_LobbyState = LobbyWaitingStart;
  lobby_ThreadCycle();
  EXPECT_EQ(g_LobbyPlaying, LobbyStillWaiting);
}

TEST_F(LobbyThread, StoppingEndsTheLoopAfterItsCycle) {
  CreateHostTable(1);
  GLFWmutex mutex = glfwCreateMutex();
  g_LobbyMutex = mutex;
  lobby_StartSession();
  ASSERT_GE(g_LobbyThread, 0);
  // The screen reads the shared texts while the thread writes them.
  char text[LobbyTextSize];
  for (int i = 0; i < 200; ++i) {
    lobby_CopyShared(text, sizeof text, g_LobbyOwnTableText);
    char names[4][95];
    lobby_GetSeatNames(names);
    if (g_LobbySeatedCount == 1) break;
    glfwSleep(0.01);
  }
  lobby_StopThread();
  EXPECT_EQ(g_LobbyThread, -1);
  EXPECT_EQ(g_NetThreadRun, 0);
  EXPECT_EQ(g_LobbySeatedCount, 1);
  g_LobbyMutex = nullptr;
  glfwDestroyMutex(mutex);
}

}  // namespace
