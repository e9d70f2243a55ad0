#include "game/netsync/net_game_sync.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/codecs/base64.h"
#include "game/game_state.h"
#include "game/netsync/net_host_watch.h"
#include "game/netsync/net_service.h"
#include "net/web_request.h"
#include "platform/window/glfw.h"

std::atomic<uint8_t> g_NetThreadRun{0};
char g_SessionText[VivarSessionTextSize];
char g_NetGameId[VivarNetGameIdSize];
char g_NetTextBuffer[VivarNetTextSize];
uint8_t g_VivarGameIncoming[VivarRecordSize];
uint8_t g_RecordReceived = 0;
uint8_t g_ReceiveRequested = 0;
std::atomic<uint8_t> g_PingFailed{0};
uint8_t g_RecordUnreadable = 0;
uint8_t g_LocalPlayerIdle = 0;
uint8_t g_SeatSilent = 0;
double g_LastHeartbeat = 0.0;
double g_SeatHeartbeats[4];
double g_IdleSeconds = 0.0;
double g_TurnStartTime = 0.0;
VivarDepartedSeat g_DepartedSeat[2] = {{VivarNoSeat, 0}, {VivarNoSeat, 0}};
std::atomic<int32_t> g_IdleNoticedSeconds{VivarIdleNoticed};
std::atomic<int32_t> g_IdleReplacedSeconds{VivarIdleReplaced};

namespace {

const char* const kGameTable = "game";

double DefaultClock() { return glfwGetTime(); }
double (*g_Clock)() = DefaultClock;
thread_local bool t_StopWatch = false;

// Text search bounded by the field's size (a field from the network may lack its NUL).
bool FieldContains(const char* field, size_t size, const char* needle) {
  size_t n = strnlen(field, size);
  size_t k = std::strlen(needle);
  if (k > n) return false;
  for (size_t i = 0; i + k <= n; ++i)
    if (std::memcmp(field + i, needle, k) == 0) return true;
  return false;
}

// The record's identifier of a seat contains the text; a seat of -1 (none)
// has no identifier to test, so it contains nothing.
bool SeatIdContains(int seat, const char* needle) {
  if (seat < 0 || seat > 3) return false;
  return FieldContains(g_VivarGame.seatIds[seat], VivarIdSize, needle);
}

bool SeatNameIsRobot(int seat) { return FieldContains(g_SeatNames[seat], sizeof g_SeatNames[seat], "xff"); }

bool SessionContains(const char* needle) {
  return FieldContains(g_SessionText, sizeof g_SessionText, needle);
}

// Formats into the caller's buffer; false when the text does not fit.
template <typename... A>
bool Format(char* out, size_t size, const char* format, A... args) {
  int n = std::snprintf(out, size, format, args...);
  return n >= 0 && static_cast<size_t>(n) < size;
}

}  // namespace

void vivar_NetSetClock(double (*clock)()) { g_Clock = clock ? clock : DefaultClock; }
double vivar_NetClock() { return g_Clock(); }

void vivar_NetSetStopWatch(bool on) { t_StopWatch = on; }
int vivar_NetStopAsked() { return t_StopWatch && !g_NetThreadRun.load() ? 1 : 0; }

void vivar_RobotIdentifier(int seat, char out[32]) {
  std::snprintf(out, 32, "ID:0x%x", static_cast<uint32_t>(-seat));
}

int vivar_NetGameSendRecord(const char*) {
  static_assert(VivarNetTextSize > (VivarRecordSize + 2) / 3 * 4, "the encoded record fits the text buffer");
  char query[VivarQuerySize];
  char reply[256];
  uint8_t bytes[VivarRecordSize];
  for (int t = 0; t < VivarSendTries; ++t) {
    if (vivar_NetStopAsked()) break;
    if (!g_NetEnabled.load()) continue;
    VivarRecordToBytes(g_VivarGame, bytes);
    VivarRecordSeal(bytes);
    g_VivarGame.checksum = VivarRecordChecksum(bytes);
    vrBase64Encode(g_NetTextBuffer, bytes, VivarRecordSize);
    if (!Format(query, sizeof query, "doDivivivizSqlQuery(UPDATE %s SET data='%s' WHERE identifier='%s')",
                kGameTable, g_NetTextBuffer, g_NetGameId))
      continue;
    if (vivar_NetRequest(query, reply, sizeof reply) == WEB_OK) {
      g_ReceiveRequested = 0;
      return 1;
    }
  }
  g_ReceiveRequested = 1;
  return 0;
}

int vivar_NetRecordFromReply(const char* reply, uint8_t out[VivarRecordSize]) {
  // Three bytes of room past the record: a longer reply decodes into them
  // and is refused instead of being cut to a record's size.
  uint8_t decoded[VivarRecordSize + 3];
  uint32_t n = vrBase64Decode(decoded, reply, sizeof decoded);
  VivarGameRecord check;
  if (n != VivarRecordSize || decoded[VivarRecordSize - 1] != VivarEndMarker || !VivarRecordChecksumOk(decoded) ||
      !VivarRecordFromBytes(&check, decoded))
    return 0;
  std::memcpy(out, decoded, VivarRecordSize);
  return 1;
}

void vivar_NetGameReceiveRecord(const char*) {
  char where[VivarNetGameIdSize + 32];
  char query[VivarQuerySize];
  for (int t = 0; t < VivarReceiveTries; ++t) {
    if (vivar_NetStopAsked()) return;
    // Thirty tries at a hung service's pace would outlast the host's silence.
    if (vivar_NetWatchHost(vivar_NetClock())) return;
    if (!g_NetEnabled.load()) {
      g_RecordReceived = 0;
      if (t == VivarReceiveTries - 1) {
        g_RecordUnreadable = 1;
        g_PingFailed = 1;
      }
      continue;
    }
    std::memset(g_NetTextBuffer, 0, sizeof g_NetTextBuffer);
    std::snprintf(where, sizeof where, "WHERE identifier='%s'", g_NetGameId);
    std::snprintf(query, sizeof query, "doDivivivizGetEntrySQL(%s,data,%s)", kGameTable, where);
    const int result = vivar_NetRequest(query, g_NetTextBuffer, sizeof g_NetTextBuffer);
    vivar_NetNoteRowRead(vivar_NetRowReadOf(result, g_NetTextBuffer), vivar_NetClock());
    if (result != WEB_OK) {
      g_RecordReceived = 0;
      continue;
    }
    if (vivar_NetRecordFromReply(g_NetTextBuffer, g_VivarGameIncoming)) {
      g_RecordReceived = 1;
      vivar_NetNoteRecord(g_VivarGameIncoming, vivar_NetClock());
      return;
    }
    g_RecordReceived = 0;
  }
}

void NetGameApplyRecord() {
  if (g_SoloGame || g_LocalSeat == static_cast<int32_t>(g_VivarGame.currentPlayer) || !g_RecordReceived) return;
  g_RecordReceived = 0;
  VivarRecordFromBytes(&g_VivarGame, g_VivarGameIncoming);
}

namespace {

// Each seat's heartbeat as this program last saw it change, on its own
// clock. The times in the row are each writer's clock, and each program's
// clock starts when it reaches the game (a guest behind a slow service comes
// a lobby cycle after the host), and a slow service stretches every cycle:
// comparing the written times would take a live seat for silent. A seat is
// silent for as long as the value read has not changed.
struct SeatSeen {
  int64_t value = 0;   // whole seconds last read; 0 none
  double since = 0.0;  // this program's clock when that value was first read
};
SeatSeen g_SeatSeen[4];

// Whole seconds of a heartbeat time, kept in range before the conversion.
int64_t Whole(double t) {
  if (!(t > -1e15 && t < 1e15)) return 0;
  return static_cast<int64_t>(t);
}

// Reads the four seats' heartbeat times; robots live as long as seat 0.
void ReadHeartbeats(char* query) {
  char reply[128];
  char robotId[32];
  for (int s = 0; s < 4; ++s) {
    if (vivar_NetStopAsked() || vivar_NetWatchHost(vivar_NetClock())) return;
    char column[16];
    char where[VivarSessionTextSize + 32];
    std::snprintf(column, sizeof column, "time%d", s);
    std::snprintf(where, sizeof where, "where playing='%s'", g_SessionText);
    if (!Format(query, VivarQuerySize, "doDivivivizGetEntrySQL(%s,%s,%s)", kGameTable, column, where)) continue;
    reply[0] = 0;
    const int result = vivar_NetRequest(query, reply, sizeof reply);
    vivar_NetNoteRowRead(vivar_NetRowReadOf(result, reply), vivar_NetClock());
    if (result == WEB_OK) {
      double v = std::atof(reply);
      if (Whole(v) != 0) g_SeatHeartbeats[s] = v;  // a time out of range reads as none
      if (s == 0) vivar_NetNoteHostTime(v, vivar_NetClock());
    }
    if (s == 0) continue;
    vivar_RobotIdentifier(s, robotId);
    if ((SessionContains(robotId) && (g_SoloGame || g_RobotsInGame)) || SeatNameIsRobot(s))
      g_SeatHeartbeats[s] = g_SeatHeartbeats[0];
  }
}

// The checks after a written heartbeat. A seat that has never written a
// time (0, as the game row is made) is still on its way in, not silent: the
// oldest heartbeat is the oldest of the times written.
void CheckSeats(double now) {
  char robotId[32];
  double longest = -1.0;  // the longest silence seen
  int oldestSeat = VivarNoSeat;
  bool allPresent = true;
  for (int s = 0; s < 4; ++s) {
    int64_t t = Whole(g_SeatHeartbeats[s]);
    SeatSeen& seen = g_SeatSeen[s];
    if (t == 0) {
      allPresent = false;
      seen = SeatSeen();
      continue;
    }
    // A new value starts the count again; so does a clock set back.
    if (t != seen.value || now < seen.since) seen = {t, now};
    if (now - seen.since > longest) {
      longest = now - seen.since;
      vivar_RobotIdentifier(s, robotId);
      if (!SessionContains(robotId)) oldestSeat = s;
    }
  }
  if (allPresent) g_GameSynced = 1;

  int robots = 0;
  for (int s = 0; s < 4; ++s) robots += SeatNameIsRobot(s) ? 1 : 0;
  if (robots >= 3) return;

  VivarDepartedSeat& idle = g_DepartedSeat[VivarDepartedIdle];
  VivarDepartedSeat& silent = g_DepartedSeat[VivarDepartedSilent];
  const int current = static_cast<int>(g_VivarGame.currentPlayer);
  int64_t idleFor = Whole(now - g_TurnStartTime);
  g_IdleSeconds = static_cast<double>(idleFor);
  if (idleFor > g_IdleNoticedSeconds && current != 0 && !SeatIdContains(idle.seat, "1xff")) {
    idle.seat = current;
  } else {
    idle.seat = VivarNoSeat;
    idle.replace = 0;
  }
  if (idleFor > g_IdleReplacedSeconds && g_LocalSeat == 0 && idle.seat > 0 && !SeatIdContains(idle.seat, "1xff"))
    idle.replace = 1;
  if (idleFor > g_IdleReplacedSeconds && g_LocalSeat == idle.seat && !SeatIdContains(idle.seat, "1xff")) {
    g_LocalPlayerIdle = 1;
    g_PingFailed = 1;
    return;
  }
  // The seat silent longest is judged, whatever the seats' order: a silent
  // player in the last seat is found, offered to a robot and ended on as
  // one in any other.
  const int64_t gap = longest > 0.0 ? Whole(longest) : 0;
  if (gap > VivarSilentNoticed) {
    silent.seat = oldestSeat;
  } else {
    silent.seat = VivarNoSeat;
    silent.replace = 0;
  }
  if (gap > VivarSilentReplaced && !SeatIdContains(silent.seat, "1xff") && g_LocalSeat == 0 && silent.seat > 0)
    silent.replace = 1;
  if (gap > VivarSilentFailed && !SeatIdContains(silent.seat, "0xff")) {
    g_SeatSilent = 1;
    g_PingFailed = 1;
  }
}

}  // namespace

void vivar_NetGameHeartbeat(int, double now) {
  double clock = vivar_NetClock();
  // Every cycle, whatever the period: the host's silence is measured even
  // while nothing comes back.
  if (vivar_NetWatchHost(clock)) return;
  if (clock - g_LastHeartbeat < VivarHeartbeatPeriod && g_GameSynced) return;
  g_LastHeartbeat = clock;
  char query[VivarQuerySize];
  char statement[VivarNetGameIdSize + 128];
  char reply[128];
  for (int t = 0; t < VivarHeartbeatTries; ++t) {
    if (vivar_NetStopAsked()) return;
    if (!g_NetEnabled.load()) continue;
    ReadHeartbeats(query);
    if (vivar_NetStopAsked() || vivar_NetWatchHost(vivar_NetClock())) return;
    const int seat = g_LocalSeat >= 0 && g_LocalSeat < 4 ? g_LocalSeat : 0;
    char set[64];
    std::snprintf(set, sizeof set, "time%d='%f'", seat, now);
    std::snprintf(statement, sizeof statement, "UPDATE %s SET %s WHERE identifier='%s'", kGameTable, set, g_NetGameId);
    if (!Format(query, VivarQuerySize, "doDivivivizSqlQuery(%s)", statement)) continue;
    if (vivar_NetRequest(query, reply, sizeof reply) != WEB_OK) continue;
    CheckSeats(now);
    return;
  }
}

void vivar_NetResetGameFlags() {
  g_RecordReceived = 0;
  g_ReceiveRequested = 0;
  g_RecordUnreadable = 0;
  g_LocalPlayerIdle = 0;
  g_SeatSilent = 0;
  g_LastHeartbeat = 0.0;
  g_IdleSeconds = 0.0;
  for (VivarDepartedSeat& d : g_DepartedSeat) d = {VivarNoSeat, 0};
  vivar_NetResetWatch();
}

void vivar_NetResetSeatTimes() {
  for (double& t : g_SeatHeartbeats) t = 0.0;
  for (SeatSeen& seen : g_SeatSeen) seen = SeatSeen();
}

void vivar_NetResetSync() {
  g_NetThreadRun = 0;
  std::memset(g_SessionText, 0, sizeof g_SessionText);
  std::memset(g_NetGameId, 0, sizeof g_NetGameId);
  std::memset(g_NetTextBuffer, 0, sizeof g_NetTextBuffer);
  std::memset(g_VivarGameIncoming, 0, sizeof g_VivarGameIncoming);
  vivar_NetResetGameFlags();
  g_PingFailed = 0;
  vivar_NetResetSeatTimes();
  g_TurnStartTime = 0.0;
  g_IdleNoticedSeconds = VivarIdleNoticed;
  g_IdleReplacedSeconds = VivarIdleReplaced;
}
