/*
 * Holds the single rules state and resets it together with the lobby names, network and statistics
 * state, so no earlier game shows through.
 */
#include "game/game_state.h"

#include <cstring>

#include "game/lobby_row.h"
#include "game/netsync/net_game_sync.h"
#include "game/netsync/net_service.h"
#include "game/stats/net_game_thread.h"
#include "game/stats/player_stats.h"

VivarRules g_VivarRules;

void vivar_ResetGameState() {
  vivar_ResetRules(g_VivarRules);
  std::memset(g_LobbySeatNames, 0, sizeof g_LobbySeatNames);
  vivar_NetResetService();
  vivar_NetResetSync();
  vivar_NetThreadReset();
  vivar_StatsReset();
}
