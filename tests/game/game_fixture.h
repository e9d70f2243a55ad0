// Helpers for the game's tests: cards by name and a record set up by hand.
#pragma once
#include <cstring>
#include <initializer_list>

#include "game/game_record.h"
#include "game/game_state.h"

// Card of a suit 1..4 by rank 1 (ace) .. 10, 11 jack, 12 knight, 13 queen, 14 king.
constexpr uint8_t Card(int suit, int rank) { return static_cast<uint8_t>((suit - 1) * 14 + rank); }
// Trump 1..21 (1 is the Petit).
constexpr uint8_t Trump(int n) { return static_cast<uint8_t>(56 + n); }
constexpr uint8_t kExcuse = 78;
// The kings, queens and knights of suits 1..4.
constexpr uint8_t K1 = Card(1, 14), K2 = Card(2, 14), K3 = Card(3, 14), K4 = Card(4, 14);
constexpr uint8_t Q1 = Card(1, 13), Q2 = Card(2, 13), Q3 = Card(3, 13), Q4 = Card(4, 13);
constexpr uint8_t C1 = Card(1, 12), C2 = Card(2, 12), C3 = Card(3, 12), C4 = Card(4, 12);

// Clears the record and the shared flags for one test.
inline void ResetGame() {
  VivarRecordClear(&g_VivarGame);
  g_VivarGame.playerCount = 4;
  g_VivarGame.excuseDebtor = 255;
  std::memset(g_VivarGame.trick, 79, 4);
  std::memset(cardSelection, 0, sizeof cardSelection);
  std::memset(g_SeatHasPlayed, 0, sizeof g_SeatHasPlayed);
  std::memset(g_RuffedSuits, 0, sizeof g_RuffedSuits);
  for (auto& name : g_SeatNames) name[0] = 0;
  g_SoloGame = 0;
  g_RobotsInGame = 0;
  g_GameSynced = 1;
  g_LocalSeat = 0;
  g_ReplayRequested = 0;
  g_RestoredGame = 0;
  g_CardsRedealt = 0;
  g_NetGameOver = 0;
  g_ScoreGain = 0;
  g_RatioA = g_RatioD = 1.0f;
}

// Gives a seat these cards, in slots from 0, the rest empty.
inline void SetHand(int seat, std::initializer_list<uint8_t> cards) {
  std::memset(g_VivarGame.hands[seat], 0, 18);
  int i = 0;
  for (uint8_t c : cards) g_VivarGame.hands[seat][i++] = c;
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
