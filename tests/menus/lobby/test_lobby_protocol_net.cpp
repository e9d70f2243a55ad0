// The lobby's operations against the local web service with a fake clock:
// the commands sent, what they leave in the rows, the silences, robots,
// the start check and the failure rule.
#include <cstring>
#include <string>

#include "core/codecs/base64.h"
#include "game/rules/game_record.h"
#include "game/lobby_row.h"
#include "lobby_fixture.h"

using namespace lobbytest;

namespace {

class LobbyProtocol : public LobbyTest {
 protected:
  // The guest takes seat 1 of the host's table through the list row.
  void JoinAsGuest() {
    BeGuest();
    g_LobbyHostMode = 0;
    char row[LobbyRowSize];
    std::snprintf(row, sizeof row, "%s", Column("waiting").c_str());
    ASSERT_EQ(lobby_JoinTable(row), 1) << Error();
    lobby_StopThread();
  }
};

TEST_F(LobbyProtocol, CreateValuesGiveTheFourGameLengths) {
  const struct {
    int mode;
    const char* head;
  } cases[] = {{1, "M4"}, {2, "M10"}, {3, "P500"}, {4, "P1000"}, {0, "M4"}};
  for (const auto& c : cases) {
    ClearTrace();
    CreateHostTable(c.mode);
    std::string row = Column("waiting");
    EXPECT_EQ(row, F("%s1PAnnaID%s2PnoneID0x00003PnoneID0x00004PnoneID0x0000", c.head, kHostId)) << c.mode;
    char head[16];
    int target = -1;
    lobby_RowParseKind(head, sizeof head, &target, row.c_str());
    EXPECT_STREQ(head, c.head);
    EXPECT_EQ(Column("identifier1"), "free");
    EXPECT_EQ(std::atof(Column("time0").c_str()), 1000.0);
    std::vector<std::string> sent = Sent();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0], F("doDivivivizDeleteSingleEntrySQL(game,identifier='%s')", kHostId));
    EXPECT_EQ(sent[1], F("doDivivivizDeleteSingleEntrySQL(lobby,identifier0='%s')", kHostId));
    EXPECT_EQ(sent[2], F("doDivivivizCreateSingleEntrySQL(lobby,'%s','%s','free','free','free','1000.000000','0','0','0',"
                         "'0','0','0','0')",
                         row.c_str(), kHostId));
  }
  EXPECT_EQ(Value("doDivivivizGetEntryFromIndexSQL(lobby,0,0)").substr(0, 2), "M4");  // one row: the last
  EXPECT_NE(Ask("doDivivivizGetEntryFromIndexSQL(lobby,0,1)"), WEB_OK);
}

TEST_F(LobbyProtocol, GuestJoinsTheFirstFreeSeatOnTheHostsClock) {
  CreateHostTable(1);
  g_Now = 1500.0;
  ClearTrace();
  JoinAsGuest();
  EXPECT_EQ(g_LocalSeat, 1);
  EXPECT_EQ(g_LobbyState, LobbySeated);
  EXPECT_EQ(g_FrameTime, 1000.0);  // the host's time0
  EXPECT_EQ(g_Now, 1000.0);
  EXPECT_STREQ(g_LobbyHostKey, kHostId);
  EXPECT_EQ(Column("waiting"), F("M41PAnnaID%s2PBrunoID:%s3PnoneID0x00004PnoneID0x0000", kHostId, kGuestId));
  EXPECT_EQ(Column("identifier1"), kGuestId);
  EXPECT_EQ(std::atof(Column("time1").c_str()), 1000.0);  // on the host's time base
  EXPECT_EQ(g_LobbySeatedCount, 2);
  // The table's description, for the screen to show at once (the thread's
  // restart cleared what the join read).
  EXPECT_NE(std::string(g_LobbyOwnTableText).find("Bruno"), std::string::npos) << g_LobbyOwnTableText;
  // The seat search stops at the first "free" seat.
  EXPECT_TRUE(WasSent(F("doDivivivizGetEntrySQL(lobby,identifier0,where identifier0='%s')", kHostId)));
  EXPECT_TRUE(WasSent(F("doDivivivizGetEntrySQL(lobby,identifier1,where identifier0='%s')", kHostId)));
  EXPECT_FALSE(WasSent(F("doDivivivizGetEntrySQL(lobby,identifier2,where identifier0='%s')", kHostId)));
  EXPECT_TRUE(WasSent(F("doDivivivizUpdateSingleEntrySQL(lobby,time1='1000.000000',identifier0='%s')", kHostId)));
  // The own table as the guest's screen shows it after the next read.
  EXPECT_EQ(lobby_ReadWaiting(kHostId), 2);
  EXPECT_STREQ(g_LobbySeatIds[1], kGuestId);

  // A second guest gets seat 2; a full table refuses a fifth player.
  std::strcpy(g_LobbyPlayerId, "WIN0a:0b:0c:0d:0e:03");
  std::strcpy(g_LobbyNickname, "Chloe");
  g_LobbyState = LobbyChoosing;
  char row[LobbyRowSize];
  std::snprintf(row, sizeof row, "%s", Column("waiting").c_str());
  ASSERT_EQ(lobby_JoinTable(row), 1);
  lobby_StopThread();
  EXPECT_EQ(g_LocalSeat, 2);
  EXPECT_EQ(lobby_FirstFreeSeat(nullptr, kHostId), 3);
}

TEST_F(LobbyProtocol, JoinFailsOnAFullTableWithTheJoinCode) {
  CreateHostTable(1);
  for (int s = 1; s <= 3; ++s) ASSERT_EQ(lobby_FillWithRobots(kHostId, s), 1);
  BeGuest();
  g_LobbyHostMode = 0;
  char row[LobbyRowSize];
  std::snprintf(row, sizeof row, "%s", Column("waiting").c_str());
  EXPECT_EQ(lobby_JoinTable(row), 0);
  EXPECT_EQ(Error(), LOBBY_ERR_JOIN);
  EXPECT_EQ(g_LobbyState, LobbyNetworkFailure);
  EXPECT_EQ(g_NetFailed, 1);
  EXPECT_EQ(lobby_FirstFreeSeat(nullptr, kHostId), 4);
}

TEST_F(LobbyProtocol, HostFreesOneSilentGuestSeatPerCall) {
  CreateHostTable(1);
  // Guests in seats 1 and 2, seat 3 taken but with no heartbeat yet.
  SetColumn("waiting='M41PAnnaID" + std::string(kHostId) + "2PBrunoID:g13PChloeID:g24PDavidID:g3'");
  SetColumn("identifier1='g1'");
  SetColumn("identifier2='g2'");
  SetColumn("identifier3='g3'");
  SetColumn("time1='900.000000'");
  SetColumn("time2='900.000000'");
  SetColumn("time3='0'");
  // Silence counts on the host's clock from the check that first saw each
  // heartbeat, however far behind the host's clock its value is.
  g_Now = 2000.0;
  EXPECT_EQ(lobby_HostCheckSeats(kHostId), -1);
  g_Now = 2000.0 + 60.0;  // exactly 60 s: still there
  EXPECT_EQ(lobby_HostCheckSeats(kHostId), -1);
  g_Now = 2061.0;
  EXPECT_EQ(lobby_HostCheckSeats(kHostId), 1);
  EXPECT_EQ(Column("identifier1"), "free");
  EXPECT_EQ(Column("identifier2"), "g2");  // one a call
  EXPECT_EQ(Column("waiting"), "M41PAnnaID" + std::string(kHostId) + "2PnoneID:0x00003PChloeID:g24PDavidID:g3");
  EXPECT_EQ(Column("time1"), "0");
  EXPECT_EQ(Column("ready1"), "0");
  EXPECT_EQ(lobby_HostCheckSeats(kHostId), 2);
  g_Now = 1e6;
  EXPECT_EQ(lobby_HostCheckSeats(kHostId), -1);  // time 0 is never silent
  EXPECT_EQ(Column("identifier3"), "g3");
  EXPECT_TRUE(Error().empty());
}

TEST_F(LobbyProtocol, RobotsAreNeverFreedAndCountAsReady) {
  CreateHostTable(1);
  ClearTrace();
  ASSERT_EQ(lobby_FillWithRobots(kHostId, 2), 1);
  std::vector<std::string> sent = Sent();
  ASSERT_GE(sent.size(), 5u);
  EXPECT_EQ(sent[0], F("doDivivivizGetSingleEntryIndexSQL(lobby,1,%s)", kHostId));
  EXPECT_EQ(sent[1], "doDivivivizGetEntryFromIndexSQL(lobby,0,0)");
  EXPECT_EQ(sent[3], F("doDivivivizUpdateSingleEntrySQL(lobby,identifier2='0xfffffffe',identifier0='%s')", kHostId));
  EXPECT_EQ(sent[4], F("doDivivivizUpdateSingleEntrySQL(lobby,time2='1000.000000',identifier0='%s')", kHostId));
  ASSERT_EQ(lobby_FillWithRobots(kHostId, 1), 1);
  ASSERT_EQ(lobby_FillWithRobots(kHostId, 3), 1);
  EXPECT_EQ(Column("waiting"), F("M41PAnnaID%s2PROBOT0ID:0xffffffff3PROBOT1ID:0xfffffffe4PROBOT2ID:0xfffffffd",
                                 kHostId));
  g_Now = 1e6;
  EXPECT_EQ(lobby_HostCheckSeats(kHostId), -1);
  ClearTrace();
  g_LobbyOwnReady = 0;
  EXPECT_EQ(lobby_ReadReadyFlags(kHostId), 0);
  g_LobbyOwnReady = 1;
  EXPECT_EQ(lobby_ReadReadyFlags(kHostId), 1);  // the own tick alone decides
  for (const std::string& c : Sent()) EXPECT_EQ(c.find("ready1"), std::string::npos) << c;
  // The host's heartbeat reaches the robots' seats of its row.
  ASSERT_EQ(lobby_WriteHeartbeat(kHostId, 2000.0), 1);
  for (int s = 0; s < 4; ++s) EXPECT_EQ(std::atof(Column(F("time%d", s).c_str()).c_str()), 2000.0) << s;
  // Before the screen's first tick (its time is the far negative "no tick
  // yet" mark) nothing is written: a guest would take that time for the
  // host's clock and be freed as silent.
  ASSERT_EQ(lobby_WriteHeartbeat(kHostId, -100000.0), 1);
  for (int s = 0; s < 4; ++s) EXPECT_EQ(std::atof(Column(F("time%d", s).c_str()).c_str()), 2000.0) << s;
}

TEST_F(LobbyProtocol, ASecondErrorKeepsTheFirstCode) {
  g_LobbyHostMode = 1;
  ClearTrace();
  EXPECT_EQ(lobby_WriteHeartbeat("nobody", 5.0), 0);  // no such row: three reads, then the code
  EXPECT_EQ(Sent().size(), 3u);
  EXPECT_EQ(Error(), LOBBY_ERR_HEARTBEAT);
  EXPECT_EQ(g_LobbyState, LobbyNetworkFailure);
  EXPECT_EQ(lobby_ReadReadyFlags("nobody"), 0);
  EXPECT_EQ(lobby_SetReady("nobody"), 0);
  EXPECT_EQ(lobby_FreeSeat("nobody", 2), 0);
  EXPECT_EQ(Error(), LOBBY_ERR_HEARTBEAT);
  EXPECT_EQ(g_NetFailed, 1);
}

TEST_F(LobbyProtocol, OperationsRaiseTheirOwnCodes) {
  const struct {
    int (*op)(const char*);
    const char* code;
  } cases[] = {
      {lobby_ReadReadyFlags, LOBBY_ERR_READY_READ}, {lobby_SetReady, LOBBY_ERR_READY_WRITE},
      {LobbyClearReady, LOBBY_ERR_CLEAR_READY},     {lobby_CheckHostAlive, LOBBY_ERR_HOST_TIME},
      {lobby_ReadSeatIds, LOBBY_ERR_SEAT_IDS},
  };
  for (const auto& c : cases) {
    lobby_ResetState();
    g_LobbyHostMode = 1;
    c.op("nobody");
    EXPECT_EQ(Error(), c.code);
  }
  lobby_ResetState();
  EXPECT_EQ(lobby_HostCheckSeats("nobody"), -1);
  EXPECT_EQ(Error(), LOBBY_ERR_CHECK_SEATS);
  lobby_ResetState();
  EXPECT_EQ(lobby_FillWithRobots("nobody", 1), 0);
  EXPECT_EQ(Error(), LOBBY_ERR_ROBOT);
  lobby_ResetState();
  EXPECT_EQ(lobby_FreeSeat("", 1), 0);  // an empty key does nothing
  EXPECT_TRUE(Error().empty());
  EXPECT_EQ(lobby_FreeSeat("nobody", 1), 0);
  EXPECT_EQ(Error(), LOBBY_ERR_FREE_SEAT);
}

TEST_F(LobbyProtocol, GuestSeesASilentHostAndLosingItsSeat) {
  CreateHostTable(1);
  JoinAsGuest();
  EXPECT_EQ(lobby_CheckHostAlive(kHostId), 1);  // time0 first seen at 1000
  g_Now = 1090.0;
  EXPECT_EQ(lobby_CheckHostAlive(kHostId), 1);
  EXPECT_EQ(lobby_ReadSeatIds(kHostId), 1);
  SetColumn("identifier1='free'");
  EXPECT_EQ(lobby_ReadSeatIds(kHostId), 0);
  g_Now = 1090.5;
  EXPECT_EQ(lobby_CheckHostAlive(kHostId), 0);
  EXPECT_EQ(Error(), LOBBY_ERR_HOST_SILENT);
}

// The other side's heartbeat on a slow service: written once a cycle of
// its own (its requests each some seconds late), on its own clock, and
// judged once a cycle of the judge's, both stretched by the service. Ten
// minutes on the fake clock, one step a second. A live side is never
// found silent, whatever its clock's base and however rarely it writes
// (less often than the judge's limit included); one that stops is found
// once the limit has passed on the judge's clock since its last write,
// and within two of the judge's cycles after that.
TEST_F(LobbyProtocol, SilenceCountsOnTheJudgesClockFromTheLastChangeSeen) {
  const double kNever = -1.0;
  const struct Case {
    const char* what;
    bool hostJudges;    // the host judges the guest in seat 1, else the guest the host
    double ahead;       // the writer's clock ahead of the judge's (behind when below 0)
    int writeEvery;     // the writer's cycle, s
    int checkEvery;     // the judge's cycle, s
    double stops;       // the writer's last write, kNever for a live one
  } cases[] = {
      {"4 s late: a guest who joined on a time0 a cycle old", true, -56.0, 56, 76, kNever},
      {"6 s late: the guest's cycle 84 s, the host's 114 s", true, -84.0, 84, 114, kNever},
      {"a guest writing every 56 s, the host checking every 20 s", true, -4.0, 56, 20, kNever},
      {"4 s late: the host writing every 76 s", false, 0.0, 76, 56, kNever},
      {"6 s late: the host writing every 114 s, the guest checking every 84 s", false, 0.0, 114, 84, kNever},
      {"a quick service: the guest stops", true, -4.0, 1, 2, 120.0},
      {"4 s late: the guest stops", true, -56.0, 56, 76, 224.0},
      {"a quick service: the host stops", false, 0.0, 1, 2, 120.0},
      {"6 s late: the host stops", false, 0.0, 114, 84, 228.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    lobby_ResetState();
    g_Now = 1000.0;
    CreateHostTable(1);
    if (c.hostJudges) {
      SetColumn("waiting='M41PAnnaID" + std::string(kHostId) + "2PBrunoID:g13PnoneID0x00004PnoneID0x0000'");
      SetColumn("identifier1='g1'");
    } else {
      JoinAsGuest();
    }
    const double limit = c.hostJudges ? kLobbyGuestSilence : kLobbyHostSilence;
    const char* column = c.hostJudges ? "time1" : "time0";
    const double start = g_Now;
    double found = kNever;
    for (int t = 0; t <= 600 && found == kNever; ++t) {
      g_Now = start + t;
      if (t % c.writeEvery == 0 && (c.stops == kNever || t <= c.stops)) {
        // The time of the writer's last 4-second tick.
        const double tick = 4.0 * static_cast<int>((g_Now + c.ahead) / 4.0);
        SetColumn(F("%s='%f'", column, tick));
      }
      if (t == 0 || t % c.checkEvery != 0) continue;
      const bool silent =
          c.hostJudges ? lobby_HostCheckSeats(kHostId) == 1 : lobby_CheckHostAlive(kHostId) == 0;
      if (silent) found = t;
    }
    if (c.stops == kNever) {
      EXPECT_EQ(found, kNever) << "a live side found silent at " << found << " s";
      EXPECT_TRUE(Error().empty()) << Error();
      continue;
    }
    ASSERT_NE(found, kNever) << "a stopped side never found";
    EXPECT_GT(found - c.stops, limit);
    EXPECT_LE(found - c.stops, limit + 2 * c.checkEvery);
    if (c.hostJudges) EXPECT_EQ(Column("identifier1"), "free");
    else EXPECT_EQ(Error(), LOBBY_ERR_HOST_SILENT);
  }
}

TEST_F(LobbyProtocol, StartCheckAndTheHostsStart) {
  CreateHostTable(1);
  JoinAsGuest();
  g_LobbyState = LobbyWaitingStart;
  EXPECT_EQ(lobby_IsGamePlaying(kHostId), LobbyStillWaiting);  // two seated, no game row
  BeHost();
  g_LocalSeat = 0;
  g_LobbyHostMode = 1;
  g_LobbyState = 0;
  // A seat still empty: nothing starts.
  EXPECT_EQ(lobby_StartGame(), 0);
  EXPECT_EQ(g_LobbyState, -1);
  EXPECT_FALSE(Column("waiting").empty());
  g_LobbyState = 0;
  ASSERT_EQ(lobby_FillWithRobots(kHostId, 2), 1);
  ASSERT_EQ(lobby_FillWithRobots(kHostId, 3), 1);
  std::string row = Column("waiting");
  BeGuest();
  g_LobbyHostMode = 0;
  g_LobbyState = LobbyWaitingStart;
  EXPECT_EQ(lobby_IsGamePlaying(kHostId), LobbyNotStarted);  // four seated
  BeHost();
  g_LobbyHostMode = 1;
  g_LobbyState = 0;
  ClearTrace();
  ASSERT_EQ(lobby_StartGame(), 1) << Error();
  std::vector<std::string> sent = Sent();
  ASSERT_EQ(sent.size(), 4u);
  EXPECT_EQ(sent[1], F("doDivivivizDeleteSingleEntrySQL(game,identifier='%s')", kHostId));
  EXPECT_EQ(sent[2].rfind(F("doDivivivizSqlQuery(INSERT INTO game VALUES('%s','%s','", row.c_str(), kHostId), 0), 0u);
  EXPECT_EQ(sent[3], F("doDivivivizDeleteSingleEntrySQL(lobby,identifier0='%s')", kHostId));
  // The game row holds the dealt, sealed record.
  std::string data = Value(F("doDivivivizGetEntrySQL(game,data,where identifier='%s')", kHostId));
  std::vector<uint8_t> bytes(VivarRecordSize + 8);
  ASSERT_EQ(vrBase64Decode(bytes.data(), data.c_str(), static_cast<uint32_t>(bytes.size())), (uint32_t)VivarRecordSize);
  EXPECT_EQ(VivarRecordChecksumOk(bytes.data()), 1);
  EXPECT_NE(Ask(F("doDivivivizGetEntrySQL(lobby,waiting,where identifier0='%s')", kHostId)), WEB_OK);  // row gone
  // The guest learns it, and a seated guest's failed read now ends quietly.
  BeGuest();
  g_LobbyHostMode = 0;
  g_LobbyState = LobbyWaitingStart;
  EXPECT_EQ(lobby_IsGamePlaying(kHostId), LobbyStarted);
  g_LobbyState = LobbySeated;
  g_LobbyPlaying = LobbyNotStarted;
  EXPECT_EQ(lobby_WriteHeartbeat(kHostId, 1.0), 0);
  EXPECT_TRUE(Error().empty());
  EXPECT_EQ(g_LobbyState, LobbySeated);
  EXPECT_EQ(g_LobbyPlaying, LobbyStarted);  // kept for the screen
  // No lobby row and no game row: the check gives up.
  Value(F("doDivivivizDeleteSingleEntrySQL(game,identifier='%s')", kHostId));
  EXPECT_EQ(lobby_IsGamePlaying(kHostId), LobbyStartFailed);
}

TEST_F(LobbyProtocol, TheListShowsOpenTablesAfterTheRobotSlot) {
  CreateHostTable(2);
  std::strcpy(g_LobbyPlayerId, "OSXhost2");
  std::strcpy(g_LobbyNickname, "Emma");
  ASSERT_EQ(lobby_CreateTable(3), 1);
  std::strcpy(g_LobbyPlayerId, "OSXhost3");
  ASSERT_EQ(lobby_CreateTable(4), 1);
  for (int s = 1; s <= 3; ++s) ASSERT_EQ(lobby_FillWithRobots(kHostId, s), 1);  // the first table is full
  g_LobbyListOffset = 0;
  LobbyListTables();
  EXPECT_EQ(g_LobbyListRows[0][0], 0);  // the robots' slot
  EXPECT_EQ(std::string(g_LobbyListRows[1]).substr(0, 5), "P5001");
  EXPECT_EQ(std::string(g_LobbyListTexts[1]).substr(0, 5), "TR046");
  EXPECT_EQ(g_LobbyListRows[2][0], 0);  // index 1 only was read on this page
  g_LobbyListOffset = 3;
  LobbyListTables();
  EXPECT_EQ(std::string(g_LobbyListRows[0]).substr(0, 6), "P10001");
  EXPECT_EQ(g_LobbyListRows[1][0], 0);
  g_NetEnabled = 0;
  LobbyListTables();
  EXPECT_EQ(g_LobbyListRows[0][0], 0);
}

TEST_F(LobbyProtocol, LongRepliesAreCutToTheBuffers) {
  CreateHostTable(1);
  std::string longId(3000, 'x');
  SetColumn("identifier1='" + longId + "'");
  SetColumn("time1='1.0'");
  g_Now = 4000.0;
  EXPECT_EQ(lobby_HostCheckSeats(kHostId), -1);  // first seen
  g_Now = 5000.0;
  // The 3,000-character identifier arrives cut to the 1,024-byte buffer
  // and still names a silent human.
  EXPECT_EQ(lobby_HostCheckSeats(kHostId), 1);
  EXPECT_EQ(Column("identifier1"), "free");
  // A row text of 8,100 characters fills most of the 8,192-byte buffer and
  // is read whole: a guest with a long name in seat 3, the texts built from
  // it cut to their own sizes.
  std::string head = "M41PAnnaID" + std::string(kHostId) + "2PnoneID0x00003P";
  std::string tail = "ID:g34PnoneID0x0000";
  std::string name(8100 - head.size() - tail.size(), 'n');
  SetColumn("waiting='" + head + name + tail + "'");
  EXPECT_EQ(lobby_ReadWaiting(kHostId), 2);
  EXPECT_STREQ(g_LobbySeatIds[0], kHostId);
  EXPECT_STREQ(g_LobbySeatIds[2], "g3");
  EXPECT_LT(std::strlen(g_LobbyOwnTableText), sizeof g_LobbyOwnTableText);
  // A reply past what one exchange carries (8,191 characters) is no reply.
  SetColumn("waiting='" + head + name + std::string(200, 'n') + tail + "'");
  EXPECT_EQ(lobby_ReadWaiting(kHostId), 0);
}

TEST_F(LobbyProtocol, WithoutTheServiceTheLocalRowIsUsed) {
  g_NetEnabled = 0;
  g_LobbyHostMode = 1;
  ASSERT_EQ(lobby_CreateTable(3), 1);
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(lobby_ReadWaiting(kHostId), 1);
  ASSERT_EQ(lobby_FillWithRobots(kHostId, 1), 1);
  ASSERT_EQ(lobby_FillWithRobots(kHostId, 2), 1);
  ASSERT_EQ(lobby_FillWithRobots(kHostId, 3), 1);
  EXPECT_EQ(lobby_ReadWaiting(kHostId), 4);
  g_LobbyOwnReady = 1;
  EXPECT_EQ(lobby_ReadReadyFlags(kHostId), 1);
  ASSERT_EQ(lobby_FreeSeat(kHostId, 2), 1);
  EXPECT_STREQ(g_LobbyLocalRow, F("P5001PAnnaID%s2PROBOT0ID:0xffffffff3PnoneID:0x00004PROBOT2ID:0xfffffffd",
                                  kHostId).c_str());
  EXPECT_EQ(lobby_ReadWaiting(kHostId), 3);
  EXPECT_EQ(lobby_WriteHeartbeat(kHostId, 1.0), 0);
  EXPECT_EQ(lobby_IsGamePlaying(kHostId), LobbyNotStarted);
  EXPECT_TRUE(Sent().empty());
}

}  // namespace
