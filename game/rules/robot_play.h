// The robots' card play: an ordered list of rules for the taker and one for
// a defender. Robots read every hand of the record (they play open cards).
#pragma once
#include "game/rules/rules_state.h"

void VivarRobotPlayTurn(VivarRules& rules, VivarTable& table);
void VivarRobotChooseCardTaker(VivarRules& rules, VivarTable& table);
void VivarRobotChooseCardDefender(VivarRules& rules, VivarTable& table);

// The seat of the list whose card wins so far (the taker when none does, when
// it is the taker, or when the taker's card is as high; a taker still to play
// counts as the highest).
int VivarLikelyTrickWinner(const VivarRules& rules, const int* seats, int count);
bool VivarSuitRiskyForDefence(const VivarRules& rules, int suit);
bool VivarOldTrickHadTrump(const VivarTable& table);

// Plays card c of the seat on turn into the trick (a chosen card that breaks
// the rules is replaced by the first legal card of the hand). Returns the card
// played, 0 when the hand had nothing to play.
int VivarRobotPlayCard(VivarRules& rules, VivarTable& table, int card);
