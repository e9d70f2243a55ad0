// Cards and the rules of the game as functions of card bytes and of the one
// game record. The card and suit codes are those of game/card_codes.h.
#pragma once
#include <cstddef>
#include <cstdint>

#include "game/card_codes.h"
#include "game/contracts.h"

int VivarCardSuit(int card);
int VivarCardIndexInSuit(int card);
int VivarCardRankValue(int card);
int VivarCardSortKey(int card);
int VivarCardStrengthKey(int card);
int vivar_CompareCardKeys(const void* a, const void* b);
int vivar_CompareCardBytes(const void* a, const void* b);
void VivarSortCards(uint8_t* cards, size_t count, size_t elementSize);
// Sorts by sort key (low cards, low trumps, honours, oudlers, empty slots).
void VivarSortCardsByKey(uint8_t* cards, size_t count);
int VivarCountOudlers(const uint8_t* cards, size_t count);
// Whole points counted by pairs; sorts its input in place.
int VivarCountPoints(uint8_t* cards, size_t count);
bool VivarCardIsNotKing(int card);
bool VivarCardIsOfSuit(int card, int suit);
// A low card: an ace to 10 of a suit (what may be given for the Excuse).
bool VivarCardIsLow(int card);

// Rules over g_VivarGame.
int VivarPlayCard(int card, int seat);
bool VivarIsLegalPlay(int card, int seat);
int VivarTrickWinner();
void VivarAddToWonPile(const uint8_t* cards, int count, int winner);
int VivarPoigneeLevel(int seat);
int VivarFindPetitSec();
bool VivarIsGameOver();
// The taker's pile holds only what it held before the first trick.
bool VivarTakerWonNoTrick();

// Points the taker needs by its oudlers (0..3); poignée bonus by level; the
// contract's multiplier.
int VivarPointsNeeded(int oudlers);
int VivarPoigneeBonus(int level);
int VivarContractMultiplier(int contract);
