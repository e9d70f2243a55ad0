// The game screen's way in and out without its items: solo, offline,
// restored and network sessions, the game row's tries, the seat names.
#include <cstring>

#include "../fake_service.h"
#include "core/codecs/base64.h"
#include "core/codecs/crc.h"
#include "session_fixture.h"

namespace {

std::string Refuse(const std::string&) { return "error: refused by the test"; }

TEST_F(SessionTest, RestoredGameIsSoloWithRobotsAndNoThread) {
  VivarGameRecord saved;
  VivarRecordClear(&saved);
  saved.playerCount = 4;
  saved.dealsToPlay = 10;
  saved.dealsPlayed = 3;
  saved.scores[0] = 120;
  saved.hands[0][0] = 14;
  std::strcpy(saved.seatIds[0], "WIN3200:11:22:33:44:55");
  std::strcpy(saved.seatIds[1], "someone");
  uint8_t bytes[VivarRecordSize];
  VivarRecordToBytes(saved, bytes);

  VivarSessionOpen open = Open("savedGame");
  open.savedGame = bytes;
  g_NetEnabled = 1;
  vivar_GameSessionOpen(open);
  vivar_GameSessionStart();

  EXPECT_EQ(g_RestoredGame, 1u);
  EXPECT_EQ(g_SoloGame, 1);
  EXPECT_EQ(g_GameSynced, 1);
  EXPECT_STREQ(g_SessionText, "WIN3200:11:22:33:44:55");
  EXPECT_EQ(g_VivarGame.dealsPlayed, 3u);
  EXPECT_EQ(g_VivarGame.scores[0], 120);
  EXPECT_EQ(g_VivarGame.hands[0][0], 14);
  EXPECT_STREQ(g_SeatNames[0], "WIN3200:11:22:33:44:55");
  const char* robots[] = {"0xffffffff", "0xfffffffe", "0xfffffffd"};
  for (int s = 1; s < 4; ++s) {
    EXPECT_STREQ(g_SeatNames[s], robots[s - 1]);
    EXPECT_STREQ(g_VivarGame.seatIds[s], robots[s - 1]);
  }
  EXPECT_EQ(g_NetThreadId, -1);
  EXPECT_TRUE(screens().empty());
  ASSERT_NE(g_VivarGameMutex, nullptr);
  vivar_GameSessionClose();
  EXPECT_EQ(g_VivarGameMutex, nullptr);
  EXPECT_EQ(g_GameScreenActive, 0);
}

TEST_F(SessionTest, OfflineSessionSendsNothingAtAll) {
  FakeService host(Refuse);
  doDivivivizSetRequestPorts(host.Port(), host.Port());
  g_NetEnabled = 1;  // the service answered at start-up: the session alone keeps it quiet
  vivar_GameSessionOpen(Open("0xeeeeeeeb"));
  vivar_GameSessionStart();
  EXPECT_EQ(g_SoloGame, 1);
  EXPECT_EQ(g_NetThreadId, -1);
  vivar_UpdatePlayerStats();  // the end of the game
  EXPECT_EQ(vivar_GameSessionClose(), WEB_SEND_FAILED);
  EXPECT_EQ(host.Connections(), 0);
  EXPECT_TRUE(screens().empty());

  // The same game in the ordinary solo session resets the click count on the way out.
  vivar_GameSessionOpen(Open("0xffffffff"));
  vivar_GameSessionStart();
  EXPECT_EQ(g_NetThreadId, -1);
  vivar_GameSessionClose();
  ASSERT_EQ(host.Connections(), 1);
  EXPECT_EQ(host.Commands()[0], "doDivivivizSqlQuery(UPDATE players3 SET curClick = '0' where id='WIN3200:11:22:33:44:55')");
}

TEST_F(SessionTest, UnreadableGameRowAsksOnceForTheErrorScreen) {
  // Offline: three silent tries, no request.
  FakeService host(Refuse);
  doDivivivizSetRequestPorts(host.Port(), host.Port());
  vivar_GameSessionOpen(Open("GAME-7", 2));
  EXPECT_EQ(screens(), std::vector<std::string>{"MenuError"});
  EXPECT_EQ(host.Connections(), 0);
  EXPECT_EQ(g_SoloGame, 0);
  EXPECT_EQ(g_LocalSeat, 2);
  EXPECT_STREQ(g_NetGameId, "GAME-7");
  vivar_GameSessionClose();

  // Online but refused: three requests, the session text left as it was.
  g_NetEnabled = 1;
  vivar_GameSessionOpen(Open("GAME-7", 1));
  EXPECT_EQ(screens(), std::vector<std::string>{"MenuError"});
  std::vector<std::string> commands = host.Commands();
  ASSERT_EQ(commands.size(), 3u);
  for (const std::string& c : commands) EXPECT_EQ(c, "doDivivivizGetEntrySQL(game,playing,where identifier='GAME-7')");
  EXPECT_STREQ(g_SessionText, "GAME-7");
}

TEST_F(SessionTest, GameRowGivesTheSessionTextAndRobots) {
  FakeService host([](const std::string&) { return std::string("ID:0xffffffff ID:0xfffffffe|play"); });
  doDivivivizSetRequestPorts(host.Port(), host.Port());
  g_NetEnabled = 1;
  vivar_GameSessionOpen(Open("GAME-9"));
  EXPECT_TRUE(screens().empty());
  EXPECT_EQ(host.Connections(), 1);
  EXPECT_STREQ(g_SessionText, "ID:0xffffffff ID:0xfffffffe|play");
  EXPECT_STREQ(g_NetGameId, "GAME-9");
  EXPECT_EQ(g_RobotsInGame, 1);
  EXPECT_EQ(g_SoloGame, 0);
}

TEST_F(SessionTest, LongSeatIdentifiersAreCutToTheSeatNames) {
  for (int s = 0; s < 4; ++s) {
    std::memset(g_VivarGame.seatIds[s], 'a' + s, VivarIdSize - 1);
    g_VivarGame.seatIds[s][VivarIdSize - 1] = 0;
  }
  std::memset(g_SeatNames, 'z', sizeof g_SeatNames);
  vivar_CopySeatNames();
  for (int s = 0; s < 4; ++s) {
    EXPECT_EQ(std::strlen(g_SeatNames[s]), 62u);
    EXPECT_EQ(g_SeatNames[s][0], 'a' + s);
  }
  // A short identifier is copied whole; a field without its NUL stays inside the field.
  std::strcpy(g_VivarGame.seatIds[2], "0xfffffffe");
  std::memset(g_VivarGame.seatIds[3], 'q', VivarIdSize);
  vivar_CopySeatNames();
  EXPECT_STREQ(g_SeatNames[2], "0xfffffffe");
  EXPECT_EQ(std::strlen(g_SeatNames[3]), 62u);
}

TEST_F(SessionTest, BuildOnlyMakesTheMutexAndResetsTheState) {
  g_SoloGame = 1;
  g_StatsSent = 1;
  g_DepartedSeat[0] = {2, 1};
  VivarSessionOpen open = Open("0xffffffff");
  open.buildOnly = 1;
  vivar_GameSessionOpen(open);
  EXPECT_NE(g_VivarGameMutex, nullptr);
  EXPECT_EQ(g_GameScreenActive, 1);
  EXPECT_EQ(g_SoloGame, 0);
  EXPECT_EQ(g_StatsSent, 0);
  EXPECT_EQ(g_DepartedSeat[0].seat, VivarNoSeat);
  EXPECT_EQ(g_LastSeenPlayer, static_cast<uint32_t>(VivarNoPlayerSeen));
  EXPECT_EQ(g_SessionText[0], 0);  // nothing read
}

}  // namespace

namespace {
// The won piles' counts: a resumed game keeps those of its saved record (the
// cards already won and the discard count at the end of the deal); every
// other way in starts with empty piles.
TEST_F(SessionTest, OnlyAResumedGameKeepsItsWonPiles) {
  VivarGameRecord saved;
  VivarRecordClear(&saved);
  saved.playerCount = 4;
  const uint8_t counts[4] = {10, 4, 8, 0};
  std::memcpy(saved.pileCounts, counts, 4);
  uint8_t bytes[VivarRecordSize];
  VivarRecordToBytes(saved, bytes);
  struct Case {
    const char* session;
    bool kept;
  };
  for (const Case& c : {Case{"savedGame", true}, Case{"0xffffffff", false}, Case{"0xeeeeeeeb", false}}) {
    SCOPED_TRACE(c.session);
    std::memcpy(g_VivarGame.pileCounts, counts, 4);  // what was left in the record before
    VivarSessionOpen open = Open(c.session);
    open.savedGame = bytes;
    vivar_GameSessionOpen(open);
    for (int seat = 0; seat < 4; ++seat) EXPECT_EQ(g_VivarGame.pileCounts[seat], c.kept ? counts[seat] : 0) << seat;
    vivar_GameSessionClose();
  }
}
}  // namespace

namespace {
// A network game that failed (an outage, an idle drop) leaves nothing to the
// next one: a guest's new session starts without the last one's reason,
// heartbeats or departed seats, and takes the host's new record, whatever
// seat the last game's record had to play.
TEST_F(SessionTest, ANewNetworkGameStartsCleanAfterAFailedOne) {
  vrCrc32Init();
  VivarGameRecord fresh;
  VivarRecordClear(&fresh);
  fresh.playerCount = 4;
  fresh.currentPlayer = 2;
  fresh.dealsPlayed = 0;
  fresh.scores[3] = 55;
  uint8_t bytes[VivarRecordSize];
  VivarRecordToBytes(fresh, bytes);
  VivarRecordSeal(bytes);
  char text[8000];
  vrBase64Encode(text, bytes, VivarRecordSize);
  const std::string record = text;
  FakeService host([&record](const std::string& c) -> std::string {
    if (c.rfind("doDivivivizGetEntrySQL(game,playing,", 0) == 0) return "ID:HOST|ID:GUEST";
    if (c.rfind("doDivivivizGetEntrySQL(game,data,", 0) == 0) return record;
    return "1";
  });
  doDivivivizSetRequestPorts(host.Port(), host.Port());
  g_NetEnabled = 1;

  // What the failed game left: the guest's old deal at its own turn, and
  // every reason and trace of the failure.
  g_VivarGame.currentPlayer = 1;
  g_VivarGame.dealsPlayed = 3;
  g_VivarGame.scores[3] = -300;
  g_PingFailed = 1;
  g_RecordUnreadable = 1;
  g_LocalPlayerIdle = 1;
  g_SeatSilent = 1;
  g_RecordReceived = 1;
  g_ReceiveRequested = 1;
  g_LastHeartbeat = 900.0;
  g_IdleSeconds = 130.0;
  for (double& t : g_SeatHeartbeats) t = 870.0;
  g_DepartedSeat[VivarDepartedIdle] = {1, 1};
  g_DepartedSeat[VivarDepartedSilent] = {2, 1};
  g_PingCredit = 3;

  vivar_GameSessionOpen(Open("WIN32HOST", 1));
  ASSERT_TRUE(screens().empty());
  EXPECT_EQ(g_PingFailed.load(), 0);
  EXPECT_EQ(g_PingCredit, VivarPingCredit);
  for (uint8_t flag : {g_RecordUnreadable, g_LocalPlayerIdle, g_SeatSilent, g_ReceiveRequested}) EXPECT_EQ(flag, 0);
  EXPECT_EQ(g_LastHeartbeat, 0.0);
  EXPECT_EQ(g_IdleSeconds, 0.0);
  for (double t : g_SeatHeartbeats) EXPECT_EQ(t, 0.0);
  for (const VivarDepartedSeat& d : g_DepartedSeat) {
    EXPECT_EQ(d.seat, VivarNoSeat);
    EXPECT_EQ(d.replace, 0);
  }

  // The first read is applied although the old record was this seat's turn.
  vivar_GameSessionStart();
  glfwLockMutex(g_VivarGameMutex);
  EXPECT_EQ(g_VivarGame.currentPlayer, 2u);
  EXPECT_EQ(g_VivarGame.dealsPlayed, 0u);
  EXPECT_EQ(g_VivarGame.scores[3], 55);
  glfwUnlockMutex(g_VivarGameMutex);
  vivar_GameSessionClose();
}
}  // namespace
