// The network thread started by the game screen's way in and stopped by its
// way out, while the main thread plays under the record's mutex; and a stop
// that does not wait for the thread's remaining tries.
#include <chrono>
#include <cstring>
#include <thread>

#include "../fake_service.h"
#include "../screen/session_fixture.h"
#include "core/codecs/base64.h"
#include "core/codecs/crc.h"

namespace {

// A service that answers like the real one for the commands of a game.
class GameService {
 public:
  GameService() {
    VivarGameRecord r;
    VivarRecordClear(&r);
    r.playerCount = 4;
    r.currentPlayer = 0;
    r.scores[3] = 77;
    uint8_t bytes[VivarRecordSize];
    VivarRecordToBytes(r, bytes);
    VivarRecordSeal(bytes);
    char text[8000];
    vrBase64Encode(text, bytes, VivarRecordSize);
    m_Record = text;
  }
  std::string Answer(const std::string& c) {
    if (c == "ping") return "pong";
    if (c.rfind("doDivivivizGetEntrySQL(game,data,", 0) == 0) return m_Record;
    if (c.rfind("doDivivivizGetEntrySQL(game,time", 0) == 0) return "1000.000000";
    return "1";
  }

 private:
  std::string m_Record;
};

class NetThreadTest : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    vrCrc32Init();
  }
};

TEST_F(NetThreadTest, StartedByOpenStoppedByClose) {
  GameService game;
  FakeService host([&](const std::string& c) { return game.Answer(c); });
  doDivivivizSetRequestPorts(host.Port(), host.Port());
  g_NetEnabled = 1;
  vivar_GameSessionOpen(Open("GAME-3", 1));
  ASSERT_TRUE(screens().empty());
  vivar_GameSessionStart();  // seat 1 reads the record first
  EXPECT_EQ(g_VivarGame.scores[3], 77);
  ASSERT_GE(g_NetThreadId, 0);

  // The main thread plays its turns under the mutex while the thread runs.
  for (int i = 0; i < 20; ++i) {
    glfwLockMutex(g_VivarGameMutex);
    g_VivarGame.currentPlayer = static_cast<uint32_t>(i % 4);
    g_VivarGame.scores[0] = i;
    MenuGameMarkRecordChanged(g_VivarRules);
    NetGameApplyRecord();
    glfwUnlockMutex(g_VivarGameMutex);
    std::this_thread::sleep_for(std::chrono::milliseconds(15));
  }
  // Wait until the thread sent a record (a cycle takes about 0.1 s).
  for (int i = 0; i < 200; ++i) {
    glfwLockMutex(g_VivarGameMutex);
    bool sent = !g_SendPending;
    glfwUnlockMutex(g_VivarGameMutex);
    if (sent) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  vivar_GameSessionClose();
  EXPECT_EQ(g_NetThreadId, -1);
  EXPECT_EQ(g_VivarGameMutex, nullptr);
  EXPECT_EQ(g_NetThreadRun.load(), 0);

  bool ping = false, write = false, heartbeat = false;
  for (const std::string& c : host.Commands()) {
    ping |= c == "ping";
    write |= c.rfind("doDivivivizSqlQuery(UPDATE game SET data='", 0) == 0;
    heartbeat |= c.rfind("doDivivivizSqlQuery(UPDATE game SET time1='", 0) == 0;
  }
  EXPECT_TRUE(ping);
  EXPECT_TRUE(write);
  EXPECT_TRUE(heartbeat);
  EXPECT_EQ(g_SendPending, 0);  // cleared only after a send that went out
}

TEST_F(NetThreadTest, StopDoesNotWaitForTheRemainingTries) {
  // Every command refused, slowly: the thread's read would try 30 times.
  FakeService host([](const std::string&) {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    return std::string("error: busy");
  });
  doDivivivizSetRequestPorts(host.Port(), host.Port());
  g_NetEnabled = 1;
  std::strcpy(g_NetGameId, "GAME-4");
  g_LocalSeat = 1;
  g_VivarGame.currentPlayer = 2;  // another seat's turn: the thread reads
  g_VivarGameMutex = glfwCreateMutex();
  ASSERT_GE(vivar_NetThreadStart(), 0);
  while (host.Connections() < 5) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  size_t before = host.Commands().size();
  vivar_NetThreadStop();
  size_t after = host.Commands().size();
  EXPECT_LE(after, before + 2);  // the request under way, at most one more accepted meanwhile
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(host.Commands().size(), after);
}

TEST_F(NetThreadTest, SendMarkKeptUntilTheRecordWentOut) {
  // Before the game is under way, a send the service refuses stays marked.
  FakeService host([](const std::string&) { return std::string("error: refused"); });
  doDivivivizSetRequestPorts(host.Port(), host.Port());
  g_NetEnabled = 1;
  g_GameSynced = 0;
  g_LocalSeat = 0;
  g_VivarGame.currentPlayer = 0;
  g_VivarGameMutex = glfwCreateMutex();
  MenuGameMarkRecordChanged(g_VivarRules);
  vivar_NetGameCycle();
  EXPECT_EQ(g_SendPending, 1);
  EXPECT_EQ(g_ReceiveRequested, 0);  // read back (the failed send asked for it) in the same cycle
}

}  // namespace
