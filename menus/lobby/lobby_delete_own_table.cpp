#include "menus/lobby/lobby_delete_own_table.h"

#include <cstdio>

#include "menus/connect/menu_request.h"

bool lobby_DeleteOwnTable(const LobbyOwnTable& t) {
  if (!t.netEnabled) return false;
  if (t.netGameActive && t.stopNetThread) t.stopNetThread();
  char where[1100];
  menus_Format(where, sizeof where, "identifier0='%s'", t.ownIdentifier ? t.ownIdentifier : "");
  menus_SendF(t.host, nullptr, 0, "doDivivivizDeleteSingleEntrySQL(%s,%s)", "lobby", where);
  if (t.netGameActive && t.endOfGameStats) t.endOfGameStats();
  return true;
}
