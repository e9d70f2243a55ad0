// The steps of a deal before the first card and between deals: the robots'
// bid, the moves to the next seat and the next deal, the declaration turns,
// the poignée and the robots' discard; and the card-counting predicates the
// robots use. Each step acts only for the seat on turn (table.actingSeat ==
// currentPlayer) and marks the record changed.
#pragma once
#include <cstddef>
#include <cstdint>

#include "game/game_state.h"

int VivarCountSuit(const uint8_t* cards, size_t count, int suit);
bool VivarHasSuit(const uint8_t* cards, size_t count, int suit);
bool VivarHasCard(const uint8_t* cards, size_t count, int card);
int VivarSeatWithMostTrumps();
bool VivarHasOnlyTrumps(int seat);
bool VivarCanBeat(int seat, int card);

void VivarRobotChooseBid(VivarTable& table);
void VivarNextBidder(VivarTable& table);
void VivarRedeal(VivarTable& table);
void VivarDeclarationTurn(VivarTable& table);
void VivarEndDeclarations(VivarTable& table);
void VivarCheckPoignee(VivarTable& table);
void VivarRobotChooseDiscard(VivarTable& table);

// Reads the three poignée buttons into the record for the seat on turn.
void VivarDeclarePoignee(VivarTable& table);
// Copies the selected cards of shownHand into shownCards, by card number.
void VivarApplyDiscardSelection(VivarTable& table);
// Moves the selected cards of discardList into the taker's pile and the
// others into its hand. Returns 0 (nothing changed) unless exactly 6 cards
// are selected.
int VivarApplyDiscard(VivarTable& table);
// The common start of the play once the chien and discard are settled.
void VivarStartOfPlay(VivarTable& table);
