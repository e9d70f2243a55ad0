/*
 * Checks that a deal hands out the whole 78-card deck, can be repeated from a seed and can be
 * restored after play. The tests act on the fixture's rules and game, and on a random generator
 * whose state carries over between calls, so each test sets its own seed or seed source first.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/util/random.h"
#include "game/rules/card_rules.h"
#include "game/rules/game_setup.h"
#include "tests/game/rules/rules_fixture.h"

namespace {

class Deal : public RulesTest {};

uint32_t FixedSeed() { return 12345; }

TEST_F(Deal, ASeedGivesARepeatableDealOfEveryCardOnce) {
  vivar_SetDealSeedSource(rules, FixedSeed);
  vivar_ShuffleAndDeal(rules);
  int count[79] = {};
  for (auto& hand : game.hands)
    for (uint8_t c : hand) ++count[c];
  for (uint8_t c : game.chien) ++count[c];
  for (int c = 1; c <= 78; ++c) EXPECT_EQ(count[c], 1) << c;
  // Card 0 marks an empty slot; a full deal of 4 x 18 + 6 = 78 cards leaves none.
  EXPECT_EQ(count[0], 0);
  EXPECT_EQ(game.cardsLeft, 18u);
  // Hands by sort key, the chien by card number.
  for (int s = 0; s < 4; ++s)
    for (int i = 1; i < 18; ++i)
      EXPECT_LE(static_cast<uint8_t>(VivarCardSortKey(game.hands[s][i - 1])),
                static_cast<uint8_t>(VivarCardSortKey(game.hands[s][i])));
  for (int i = 1; i < 6; ++i) EXPECT_LT(game.chien[i - 1], game.chien[i]);

  uint8_t first[4][18], chien[6];
  std::memcpy(first, game.hands, sizeof first);
  std::memcpy(chien, game.chien, 6);
  vivar_ShuffleAndDeal(rules);
  EXPECT_EQ(std::memcmp(first, game.hands, sizeof first), 0);
  EXPECT_EQ(std::memcmp(chien, game.chien, 6), 0);

  vrRandSeed(999);
  // Deals from the generator as just seeded, not from the fixed source, so the hands differ.
  vivar_DealFromRandom(rules);
  EXPECT_NE(std::memcmp(first, game.hands, sizeof first), 0);
  vivar_SetDealSeedSource(rules, nullptr);
}

TEST_F(Deal, RejouerGivesTheSameCardsBack) {
  vrRandSeed(4242);
  vivar_DealFromRandom(rules);
  uint8_t hands[4][18], chien[6];
  std::memcpy(hands, game.hands, sizeof hands);
  std::memcpy(chien, game.chien, 6);
  // The deal is played: hands empty, resorted by card number on the way.
  for (auto& hand : game.hands) std::memset(hand, 0, 18);
  // With hands and chien wiped, the cards can only come back from the copy kept at the deal.
  std::memset(game.chien, 0, 6);
  VivarSortHands(rules);
  EXPECT_EQ(std::memcmp(hands, game.hands, sizeof hands), 0);
  EXPECT_EQ(std::memcmp(chien, game.chien, 6), 0);
}

TEST_F(Deal, AStuckGeneratorStillDeals) {
  vrRandSeed(0);  // the generator stays at 0 from this seed
  vivar_DealFromRandom(rules);
  int count[79] = {};
  for (auto& hand : game.hands)
    for (uint8_t c : hand) ++count[c];
  for (uint8_t c : game.chien) ++count[c];
  // There are 78 slots, so finding each card once also rules out empty ones.
  for (int c = 1; c <= 78; ++c) EXPECT_EQ(count[c], 1) << c;
}

}  // namespace
