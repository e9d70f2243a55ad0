// The main thread's operations on a table: the host creates it and starts
// the game from it, a guest takes a seat in it.
#include <cstdio>
#include <cstring>
#include <string>

#include "core/codecs/base64.h"
#include "game/rules/game_record.h"
#include "game/lobby_setup.h"
#include "game/rules/game_setup.h"
#include "game/game_state.h"
#include "game/lobby_row.h"
#include "game/netsync/net_service.h"
#include "menus/lobby/lobby_internal.h"
#include "menus/lobby/lobby_protocol.h"
#include "menus/lobby/lobby_state.h"
#include "menus/lobby/lobby_thread.h"

// Tables live on the service as text rows: a mode head, then four numbered seat entries. Creating
// a table inserts such a row, joining one replaces a seat entry in it, and starting turns it into
// a sealed game record. lobby_TakeSeat and lobby_MakeGame repeat a single attempt until it
// succeeds or g_NetRetryCount runs out. The lobby thread must be stopped before either runs:
// lobby_JoinTable and lobby_StartGame do that themselves, while direct callers do it first.
void lobby_SetOwnClock(double seconds);

namespace {

const char* HeadOf(int mode) {
  switch (mode) {
    case 2: return "M10";
    case 3: return "P500";
    case 4: return "P1000";
    default: return "M4";
  }
}

// The starts of the four seat entries and the row's end; false when one is missing.
bool EntryStarts(const char* row, const char* starts[5]) {
  const char* p = row;
  for (int s = 0; s < 4; ++s) {
    // For s = 2 the mark is "3P"; the trailing zeros end the string.
    char mark[4] = {static_cast<char>('1' + s), 'P', 0, 0};
    p = std::strstr(p, mark);
    if (!p) return false;
    starts[s] = p;
    p += 2;
  }
  // With the row's end as a fifth start, entry s is the text from starts[s] to starts[s + 1], the
  // last one included.
  starts[4] = row + std::strlen(row);
  return true;
}

}  // namespace

// Mode 3 with nickname Ann and id A7 begins "P5001PAnnIDA72Pnone".
void lobby_NewTableRow(char* out, size_t size, int mode) {
  lobby_Format(out, size, "%s1P%sID%s2PnoneID0x00003PnoneID0x00004PnoneID0x0000", HeadOf(mode), g_LobbyNickname,
               g_LobbyPlayerId);
}

int lobby_CreateTable(int mode) {
  g_LocalSeat = 0;
  char row[LobbyRowSize];
  lobby_NewTableRow(row, sizeof row, mode);
  // Offline the row is only kept in memory, under the lock, and no command is sent.
  if (g_NetEnabled.load() == 0) {
    lobby_Lock();
    std::memcpy(g_LobbyLocalRow, row, sizeof row);
    lobby_Unlock();
    return 1;
  }
  static char command[LobbyRowSize + 2 * LobbyTextSize + 256];
  // Rows left under this player's id go first, from both tables; a failed delete does not stop the
  // creation.
  lobby_Format(command, sizeof command, "doDivivivizDeleteSingleEntrySQL(%s,identifier='%s')", "game", g_LobbyPlayerId);
  lobby_Send(command, nullptr, 0);
  lobby_Format(command, sizeof command, "doDivivivizDeleteSingleEntrySQL(%s,identifier0='%s')", "lobby",
               g_LobbyPlayerId);
  lobby_Send(command, nullptr, 0);
  char values[LobbyRowSize + LobbyTextSize + 128];
  bool built = lobby_Format(values, sizeof values, "'%s','%s','free','free','free','%f','0','0','0','0','0','0','0'",
                            row, g_LobbyPlayerId, lobby_Now());
  // The chain stops at the first failure, so a command that could not be built is not sent.
  if (!built || !lobby_Format(command, sizeof command, "doDivivivizCreateSingleEntrySQL(%s,%s)", "lobby", values) ||
      !lobby_Send(command, nullptr, 0)) {
    lobby_Fail(nullptr);
    return 0;
  }
  return 1;
}

namespace {

// One attempt at joining; false when it must be tried again.
bool JoinAttempt(char* buttonRow) {
  static char row[LobbyRowSize];
  static char set[LobbyRowSize + 64];
  char key[LobbyTextSize], time0[LobbyValueSize];
  if (!lobby_RowGetSeatId(key, sizeof key, buttonRow, 0)) return false;
  // The host's key is shared before the reads, so a screen leaving in mid-join can already find
  // which table to give the seat back to.
  lobby_Lock();
  std::snprintf(g_LobbyHostKey, sizeof g_LobbyHostKey, "%s", key);
  lobby_Unlock();
  if (!lobby_ReadColumn(key, "time0", time0, sizeof time0)) return false;
  if (!lobby_ReadColumn(key, "waiting", row, sizeof row)) return false;
  int seat = lobby_FirstFreeSeat(nullptr, key);
  char text[LobbyTextSize];
  lobby_Lock();
  int occupied = lobby_FormatTableText(text, sizeof text, row, lobby_Dico());
  lobby_Unlock();
  // A full table counts as a failed attempt, so it is read again until the retries run out.
  if (occupied >= 4 || seat > 3) return false;
  g_LocalSeat = seat;
  // The caller's row is replaced by the one just read, so its buffer must hold LobbyRowSize bytes.
  std::snprintf(buttonRow, LobbyRowSize, "%s", row);

  lobby_SetOwnClock(std::atof(time0));
  g_LobbyLastTick = lobby_Now();

  // The player's entry; a seat already holding it (a join repeated after a
  // lost answer) is the player's seat.
  char entry[LobbyTextSize + 64];
  const char* starts[5];
  if (!EntryStarts(row, starts)) return false;
  // A changed seat changes the entry's leading digit, so the entry is rebuilt and the seats are
  // checked again. With seat 2 and "3PBobID:W1", finding "2PBobID:W1" in seat 1 moves the player
  // to seat 1.
  for (bool again = true; again;) {
    again = false;
    std::snprintf(entry, sizeof entry, "%dP%sID:%s", seat + 1, g_LobbyNickname, g_LobbyPlayerId);
    for (int s = 0; s < 4; ++s) {
      std::string existing(starts[s], starts[s + 1]);
      // The first two characters, the seat digit and P, are left out of the comparison.
      if (s != seat && existing.size() > 2 && existing.compare(2, std::string::npos, entry + 2) == 0) {
        seat = s;
        g_LocalSeat = seat;
        again = true;
        break;
      }
      // An empty seat below the chosen one means the row and the chosen seat disagree; the next
      // attempt reads both again.
      if (s < seat && existing.find("none") != std::string::npos) return false;
    }
  }
  if (!lobby_RowSpliceSeat(set, sizeof set, row, seat, entry)) return false;
  // Only this write decides the attempt; the results of the time and identifier writes below are
  // not checked.
  if (!lobby_WriteColumn(key, set)) return false;
  char column[LobbyTextSize + 32];
  std::snprintf(column, sizeof column, "time%d='%f'", seat, lobby_Now());
  lobby_WriteColumn(key, column);
  lobby_Format(column, sizeof column, "identifier%d='%s'", seat, g_LobbyPlayerId);
  lobby_WriteColumn(key, column);
  return true;
}

}  // namespace

// Returns lobby_ReadWaiting's count, or -1 once the retries are spent.
int lobby_TakeSeat(char* buttonRow) {
  g_NetRetryCount = LobbyRetries;
  for (;;) {
    if (JoinAttempt(buttonRow)) break;
    if (--g_NetRetryCount > 0) continue;
    lobby_Fail(LOBBY_ERR_JOIN);
    return -1;
  }
  char key[LobbyTextSize];
  lobby_CopyShared(key, sizeof key, g_LobbyHostKey);
  int n = lobby_ReadWaiting(key);
  // Only the choosing state moves on, so a state set meanwhile, such as a failure, is kept.
  if (g_LobbyState == LobbyChoosing) g_LobbyState = LobbySeated;
  return n;
}

void lobby_SeatedSession(int seated) {
  // The thread's restart clears the table's description the join's read
  // made; it is put back (unless the thread wrote a newer one), so the
  // screen shows the table at once, not the list's heading until its next
  // tick.
  char text[LobbyTextSize];
  lobby_CopyShared(text, sizeof text, g_LobbyOwnTableText);
  lobby_StartSession();
  lobby_Lock();
  if (!g_LobbyOwnTableText[0]) std::memcpy(g_LobbyOwnTableText, text, sizeof text);
  lobby_Unlock();
  // Set after lobby_StartSession, which zeroes the count.
  g_LobbySeatedCount = seated;
}

int lobby_JoinTable(char* buttonRow) {
  lobby_StopThread();
  const int n = lobby_TakeSeat(buttonRow);
  // After a failed join the thread stays stopped.
  if (n < 0) return 0;
  lobby_SeatedSession(n);
  return 1;
}

namespace {
// StartRetry uses up one retry; StartEmptySeat ends the start at once, without lobby_Fail.
enum StartStep { StartRetry, StartDone, StartEmptySeat };

StartStep StartAttempt() {
  static char row[LobbyRowSize];
  static char command[LobbyRowSize + 3 * LobbyTextSize + VivarQuerySize];
  static char record64[VivarQuerySize];
  const char* key = g_LobbyPlayerId;
  if (!lobby_ReadColumn(key, "waiting", row, sizeof row)) return StartRetry;
  // This also removes a game row inserted by an earlier attempt whose answer was lost.
  lobby_Format(command, sizeof command, "doDivivivizDeleteSingleEntrySQL(%s,identifier='%s')", "game", key);
  lobby_Send(command, nullptr, 0);
  lobby_Lock();  // the set-up fills the shared seat names
  vivar_SetupFromLobbyRow(g_VivarRules, row);
  lobby_Unlock();
  for (int s = 0; s < 4; ++s)
    if (std::strcmp(g_VivarGame.seatNames[s], "---") == 0) return StartEmptySeat;
  // Each attempt that gets this far deals anew.
  vivar_ShuffleAndDeal(g_VivarRules);
  g_VivarGame.gameClock = 0.0;
  static uint8_t bytes[VivarRecordSize];
  VivarRecordToBytes(g_VivarGame, bytes);
  // The seal is applied to the finished bytes, before they are encoded for the command.
  VivarRecordSeal(bytes);
  vrBase64Encode(record64, bytes, VivarRecordSize);
  if (!lobby_Format(command, sizeof command,
                    "doDivivivizSqlQuery(INSERT INTO %s VALUES('%s','%s','%s','0','0','0','0'))", "game", row, key,
                    record64) ||
      !lobby_Send(command, nullptr, 0))
    return StartRetry;
  return StartDone;
}
}  // namespace

int lobby_StartGame() {
  lobby_StopThread();
  return lobby_MakeGame();
}

int lobby_MakeGame() {
  g_NetRetryCount = LobbyRetries;
  for (;;) {
    StartStep step = StartAttempt();
    if (step == StartEmptySeat) {
      --g_LobbyState;
      return 0;
    }
    if (step == StartDone) break;
    // The count drops after a failure: starting from 3, the third failed attempt ends in
    // lobby_Fail.
    if (--g_NetRetryCount > 0) continue;
    lobby_Fail(LOBBY_ERR_START);
    return 0;
  }
  static char command[LobbyTextSize + 96];
  // The lobby row is deleted only once the game row is in, so a failed start leaves the table
  // listed.
  lobby_Format(command, sizeof command, "doDivivivizDeleteSingleEntrySQL(%s,identifier0='%s')", "lobby",
               g_LobbyPlayerId);
  lobby_Send(command, nullptr, 0);
  g_LocalSeat = 0;
  return 1;
}
