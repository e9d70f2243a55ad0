// Helpers for the game's tests: cards by name and a record set up by hand.
#pragma once
#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "game/rules/card_codes.h"
#include "game/rules/game_record.h"
#include "game/game_state.h"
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

// Resets the game module for one test: a game of four seats, all present,
// no trick played yet and no Excuse owed.
inline void ResetGame() {
  vivar_ResetGameState();
  g_VivarGame.playerCount = 4;
  g_VivarGame.excuseDebtor = VivarSeatByteNone;
  std::memset(g_VivarGame.trick, VivarTrickEmpty, 4);
  g_GameSynced = 1;
}

// Gives a seat these cards, in slots from 0, the rest empty.
inline void SetHand(int seat, std::initializer_list<uint8_t> cards) {
  std::memset(g_VivarGame.hands[seat], 0, 18);
  int i = 0;
  for (uint8_t c : cards) g_VivarGame.hands[seat][i++] = c;
}
inline void SetHand(int seat, const std::vector<uint8_t>& cards) {
  std::memset(g_VivarGame.hands[seat], 0, 18);
  std::copy(cards.begin(), cards.end(), g_VivarGame.hands[seat]);
}

inline void SetPile(int seat, std::initializer_list<uint8_t> cards) {
  int i = 0;
  for (uint8_t c : cards) g_VivarGame.wonPiles[seat][i++] = c;
  g_VivarGame.pileCounts[seat] = static_cast<uint8_t>(i);
}

inline void SetTrick(std::initializer_list<uint8_t> cards) {
  int i = 0;
  for (uint8_t c : cards) g_VivarGame.trick[i++] = c;
}
