// The periodic operations on the player's table: reading it, heartbeats,
// the host's seat checks, ready flags, freeing a seat and adding a robot.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game/game_state.h"
#include "game/lobby_row.h"
#include "game/netsync/net_service.h"
#include "menus/lobby/lobby_internal.h"
#include "menus/lobby/lobby_protocol.h"
#include "menus/lobby/lobby_silence.h"
#include "menus/lobby/lobby_state.h"

namespace {

// The row text operations share, read on this thread.
thread_local char t_Row[LobbyRowSize];
thread_local char t_Set[LobbyRowSize + 64];

// The other sides' heartbeats as this side saw them: the host's of its
// seats, a guest's of the host (seat 0). The lobby thread's.
LobbyHeartbeatSeen s_Seen[4];

}  // namespace

int lobby_TakeWaitingRow(const char* key, const char* row) {
  char text[LobbyTextSize];
  char ids[4][LobbyTextSize];
  std::memset(ids, 0, sizeof ids);
  for (int s = 0; s < 4; ++s) lobby_RowGetSeatId(ids[s], sizeof ids[s], row, s);
  lobby_Lock();  // the seat names the builder fills are read by the screen
  int n = lobby_FormatOwnTableText(text, sizeof text, row, lobby_Dico());
  if (n > 0) std::memcpy(g_LobbyOwnTableText, text, sizeof text);
  std::memcpy(g_LobbySeatIds, ids, sizeof ids);
  if (key != g_LobbyTableKey) std::snprintf(g_LobbyTableKey, sizeof g_LobbyTableKey, "%s", key);
  lobby_Unlock();
  return n;
}

namespace {

bool IsLocal() { return g_NetEnabled.load() == 0; }

void CopyLocalRow(char* out) {
  lobby_Lock();
  std::memcpy(out, g_LobbyLocalRow, LobbyRowSize);
  lobby_Unlock();
  out[LobbyRowSize - 1] = 0;
}

void StoreLocalRow(const char* setPart) {
  lobby_Lock();
  lobby_RowFromSetPart(g_LobbyLocalRow, sizeof g_LobbyLocalRow, setPart);
  lobby_Unlock();
}

double Number(const char* text) { return std::atof(text); }

}  // namespace

void lobby_ForgetHeartbeats() {
  for (LobbyHeartbeatSeen& seen : s_Seen) seen = LobbyHeartbeatSeen();
}

int lobby_ReadWaiting(const char* key) {
  if (IsLocal())
    CopyLocalRow(t_Row);
  else if (!lobby_ReadColumn(key, "waiting", t_Row, sizeof t_Row))
    return 0;
  return lobby_TakeWaitingRow(key, t_Row);
}

int lobby_WriteHeartbeat(const char* key, double time) {
  if (IsLocal()) return 0;
  if (!lobby_ConfirmRow(key, "waiting", t_Row, sizeof t_Row, LOBBY_ERR_HEARTBEAT)) return 0;
  // Until the screen's first tick the time is its "no tick yet" mark, far
  // below 0: written as the host's time, a guest joining then took it for
  // its own clock, and the host freed that guest's seat as silent for a day
  // ("ERR_02" at the guest). The row keeps the time it was made with.
  if (time < 0.0) return 1;
  char set[64];
  std::snprintf(set, sizeof set, "time%d='%f'", g_LocalSeat, time);
  lobby_WriteColumn(key, set);
  if (g_LobbyHostMode != 0) {
    // The robots' heartbeats go to the table's own row, so that their seats
    // look as alive as their players.
    for (int seat = 1; seat <= 3; ++seat) {
      char robot[16], entry[24];
      lobby_RobotId(robot, seat);
      std::snprintf(entry, sizeof entry, "ID:%s", robot);
      if (!std::strstr(t_Row, entry)) continue;
      std::snprintf(set, sizeof set, "time%d='%f'", seat, time);
      lobby_WriteColumn(key, set);
    }
  }
  return 1;
}

int lobby_HostCheckSeats(const char* key) {
  if (IsLocal()) return -1;
  char value[LobbyValueSize];
  if (!lobby_ConfirmRow(key, "identifier0", value, sizeof value, LOBBY_ERR_CHECK_SEATS)) return -1;
  char ids[4][LobbyValueSize];
  double times[4];
  bool read[4];
  for (int s = 0; s < 4; ++s) {
    char column[16];
    std::snprintf(column, sizeof column, "identifier%d", s);
    if (!lobby_ReadColumn(key, column, ids[s], sizeof ids[s])) ids[s][0] = 0;
    std::snprintf(column, sizeof column, "time%d", s);
    read[s] = lobby_ReadColumn(key, column, value, sizeof value);
    times[s] = read[s] ? Number(value) : 0.0;
  }
  double now = lobby_Now();
  // Every seat's heartbeat read is noted, so that the count of each runs
  // from the check that first saw its value; a lost read is never silent
  // and keeps the count.
  bool silent[4] = {};
  for (int s = 1; s <= 3; ++s)
    silent[s] = read[s] && lobby_HeartbeatSilent(&s_Seen[s], times[s], now, kLobbyGuestSilence);
  for (int s = 1; s <= 3; ++s) {
    if (!silent[s] || std::strstr(ids[s], "0xff")) continue;
    lobby_FreeSeat(key, s);
    s_Seen[s] = LobbyHeartbeatSeen();
    return s;
  }
  return -1;
}

int lobby_CheckHostAlive(const char* key) {
  if (IsLocal()) return 1;
  char value[LobbyValueSize];
  if (!lobby_ConfirmRow(key, "time0", value, sizeof value, LOBBY_ERR_HOST_TIME)) return 0;
  if (lobby_HeartbeatSilent(&s_Seen[0], Number(value), lobby_Now(), kLobbyHostSilence)) {
    lobby_Fail(LOBBY_ERR_HOST_SILENT);
    return 0;
  }
  return 1;
}

int lobby_ReadSeatIds(const char* key) {
  if (IsLocal()) return 1;
  char column[16], value[LobbyValueSize];
  std::snprintf(column, sizeof column, "identifier%d", g_LocalSeat);
  if (!lobby_ConfirmRow(key, column, value, sizeof value, LOBBY_ERR_SEAT_IDS)) return 0;
  if (!lobby_ReadColumn(key, "waiting", t_Row, sizeof t_Row)) return 0;
  return std::strcmp(value, g_LobbyPlayerId) == 0 && std::strstr(t_Row, g_LobbyNickname) ? 1 : 0;
}

int lobby_ReadReadyFlags(const char* key) {
  if (IsLocal()) {
    CopyLocalRow(t_Row);
  } else if (!lobby_ConfirmRow(key, "waiting", t_Row, sizeof t_Row, LOBBY_ERR_READY_READ)) {
    return 0;
  }
  for (int s = 0; s < 4; ++s) {
    char robot[16];
    lobby_RobotId(robot, s);
    if (s > 0 && std::strstr(t_Row, robot)) {
      g_LobbyReady[s] = 1;  // robots are always ready
      continue;
    }
    if (IsLocal()) continue;
    char column[16], value[LobbyValueSize];
    std::snprintf(column, sizeof column, "ready%d", s);
    g_LobbyReady[s] = lobby_ReadColumn(key, column, value, sizeof value) ? std::atoi(value) : 0;
  }
  return g_LobbyOwnReady && g_LobbyReady[1] && g_LobbyReady[2] && g_LobbyReady[3] ? 1 : 0;
}

int lobby_SetReady(const char* key) {
  if (IsLocal()) return 0;
  if (!lobby_ConfirmRow(key, "waiting", t_Row, sizeof t_Row, LOBBY_ERR_READY_WRITE)) return 0;
  char set[48];
  std::snprintf(set, sizeof set, "ready%d='%d'", g_LocalSeat, g_LobbyOwnReady.load());
  lobby_WriteColumn(key, set);
  return 1;
}

int LobbyClearReady(const char* key) {
  if (IsLocal()) return 0;
  if (!lobby_ConfirmRow(key, "waiting", t_Row, sizeof t_Row, LOBBY_ERR_CLEAR_READY)) return 0;
  char set[48];
  std::snprintf(set, sizeof set, "ready%d='0'", g_LocalSeat);
  lobby_WriteColumn(key, set);
  return 1;
}

namespace {

struct SeatChange {
  const char* key;
  int seat;
  const char* entry;
};

// Reads the row text (by the key, or by its index for a robot), splices
// the seat's new entry in and writes it.
bool FreeAttempt(void* context) {
  SeatChange* c = static_cast<SeatChange*>(context);
  char command[LobbyTextSize + 96];
  if (!lobby_Format(command, sizeof command, "doDivivivizGetEntrySQL(%s,waiting,WHERE identifier0='%s')", "lobby",
                    c->key) ||
      !lobby_Send(command, t_Row, sizeof t_Row))
    return false;
  if (!lobby_RowSpliceSeat(t_Set, sizeof t_Set, t_Row, c->seat, c->entry)) return false;
  lobby_WriteColumn(c->key, t_Set);
  return true;
}

bool RobotAttempt(void* context) {
  SeatChange* c = static_cast<SeatChange*>(context);
  char command[LobbyTextSize + 96], value[LobbyValueSize];
  if (!lobby_Format(command, sizeof command, "doDivivivizGetSingleEntryIndexSQL(%s,1,%s)", "lobby", c->key) ||
      !lobby_Send(command, value, sizeof value))
    return false;
  char* end = nullptr;
  long index = std::strtol(value, &end, 10);
  if (end == value || index < 0) return false;
  std::snprintf(command, sizeof command, "doDivivivizGetEntryFromIndexSQL(%s,0,%d)", "lobby", static_cast<int>(index));
  if (!lobby_Send(command, t_Row, sizeof t_Row)) return false;
  if (!lobby_RowSpliceSeat(t_Set, sizeof t_Set, t_Row, c->seat, c->entry)) return false;
  lobby_WriteColumn(c->key, t_Set);
  return true;
}

}  // namespace

int lobby_FreeSeat(const char* key, int seat) {
  if (!key || !key[0] || seat < 1 || seat > 3) return 0;
  char entry[32];
  std::snprintf(entry, sizeof entry, "%dPnoneID:0x0000", seat + 1);
  lobby_Lock();
  std::snprintf(g_LobbySeatNames[seat], sizeof g_LobbySeatNames[seat], "---");
  g_LobbySeatIds[seat][0] = 0;
  lobby_Unlock();
  if (IsLocal()) {
    CopyLocalRow(t_Row);
    if (!lobby_RowSpliceSeat(t_Set, sizeof t_Set, t_Row, seat, entry)) return 0;
    StoreLocalRow(t_Set);
    return 1;
  }
  SeatChange change = {key, seat, entry};
  if (!lobby_WithRetries(key, LOBBY_ERR_FREE_SEAT, FreeAttempt, &change)) return 0;
  char set[48];
  std::snprintf(set, sizeof set, "identifier%d='free'", seat);
  lobby_WriteColumn(key, set);
  std::snprintf(set, sizeof set, "time%d='0'", seat);
  lobby_WriteColumn(key, set);
  std::snprintf(set, sizeof set, "ready%d='0'", seat);
  lobby_WriteColumn(key, set);
  return 1;
}

int lobby_FillWithRobots(const char* key, int seat) {
  if (!key || seat < 1 || seat > 3) return 0;
  char robot[16], entry[48];
  lobby_RobotId(robot, seat);
  std::snprintf(entry, sizeof entry, "%dPROBOT%dID:%s", seat + 1, seat - 1, robot);
  if (IsLocal()) {
    CopyLocalRow(t_Row);
    if (!lobby_RowSpliceSeat(t_Set, sizeof t_Set, t_Row, seat, entry)) return 0;
    StoreLocalRow(t_Set);
    return 1;
  }
  SeatChange change = {key, seat, entry};
  if (!lobby_WithRetries(key, LOBBY_ERR_ROBOT, RobotAttempt, &change)) return 0;
  char set[64];
  std::snprintf(set, sizeof set, "identifier%d='%s'", seat, robot);
  lobby_WriteColumn(key, set);
  std::snprintf(set, sizeof set, "time%d='%f'", seat, lobby_Now());
  lobby_WriteColumn(key, set);
  return 1;
}

int lobby_FirstFreeSeat(void*, const char* hostKey) {
  char where[LobbyTextSize + 32], command[2 * LobbyTextSize + 64], value[LobbyValueSize];
  if (!lobby_Format(where, sizeof where, "where identifier0='%s'", hostKey)) return 4;
  for (int n = 0; n < 4; ++n) {
    char column[16];
    std::snprintf(column, sizeof column, "identifier%d", n);
    if (!lobby_Format(command, sizeof command, "doDivivivizGetEntrySQL(%s,%s,%s)", "lobby", column, where)) return 4;
    if (lobby_Send(command, value, sizeof value) && std::strcmp(value, "free") == 0) return n;
  }
  return 4;
}
