// The human's part in a deal: what a click on one of the game screen's
// buttons or card places does to the game record and the screen's fields.
// It never draws; the per-frame update shows what the record says. Every
// change that other programs must see marks the record changed.
#pragma once

#include "game/screen/deal_screen.h"

// A click on a button (bids, tools, poignée, "Ok", "Rejouer", "Delete").
// Bids act only on the local seat's turn.
void VivarOnButton(VivarDealScreen& screen, VivarDealButton button);
// A click on card place 0..23 (hand strip, discard grid, shown hand): the
// first click selects, a second one on the selected place plays it (phase
// 6); in the discard and the poignée a click toggles the selection. Refused
// cards play the refusal sound. Returns 1 when the click was taken.
int VivarOnCardPlace(VivarDealScreen& screen, int place);
