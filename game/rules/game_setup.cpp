#include "game/rules/game_setup.h"

#include <algorithm>
#include <cstring>
#include <ctime>

#include "core/framework/frame_timer.h"
#include "core/util/random.h"
#include "game/rules/card_rules.h"
#include "game/rules/deal_shuffle.h"
#include "game/rules/game_record.h"
#include "game/rules/game_setup_internal.h"
#include "game/game_state.h"
#include "game/lobby_row.h"
#include "game/rules/seats.h"

namespace {
uint32_t (*g_DealSeedSource)() = nullptr;

// The copy of the last deal kept for "Rejouer".
uint8_t g_DealtHands[VivarSeatCount][18];
uint8_t g_DealtChien[6];

// Deals shuffled ahead from the seed source's next seeds.
constexpr int kMaxAhead = 256;
struct DealsAhead {
  int count = 1;  // seeds drawn at once; 1: none ahead
  int ready = 0, next = 0;
  uint8_t decks[kMaxAhead][VivarDeckSize];
  uint32_t after[kMaxAhead];  // the generator's state after each shuffle
};
DealsAhead g_Ahead;
uint64_t g_DealsDealt = 0;

// Every hand holds its 18 cards again.
void SortDeal() {
  g_VivarGame.cardsLeft = 18;
  for (int s = 0; s < VivarSeatCount; ++s) VivarSortCardsByKey(g_VivarGame.hands[s], 18);
  VivarSortCards(g_VivarGame.chien, 6, 1);
}

// Deals a shuffled deck: 18 cards a seat in position order, then the chien.
void TakeDeck(const uint8_t* deck) {
  for (int s = 0; s < VivarSeatCount; ++s)
    for (int i = 0; i < 18; ++i) g_VivarGame.hands[s][i] = g_DealtHands[s][i] = deck[s * 18 + i];
  for (int i = 0; i < 6; ++i) g_VivarGame.chien[i] = g_DealtChien[i] = deck[72 + i];
  SortDeal();
  ++g_DealsDealt;
}
}  // namespace

void vivar_SetupFromLobbyRow(const char* row) {
  VivarRecordClear(&g_VivarGame);
  g_VivarGame.playerCount = VivarSeatCount;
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
  for (int s = 0; s < VivarSeatCount; ++s) {
    // A longer name is cut to the field's 14 characters.
    size_t n = std::min(std::strlen(g_LobbySeatNames[s]), static_cast<size_t>(VivarNameSize - 1));
    std::memcpy(g_VivarGame.seatNames[s], g_LobbySeatNames[s], n);
    g_VivarGame.seatNames[s][n] = 0;
    lobby_RowGetSeatId(g_VivarGame.seatIds[s], VivarIdSize, row, s);
  }
  // The game's clock starts from the record's time (0 here): the seats'
  // heartbeats of a network game are measured from it, and a host whose
  // clock still ran from the lobby would find a guest not yet arrived
  // silent for longer than the whole lobby lasted.
  vrSetFrameTime(g_VivarGame.gameClock);
}

void vivar_SetDealSeedSource(uint32_t (*source)()) {
  g_DealSeedSource = source;
  g_Ahead.ready = g_Ahead.next = 0;
}

void vivar_SetDealAhead(int count) {
  g_Ahead.count = std::max(1, std::min(count, static_cast<int>(kMaxAhead)));
  g_Ahead.ready = g_Ahead.next = 0;
}

uint64_t vivar_DealsDealt() { return g_DealsDealt; }

void vivar_ResetDealState() {
  g_DealSeedSource = nullptr;
  std::memset(g_DealtHands, 0, sizeof g_DealtHands);
  std::memset(g_DealtChien, 0, sizeof g_DealtChien);
  g_Ahead = DealsAhead();
  g_DealsDealt = 0;
}

void vivar_SeedDealRandom() {
  vrRandSeed(g_DealSeedSource ? g_DealSeedSource() : static_cast<uint32_t>(std::time(nullptr)));
}

void vivar_DealFromRandom() {
  uint8_t deck[VivarDeckSize];
  vrRandSeed(VivarShuffleDeck(vrRandGetSeed(), deck));
  TakeDeck(deck);
}

void vivar_ShuffleAndDeal() {
  // The robots' memory of ruffed suits lives for one deal, the first deal of
  // a game included.
  std::memset(g_RuffedSuits, 0, sizeof g_RuffedSuits);
  if (!g_DealSeedSource || g_Ahead.count < 2) {
    vivar_SeedDealRandom();
    vivar_DealFromRandom();
    return;
  }
  if (g_Ahead.next == g_Ahead.ready) {
    uint32_t seeds[kMaxAhead];
    for (int i = 0; i < g_Ahead.count; ++i) seeds[i] = g_DealSeedSource();
    VivarShuffleDecks(seeds, g_Ahead.count, g_Ahead.decks, g_Ahead.after);
    g_Ahead.ready = g_Ahead.count;
    g_Ahead.next = 0;
  }
  int k = g_Ahead.next++;
  vrRandSeed(g_Ahead.after[k]);
  TakeDeck(g_Ahead.decks[k]);
}

void VivarSortHands() {
  std::memcpy(g_VivarGame.hands, g_DealtHands, sizeof g_DealtHands);
  std::memcpy(g_VivarGame.chien, g_DealtChien, sizeof g_DealtChien);
  SortDeal();
}
