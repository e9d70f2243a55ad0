// A waiting guest's question: has the host started the game? The host's
// lobby row disappears when it does, and a "game" row keyed by its
// identifier takes its place.
#include <cstdio>
#include <cstring>

#include "game/lobby_row.h"
#include "game/netsync/net_service.h"
#include "menus/lobby/lobby_internal.h"
#include "menus/lobby/lobby_protocol.h"
#include "menus/lobby/lobby_state.h"

void lobby_SleepFor(double seconds);

namespace {
// The host's game row answers: the game started.
bool GameRowExists(const char* key) {
  char command[LobbyTextSize + 96], value[LobbyValueSize];
  if (!lobby_Format(command, sizeof command, "doDivivivizGetEntrySQL(%s,%s,where identifier='%s')", "game", "playing",
                    key))
    return false;
  return lobby_Send(command, value, sizeof value);
}
}  // namespace

int lobby_IsGamePlaying(const char* key) {
  if (g_NetEnabled.load() == 0 || g_NetFailed) return LobbyNotStarted;
  static thread_local char row[LobbyRowSize];
  for (int attempt = 0; attempt < LobbyRetries; ++attempt) {
    if (attempt > 0) lobby_SleepFor(1.0);
    bool last = attempt == LobbyRetries - 1;
    if (!lobby_ReadColumn(key, "waiting", row, sizeof row)) {
      if (GameRowExists(key)) return LobbyStarted;
      if (last) return LobbyStartFailed;
      continue;
    }
    char text[LobbyTextSize];
    lobby_Lock();
    int n = lobby_FormatSeatList(text, sizeof text, row, lobby_Dico());
    if (n >= 1) std::memcpy(g_LobbyOwnTableText, text, sizeof text);
    lobby_Unlock();
    if (n == 4) return LobbyNotStarted;
    // Fewer than four seated: perhaps the row lingers after the start.
    if (GameRowExists(key)) return LobbyStarted;
    if (last) return LobbyStillWaiting;
  }
  return LobbyStartFailed;
}
