#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "game/rules/deal_phases.h"
#include "game/rules/game_record.h"
#include "game/rules/game_setup.h"
#include "game/game_state.h"
#include "game/lobby_row.h"

namespace {

bool AllZero(const void* p, size_t n) {
  const uint8_t* b = static_cast<const uint8_t*>(p);
  for (size_t i = 0; i < n; ++i)
    if (b[i]) return false;
  return true;
}

TEST(GameState, ResetPutsEveryGlobalBack) {
  // Everything a game leaves behind.
  std::memset(&g_VivarGame, 0x5a, sizeof g_VivarGame);
  g_LocalSeat = 2;
  std::strcpy(g_SeatNames[1], "xffffffff");
  g_SoloGame = 1;
  g_RobotsInGame = 1;
  g_RestoredGame = 1;
  g_GameSynced = 1;
  g_ReplayRequested = 1;
  std::memset(cardSelection, 1, sizeof cardSelection);
  g_NetGameOver = 1;
  g_ScoreGain = 40;
  g_RatioA = 2.5f;
  g_RatioD = 0.5f;
  g_CardPlayed = 1;
  std::memset(g_SeatHasPlayed, 1, sizeof g_SeatHasPlayed);
  std::memset(g_RuffedSuits, 1, sizeof g_RuffedSuits);
  g_CardsRedealt = 1;
  g_SendPending = 1;
  std::strcpy(g_LobbySeatNames[3], "DIDIER");

  vivar_ResetGameState();

  VivarGameRecord empty;
  VivarRecordClear(&empty);
  EXPECT_EQ(std::memcmp(&g_VivarGame, &empty, sizeof empty), 0);
  EXPECT_EQ(g_VivarGame.endMarker, VivarEndMarker);
  EXPECT_EQ(g_LocalSeat, 0);
  EXPECT_TRUE(AllZero(g_SeatNames, sizeof g_SeatNames));
  EXPECT_EQ(g_SoloGame, 0);
  EXPECT_EQ(g_RobotsInGame, 0);
  EXPECT_EQ(g_RestoredGame, 0u);
  EXPECT_EQ(g_GameSynced, 0);
  EXPECT_EQ(g_ReplayRequested, 0u);
  EXPECT_TRUE(AllZero(cardSelection, sizeof cardSelection));
  EXPECT_EQ(g_NetGameOver, 0);
  EXPECT_EQ(g_ScoreGain, 0);
  EXPECT_EQ(g_RatioA, 1.0f);
  EXPECT_EQ(g_RatioD, 1.0f);
  EXPECT_EQ(g_CardPlayed, 0);
  EXPECT_TRUE(AllZero(g_SeatHasPlayed, sizeof g_SeatHasPlayed));
  EXPECT_TRUE(AllZero(g_RuffedSuits, sizeof g_RuffedSuits));
  EXPECT_EQ(g_CardsRedealt, 0);
  EXPECT_EQ(g_SendPending, 0);
  EXPECT_TRUE(AllZero(g_LobbySeatNames, sizeof g_LobbySeatNames));
}

int g_SeedsDrawn = 0;
uint32_t CountedSeed() { return static_cast<uint32_t>(++g_SeedsDrawn); }

TEST(GameState, ResetForgetsTheDeal) {
  vivar_SetDealSeedSource(g_VivarRules, CountedSeed);
  vivar_SetDealAhead(g_VivarRules, 8);
  vivar_ShuffleAndDeal(g_VivarRules);
  ASSERT_EQ(g_SeedsDrawn, 8);  // eight deals shuffled ahead
  ASSERT_GT(vivar_DealsDealt(g_VivarRules), 0u);

  vivar_ResetGameState();

  EXPECT_EQ(vivar_DealsDealt(g_VivarRules), 0u);
  // No copy of the last deal is left for "Rejouer".
  VivarSortHands(g_VivarRules);
  EXPECT_TRUE(AllZero(g_VivarGame.hands, sizeof g_VivarGame.hands));
  EXPECT_TRUE(AllZero(g_VivarGame.chien, sizeof g_VivarGame.chien));
  // The seed source is gone: the calendar time seeds.
  vivar_SeedDealRandom(g_VivarRules);
  EXPECT_EQ(g_SeedsDrawn, 8);
  // Deals one at a time again.
  vivar_SetDealSeedSource(g_VivarRules, CountedSeed);
  vivar_ShuffleAndDeal(g_VivarRules);
  EXPECT_EQ(g_SeedsDrawn, 9);
  vivar_ResetGameState();
}

}  // namespace

namespace {
// A card taken out of a hand: in the play the slot is closed up (an empty
// slot last), then the cards held stand sorted in the first slots; outside
// the play, or for a slot out of range, only the count and the sort.
uint8_t RemoveAsTheRulesSay(uint8_t* hand, int slot, bool inPlay) {
  if (inPlay && slot >= 0 && slot < 18) {
    std::memmove(hand + slot, hand + slot + 1, 17 - slot);
    hand[17] = 0;
  }
  int n = 0;
  for (int i = 0; i < 18; ++i) n += hand[i] != 0;
  std::sort(hand, hand + n);
  return static_cast<uint8_t>(n);
}
}  // namespace

TEST(GameState, RemoveCardFromHandClosesTheSlotAndKeepsTheCardsSorted) {
  uint32_t x = 99;
  auto next = [&x](uint32_t n) { return ((x = x * 1103515245u + 12345u) >> 16 & 0x7FFF) % n; };
  for (int round = 0; round < 3000; ++round) {
    uint8_t hand[18] = {};
    int cards = static_cast<int>(next(19));
    for (int i = 0; i < cards; ++i) hand[i] = static_cast<uint8_t>(1 + next(78));
    if (round % 2) std::sort(hand, hand + cards);        // as the play keeps it
    if (round % 7 == 0) hand[next(18)] = 0;               // an empty slot inside
    if (round % 11 == 0) hand[next(18)] = static_cast<uint8_t>(128 + next(128));
    const int slot = static_cast<int>(next(22)) - 2;      // a few out of range
    const bool inPlay = round % 5 != 0;
    uint8_t want[18];
    std::memcpy(want, hand, 18);
    const uint8_t wantLeft = RemoveAsTheRulesSay(want, slot, inPlay);
    const int seat = round & 3;
    g_VivarGame.phase = inPlay ? VivarPhasePlay : VivarPhasePlay + 1;
    std::memcpy(g_VivarGame.hands[seat], hand, 18);
    ASSERT_EQ(VivarRemoveCardFromHand(g_VivarRules, slot, seat), wantLeft) << round;
    ASSERT_EQ(std::memcmp(g_VivarGame.hands[seat], want, 18), 0) << round;
  }
  EXPECT_EQ(VivarRemoveCardFromHand(g_VivarRules, 0, 4), 0);  // no such seat
}
