#include "game/game_setup.h"

#include <algorithm>
#include <cstring>
#include <ctime>

#include "core/util/random.h"
#include "game/card_rules.h"
#include "game/game_record.h"
#include "game/game_state.h"
#include "game/hand_rating.h"
#include "game/lobby_row.h"

namespace {
uint32_t (*g_DealSeedSource)() = nullptr;

// The copy of the last deal kept for "Rejouer".
uint8_t g_DealtHands[4][18];
uint8_t g_DealtChien[6];

// The engine's float-to-integer conversion: 16.16 fixed point, truncated,
// then an arithmetic shift (positive values come out truncated).
int FloatToInt(float value) { return VivarFloatToInt(value); }

// Every hand holds its 18 cards again.
void SortDeal() {
  g_VivarGame.cardsLeft = 18;
  for (int s = 0; s < 4; ++s) VivarSortCardsByKey(g_VivarGame.hands[s], 18);
  VivarSortCards(g_VivarGame.chien, 6, 1);
}
}  // namespace

void vivar_SetupFromLobbyRow(const char* row) {
  VivarRecordClear(&g_VivarGame);
  g_VivarGame.playerCount = 4;
  g_VivarGame.dealsToPlay = 2;
  int target = 0;
  char head[64];
  int byScore = lobby_RowParseKind(head, sizeof head, &target, row);
  if (row && (row[0] == 'M' || row[0] == 'P')) {
    g_VivarGame.endByScore = byScore ? 1 : 0;
    if (byScore)
      g_VivarGame.targetScore = static_cast<uint32_t>(target);
    else
      g_VivarGame.dealsToPlay = static_cast<uint32_t>(target);
  }
  char text[1024];
  lobby_FormatTableText(text, sizeof text, row);
  for (int s = 0; s < 4; ++s) {
    // A longer name is cut to the field's 14 characters.
    size_t n = std::min(std::strlen(g_LobbySeatNames[s]), static_cast<size_t>(VivarNameSize - 1));
    std::memcpy(g_VivarGame.seatNames[s], g_LobbySeatNames[s], n);
    g_VivarGame.seatNames[s][n] = 0;
    lobby_RowGetSeatId(g_VivarGame.seatIds[s], VivarIdSize, row, s);
  }
}

void vivar_SetDealSeedSource(uint32_t (*source)()) { g_DealSeedSource = source; }

void vivar_SeedDealRandom() {
  vrRandSeed(g_DealSeedSource ? g_DealSeedSource() : static_cast<uint32_t>(std::time(nullptr)));
}

void vivar_DealFromRandom() {
  uint8_t deck[78];
  int passes = static_cast<int>(vrRandFloat() * 78.0) + 1;
  for (int pass = 0; pass < passes; ++pass) {
    std::memset(deck, 0, sizeof deck);
    for (int c = 1; c <= 78; ++c) {
      // A generator stuck on a few values (a seed of 0) must not hang the
      // deal: after many misses the card takes the first free position.
      int position = -1;
      for (int tries = 0; tries < 100000; ++tries) {
        int p = FloatToInt(static_cast<float>(vrRandFloat()) * 78.0f);
        if (p >= 0 && p < 78 && deck[p] == 0) {
          position = p;
          break;
        }
      }
      if (position < 0)
        for (position = 0; deck[position] != 0; ++position) {
        }
      deck[position] = static_cast<uint8_t>(c);
    }
  }
  for (int s = 0; s < 4; ++s)
    for (int i = 0; i < 18; ++i) g_VivarGame.hands[s][i] = g_DealtHands[s][i] = deck[s * 18 + i];
  for (int i = 0; i < 6; ++i) g_VivarGame.chien[i] = g_DealtChien[i] = deck[72 + i];
  SortDeal();
}

void vivar_ShuffleAndDeal() {
  // The robots' memory of ruffed suits lives for one deal, the first deal of
  // a game included.
  std::memset(g_RuffedSuits, 0, sizeof g_RuffedSuits);
  vivar_SeedDealRandom();
  vivar_DealFromRandom();
}

void VivarSortHands() {
  std::memcpy(g_VivarGame.hands, g_DealtHands, sizeof g_DealtHands);
  std::memcpy(g_VivarGame.chien, g_DealtChien, sizeof g_DealtChien);
  SortDeal();
}
