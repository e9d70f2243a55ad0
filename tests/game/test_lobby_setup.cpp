// A game set up from a lobby row: its length, the seats' names and
// identifiers, every other byte of the record empty.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "game/lobby_row.h"
#include "game/lobby_setup.h"
#include "game/rules/rules_state.h"

namespace {

class Setup : public ::testing::Test {
 protected:
  VivarRules rules;
  VivarGameRecord& game = rules.game;
};

std::vector<uint8_t> Bytes(const VivarGameRecord& game) {
  std::vector<uint8_t> b(VivarRecordSize);
  VivarRecordToBytes(game, b.data());
  return b;
}

TEST_F(Setup, FromARowForFourDeals) {
  vivar_SetupFromLobbyRow(rules, "M41PAceID0123ab2PBobID:WIN32aa3PnoneID0x00004PnoneID0x0000");
  EXPECT_EQ(game.endByScore, 0u);
  EXPECT_EQ(game.dealsToPlay, 4u);
  EXPECT_EQ(game.targetScore, 0u);
  EXPECT_EQ(game.playerCount, 4u);
  EXPECT_EQ(game.endMarker, 231);
  EXPECT_STREQ(game.seatNames[0], "Ace");
  EXPECT_STREQ(game.seatNames[2], "---");
  EXPECT_STREQ(game.seatIds[0], "0123ab");
  EXPECT_STREQ(game.seatIds[1], "WIN32aa");
  // Every other byte is zero.
  std::vector<uint8_t> b = Bytes(game);
  for (size_t i = 0; i < b.size(); ++i) {
    bool known = i == 4 || i == 12 || (i >= 48 && i < 4200) || i == 5078;
    if (!known) { ASSERT_EQ(b[i], 0) << "byte " << i; }
  }
}

TEST_F(Setup, FromARowToAScore) {
  vivar_SetupFromLobbyRow(rules, "P10001PAceID0123ab2PnoneID0x0000");
  EXPECT_EQ(game.endByScore, 1u);
  EXPECT_EQ(game.targetScore, 1000u);
  EXPECT_EQ(game.dealsToPlay, 2u);
  vivar_SetupFromLobbyRow(rules, "Q1PAceID0123ab");  // no known kind: two deals
  EXPECT_EQ(game.endByScore, 0u);
  EXPECT_EQ(game.dealsToPlay, 2u);
}

TEST_F(Setup, RobotSeatsAndLongNames) {
  char solo[512];
  std::snprintf(solo, sizeof solo, kLobbySoloRowFormat, "Bartholomew_Smith", "WIN32aa");
  vivar_SetupFromLobbyRow(rules, solo);
  EXPECT_STREQ(game.seatNames[0], "Bartholomew");  // cut at the underscore
  EXPECT_STREQ(game.seatNames[1], "ROBOT0");
  EXPECT_STREQ(game.seatIds[1], "xffffffff");
  vivar_SetupFromLobbyRow(rules, "M41PAbcdefghijklmnopqrstuvwxyzID0123ab");
  EXPECT_STREQ(game.seatNames[0], "Abcdefghijklmn");  // 14 characters
  EXPECT_EQ(game.seatNames[1][0], '-');              // the next name is untouched
}

}  // namespace
