// Helpers for the rules' tests: cards by name, and the rules' state of the
// case being run (a fresh VivarRules of the fixture's own, never the
// program's) with its record set up by hand.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "game/rules/card_codes.h"
#include "game/rules/game_record.h"
#include "game/rules/rules_state.h"
#include "game/rules/seats.h"

// Card of a suit 1..4 by rank 1 (ace) .. 10, 11 jack, 12 knight, 13 queen, 14 king.
constexpr uint8_t Card(int suit, int rank) { return static_cast<uint8_t>((suit - 1) * 14 + rank); }
// Trump 1..21 (1 is the Petit).
constexpr uint8_t Trump(int n) { return static_cast<uint8_t>(56 + n); }
constexpr uint8_t kExcuse = 78;
// The kings, queens and knights of suits 1..4.
constexpr uint8_t K1 = Card(1, 14), K2 = Card(2, 14), K3 = Card(3, 14), K4 = Card(4, 14);
constexpr uint8_t Q1 = Card(1, 13), Q2 = Card(2, 13), Q3 = Card(3, 13), Q4 = Card(4, 13);
constexpr uint8_t C1 = Card(1, 12), C2 = Card(2, 12), C3 = Card(3, 12), C4 = Card(4, 12);

// A game of four seats, all present, no trick played yet and no Excuse owed.
inline void StartGame(VivarRules& rules) {
  rules.game.playerCount = 4;
  rules.game.excuseDebtor = VivarSeatByteNone;
  std::memset(rules.game.trick, VivarTrickEmpty, 4);
  rules.gameSynced = 1;
}

// Gives a seat these cards, in slots from 0, the rest empty.
inline void SetHand(VivarGameRecord& game, int seat, std::initializer_list<uint8_t> cards) {
  std::memset(game.hands[seat], 0, 18);
  int i = 0;
  for (uint8_t c : cards) game.hands[seat][i++] = c;
}
inline void SetHand(VivarGameRecord& game, int seat, const std::vector<uint8_t>& cards) {
  std::memset(game.hands[seat], 0, 18);
  std::copy(cards.begin(), cards.end(), game.hands[seat]);
}

inline void SetPile(VivarGameRecord& game, int seat, std::initializer_list<uint8_t> cards) {
  int i = 0;
  for (uint8_t c : cards) game.wonPiles[seat][i++] = c;
  game.pileCounts[seat] = static_cast<uint8_t>(i);
}

inline void SetTrick(VivarGameRecord& game, std::initializer_list<uint8_t> cards) {
  int i = 0;
  for (uint8_t c : cards) game.trick[i++] = c;
}

// The fixture of a case: its own rules' state, a game started. ResetGame
// starts it again from a fresh state (a table of cases run in one test).
class RulesTest : public ::testing::Test {
 protected:
  RulesTest() { StartGame(rules); }
  void ResetGame() {
    vivar_ResetRules(rules);
    StartGame(rules);
  }
  void SetHand(int seat, std::initializer_list<uint8_t> cards) { ::SetHand(game, seat, cards); }
  void SetHand(int seat, const std::vector<uint8_t>& cards) { ::SetHand(game, seat, cards); }
  void SetPile(int seat, std::initializer_list<uint8_t> cards) { ::SetPile(game, seat, cards); }
  void SetTrick(std::initializer_list<uint8_t> cards) { ::SetTrick(game, cards); }

  VivarRules rules;
  VivarGameRecord& game = rules.game;
};
