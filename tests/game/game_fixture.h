// Helpers for the tests of the game's screens: cards by name and the
// program's record (g_VivarGame) set up by hand.
#pragma once
#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "game/game_state.h"
#include "tests/game/rules/rules_fixture.h"

// Resets the game module for one test: a game of four seats, all present,
// no trick played yet and no Excuse owed.
inline void ResetGame() {
  vivar_ResetGameState();
  StartGame(g_VivarRules);
}

// Gives a seat these cards, in slots from 0, the rest empty.
inline void SetHand(int seat, std::initializer_list<uint8_t> cards) { SetHand(g_VivarGame, seat, cards); }
inline void SetHand(int seat, const std::vector<uint8_t>& cards) { SetHand(g_VivarGame, seat, cards); }
inline void SetPile(int seat, std::initializer_list<uint8_t> cards) { SetPile(g_VivarGame, seat, cards); }
inline void SetTrick(std::initializer_list<uint8_t> cards) { SetTrick(g_VivarGame, cards); }
