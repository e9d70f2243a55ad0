// The list of open tables, three a page. On the first page the first slot
// belongs to the game against the robots; a table is listed only when its
// row names a host, its host's heartbeat can be read and a seat is free.
// The requests and the description are apart: the requests may run on a
// worker (lobby_ReadListRows touches nothing shared), the description
// fills the shared list on the main thread.
#include <cstring>

#include "game/lobby_row.h"
#include "game/netsync/net_service.h"
#include "menus/lobby/lobby_internal.h"
#include "menus/lobby/lobby_list_read.h"
#include "menus/lobby/lobby_protocol.h"
#include "menus/lobby/lobby_state.h"
#include "menus/workers/worker_copy.h"
#include "net/web_request.h"

namespace {
// One request of the read: false when it got no answer (the read is lost and
// ends); *ok tells whether the answer was a reply.
bool Ask(LobbyListRead* out, std::atomic<int>* answers, const char* command, char* reply, size_t size, bool* ok) {
  int result = lobby_Request(command, reply, size);
  *ok = result == WEB_OK;
  if (lobby_Answered(result)) {
    if (answers) answers->fetch_add(1);
    return true;
  }
  out->lost = 1;
  return false;
}
}  // namespace

void lobby_ReadListRows(LobbyListRead* out, const std::atomic<int>* run, std::atomic<int>* answers) {
  const int offset = out->offset;
  const bool firstPage = offset == 0;
  char value[LobbyValueSize];
  bool ok = false;
  if (out->withStart) {
    // The session's first reads: the player's own row (a table it still
    // hosts) and the connection count (kept, not shown).
    char command[LobbyTextSize + 128];
    if (lobby_Format(command, sizeof command, "doDivivivizGetEntrySQL(%s,%s,where identifier0='%s')", "lobby",
                     "waiting", out->ownKey)) {
      if (!Ask(out, answers, command, out->ownRow, sizeof out->ownRow, &ok)) return;
      out->ownRowRead = ok ? 1 : 0;
    }
    if (!Ask(out, answers, "doDivivivizGetTextFromSQL(connexions)", value, sizeof value, &ok)) return;
  }
  int found = 0;
  for (int i = firstPage ? 1 : 0; i < LobbyListSlots; ++i) {
    if (MenuWorkerShouldStop(run)) return;
    char* row = out->rows[found];
    char command[96], hostId[LobbyTextSize];
    lobby_Format(command, sizeof command, "doDivivivizGetEntryFromIndexSQL(%s,0,%d)", "lobby", offset + i - 1);
    if (!Ask(out, answers, command, row, LobbyRowSize, &ok)) return;
    if (!ok || !lobby_RowGetSeatId(hostId, sizeof hostId, row, 0) ||
        (firstPage && row[0] != 'M' && row[0] != 'P')) {
      row[0] = 0;
      continue;
    }
    char timeCommand[LobbyTextSize + 128];
    if (!lobby_Format(timeCommand, sizeof timeCommand, "doDivivivizGetEntrySQL(%s,%s,where identifier0='%s')",
                      "lobby", "time0", hostId)) {
      row[0] = 0;
      continue;
    }
    if (!Ask(out, answers, timeCommand, value, sizeof value, &ok)) return;
    if (!ok) {
      row[0] = 0;
      continue;
    }
    ++found;
  }
  out->answered = 1;
}

void lobby_TakeListRows(const LobbyListRead& read) {
  static char texts[LobbyListSlots][LobbyTextSize];
  static char rows[LobbyListSlots][LobbyRowSize];
  std::memset(texts, 0, sizeof texts);
  std::memset(rows, 0, sizeof rows);
  int slot = read.offset == 0 ? 1 : 0;
  for (int k = 0; k < LobbyListSlots && slot < LobbyListSlots; ++k) {
    const char* row = read.rows[k];
    if (!row[0]) continue;
    char text[LobbyTextSize];
    lobby_Lock();  // the builder fills the shared seat names
    int n = lobby_FormatTableText(text, sizeof text, row, lobby_Dico());
    lobby_Unlock();
    if (n >= 4) continue;
    std::memcpy(texts[slot], text, sizeof text);
    std::memcpy(rows[slot], row, LobbyRowSize);
    rows[slot][LobbyRowSize - 1] = 0;
    ++slot;
  }
  lobby_Lock();
  std::memcpy(g_LobbyListTexts, texts, sizeof texts);
  std::memcpy(g_LobbyListRows, rows, sizeof rows);
  lobby_Unlock();
}

void LobbyListTables() {
  static thread_local LobbyListRead read;
  std::memset(&read, 0, sizeof read);
  read.offset = g_LobbyListOffset;
  if (g_NetEnabled.load() != 0) lobby_ReadListRows(&read, nullptr);
  lobby_TakeListRows(read);
}
