// The engine's random generator: seed = (seed * 8403 mod 2^32) mod 0x7FFFFFFF.
// Deals are dealt from it, so its sequence is part of the game's behaviour.
// One global generator, not thread-safe (main thread only). The draw is
// inline: a shuffle takes some 15,000 of them.
#pragma once
#include <cstdint>

// The generator's state; use the calls below.
extern uint32_t g_vrRandSeed;

// One step from state s: (s * 8403 mod 2^32) mod 0x7FFFFFFF, the modulo done
// by folding bit 31 back in (2^31 = 1 mod 0x7FFFFFFF) rather than a division.
// t reaches the modulus about twice in 2^31 draws: a branch the processor
// predicts keeps that test off the chain of dependent draws (5 cycles a draw
// rather than the 7 of a conditional move; the empty asm keeps the compiler
// from turning the branch into one).
inline uint32_t vrRandStep(uint32_t s) {
  uint32_t y = s * 8403u;
  uint32_t t = (y & 0x7FFFFFFFu) + (y >> 31);
  if (__builtin_expect(t >= 0x7FFFFFFFu, 0)) {
    t -= 0x7FFFFFFFu;
    __asm__ volatile("" : "+r"(t));
  }
  return t;
}

inline void vrRandSeed(uint32_t seed) { g_vrRandSeed = seed; }
inline uint32_t vrRandGetSeed() { return g_vrRandSeed; }
void core_SeedRandom(uint32_t value);
inline uint32_t vrRand() { return g_vrRandSeed = vrRandStep(g_vrRandSeed); }
// n draws whose values are not needed.
inline void vrRandSkip(int n) {
  uint32_t s = g_vrRandSeed;
  for (int i = 0; i < n; ++i) s = vrRandStep(s);
  g_vrRandSeed = s;
}
inline double vrRandFloat() { return vrRand() / 2147483648.0; }
int32_t vrRandRange(int32_t base, int32_t n);
int32_t core_RandMod(int32_t n);
