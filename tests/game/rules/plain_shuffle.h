// The shuffle as the rules state it, kept apart from the game's own: the
// reference the shuffle tests check the fast shuffles against and the
// benchmark times them beside.
#pragma once
#include <cstdint>
#include <cstring>

#include "core/util/random.h"
#include "game/rules/hand_rating.h"

// Shuffles the 78 cards into deck on the global generator seeded with state,
// a float draw per card position; the generator's state after.
inline uint32_t PlainShuffle(uint32_t state, uint8_t* deck) {
  vrRandSeed(state);
  int passes = static_cast<int>(vrRandFloat() * 78.0) + 1;
  for (int pass = 0; pass < passes; ++pass) {
    std::memset(deck, 0, 78);
    for (int c = 1; c <= 78; ++c) {
      int position = -1;
      for (int tries = 0; tries < 100000; ++tries) {
        int p = VivarFloatToInt(static_cast<float>(vrRandFloat()) * 78.0f);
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
  return vrRandGetSeed();
}
