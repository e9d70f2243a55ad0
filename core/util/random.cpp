#include "core/util/random.h"

#include <cstdlib>

namespace {
uint32_t g_RandSeed = 1;
}

void vrRandSeed(uint32_t seed) { g_RandSeed = seed; }
uint32_t vrRandGetSeed() { return g_RandSeed; }

void core_SeedRandom(uint32_t value) {
  std::srand(value);
  vrRandSeed(value);
}

uint32_t vrRand() {
  g_RandSeed = (g_RandSeed * 8403u) % 0x7FFFFFFFu;
  return g_RandSeed;
}

double vrRandFloat() { return vrRand() / 2147483648.0; }

int32_t vrRandRange(int32_t base, int32_t n) {
  return base + static_cast<int32_t>(static_cast<double>(vrRand()) * n / 2147483647.0);
}

int32_t core_RandMod(int32_t n) { return n > 0 ? std::rand() % n : 0; }
