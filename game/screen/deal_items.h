// Lays the game screen's items out from the deal's state, every frame: the
// local hand on its strip, the chien, the discard and poignée grids, the
// trick and the names around the table, the bid marks, the buttons the
// state machine offers at their places for the orientation, and the texts
// (handed to their items only when they changed). The items are the
// screen's; any may be null. Nothing is allocated here beyond what a text
// item does with a changed text.
#pragma once

#include <cstdint>

#include "game/screen/deal_screen.h"
#include "game/screen/deal_texts.h"

class zov_cTask;

// Line spacing of the result text (the screen builds it so; its place is
// reckoned with it).
constexpr int16_t VivarResultInterLine = -30;

struct VivarDealItems {
  zov_cTask* handItems[24] = {};
  zov_cTask* chienItems[15] = {};
  zov_cTask* trickItems[4] = {};
  zov_cTask* playerInfos[4] = {};
  zov_cTask* playerScores[4] = {};
  zov_cTask* seatMarkers[4] = {};
  zov_cTask* star = nullptr;
  zov_cTask* startIcon = nullptr;
  zov_cTask* finger = nullptr;
  zov_cTask* partText = nullptr;
  zov_cTask* partText2 = nullptr;
  zov_cTask* resultText = nullptr;
  zov_cTask* buttons[VivarButtonCount] = {};
};

// The texts the items show, to set a text only when it changes.
struct VivarShownTexts {
  char partText[256] = "";
  char partText2[256] = "";
  char resultText[4096] = "";
  char playerInfos[4][128] = {};
  char playerScores[4][128] = {};
  uint8_t set[5 + 8] = {};  // a text was set at least once (index as above)
  int changes = 0;          // texts handed to items since the start
};

void VivarApplyDealItems(VivarDealScreen& screen, const VivarDealTexts& texts, VivarDealItems& items,
                         VivarShownTexts& shown);

// The screen's per-frame side in one call, under the record's lock: the
// state machine, then (unless the frame took the leave path) the texts and
// the items. dico looks the texts' ids up (null leaves the ids); seatTimes
// are read under the lock.
int VivarDealUpdate(VivarDealScreen& screen, VivarDealItems& items, VivarShownTexts& shown, VivarDealTexts& texts,
                    double now, bool escapeReleased, VivarDicoLookup dico, const double* seatTimes);

// A click on one of the items, under the record's lock: the buttons in the
// handler's order, then the card places from 23 down to 0. Returns 1 when
// the item is one of them.
int VivarDealClick(VivarDealScreen& screen, const VivarDealItems& items, const zov_cTask* clicked);
