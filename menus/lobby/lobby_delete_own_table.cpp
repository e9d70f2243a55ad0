/*
 * Takes the player's table or seat out of the lobby, either in the caller's thread or on workers
 * that nobody takes over. The "Aside" calls copy their strings, start a worker through
 * StartLeaving and return; s_LeavingAside counts those still running, and lobby_AwaitLeavingAside
 * waits for it to reach zero. Separately, g_Kept remembers one table so that it can be deleted
 * later without its screen.
 */
#include "menus/lobby/lobby_delete_own_table.h"

#include <cstdio>
#include <cstring>

#include <atomic>
#include <functional>
#include <string>

#include "game/lobby_row.h"
#include "menus/connect/menu_request.h"
#include "menus/workers/worker_copy.h"

namespace {
constexpr double kLeavingLookPause = 0.005;  // between two looks at the leaving work
std::atomic<int> s_LeavingAside{0};

// Starts job on a worker nobody takes over, counted as leaving work while
// it runs; false when no worker could be had.
bool StartLeaving(std::function<void()> job) {
  // Counted before the worker starts, so a waiter cannot see zero while the job is about to run.
  // The job takes its count back at its end, or the line below does when no worker started.
  s_LeavingAside.fetch_add(1);
  MenuWorkerCopy<bool> worker;
  const bool started = worker.Start([job](bool*, const std::atomic<int>*) {
    job();
    s_LeavingAside.fetch_sub(1);
  });
  if (!started) s_LeavingAside.fetch_sub(1);
  return started;
}

enum { RowReplySize = 8192, EntrySize = 32, IdentifierSize = 1024 };

// Reads the table's row, finds which of seats 1 to 3 holds own, and writes that seat back as
// empty. Any failure up to the first update ends it with nothing more sent.
void FreeOwnSeat(const char* host, const char* key, const char* own) {
  // One buffer per thread, as several leaving jobs may run at the same time.
  static thread_local char row[RowReplySize];
  static thread_local char set[RowReplySize + 64];
  char where[IdentifierSize + 32];
  menus_Format(where, sizeof where, "where identifier0='%s'", key);
  if (!menus_SendF(host, row, sizeof row, "doDivivivizGetEntrySQL(%s,waiting,%s)", "lobby", where)) return;
  int seat = 0;
  char id[IdentifierSize];
  for (int s = 1; s <= 3 && !seat; ++s)
    if (lobby_RowGetSeatId(id, sizeof id, row, s) && std::strcmp(id, own) == 0) seat = s;
  if (!seat) return;  // the table gone, or the player no longer in it
  char entry[EntrySize];
  // The entry's number is one above the seat's: seat 2 gives "3PnoneID:0x0000".
  std::snprintf(entry, sizeof entry, "%dPnoneID:0x0000", seat + 1);
  if (!lobby_RowSpliceSeat(set, sizeof set, row, seat, entry)) return;
  menus_Format(where, sizeof where, "identifier0='%s'", key);
  const char* const kUpdate = "doDivivivizUpdateSingleEntrySQL(%s,%s,%s)";
  if (!menus_SendF(host, nullptr, 0, kUpdate, "lobby", set, where)) return;
  // Sent only once the entry itself was updated. Seat 2 gives identifier2='free', time2='0' and
  // ready2='0', each as its own request whose answer is not looked at.
  for (const char* column : {"identifier%d='free'", "time%d='0'", "ready%d='0'"}) {
    char part[EntrySize];
    std::snprintf(part, sizeof part, column, seat);
    menus_SendF(host, nullptr, 0, kUpdate, "lobby", part, where);
  }
}
}  // namespace

// With a game active, the network thread is stopped before the delete and the statistics follow
// it; a null callback is skipped. True means the delete was tried, not that it succeeded.
bool lobby_DeleteOwnTable(const LobbyOwnTable& t) {
  if (!t.netEnabled) return false;
  if (t.netGameActive && t.stopNetThread) t.stopNetThread();
  char where[1100];
  menus_Format(where, sizeof where, "identifier0='%s'", t.ownIdentifier ? t.ownIdentifier : "");
  menus_SendF(t.host, nullptr, 0, "doDivivivizDeleteSingleEntrySQL(%s,%s)", "lobby", where);
  if (t.netGameActive && t.endOfGameStats) t.endOfGameStats();
  return true;
}

// Refuses an active game, because the worker passes no callbacks to stop its thread or send its
// statistics. The strings are copied since the job may outlive the caller's pointers.
bool lobby_DeleteOwnTableAside(const LobbyOwnTable& t, bool withGame) {
  if (!t.netEnabled || t.netGameActive) return false;
  const std::string host = t.host ? t.host : "";
  const std::string identifier = t.ownIdentifier ? t.ownIdentifier : "";
  // Nobody takes the (empty) result over: the worker ends on its own.
  return StartLeaving([host, identifier, withGame] {
    if (withGame)
      menus_SendF(host.c_str(), nullptr, 0, "doDivivivizDeleteSingleEntrySQL(%s,identifier='%s')", "game",
                  identifier.c_str());
    LobbyOwnTable table = {true, false, host.c_str(), identifier.c_str(), nullptr, nullptr};
    lobby_DeleteOwnTable(table);
  });
}

bool lobby_FreeOwnSeatAside(const char* host, const char* tableKey, const char* ownIdentifier) {
  if (!tableKey || !tableKey[0] || !ownIdentifier || !ownIdentifier[0]) return false;
  const std::string h = host ? host : "", key = tableKey, own = ownIdentifier;
  return StartLeaving([h, key, own] { FreeOwnSeat(h.c_str(), key.c_str(), own.c_str()); });
}

int lobby_LeavingAside() { return s_LeavingAside.load(); }

// Looks every 5 ms. The count is read first, so stop is not called once nothing runs; with a null
// stop the wait lasts until the count is zero.
void lobby_AwaitLeavingAside(bool (*stop)()) {
  while (s_LeavingAside.load() > 0 && !(stop && stop())) glfwSleep(kLeavingLookPause);
}

namespace {
// Holds copies, cut to 63 and 1023 characters, so the table can outlast the strings it came from.
// A second lobby_KeepTable replaces the first.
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
  // Forgotten before the delete, so a kept table is tried once, whatever the answer.
  g_Kept.kept = false;
  LobbyOwnTable t = {g_Kept.netEnabled, false, g_Kept.host, g_Kept.identifier, nullptr, nullptr};
  return lobby_DeleteOwnTable(t);
}
