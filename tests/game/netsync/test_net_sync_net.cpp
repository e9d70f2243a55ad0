// The record through the local web service: written and read back byte for
// byte, bad records refused, applied only off the local seat's turn, and
// the heartbeat's seats, flags and codes over seeded times.
#include <algorithm>
#include <cstring>
#include <vector>

#include "../../net/web_service_fixture.h"
#include "../game_fixture.h"
#include "core/codecs/base64.h"
#include "core/codecs/crc.h"
#include "game/netsync/net_game_sync.h"
#include "game/netsync/net_service.h"

namespace {

double g_FakeNow = 0.0;
double FakeClock() { return g_FakeNow; }

class NetSyncTest : public WebServiceTest {
 protected:
  void SetUp() override {
    WebServiceTest::SetUp();
    vrCrc32Init();
    ResetGame();
    g_GameSynced = 0;
    doDivivivizSetRequestPorts(service.Port(), service.Port());
    vivar_NetSetServiceHost("127.0.0.1");
    vivar_NetSetClock(FakeClock);
    g_FakeNow = 1000.0;
    g_NetEnabled = 1;
    std::strcpy(g_NetGameId, "GAME-1");
    std::strcpy(g_SessionText, "ID:5|ID:6|ID:7|ID:8");
    // The game table's columns: playing, identifier, data, time0..time3.
    Sql("INSERT INTO game VALUES('ID:5|ID:6|ID:7|ID:8','GAME-1','','0','0','0','0')");
  }
  void TearDown() override {
    vivar_NetSetClock(nullptr);
    vivar_ResetGameState();
  }
  // A sealed stored form of the current record.
  std::vector<uint8_t> Sealed() {
    std::vector<uint8_t> bytes(VivarRecordSize);
    VivarRecordToBytes(g_VivarGame, bytes.data());
    VivarRecordSeal(bytes.data());
    return bytes;
  }
  void PutData(const std::vector<uint8_t>& bytes) {
    std::vector<char> text(vrBase64EncodedLength(static_cast<uint32_t>(bytes.size())) + 1);
    vrBase64Encode(text.data(), bytes.data(), static_cast<uint32_t>(bytes.size()));
    Sql(F("UPDATE game SET data='%s' WHERE identifier='GAME-1'", text.data()));
  }
  void SetTimes(double t0, double t1, double t2, double t3) {
    Sql(F("UPDATE game SET time0='%f' WHERE identifier='GAME-1'", t0));
    Sql(F("UPDATE game SET time1='%f' WHERE identifier='GAME-1'", t1));
    Sql(F("UPDATE game SET time2='%f' WHERE identifier='GAME-1'", t2));
    Sql(F("UPDATE game SET time3='%f' WHERE identifier='GAME-1'", t3));
  }
  void FillRecord() {
    g_VivarGame.dealsToPlay = 10;
    g_VivarGame.currentPlayer = 2;
    g_VivarGame.dealer = 1;
    for (int s = 0; s < 4; ++s) {
      std::snprintf(g_VivarGame.seatIds[s], VivarIdSize, "ID:%d", 5 + s);
      std::snprintf(g_VivarGame.seatNames[s], VivarNameSize, "Player%d", s);
      for (int i = 0; i < 18; ++i) g_VivarGame.hands[s][i] = static_cast<uint8_t>(s * 18 + i + 1);
    }
    g_VivarGame.scores[1] = -240;
    g_VivarGame.gameClock = 321.5;
  }
};

TEST_F(NetSyncTest, SentRecordReadsBackByteForByte) {
  FillRecord();
  ASSERT_EQ(vivar_NetGameSendRecord(g_SessionText), 1);
  EXPECT_EQ(g_ReceiveRequested, 0);
  std::vector<uint8_t> expected = Sealed();

  std::string text = Value("doDivivivizGetEntrySQL(game,data,WHERE identifier='GAME-1')");
  EXPECT_EQ(text.size(), 6772u);
  std::vector<uint8_t> stored(VivarRecordSize + 3);
  ASSERT_EQ(vrBase64Decode(stored.data(), text.c_str(), static_cast<uint32_t>(stored.size())),
            static_cast<uint32_t>(VivarRecordSize));
  stored.resize(VivarRecordSize);
  EXPECT_EQ(stored, expected);
  uint32_t crc = vrCrc32(0, stored.data() + 4, VivarRecordSize - 4);
  EXPECT_EQ(stored[0] | stored[1] << 8 | stored[2] << 16 | static_cast<uint32_t>(stored[3]) << 24, crc);
  EXPECT_EQ(g_VivarGame.checksum, crc);

  vivar_NetGameReceiveRecord(g_SessionText);
  EXPECT_EQ(g_RecordReceived, 1);
  EXPECT_EQ(std::memcmp(g_VivarGameIncoming, expected.data(), VivarRecordSize), 0);
}

TEST_F(NetSyncTest, BadRecordsAreRefused) {
  FillRecord();
  std::vector<uint8_t> good = Sealed();
  std::memcpy(g_VivarGameIncoming, good.data(), VivarRecordSize);

  std::vector<uint8_t> marker230 = good;
  marker230[VivarRecordSize - 1] = 230;
  VivarRecordSeal(marker230.data());  // checksum right, marker wrong
  std::vector<uint8_t> bitOff = good;
  bitOff[0] ^= 0x10;
  std::vector<uint8_t> tooLong = good;
  tooLong.resize(VivarRecordSize + 3, 231);
  std::vector<uint8_t> tooShort(good.begin(), good.end() - 3);
  std::vector<uint8_t> badSeat = good;  // a sealed record whose dealer is no seat
  badSeat[36] = 9;
  VivarRecordSeal(badSeat.data());

  struct Case { const char* name; const std::vector<uint8_t>* bytes; };
  const Case cases[] = {{"marker 230", &marker230}, {"checksum one bit off", &bitOff},
                        {"longer than a record", &tooLong}, {"shorter than a record", &tooShort},
                        {"seat out of range", &badSeat}};
  std::vector<uint8_t> before(g_VivarGameIncoming, g_VivarGameIncoming + VivarRecordSize);
  for (const Case& c : cases) {
    g_RecordReceived = 1;
    PutData(*c.bytes);
    vivar_NetGameReceiveRecord(g_SessionText);
    EXPECT_EQ(g_RecordReceived, 0) << c.name;
    EXPECT_EQ(g_PingFailed.load(), 0) << c.name;  // 30 bad replies raise nothing
    EXPECT_EQ(std::memcmp(g_VivarGameIncoming, before.data(), VivarRecordSize), 0) << c.name;
  }
  // The good record still passes.
  PutData(good);
  vivar_NetGameReceiveRecord(g_SessionText);
  EXPECT_EQ(g_RecordReceived, 1);
}

TEST_F(NetSyncTest, ServiceOutOfUseForThirtyTriesMakesTheRecordUnreadable) {
  g_NetEnabled = 0;
  g_RecordReceived = 1;
  vivar_NetGameReceiveRecord(g_SessionText);
  EXPECT_EQ(g_RecordReceived, 0);
  EXPECT_EQ(g_PingFailed.load(), 1);
  EXPECT_EQ(g_RecordUnreadable, 1);
  EXPECT_EQ(vivar_NetGameSendRecord(g_SessionText), 0);
  EXPECT_EQ(g_ReceiveRequested, 1);
}

TEST_F(NetSyncTest, ReceivedRecordAppliedOnlyOffTheLocalSeatsTurn) {
  FillRecord();
  ASSERT_EQ(vivar_NetGameSendRecord(g_SessionText), 1);
  VivarGameRecord sent = g_VivarGame;
  vivar_NetGameReceiveRecord(g_SessionText);
  ASSERT_EQ(g_RecordReceived, 1);

  // The local copy moves on meanwhile (its own turn, seat 2).
  g_VivarGame.scores[0] = 999;
  g_LocalSeat = 2;
  NetGameApplyRecord();
  EXPECT_EQ(g_RecordReceived, 1);
  EXPECT_EQ(g_VivarGame.scores[0], 999);

  g_SoloGame = 1;
  g_LocalSeat = 0;
  NetGameApplyRecord();
  EXPECT_EQ(g_VivarGame.scores[0], 999);

  g_SoloGame = 0;
  NetGameApplyRecord();
  EXPECT_EQ(g_RecordReceived, 0);
  EXPECT_EQ(g_VivarGame.scores[0], sent.scores[0]);
  EXPECT_EQ(g_VivarGame.scores[1], -240);
  EXPECT_EQ(std::memcmp(g_VivarGame.hands, sent.hands, sizeof sent.hands), 0);
  EXPECT_DOUBLE_EQ(g_VivarGame.gameClock, 321.5);
}

// A case's name as a test name: every character outside letters and digits
// becomes '_'.
template <typename Case>
std::string CaseName(const testing::TestParamInfo<Case>& info) {
  std::string n = info.param.name;
  for (char& ch : n)
    if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return n;
}

struct HeartbeatCase {
  const char* name;
  // Per seat: seconds on this program's clock since its heartbeat last
  // changed in the row at the final call; kNever for a seat that never
  // wrote (0 in the row), kOutOfRange for a time past any clock.
  double silentFor[4];
  int localSeat;
  uint32_t currentPlayer;
  double idleFor;         // seconds since the turn started
  int robots;             // seats 1..n named as robots
  // Expected.
  int idleSeat, idleReplace, silentSeat, silentReplace;
  int pingFailed, localIdle, seatSilent, synced;
};
constexpr double kNever = -1.0;
constexpr double kOutOfRange = -2.0;

class HeartbeatTest : public NetSyncTest, public testing::WithParamInterface<HeartbeatCase> {};

// The heartbeats as this program reads them over time: one call at each
// moment a seat's time changed in the row (each seat's new time is written
// on a clock of its own, here 700 s behind the judge's), then one at 5000.
TEST_P(HeartbeatTest, SeatsFlagsAndCodes) {
  const HeartbeatCase& c = GetParam();
  FillRecord();
  g_VivarGame.currentPlayer = c.currentPlayer;
  g_LocalSeat = c.localSeat;
  for (int s = 0; s < 4; ++s) std::snprintf(g_SeatNames[s], sizeof g_SeatNames[s], "ID:%d", 5 + s);
  for (int s = 1; s <= c.robots; ++s) std::snprintf(g_SeatNames[s], sizeof g_SeatNames[s], "0x%x", 0u - s);
  std::vector<double> moments;
  for (double d : c.silentFor)
    if (d >= 0.0) moments.push_back(d);
  moments.push_back(0.0);
  std::sort(moments.rbegin(), moments.rend());
  moments.erase(std::unique(moments.begin(), moments.end()), moments.end());
  double times[4] = {0, 0, 0, 0};
  for (double d : moments) {
    g_FakeNow = 5000.0 - d;
    for (int s = 0; s < 4; ++s) {
      if (c.silentFor[s] == kOutOfRange) times[s] = 4e53;
      if (c.silentFor[s] >= 0.0 && c.silentFor[s] <= d) times[s] = g_FakeNow - 700.0 + s;
    }
    SetTimes(times[0], times[1], times[2], times[3]);
    g_LastHeartbeat = -1e9;  // each call a full heartbeat
    g_TurnStartTime = 5000.0 - c.idleFor;
    vivar_NetGameHeartbeat(c.localSeat, g_FakeNow);
  }
  ASSERT_DOUBLE_EQ(g_FakeNow, 5000.0);

  EXPECT_EQ(g_DepartedSeat[VivarDepartedIdle].seat, c.idleSeat);
  EXPECT_EQ(g_DepartedSeat[VivarDepartedIdle].replace, c.idleReplace);
  EXPECT_EQ(g_DepartedSeat[VivarDepartedSilent].seat, c.silentSeat);
  EXPECT_EQ(g_DepartedSeat[VivarDepartedSilent].replace, c.silentReplace);
  EXPECT_EQ(g_PingFailed.load(), c.pingFailed);
  EXPECT_EQ(g_LocalPlayerIdle, c.localIdle);
  EXPECT_EQ(g_SeatSilent, c.seatSilent);
  EXPECT_EQ(g_GameSynced, c.synced);
  // The local seat's own time went into the row.
  EXPECT_EQ(std::atof(Value(F("doDivivivizGetEntrySQL(game,time%d,where playing='%s')", c.localSeat, g_SessionText))
                          .c_str()),
            5000.0);
}

const double N = kNever;
const HeartbeatCase kHeartbeats[] = {
    // name, silent for, local, current, idle, robots -> idle, replace, silent, replace, failed, idle, silent, synced
    {"all within 20 s", {15, 10, 5, 0}, 0, 1, 10, 0, -1, 0, -1, 0, 0, 0, 0, 1},
    {"a seat 30 s unchanged is silent", {0, 0, 30, 0}, 0, 1, 10, 0, -1, 0, 2, 0, 0, 0, 0, 1},
    {"40 s unchanged: the host replaces it", {0, 0, 40, 0}, 0, 1, 10, 0, -1, 0, 2, 1, 0, 0, 0, 1},
    {"40 s unchanged seen by a guest: no replace", {0, 0, 40, 0}, 1, 1, 10, 0, -1, 0, 2, 0, 0, 0, 0, 1},
    {"130 s unchanged ends the game", {0, 0, 130, 0}, 0, 1, 10, 0, -1, 0, 2, 1, 1, 0, 1, 1},
    // A seat that never wrote (0, as the row is made) is on its way in: not
    // silent however long the others run, and the game not yet synced.
    {"a seat without heartbeat: not synced", {10, 5, N, 0}, 0, 1, 10, 0, -1, 0, -1, 0, 0, 0, 0, 0},
    {"a seat without heartbeat beside a silent one", {0, 0, N, 30}, 0, 1, 10, 0, -1, 0, 3, 0, 0, 0, 0, 0},
    {"a guest on its way in seen by a guest", {0, N, 0, N}, 2, 1, 10, 0, -1, 0, -1, 0, 0, 0, 0, 0},
    // A time past any clock (a damaged row) reads as none, as an unwritten one.
    {"a time out of range reads as none", {0, kOutOfRange, 0, 0}, 0, 1, 10, 0, -1, 0, -1, 0, 0, 0, 0, 0},
    // Among the seats that wrote, the silent one still counts.
    {"a written seat 130 s unchanged beside a new one", {0, 130, N, 0}, 0, 1, 10, 0, -1, 0, 1, 1, 1, 0, 1, 0},
    {"current player idle 100 s", {0, 0, 0, 0}, 0, 3, 100, 0, 3, 0, -1, 0, 0, 0, 0, 1},
    {"idle 130 s: the host replaces it", {0, 0, 0, 0}, 0, 3, 130, 0, 3, 1, -1, 0, 0, 0, 0, 1},
    {"idle 130 s on the local seat", {0, 0, 0, 0}, 3, 3, 130, 0, 3, 0, -1, 0, 1, 1, 0, 1},
    {"host's own turn is never idle", {0, 0, 0, 0}, 1, 0, 500, 0, -1, 0, -1, 0, 0, 0, 0, 1},
    {"three robots: no checks", {0, N, N, N}, 0, 2, 500, 3, -1, 0, -1, 0, 0, 0, 0, 1},
    // The last seat silent: found as any other (a guest who joined after the
    // host's robots sits there).
    {"the last seat 40 s unchanged", {0, 0, 0, 40}, 0, 1, 10, 0, -1, 0, 3, 1, 0, 0, 0, 1},
    {"the last seat silent beside robots", {0, 0, 0, 40}, 0, 1, 10, 2, -1, 0, 3, 1, 0, 0, 0, 1},
};
INSTANTIATE_TEST_SUITE_P(Cases, HeartbeatTest, testing::ValuesIn(kHeartbeats),
                         CaseName<HeartbeatCase>);

// A host (seat 0, robots in seats 2 and 3) judging its guest (seat 1)
// through a slow service: each side rewrites its heartbeat once a network
// cycle (a ping, a record and five heartbeat requests, 42 s at 6 s an
// answer), the guest on a clock that started when it reached the game, a
// lobby cycle after the host. A live guest keeps its seat for ten minutes;
// a guest whose heartbeat stopped is found after 120 s of the host's clock.
struct SlowSeatCase {
  const char* name;
  double guestBehind;  // the guest's clock behind the host's, seconds
  double period;       // each side's heartbeat rewritten this often
  double stopsAt;      // the guest's heartbeat stops then (host's clock, from the start)
  bool ended;          // the host ends the game with the silent-seat reason
};

class SlowSeatTest : public NetSyncTest, public testing::WithParamInterface<SlowSeatCase> {};

TEST_P(SlowSeatTest, SilenceCountedOnTheJudgesClock) {
  const SlowSeatCase& c = GetParam();
  FillRecord();
  g_LocalSeat = 0;
  g_RobotsInGame = 1;
  for (int s = 0; s < 4; ++s) std::snprintf(g_SeatNames[s], sizeof g_SeatNames[s], "ID:%d", 5 + s);
  for (int s = 2; s <= 3; ++s) std::snprintf(g_SeatNames[s], sizeof g_SeatNames[s], "0x%x", 0u - (s - 1));
  const double start = 1000.0, minutes10 = 600.0;
  double guestTime = 0.0, endedAt = -1.0, lastGuestChange = start;
  for (double t = 0.0; t <= minutes10 && endedAt < 0.0; t += c.period) {
    g_FakeNow = start + t;
    g_VivarGame.currentPlayer = static_cast<uint32_t>(t / c.period) % 2 ? 1 : 0;
    g_TurnStartTime = g_FakeNow;  // the turns move on: nobody idle
    if (t < c.stopsAt) {
      guestTime = g_FakeNow - c.guestBehind;
      lastGuestChange = g_FakeNow;
      Sql(F("UPDATE game SET time1='%f' WHERE identifier='GAME-1'", guestTime));
    }
    g_LastHeartbeat = -1e9;
    vivar_NetGameHeartbeat(0, g_FakeNow);
    if (g_PingFailed.load()) endedAt = g_FakeNow;
  }
  EXPECT_EQ(g_GameSynced, 1);
  if (!c.ended) {
    EXPECT_EQ(g_PingFailed.load(), 0) << "ended at " << endedAt;
    EXPECT_EQ(g_SeatSilent, 0);
    EXPECT_EQ(g_DepartedSeat[VivarDepartedSilent].seat, VivarNoSeat);
    return;
  }
  ASSERT_EQ(g_PingFailed.load(), 1);
  EXPECT_EQ(g_SeatSilent, 1);
  EXPECT_EQ(g_DepartedSeat[VivarDepartedSilent].seat, 1);
  // Found once 120 s passed without a change seen, within a cycle.
  EXPECT_GT(endedAt - lastGuestChange, static_cast<double>(VivarSilentFailed));
  EXPECT_LE(endedAt - lastGuestChange, VivarSilentFailed + 2 * c.period);
}

const SlowSeatCase kSlowSeats[] = {
    {"quick service, clocks together", 0, 10, 1e9, false},
    {"answers 6 s late, guest 130 s behind", 130, 30, 1e9, false},
    {"answers 6 s late, guest 100 s behind", 100, 42, 1e9, false},
    {"guest 130 s ahead", -130, 30, 1e9, false},
    {"guest stopped after two minutes", 130, 30, 120, true},
    {"guest stopped, clocks together", 0, 10, 200, true},
};
INSTANTIATE_TEST_SUITE_P(Cases, SlowSeatTest, testing::ValuesIn(kSlowSeats),
                         CaseName<SlowSeatCase>);

TEST_F(NetSyncTest, HeartbeatSlowsToTenSecondsOnceSynced) {
  SetTimes(1000, 1000, 1000, 1000);
  g_FakeNow = 2000.0;
  vivar_NetGameHeartbeat(0, g_FakeNow);
  ASSERT_EQ(g_GameSynced, 1);
  g_FakeNow = 2009.0;
  vivar_NetGameHeartbeat(0, g_FakeNow);  // too soon: nothing written
  EXPECT_EQ(std::atof(Value("doDivivivizGetEntrySQL(game,time0,where playing='ID:5|ID:6|ID:7|ID:8')").c_str()), 2000.0);
  g_FakeNow = 2010.5;
  vivar_NetGameHeartbeat(0, g_FakeNow);
  EXPECT_EQ(std::atof(Value("doDivivivizGetEntrySQL(game,time0,where playing='ID:5|ID:6|ID:7|ID:8')").c_str()), 2010.5);
}

}  // namespace
