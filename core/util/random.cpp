/*
 * One seed call sets both rand() and the vrRand state; the two sequences then advance
 * independently.
 */
#include "core/util/random.h"

#include <cstdlib>

uint32_t g_vrRandSeed = 1;

void core_SeedRandom(uint32_t value) {
  std::srand(value);
  vrRandSeed(value);
}

// For positive n the result stays below base + n, since vrRand() never reaches 2147483647.
int32_t vrRandRange(int32_t base, int32_t n) {
  return base + static_cast<int32_t>(static_cast<double>(vrRand()) * n / 2147483647.0);
}

int32_t core_RandMod(int32_t n) { return n > 0 ? std::rand() % n : 0; }
