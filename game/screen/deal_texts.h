// The texts of the game screen during a deal, built from the record and the
// screen's state into fixed buffers each frame (no allocation): the two
// lines at the top and bottom, the result, the seats' names around the
// table and their bids. The screen hands a text to its item only when it
// differs from the one shown.
#pragma once
#include <cstdint>

#include "game/rules/deal_count.h"
#include "game/screen/deal_screen.h"

// Dictionary keys: the "Disk" button's save was not stored; a leave held
// because the game is not saved; a result's "Delete" was not stored.
inline constexpr const char* kVivarGameNotSavedKey = "SAVGAME";
inline constexpr const char* kVivarLeaveUnsavedKey = "SAVGOUT";
inline constexpr const char* kVivarNotDeletedKey = "SAVDEL";

struct VivarDealTexts {
  char partText[256];
  char partText2[256];
  char resultText[4096];
  char playerInfos[4][128];   // the names by the trick cards
  char playerScores[4][128];  // the names and bids during the bidding
  uint8_t partTextBlinks;     // the line blinks with the screen's blink
  uint8_t partText2Blinks;
  uint8_t resultShown;
};

// seatTimes: each seat's last heartbeat time (listed as absent while its
// whole part is 0 before the seats are ready); may be null.
void VivarBuildDealTexts(const VivarDealScreen& screen, VivarDicoLookup dico, const double* seatTimes,
                         VivarDealTexts& out);
