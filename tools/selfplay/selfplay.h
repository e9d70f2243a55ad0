// Headless self-play: four robots play whole games through the deal steps,
// the robots' play and the count, with the table's invariants checked after
// every card and every deal. Each deal also gets a digest of what happened in
// it: the cards as dealt (every redeal too), every bid, the discard, every
// card played and the scores, so that two builds can be shown to play alike.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct VivarRules;

struct SelfPlayStats {
  uint64_t deals = 0;            // deals played to the count
  uint64_t games = 0;            // games finished
  uint64_t cards = 0;            // cards played
  uint64_t allPassRedeals = 0;   // everybody passed: dealt again
  uint64_t petitSecRedeals = 0;  // a petit sec cancelled the deal
  uint64_t poignees = 0;
  uint64_t chelems = 0;          // deals where the defence won no trick
  uint64_t defenceBonusDeals = 0; // the taker won no trick (scores do not sum to 0)
  uint64_t taken[5] = {};        // deals by contract
  uint64_t made[5] = {};         // of which the taker made it
  int64_t takerPoints[5] = {};   // sum of the taker's deal points by contract
  uint64_t digest = 0;           // of every deal's digest, in order
  uint64_t failures = 0;
  std::string firstFailure;
};

// Plays `deals` deals from `seed`, checking every invariant. Returns the
// statistics; failures counts the broken invariants. With `dealDigests`, each
// deal's digest is appended to it as the deal is counted. The deals are
// shuffled ahead in batches; with `oneByOne`, each is shuffled as it is dealt,
// one deck at a time as the game deals (the same deals, slower).
SelfPlayStats SelfPlayRun(uint32_t seed, uint64_t deals, std::vector<uint64_t>* dealDigests = nullptr,
                          bool oneByOne = false);

// Called after every frame of the runs that follow, with the run's rules'
// state and the deals counted so far (null: none, as at the start). Tests
// change the record through it and expect the checks to report the fault.
void SelfPlaySetFrameHook(void (*hook)(VivarRules& rules, uint64_t deals));
