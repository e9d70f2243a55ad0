// The record of a new solo game, set up from the solo row as the lobby's
// robot button sets it up (three robots, the player at seat 0) and dealt.
// For the display tests that open the game screen on it. Header-only.
#pragma once
#include <cstdio>
#include <cstring>

#include "game/game_state.h"
#include "game/lobby_row.h"
#include "game/lobby_setup.h"
#include "game/rules/game_setup.h"

inline void SoloRecordFromRow(const char* playerId) {
  char row[256];
  std::snprintf(row, sizeof row, kLobbySoloRowFormat, "Ace", playerId);
  vivar_SetupFromLobbyRow(g_VivarRules, row);
  g_VivarGame.excuseDebtor = VivarSeatByteNone;
  vivar_ShuffleAndDeal(g_VivarRules);
  std::memset(g_VivarGame.trick, VivarTrickEmpty, 4);
}
