#include "game/game_state.h"

#include <cstring>

#include "game/card_rules.h"
#include "game/deal_phases.h"
#include "game/game_setup_internal.h"
#include "game/lobby_row.h"
#include "game/netsync/net_game_sync.h"
#include "game/netsync/net_service.h"
#include "game/stats/net_game_thread.h"
#include "game/stats/player_stats.h"
#include "game/seats.h"

int32_t g_LocalSeat = 0;
char g_SeatNames[4][63];
uint8_t g_SoloGame = 0;
uint8_t g_RobotsInGame = 0;
uint32_t g_RestoredGame = 0;
uint8_t g_GameSynced = 0;
uint32_t g_ReplayRequested = 0;
uint8_t cardSelection[24];
uint8_t g_NetGameOver = 0;
int32_t g_ScoreGain = 0;
float g_RatioA = 1.0f;
float g_RatioD = 1.0f;
uint8_t g_CardPlayed = 0;
uint8_t g_SeatHasPlayed[4];
uint8_t g_RuffedSuits[7];
uint8_t g_CardsRedealt = 0;
uint8_t g_SendPending = 0;

void vivar_ResetGameState() {
  VivarRecordClear(&g_VivarGame);
  g_LocalSeat = 0;
  std::memset(g_SeatNames, 0, sizeof g_SeatNames);
  g_SoloGame = 0;
  g_RobotsInGame = 0;
  g_RestoredGame = 0;
  g_GameSynced = 0;
  g_ReplayRequested = 0;
  std::memset(cardSelection, 0, sizeof cardSelection);
  g_NetGameOver = 0;
  g_ScoreGain = 0;
  g_RatioA = 1.0f;
  g_RatioD = 1.0f;
  g_CardPlayed = 0;
  std::memset(g_SeatHasPlayed, 0, sizeof g_SeatHasPlayed);
  std::memset(g_RuffedSuits, 0, sizeof g_RuffedSuits);
  g_CardsRedealt = 0;
  g_SendPending = 0;
  std::memset(g_LobbySeatNames, 0, sizeof g_LobbySeatNames);
  vivar_ResetDealState();
  vivar_NetResetService();
  vivar_NetResetSync();
  vivar_NetThreadReset();
  vivar_StatsReset();
}

void MenuGameMarkRecordChanged() { g_SendPending = 1; }

void VivarLockRecord(VivarTable& table) {
  if (table.lockRecord) table.lockRecord(1);
}

void VivarUnlockRecord(VivarTable& table) {
  if (table.lockRecord) table.lockRecord(0);
}

uint8_t VivarRemoveCardFromHand(int slot, int seat) {
  if (!VivarIsSeat(seat)) return 0;
  uint8_t* hand = g_VivarGame.hands[seat];
  // In a copy, slot by slot without branches: a card is removed after every
  // card played.
  uint8_t h[18];
  std::memcpy(h, hand, 18);
  if (g_VivarGame.phase == VivarPhasePlay && slot >= 0 && slot < 18) {
#pragma GCC unroll 17
    for (int i = 0; i < 17; ++i) h[i] = i < slot ? h[i] : h[i + 1];
    h[17] = 0;
    std::memcpy(hand, h, 18);
  }
  int n = 0;
#pragma GCC unroll 18
  for (int i = 0; i < 18; ++i) n += h[i] != 0;
  // The played slot is closed up, so the cards stand first; an empty slot
  // left elsewhere by a bad record must not be sorted into the hand. A hand
  // in order (as it mostly is) is left as it is.
  int disorder = 0;
#pragma GCC unroll 17
  for (int i = 0; i < 17; ++i) disorder |= (i + 1 < n) & (h[i] > h[i + 1]);
  if (disorder) VivarSortCards(hand, static_cast<size_t>(n), 1);
  return static_cast<uint8_t>(n);
}

void VivarFindExcuseHolder() {
  std::memset(g_VivarGame.excuseHolder, 0, 4);
  for (int s = 0; s < VivarSeatCount; ++s)
    for (int i = 0; i < 18; ++i)
      if (g_VivarGame.hands[s][i] == VivarCardExcuse) {
        g_VivarGame.excuseHolder[s] = 1;
        return;
      }
}

int VivarSeatIsRobot(int seat) {
  if (!VivarIsSeat(seat)) return 0;
  // Asked for every seat at every robot's turn: a plain scan, bounded by the
  // name's slot.
  const char* name = g_SeatNames[seat];
  for (size_t i = 0; i + 2 < sizeof g_SeatNames[seat] && name[i] && name[i + 1]; ++i)
    if (name[i] == 'x' && name[i + 1] == 'f' && name[i + 2] == 'f') return 1;
  return 0;
}
