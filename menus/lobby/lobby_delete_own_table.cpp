#include "menus/lobby/lobby_delete_own_table.h"

#include <cstdio>
#include <cstring>

#include <string>

#include "menus/connect/menu_request.h"
#include "menus/workers/worker_copy.h"

bool lobby_DeleteOwnTable(const LobbyOwnTable& t) {
  if (!t.netEnabled) return false;
  if (t.netGameActive && t.stopNetThread) t.stopNetThread();
  char where[1100];
  menus_Format(where, sizeof where, "identifier0='%s'", t.ownIdentifier ? t.ownIdentifier : "");
  menus_SendF(t.host, nullptr, 0, "doDivivivizDeleteSingleEntrySQL(%s,%s)", "lobby", where);
  if (t.netGameActive && t.endOfGameStats) t.endOfGameStats();
  return true;
}

bool lobby_DeleteOwnTableAside(const LobbyOwnTable& t) {
  if (!t.netEnabled || t.netGameActive) return false;
  const std::string host = t.host ? t.host : "";
  const std::string identifier = t.ownIdentifier ? t.ownIdentifier : "";
  // Nobody takes the (empty) result over: the worker ends on its own.
  MenuWorkerCopy<bool> worker;
  return worker.Start([host, identifier](bool* sent, const std::atomic<int>*) {
    LobbyOwnTable table = {true, false, host.c_str(), identifier.c_str(), nullptr, nullptr};
    *sent = lobby_DeleteOwnTable(table);
  });
}

namespace {
struct KeptTable {
  bool kept = false;
  bool netEnabled = false;
  char host[64] = {};
  char identifier[1024] = {};
};
KeptTable g_Kept;

void CopyCut(char* out, size_t size, const char* in) { std::snprintf(out, size, "%s", in ? in : ""); }
}  // namespace

void lobby_KeepTable(const LobbyOwnTable& t) {
  g_Kept.kept = true;
  g_Kept.netEnabled = t.netEnabled;
  CopyCut(g_Kept.host, sizeof g_Kept.host, t.host);
  CopyCut(g_Kept.identifier, sizeof g_Kept.identifier, t.ownIdentifier);
}

bool lobby_DropKeptTable() {
  if (!g_Kept.kept) return false;
  g_Kept.kept = false;
  LobbyOwnTable t = {g_Kept.netEnabled, false, g_Kept.host, g_Kept.identifier, nullptr, nullptr};
  return lobby_DeleteOwnTable(t);
}
