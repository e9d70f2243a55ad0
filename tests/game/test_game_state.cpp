/*
 * Fills the game's globals with leftovers, calls vivar_ResetGameState and checks that they are
 * back at their starting values. The second test covers what the rules keep about deals, seen from
 * outside by counting how often the seed source is called. Since the reset drops that source too,
 * the test must install it again before it can count further.
 */
#include <gtest/gtest.h>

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

  // An empty record is not all zero, as it carries the end marker, so the comparison is with a
  // cleared one.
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
  // The ratios are multiplied into, so their neutral value is 1 and not 0.
  EXPECT_EQ(g_RatioA, 1.0f);
  EXPECT_EQ(g_RatioD, 1.0f);
  EXPECT_EQ(g_CardPlayed, 0);
  EXPECT_TRUE(AllZero(g_SeatHasPlayed, sizeof g_SeatHasPlayed));
  EXPECT_TRUE(AllZero(g_RuffedSuits, sizeof g_RuffedSuits));
  EXPECT_EQ(g_CardsRedealt, 0);
  EXPECT_EQ(g_SendPending, 0);
  EXPECT_TRUE(AllZero(g_LobbySeatNames, sizeof g_LobbySeatNames));
}

// Runs on through the whole test and is not set back by the reset, so the checks are on totals: 8,
// still 8, then 9.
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
  // One deal draws one seed, 8 + 1 = 9; had the setting of 8 ahead survived the reset, the total
  // would be 16.
  vivar_ShuffleAndDeal(g_VivarRules);
  EXPECT_EQ(g_SeedsDrawn, 9);
  // Removes CountedSeed and the deal so that later tests start without them.
  vivar_ResetGameState();
}

}  // namespace

