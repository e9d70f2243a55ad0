// The engine's random generator: seed = (seed * 8403 mod 2^32) mod 0x7FFFFFFF.
// Deals are dealt from it, so its sequence is part of the game's behaviour.
// One global generator, not thread-safe (main thread only).
#pragma once
#include <cstdint>

void vrRandSeed(uint32_t seed);
uint32_t vrRandGetSeed();
void core_SeedRandom(uint32_t value);
uint32_t vrRand();
double vrRandFloat();
int32_t vrRandRange(int32_t base, int32_t n);
int32_t core_RandMod(int32_t n);
