// The shuffle and the deal, and the deal's own state that they keep.
#pragma once
#include <cstdint>

#include "game/rules/deal_shuffle.h"
#include "game/rules/seats.h"

struct VivarRules;

// The deal's state of one game (part of VivarRules).
struct VivarDealState {
  static constexpr int kMaxAhead = 256;
  uint32_t (*seedSource)() = nullptr;  // null: the calendar time
  // The copy of the last deal kept for "Rejouer".
  uint8_t dealtHands[VivarSeatCount][18] = {};
  uint8_t dealtChien[6] = {};
  // Deals shuffled ahead from the seed source's next seeds.
  int aheadCount = 1;  // seeds drawn at once; 1: none ahead
  int aheadReady = 0, aheadNext = 0;
  uint8_t aheadDecks[kMaxAhead][VivarDeckSize] = {};
  uint32_t aheadAfter[kMaxAhead] = {};  // the generator's state after each shuffle
  uint64_t dealsDealt = 0;
};

// Seeds the engine's random generator with the calendar time in seconds (or
// with the source set below).
void vivar_SeedDealRandom(VivarRules& rules);
// Replaces the calendar time as the deal's seed (a headless driver or a test
// gives repeatable deals this way); nullptr restores the calendar time.
void vivar_SetDealSeedSource(VivarRules& rules, uint32_t (*source)());

// For a driver whose seed source is a fixed sequence (self-play): the source's
// next `count` seeds (at most 256) are drawn at once and their deals shuffled
// together, several times faster than one by one; each vivar_ShuffleAndDeal
// then deals the next of them, the same cards and the generator left as the
// shuffle leaves it. The source is thus called ahead of the deals it seeds.
// 1 (the default) deals one by one. Setting the source or this drops the
// deals prepared.
void vivar_SetDealAhead(VivarRules& rules, int count);
// Deals dealt (vivar_ShuffleAndDeal, vivar_DealFromRandom) since the start.
uint64_t vivar_DealsDealt(const VivarRules& rules);

// Seeds, shuffles, deals 18 cards to each seat and 6 to the chien, keeps a
// copy for "Rejouer" and sorts; cardsLeft is 18 again. A new deal: the
// robots' ruffedSuits is cleared.
void vivar_ShuffleAndDeal(VivarRules& rules);
// The shuffle and deal from the generator as it stands (no seeding).
void vivar_DealFromRandom(VivarRules& rules);
// "Rejouer": puts the kept copy of the last deal back and sorts it.
void VivarSortHands(VivarRules& rules);
