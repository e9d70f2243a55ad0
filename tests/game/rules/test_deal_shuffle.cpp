// The shuffle: the fast single and batched shuffles against the plain one that
// places every card by float draws, and deals shuffled ahead.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/util/random.h"
#include "game/rules/deal_shuffle.h"
#include "game/rules/game_setup.h"
#include "game/rules/hand_rating.h"
#include "tests/game/rules/rules_fixture.h"
#include "plain_shuffle.h"

namespace {

int PlainPosition(uint32_t s) { return VivarFloatToInt(static_cast<float>(s / 2147483648.0) * 78.0f); }

std::vector<uint32_t> SomeStates() {
  // 0 and 0x7FFFFFFF stick at 0 (a stuck generator); seeds may be any 32 bits;
  // 375522378 falls into a cycle of 270 states in its shuffle, where some
  // cards miss 100,000 times.
  std::vector<uint32_t> states = {0u,          1u,          2u,          12345u,    0x7FFFFFFEu,
                                  0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu, 375522378u};
  uint32_t x = 99;
  while (states.size() < 120) states.push_back(x = x * 2654435761u + 17u);
  return states;
}

TEST(DealShuffle, PositionIsTheFloatConversionAtEveryEdge) {
  // The position only grows with the state: check both sides of each of the
  // 78 steps (found by bisection on the plain conversion) and a spread.
  for (int k = 1; k <= 78; ++k) {
    uint32_t lo = 0, hi = 0x7FFFFFFEu;
    while (lo < hi) {
      uint32_t mid = lo + (hi - lo) / 2;
      if (PlainPosition(mid) >= k) hi = mid; else lo = mid + 1;
    }
    for (uint32_t s = lo > 2 ? lo - 2 : 0; s <= lo + 2 && s < 0x7FFFFFFFu; ++s)
      ASSERT_EQ(VivarDeckPosition(s), PlainPosition(s)) << s;
  }
  for (uint32_t s = 0; s < 0x7FFFFFFFu - 7919; s += 7919) ASSERT_EQ(VivarDeckPosition(s), PlainPosition(s)) << s;
}

TEST(DealShuffle, OneDeckAsThePlainShuffle) {
  for (uint32_t state : SomeStates()) {
    uint8_t plain[78], fast[78];
    uint32_t plainAfter = PlainShuffle(state, plain);
    uint32_t fastAfter = VivarShuffleDeck(state, fast);
    ASSERT_EQ(fastAfter, plainAfter) << state;
    ASSERT_EQ(std::memcmp(fast, plain, 78), 0) << state;
  }
}

TEST(DealShuffle, ManyDecksTogetherAsOneByOne) {
  // Every kind of lanes this processor has, and the choice VivarShuffleDecks
  // makes, on batches smaller and larger than the lanes.
  std::vector<uint32_t> states = SomeStates();
  for (int lanes : {-1, int(VivarLanesNone), int(VivarLanes8), int(VivarLanes16)}) {
    for (int n : {1, 2, 17, static_cast<int>(states.size())}) {
      std::vector<uint8_t> decks(78 * n);
      std::vector<uint32_t> after(n);
      auto* d = reinterpret_cast<uint8_t(*)[78]>(decks.data());
      if (lanes < 0)
        VivarShuffleDecks(states.data(), n, d, after.data());
      else if (!VivarShuffleDecksWith(static_cast<VivarShuffleLanes>(lanes), states.data(), n, d, after.data()))
        continue;  // not on this processor
      for (int i = 0; i < n; ++i) {
        uint8_t one[78];
        ASSERT_EQ(after[i], VivarShuffleDeck(states[i], one)) << lanes << " " << i;
        ASSERT_EQ(std::memcmp(one, &decks[78 * i], 78), 0) << lanes << " " << i;
      }
    }
  }
  EXPECT_TRUE(VivarShuffleDecksWith(VivarLanesNone, states.data(), 0, nullptr, nullptr));
}

TEST(DealShuffle, BatchesOverPassesSeenBeforeAsOneByOne) {
  // Batches remember where passes ended and the last passes' decks: shuffles
  // from other seeds soon run into those passes, and a batch shuffled again
  // finds every pass, its last pass's deck too. Each batch, first or again,
  // as the decks shuffled one by one.
  std::vector<uint32_t> states;
  uint32_t x = 4242;
  while (states.size() < 640) states.push_back((x = x * 1103515245u + 12345u) & 0x7FFFFFFF);
  for (int lanes : {int(VivarLanesNone), int(VivarLanes8), int(VivarLanes16)}) {
    for (int round = 0; round < 2; ++round) {
      for (size_t first = 0; first < states.size(); first += 64) {
        uint8_t decks[64][78];
        uint32_t after[64];
        if (!VivarShuffleDecksWith(static_cast<VivarShuffleLanes>(lanes), &states[first], 64, decks, after)) break;
        for (int i = 0; i < 64; ++i) {
          uint8_t one[78];
          ASSERT_EQ(after[i], VivarShuffleDeck(states[first + i], one)) << lanes << " " << first + i;
          ASSERT_EQ(std::memcmp(one, decks[i], 78), 0) << lanes << " " << first + i;
        }
      }
    }
  }
}

uint32_t g_NextSeed;
uint32_t CountingSource() { return g_NextSeed += 7777; }

TEST(DealShuffle, DealsShuffledAheadAreTheDealsOneByOne) {
  struct Dealt {
    uint8_t hands[4][18], chien[6];
    uint32_t generator;
  };
  auto play = [](int ahead) {
    VivarRules rules;  // a game of its own for each run
    const VivarGameRecord& game = rules.game;
    g_NextSeed = 1;
    vivar_SetDealSeedSource(rules, CountingSource);
    vivar_SetDealAhead(rules, ahead);
    std::vector<Dealt> deals;
    uint64_t dealt = vivar_DealsDealt(rules);
    for (int i = 0; i < 20; ++i) {
      vivar_ShuffleAndDeal(rules);
      Dealt d;
      std::memcpy(d.hands, game.hands, sizeof d.hands);
      std::memcpy(d.chien, game.chien, sizeof d.chien);
      d.generator = vrRandGetSeed();
      deals.push_back(d);
      vrRand();  // the robots draw between deals
    }
    EXPECT_EQ(vivar_DealsDealt(rules) - dealt, 20u);
    return deals;
  };
  std::vector<Dealt> one = play(1), ahead = play(8);
  for (size_t i = 0; i < one.size(); ++i) {
    EXPECT_EQ(std::memcmp(one[i].hands, ahead[i].hands, sizeof one[i].hands), 0) << i;
    EXPECT_EQ(std::memcmp(one[i].chien, ahead[i].chien, sizeof one[i].chien), 0) << i;
    EXPECT_EQ(one[i].generator, ahead[i].generator) << i;
  }
}

}  // namespace
