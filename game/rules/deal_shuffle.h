// The shuffle of the 78 cards from the engine's random generator, one deck at a
// time or several decks together (same cards, same generator state after).
//
// From a state, one draw gives the number of passes (1..78); each pass empties
// the deck and places cards 1..78 in turn, each at the first drawn position
// that is free (a card that misses 100,000 times takes the lowest free
// position, so a stuck generator still deals). The last pass is the deal.
#pragma once
#include <cstdint>

enum { VivarDeckSize = 78 };

// The position a draw gives: the engine's float-to-integer conversion of
// float(state / 2^31) * 78 (78 means none; states below 2^31).
inline int VivarDeckPosition(uint32_t state) {
  // Exactly that conversion for every state below 2^31: int to float rounds as
  // the double to float did, the scale is a power of two apart, and the
  // product is never negative.
  return static_cast<int>(static_cast<float>(static_cast<int32_t>(state)) * (78.0f / 2147483648.0f));
}

// Shuffles from the generator state `state` into deck (card per position).
// Returns the generator state after the shuffle.
uint32_t VivarShuffleDeck(uint32_t state, uint8_t deck[VivarDeckSize]);

// The shuffles of n states at once (vector code where the processor has it):
// decks[i] and statesAfter[i] as VivarShuffleDeck(states[i]) gives them.
// Batches remember where the passes they drew ended and the decks their last
// passes placed (tables of 2 and 2.8 MB, made at the first batch) and skip
// those passes when a later shuffle reaches them.
void VivarShuffleDecks(const uint32_t* states, int n, uint8_t (*decks)[VivarDeckSize], uint32_t* statesAfter);

// The vector code a batch may run on: none, eight lanes (AVX2) or sixteen
// (AVX-512). VivarShuffleDecks takes the widest the processor has; the tests
// and the benchmark name one. Returns false (nothing done) when the processor
// lacks it.
enum VivarShuffleLanes { VivarLanesNone, VivarLanes8, VivarLanes16 };
bool VivarShuffleDecksWith(VivarShuffleLanes lanes, const uint32_t* states, int n,
                           uint8_t (*decks)[VivarDeckSize], uint32_t* statesAfter);
