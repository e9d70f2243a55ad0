// The list of open tables, three a page. On the first page the first slot
// belongs to the game against the robots; a table is listed only when its
// row names a host, its host's heartbeat can be read and a seat is free.
#include <cstring>

#include "game/lobby_row.h"
#include "game/netsync/net_service.h"
#include "menus/lobby/lobby_internal.h"
#include "menus/lobby/lobby_protocol.h"
#include "menus/lobby/lobby_state.h"

void LobbyListTables() {
  static thread_local char texts[LobbyListSlots][LobbyTextSize];
  static thread_local char rows[LobbyListSlots][LobbyRowSize];
  std::memset(texts, 0, sizeof texts);
  std::memset(rows, 0, sizeof rows);
  int offset = g_LobbyListOffset;
  if (g_NetEnabled.load() != 0) {
    bool firstPage = offset == 0;
    int slot = firstPage ? 1 : 0;
    for (int i = firstPage ? 1 : 0; i < LobbyListSlots && slot < LobbyListSlots; ++i) {
      static thread_local char row[LobbyRowSize];
      char command[96], hostId[LobbyTextSize], value[LobbyValueSize];
      lobby_Format(command, sizeof command, "doDivivivizGetEntryFromIndexSQL(%s,0,%d)", "lobby", offset + i - 1);
      if (!lobby_Send(command, row, sizeof row)) continue;
      if (!lobby_RowGetSeatId(hostId, sizeof hostId, row, 0)) continue;
      if (firstPage && row[0] != 'M' && row[0] != 'P') continue;
      if (!lobby_ReadColumn(hostId, "time0", value, sizeof value)) continue;
      char text[LobbyTextSize];
      lobby_Lock();  // the builder fills the shared seat names
      int n = lobby_FormatTableText(text, sizeof text, row, lobby_Dico());
      lobby_Unlock();
      if (n >= 4) continue;
      std::memcpy(texts[slot], text, sizeof text);
      std::memcpy(rows[slot], row, sizeof row);
      ++slot;
    }
  }
  lobby_Lock();
  std::memcpy(g_LobbyListTexts, texts, sizeof texts);
  std::memcpy(g_LobbyListRows, rows, sizeof rows);
  lobby_Unlock();
}
