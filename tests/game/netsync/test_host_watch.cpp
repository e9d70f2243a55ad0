// The network game's watch over the host and its row, driven cycle by cycle
// on a fake clock against a fake service (the game's sender replaced): the
// row's reads answered, turned down by the service, timed out by it, not
// reaching it at all, or answered empty; the host writing new times or
// records or not. Each case runs the network thread's work of one second
// (the record read, then the heartbeat) for up to 400 s and shows when the
// game ended and with which "Error" value for the error screen.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>

#include "../game_fixture.h"
#include "core/codecs/base64.h"
#include "core/codecs/crc.h"
#include "game/netsync/net_game_sync.h"
#include "game/netsync/net_host_watch.h"
#include "game/netsync/net_service.h"
#include "game/screen/deal_frame.h"
#include "net/web_request.h"

namespace {

const double kStart = 1000.0;  // the fake clock at the game's start
const int kHorizon = 400;      // seconds a case runs at most
const int kNever = -1;

double g_Now = kStart;
double Clock() { return g_Now; }

// How the fake service answers the reads of the game row.
enum class Reads {
  Answered,     // the row's values
  Refused,      // "error: ..." as for a missing row
  TimedOut,     // the service's "timeout"
  Unreachable,  // no connection
  Empty,        // a reply with nothing in it
};

// The fake service's game row and its way of answering, per second of the case.
struct Row {
  Reads reads = Reads::Answered;
  double times[4] = {kStart, kStart, kStart, kStart};
  std::string record;
};
Row g_Row;

int FakeSend(const char*, const char* command, char* reply, int, size_t replySize) {
  auto put = [&](const std::string& text) {
    if (reply && replySize) std::snprintf(reply, replySize, "%s", text.c_str());
  };
  std::string c = command;
  if (c == "ping") {
    put("pong");
    return WEB_OK;
  }
  // The heartbeat's write answers "ok" whether the row is there or not, as
  // an UPDATE matching no row does.
  int seat = -1;
  double value = 0.0;
  if (std::sscanf(command, "doDivivivizSqlQuery(UPDATE game SET time%d='%lf'", &seat, &value) == 2) {
    if (seat >= 0 && seat < 4) g_Row.times[seat] = value;
    put("ok");
    return WEB_OK;
  }
  if (c.rfind("doDivivivizGetEntrySQL(game,", 0) != 0) {
    put("error: unknown request");
    return WEB_REFUSED_REPLY;
  }
  switch (g_Row.reads) {
    case Reads::Refused:
      put("error: no such row");
      return WEB_REFUSED_REPLY;
    case Reads::TimedOut:
      return WEB_REFUSED_REPLY;  // the client leaves the buffer as it was
    case Reads::Unreachable:
      return WEB_CONNECT_FAILED;
    case Reads::Empty:
      put("");
      return WEB_OK;
    case Reads::Answered:
      break;
  }
  if (c.rfind("doDivivivizGetEntrySQL(game,data,", 0) == 0) {
    put(g_Row.record);
  } else if (std::sscanf(command, "doDivivivizGetEntrySQL(game,time%d,", &seat) == 1 && seat >= 0 && seat < 4) {
    char text[64];
    std::snprintf(text, sizeof text, "%f", g_Row.times[seat]);
    put(text);
  }
  return WEB_OK;
}

// The host's record as the row holds it, with a mark that tells records apart.
std::string RecordText(int mark) {
  VivarGameRecord g = g_VivarGame;
  g.gameClock = mark;
  uint8_t bytes[VivarRecordSize];
  VivarRecordToBytes(g, bytes);
  VivarRecordSeal(bytes);
  std::string text(vrBase64EncodedLength(VivarRecordSize) + 1, '\0');
  vrBase64Encode(&text[0], bytes, VivarRecordSize);
  text.resize(std::strlen(text.c_str()));
  return text;
}

struct WatchCase {
  const char* name;
  int localSeat;
  int robots;          // seats 3, 2, 1 (from the last) named as robots
  Reads reads;         // how the row's reads are answered from second 0
  int readsUntil;      // ... until this second, answered after (kNever: for good)
  int hostTimeEvery;   // the host writes a new heartbeat time every n s (0: never)
  int recordEvery;     // the host writes a new record every n s (0: never)
  bool hostTimeRead;   // seat 0's time reads are answered (else refused alone)
  // Expected: the second the game ends (kNever: it goes on to the horizon),
  // within one cycle, and the "Error" value the error screen gets.
  int endsAt;
  int error;
};

class HostWatchTest : public testing::TestWithParam<WatchCase> {
 protected:
  void SetUp() override {
    vrCrc32Init();
    ResetGame();
    vivar_NetResetSync();
    vivar_NetSetSender(FakeSend);
    vivar_NetSetClock(Clock);
    g_NetEnabled = 1;
    g_Now = kStart;
    std::strcpy(g_NetGameId, "WIN32host");
    std::strcpy(g_SessionText, "ID:5|ID:6|ID:7|ID:8");
    for (int s = 0; s < 4; ++s) {
      std::snprintf(g_VivarGame.seatIds[s], VivarIdSize, "ID:%d", 5 + s);
      std::snprintf(g_SeatNames[s], sizeof g_SeatNames[s], "ID:%d", 5 + s);
    }
    // The host's turn from the start: the idle rules stay out of the cases.
    g_VivarGame.currentPlayer = 0;
    g_TurnStartTime = kStart;
    g_Row = Row();
    g_Row.record = RecordText(0);
  }
  void TearDown() override {
    vivar_NetSetSender(nullptr);
    vivar_NetSetClock(nullptr);
    vivar_ResetGameState();
  }
};

// A field of the row read alone turns down: only seat 0's time.
int RefuseHostTime(const char* host, const char* command, char* reply, int port, size_t size) {
  if (std::strncmp(command, "doDivivivizGetEntrySQL(game,time0,", 34) == 0) {
    if (reply && size) std::snprintf(reply, size, "error: no such row");
    return WEB_REFUSED_REPLY;
  }
  return FakeSend(host, command, reply, port, size);
}

TEST_P(HostWatchTest, EndsWhenTheHostIsGoneAndNotBefore) {
  const WatchCase& c = GetParam();
  g_LocalSeat = c.localSeat;
  for (int k = 0; k < c.robots; ++k)
    std::snprintf(g_SeatNames[3 - k], sizeof g_SeatNames[3 - k], "0x%x", 0u - static_cast<uint32_t>(3 - k));
  if (!c.hostTimeRead) vivar_NetSetSender(RefuseHostTime);
  g_Row.reads = c.reads;
  int endedAt = kNever;
  for (int t = 0; t <= kHorizon && endedAt == kNever; ++t) {
    g_Now = kStart + t;
    if (c.readsUntil != kNever && t >= c.readsUntil) g_Row.reads = Reads::Answered;
    if (c.hostTimeEvery && t % c.hostTimeEvery == 0) g_Row.times[0] = g_Now;
    if (c.recordEvery && t % c.recordEvery == 0) g_Row.record = RecordText(t);
    // The network thread's second: the record read off the local seat's
    // turn (it is always another's here), then the heartbeat.
    vivar_NetGameReceiveRecord(g_SessionText);
    vivar_NetGameHeartbeat(g_LocalSeat, vivar_NetClock());
    if (g_PingFailed.load()) endedAt = t;
  }
  if (c.endsAt == kNever) {
    EXPECT_EQ(endedAt, kNever) << "ended with " << VivarFailureErrorCode(1);
    return;
  }
  EXPECT_GE(endedAt, c.endsAt);
  EXPECT_LE(endedAt, c.endsAt + 1);
  EXPECT_EQ(VivarFailureErrorCode(1), c.error);
}

void PrintTo(const WatchCase& c, std::ostream* os) { *os << c.name; }

const int kRowGone = VivarRowGoneSeconds, kSilence = VivarHostSilenceLimit + 1;
const WatchCase kCases[] = {
    // name, local seat, robots, reads, until, host time every, record every, time0 read -> ends at, error
    // The row gone: the service turns every read down; a guest knows it
    // for sure once that has lasted, and so does a host with a person at
    // its table; a host against three robots plays on without its row.
    {"row gone", 1, 2, Reads::Refused, kNever, 0, 0, true, kRowGone, 8},
    {"row gone, no robots", 2, 0, Reads::Refused, kNever, 0, 0, true, kRowGone, 8},
    {"row gone seen by the host", 0, 2, Reads::Refused, kNever, 0, 0, true, kRowGone, 8},
    {"row gone, host against three robots", 0, 3, Reads::Refused, kNever, 0, 0, true, kNever, 0},
    // A passing refusal, answered again before it proves anything.
    {"refused for 9 s, then answered", 1, 2, Reads::Refused, 9, 10, 0, true, kNever, 0},
    // Nothing proves the row gone: the host's silence ends the game.
    {"reads failing", 1, 2, Reads::Unreachable, kNever, 10, 30, true, kSilence, 10},
    {"the service's time-outs", 1, 2, Reads::TimedOut, kNever, 10, 30, true, kSilence, 10},
    {"empty replies", 1, 2, Reads::Empty, kNever, 10, 30, true, kSilence, 10},
    {"host gone, its row stays", 1, 2, Reads::Answered, kNever, 0, 0, true, kSilence, 10},
    {"host gone, its row stays, no robots", 3, 0, Reads::Answered, kNever, 0, 0, true, kSilence, 10},
    // The host alive but slow: news now and then, never a false end.
    {"host alive, a time every 100 s", 1, 2, Reads::Answered, kNever, 100, 0, true, kNever, 0},
    {"host alive, a record every 110 s", 1, 2, Reads::Answered, kNever, 0, 110, false, kNever, 0},
    {"host alive, reads failing for 110 s", 1, 2, Reads::Unreachable, 110, 10, 0, true, kNever, 0},
    // The host is not ended by its guests' silence (the seats' rule is its own).
    {"host, reads failing", 0, 2, Reads::Unreachable, kNever, 0, 0, true, kNever, 0},
};
INSTANTIATE_TEST_SUITE_P(Cases, HostWatchTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<WatchCase>& info) {
                           std::string n = info.param.name;
                           for (char& ch : n)
                             if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });

// What a read proved, from the request's result and whether the service's
// reply came into the buffer.
TEST(RowRead, FromTheResultAndTheReply) {
  EXPECT_EQ(vivar_NetRowReadOf(WEB_OK, ""), VivarRowAnswered);
  EXPECT_EQ(vivar_NetRowReadOf(WEB_OK, "1000.0"), VivarRowAnswered);
  EXPECT_EQ(vivar_NetRowReadOf(WEB_REFUSED_REPLY, "error: whatever the service says"), VivarRowRefused);
  EXPECT_EQ(vivar_NetRowReadOf(WEB_REFUSED_REPLY, ""), VivarRowUnknown);  // its time-out
  for (int r : {WEB_SEND_FAILED, WEB_STARTUP_FAILED, WEB_HOST_UNKNOWN, WEB_CONNECT_FAILED, WEB_RECV_FAILED})
    EXPECT_EQ(vivar_NetRowReadOf(r, "error: stale"), VivarRowUnknown) << r;
}

// A hung service: every request takes the request client's 10 s; thirty
// record reads in a row must not outlast the host's silence by more than
// one request.
double g_HungNow = kStart;
double HungClock() { return g_HungNow; }
int Hung(const char*, const char*, char*, int, size_t) {
  g_HungNow += 10.0;
  return WEB_RECV_FAILED;
}

TEST_F(HostWatchTest, AHungServiceEndsTheReadsAtTheSilenceLimit) {
  g_LocalSeat = 1;
  vivar_NetSetClock(HungClock);
  vivar_NetSetSender(Hung);
  const double start = g_HungNow;
  EXPECT_EQ(vivar_NetWatchHost(vivar_NetClock()), 0);  // the first look starts the period
  while (!g_PingFailed.load() && g_HungNow - start < 1000.0) vivar_NetGameReceiveRecord(g_SessionText);
  EXPECT_EQ(g_SeatSilent, 1);
  EXPECT_LE(g_HungNow - start, VivarHostSilenceLimit + 10.0);
  EXPECT_EQ(VivarFailureErrorCode(0), 10);  // not 3 (the program's end): the service's loss has a reason
}

// A clock set back (as the lobby sets it) restarts the period: never a
// period of minus the jump, which would end the game at once or never.
TEST_F(HostWatchTest, AClockSetBackRestartsThePeriod) {
  g_LocalSeat = 1;
  g_Row.reads = Reads::Unreachable;
  vivar_NetGameHeartbeat(1, vivar_NetClock());
  g_Now = kStart + 100.0;
  vivar_NetGameHeartbeat(1, vivar_NetClock());
  g_Now = 5.0;  // set back
  vivar_NetGameHeartbeat(1, vivar_NetClock());
  g_Now = 5.0 + VivarHostSilenceLimit;
  vivar_NetGameHeartbeat(1, vivar_NetClock());
  EXPECT_EQ(g_PingFailed.load(), 0);
  g_Now = 5.0 + VivarHostSilenceLimit + 1.0;
  vivar_NetGameHeartbeat(1, vivar_NetClock());
  EXPECT_EQ(g_PingFailed.load(), 1);
  EXPECT_EQ(g_SeatSilent, 1);
}

// A new game starts its watch afresh: what the last one heard or counted
// does not carry over.
TEST_F(HostWatchTest, ANewGameStartsAfresh) {
  g_LocalSeat = 1;
  g_Row.reads = Reads::Refused;
  for (int t = 0; t < VivarRowGoneSeconds; ++t) {
    g_Now = kStart + t;
    vivar_NetGameReceiveRecord(g_SessionText);
  }
  EXPECT_EQ(g_PingFailed.load(), 0);
  vivar_NetResetGameFlags();
  const double restart = kStart + VivarRowGoneSeconds + 1;
  g_Now = restart;
  vivar_NetGameReceiveRecord(g_SessionText);
  EXPECT_EQ(g_PingFailed.load(), 0) << "the last game's refusals counted";
  // The new game's own refusals still count.
  g_Now = restart + VivarRowGoneSeconds;
  vivar_NetGameReceiveRecord(g_SessionText);
  EXPECT_EQ(g_PingFailed.load(), 1);
  EXPECT_EQ(g_RecordUnreadable, 1);
}

// A game that ended here stays ended until the next one: the next game's
// watch starts afresh.
TEST_F(HostWatchTest, AnEndedGameDoesNotEndTheNext) {
  g_LocalSeat = 1;
  g_Row.reads = Reads::Unreachable;
  vivar_NetGameHeartbeat(1, vivar_NetClock());
  g_Now = kStart + VivarHostSilenceLimit + 1;
  vivar_NetGameHeartbeat(1, vivar_NetClock());
  ASSERT_EQ(g_SeatSilent, 1);
  EXPECT_EQ(vivar_NetWatchHost(vivar_NetClock()), 1);
  // The game screen of the next game.
  vivar_NetResetGameFlags();
  g_PingFailed = 0;
  g_Row.reads = Reads::Answered;
  g_Now += 1.0;
  vivar_NetGameReceiveRecord(g_SessionText);
  EXPECT_EQ(g_RecordReceived, 1) << "the reads stopped for good";
  EXPECT_EQ(vivar_NetWatchHost(vivar_NetClock()), 0);
}

}  // namespace
