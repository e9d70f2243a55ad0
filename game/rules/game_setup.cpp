/*
 * Shuffles and deals, keeping a copy of the last deal so that it can be played again. Seeds come
 * from the clock or from a source the caller sets; with a source and an ahead count of 2 or more,
 * decks are shuffled in batches and handed out one by one. Either way TakeDeck fills the hands,
 * the chien and the copy.
 */
#include "game/rules/game_setup.h"

#include <algorithm>
#include <cstring>
#include <ctime>

#include "core/util/random.h"
#include "game/rules/card_rules.h"
#include "game/rules/deal_shuffle.h"
#include "game/rules/game_record.h"
#include "game/rules/rules_state.h"
#include "game/rules/seats.h"

namespace {
// Every hand holds its 18 cards again.
void SortDeal(VivarGameRecord& g) {
  g.cardsLeft = 18;
  for (int s = 0; s < VivarSeatCount; ++s) VivarSortCardsByKey(g.hands[s], 18);
  VivarSortCards(g.chien, 6, 1);
}

// Deals a shuffled deck: 18 cards a seat in position order, then the chien.
void TakeDeck(VivarRules& rules, const uint8_t* deck) {
  VivarGameRecord& g = rules.game;
  VivarDealState& d = rules.deal;
  // Seat s takes deck places 18s to 18s + 17, so seat 2's sixth card is deck[41]. The copy keeps
  // the dealt order, as only the record is sorted.
  for (int s = 0; s < VivarSeatCount; ++s)
    for (int i = 0; i < 18; ++i) g.hands[s][i] = d.dealtHands[s][i] = deck[s * 18 + i];
  for (int i = 0; i < 6; ++i) g.chien[i] = d.dealtChien[i] = deck[72 + i];
  SortDeal(g);
  ++d.dealsDealt;
}
}  // namespace

void vivar_SetDealSeedSource(VivarRules& rules, uint32_t (*source)()) {
  rules.deal.seedSource = source;
  rules.deal.aheadReady = rules.deal.aheadNext = 0;
}

void vivar_SetDealAhead(VivarRules& rules, int count) {
  rules.deal.aheadCount = std::max(1, std::min(count, static_cast<int>(VivarDealState::kMaxAhead)));
  rules.deal.aheadReady = rules.deal.aheadNext = 0;
}

uint64_t vivar_DealsDealt(const VivarRules& rules) { return rules.deal.dealsDealt; }

void vivar_SeedDealRandom(VivarRules& rules) {
  uint32_t (*source)() = rules.deal.seedSource;
  vrRandSeed(source ? source() : static_cast<uint32_t>(std::time(nullptr)));
}

void vivar_DealFromRandom(VivarRules& rules) {
  uint8_t deck[VivarDeckSize];
  vrRandSeed(VivarShuffleDeck(vrRandGetSeed(), deck));
  TakeDeck(rules, deck);
}

void vivar_ShuffleAndDeal(VivarRules& rules) {
  // The robots' memory of ruffed suits lives for one deal, the first deal of
  // a game included.
  std::memset(rules.ruffedSuits, 0, sizeof rules.ruffedSuits);
  VivarDealState& d = rules.deal;
  if (!d.seedSource || d.aheadCount < 2) {
    vivar_SeedDealRandom(rules);
    vivar_DealFromRandom(rules);
    return;
  }
  // The two are equal when the batch is used up, and also after a reset, when both are 0. With a
  // count of 3, seeds are drawn at deals 1, 4 and 7.
  if (d.aheadNext == d.aheadReady) {
    uint32_t seeds[VivarDealState::kMaxAhead];
    for (int i = 0; i < d.aheadCount; ++i) seeds[i] = d.seedSource();
    VivarShuffleDecks(seeds, d.aheadCount, d.aheadDecks, d.aheadAfter);
    d.aheadReady = d.aheadCount;
    d.aheadNext = 0;
  }
  int k = d.aheadNext++;
  // Leaves the generator where this deck's own shuffle would have, as vivar_DealFromRandom does.
  vrRandSeed(d.aheadAfter[k]);
  TakeDeck(rules, d.aheadDecks[k]);
}

void VivarSortHands(VivarRules& rules) {
  std::memcpy(rules.game.hands, rules.deal.dealtHands, sizeof rules.deal.dealtHands);
  std::memcpy(rules.game.chien, rules.deal.dealtChien, sizeof rules.deal.dealtChien);
  SortDeal(rules.game);
}
