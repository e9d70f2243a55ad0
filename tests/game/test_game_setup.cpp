/*
 * Sets up games from lobby row strings and deals cards, checking what ends up in the global
 * g_VivarGame after calls on g_VivarRules. The setup tests read back length, names and
 * identifiers; the deal tests seed first, deal, then count or compare cards. The record, the
 * random generator and the seed source outlive a test, so tests set what they depend on before
 * dealing.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/util/random.h"
#include "game/rules/card_rules.h"
#include "game/lobby_setup.h"
#include "game/rules/game_setup.h"
#include "game/lobby_row.h"
#include "game_fixture.h"

namespace {

std::vector<uint8_t> Bytes() {
  std::vector<uint8_t> b(VivarRecordSize);
  VivarRecordToBytes(g_VivarGame, b.data());
  return b;
}

TEST(Setup, FromARowForFourDeals) {
  vivar_SetupFromLobbyRow(g_VivarRules, "M41PAceID0123ab2PBobID:WIN32aa3PnoneID0x00004PnoneID0x0000");
  EXPECT_EQ(g_VivarGame.endByScore, 0u);
  EXPECT_EQ(g_VivarGame.dealsToPlay, 4u);
  EXPECT_EQ(g_VivarGame.targetScore, 0u);
  EXPECT_EQ(g_VivarGame.playerCount, 4u);
  EXPECT_EQ(g_VivarGame.endMarker, 231);
  EXPECT_STREQ(g_VivarGame.seatNames[0], "Ace");
  EXPECT_STREQ(g_VivarGame.seatNames[2], "---");
  EXPECT_STREQ(g_VivarGame.seatIds[0], "0123ab");
  EXPECT_STREQ(g_VivarGame.seatIds[1], "WIN32aa");
  // Every other byte is zero.
  std::vector<uint8_t> b = Bytes();
  for (size_t i = 0; i < b.size(); ++i) {
    // The skipped offsets hold the two counts of 4, the seat texts and the end marker. Bytes 48 to
    // 4199 are not compared at all, so leftovers behind a name would go unnoticed.
    bool known = i == 4 || i == 12 || (i >= 48 && i < 4200) || i == 5078;
    if (!known) { ASSERT_EQ(b[i], 0) << "byte " << i; }
  }
}

TEST(Setup, FromARowToAScore) {
  // The last digit before PAce is the seat number: P10001 reads as a target of 1000 followed by
  // seat 1.
  vivar_SetupFromLobbyRow(g_VivarRules, "P10001PAceID0123ab2PnoneID0x0000");
  EXPECT_EQ(g_VivarGame.endByScore, 1u);
  EXPECT_EQ(g_VivarGame.targetScore, 1000u);
  EXPECT_EQ(g_VivarGame.dealsToPlay, 2u);
  // The record still holds the game to 1000, so the setup has to clear endByScore again.
  vivar_SetupFromLobbyRow(g_VivarRules, "Q1PAceID0123ab");  // no known kind: two deals
  EXPECT_EQ(g_VivarGame.endByScore, 0u);
  EXPECT_EQ(g_VivarGame.dealsToPlay, 2u);
}

TEST(Setup, RobotSeatsAndLongNames) {
  char solo[512];
  std::snprintf(solo, sizeof solo, kLobbySoloRowFormat, "Bartholomew_Smith", "WIN32aa");
  vivar_SetupFromLobbyRow(g_VivarRules, solo);
  EXPECT_STREQ(g_VivarGame.seatNames[0], "Bartholomew");  // cut at the underscore
  EXPECT_STREQ(g_VivarGame.seatNames[1], "ROBOT0");
  EXPECT_STREQ(g_VivarGame.seatIds[1], "xffffffff");
  vivar_SetupFromLobbyRow(g_VivarRules, "M41PAbcdefghijklmnopqrstuvwxyzID0123ab");
  EXPECT_STREQ(g_VivarGame.seatNames[0], "Abcdefghijklmn");  // 14 characters
  EXPECT_EQ(g_VivarGame.seatNames[1][0], '-');              // the next name is untouched
}

uint32_t FixedSeed() { return 12345; }

TEST(Deal, ASeedGivesARepeatableDealOfEveryCardOnce) {
  vivar_SetDealSeedSource(g_VivarRules, FixedSeed);
  vivar_SetupFromLobbyRow(g_VivarRules, "M41PAceID0123ab");
  vivar_ShuffleAndDeal(g_VivarRules);
  // Index 0 counts empty slots, 1 to 78 the cards: 4 hands of 18 and a chien of 6 fill exactly 78.
  int count[79] = {};
  for (auto& hand : g_VivarGame.hands)
    for (uint8_t c : hand) ++count[c];
  for (uint8_t c : g_VivarGame.chien) ++count[c];
  for (int c = 1; c <= 78; ++c) EXPECT_EQ(count[c], 1) << c;
  EXPECT_EQ(count[0], 0);
  EXPECT_EQ(g_VivarGame.cardsLeft, 18u);
  // Hands by sort key, the chien by card number.
  for (int s = 0; s < 4; ++s)
    for (int i = 1; i < 18; ++i)
      EXPECT_LE(static_cast<uint8_t>(VivarCardSortKey(g_VivarGame.hands[s][i - 1])),
                static_cast<uint8_t>(VivarCardSortKey(g_VivarGame.hands[s][i])));
  for (int i = 1; i < 6; ++i) EXPECT_LT(g_VivarGame.chien[i - 1], g_VivarGame.chien[i]);

  uint8_t first[4][18], chien[6];
  std::memcpy(first, g_VivarGame.hands, sizeof first);
  std::memcpy(chien, g_VivarGame.chien, 6);
  vivar_ShuffleAndDeal(g_VivarRules);
  EXPECT_EQ(std::memcmp(first, g_VivarGame.hands, sizeof first), 0);
  EXPECT_EQ(std::memcmp(chien, g_VivarGame.chien, 6), 0);

  // FixedSeed is still installed here, yet seed 999 must give other hands: this deal runs from the
  // generator's own state.
  vrRandSeed(999);
  vivar_DealFromRandom(g_VivarRules);
  EXPECT_NE(std::memcmp(first, g_VivarGame.hands, sizeof first), 0);
  // The source is global; left in place, later shuffles would repeat the deal of 12345.
  vivar_SetDealSeedSource(g_VivarRules, nullptr);
}

TEST(Deal, RejouerGivesTheSameCardsBack) {
  vrRandSeed(4242);
  vivar_DealFromRandom(g_VivarRules);
  uint8_t hands[4][18], chien[6];
  std::memcpy(hands, g_VivarGame.hands, sizeof hands);
  std::memcpy(chien, g_VivarGame.chien, 6);
  // The deal is played: hands empty, resorted by card number on the way.
  for (auto& hand : g_VivarGame.hands) std::memset(hand, 0, 18);
  std::memset(g_VivarGame.chien, 0, 6);
  // With all 78 slots zeroed, the cards can only come from a copy kept by the deal; this call puts
  // it back in the same order.
  VivarSortHands(g_VivarRules);
  EXPECT_EQ(std::memcmp(hands, g_VivarGame.hands, sizeof hands), 0);
  EXPECT_EQ(std::memcmp(chien, g_VivarGame.chien, 6), 0);
}

// Redrawing until a fresh card comes up would never end on a constant 0; the deal must finish with
// each card once.
TEST(Deal, AStuckGeneratorStillDeals) {
  vrRandSeed(0);  // the generator stays at 0 from this seed
  vivar_DealFromRandom(g_VivarRules);
  int count[79] = {};
  for (auto& hand : g_VivarGame.hands)
    for (uint8_t c : hand) ++count[c];
  for (uint8_t c : g_VivarGame.chien) ++count[c];
  for (int c = 1; c <= 78; ++c) EXPECT_EQ(count[c], 1) << c;
}

}  // namespace
