// A solo game set up as the lobby's robot button does, with a repeatable
// deal, and a screen whose hooks count what they were asked.
#pragma once
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "game/lobby_setup.h"
#include "game/rules/game_setup.h"
#include "game/lobby_row.h"
#include "game/screen/deal_screen.h"
#include "tests/game/game_fixture.h"

struct HookLog {
  int refusals = 0, saves = 0, deletes = 0, statistics = 0, storesAgain = 0;
  int stored = 1;  // what the save hooks answer: 1 the store holds it
  std::vector<std::string> switches;
  int promoted = -1;
  int level = -1;  // what newLevel answers
};

inline uint32_t DealSeed() {
  static uint32_t seed = 1000;
  return ++seed;
}

inline void WireHooks(VivarDealScreen& s, HookLog& log) {
  s.hooks.user = &log;
  s.hooks.refusal = [](void* u) { ++static_cast<HookLog*>(u)->refusals; };
  s.hooks.saveGame = [](void* u) {
    ++static_cast<HookLog*>(u)->saves;
    return static_cast<HookLog*>(u)->stored;
  };
  s.hooks.storeAgain = [](void* u) {
    ++static_cast<HookLog*>(u)->storesAgain;
    return static_cast<HookLog*>(u)->stored;
  };
  s.hooks.deleteSavedGame = [](void* u) {
    ++static_cast<HookLog*>(u)->deletes;
    return static_cast<HookLog*>(u)->stored;
  };
  s.hooks.sendStatistics = [](void* u) { ++static_cast<HookLog*>(u)->statistics; };
  s.hooks.switchScreen = [](void* u, const char* name, int promoted) {
    static_cast<HookLog*>(u)->switches.push_back(name);
    static_cast<HookLog*>(u)->promoted = promoted;
  };
  s.hooks.newLevel = [](void* u) { return static_cast<HookLog*>(u)->level; };
}

// A solo game of `deals` deals: the local player at seat 0, three robots.
inline void SoloGame(VivarDealScreen& s, HookLog& log, int deals = 2) {
  ResetGame();
  vivar_SetDealSeedSource(g_VivarRules, DealSeed);
  char row[256];
  std::snprintf(row, sizeof row, kLobbySoloRowFormat, "Ace", "0123ab");
  vivar_SetupFromLobbyRow(g_VivarRules, row);
  g_VivarGame.endByScore = 0;
  g_VivarGame.dealsToPlay = static_cast<uint32_t>(deals);
  g_VivarGame.excuseDebtor = VivarSeatByteNone;
  for (int seat = 0; seat < 4; ++seat) std::snprintf(g_SeatNames[seat], sizeof g_SeatNames[seat], "%s", g_VivarGame.seatIds[seat]);
  g_SoloGame = 1;
  g_LocalSeat = 0;
  g_GameSynced = 1;
  vivar_ShuffleAndDeal(g_VivarRules);
  std::memset(g_VivarGame.trick, VivarTrickEmpty, 4);
  VivarDealScreenInit(s, 0);
  WireHooks(s, log);
}
