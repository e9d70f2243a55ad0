// The game screen's own state during a deal, apart from its items: the
// fields the per-frame update and the input handler share (the steps' table,
// the hand strip, which buttons are offered, the past-trick view, the leave
// and switch flags), and the hooks through which they reach the rest of the
// program (sound, saved game, statistics, screen switch). MenuGame owns one
// and copies the offered buttons onto its items; tests drive one directly.
#pragma once
#include <cstdint>

#include "game/game_state.h"
#include "game/rules/deal_phases.h"
#include "game/strip/hand_strip.h"

// The screen's buttons, in the order the input handler tries them.
enum VivarDealButton {
  VivarButtonPass, VivarButtonPetite, VivarButtonGarde, VivarButtonGardeSans, VivarButtonGardeContre,
  VivarButtonHome, VivarButtonQuit, VivarButtonSave, VivarButtonIni, VivarButtonReorg, VivarButtonPlay,
  VivarButtonRedeal, VivarButtonTrick0, VivarButtonTrick1, VivarButtonTrick2, VivarButtonSort,
  VivarButtonChelem, VivarButtonSimple, VivarButtonDouble, VivarButtonTriple, VivarButtonDelete,
  VivarButtonReplay, VivarButtonOk,
  VivarButtonCount,
};

// Frames the "Disk" button's notice stays (saved, or not stored).
enum { VivarSaveNoticeFrames = 200 };

// What the screen asks of the rest of the program. Any hook may be null.
struct VivarDealHooks {
  void* user = nullptr;
  void (*refusal)(void* user) = nullptr;          // the refusal sound (and the pad's feedback)
  // The record into the saved game, stored: 1 when the store holds it.
  int (*saveGame)(void* user) = nullptr;
  // The context stored again as it stands (a failed save's game is kept in
  // memory): 1 when the store holds it.
  int (*storeAgain)(void* user) = nullptr;
  // The saved game marked empty, stored: 1 when the store holds it. When it
  // does not, the saved game is put back in memory (as the store keeps it).
  int (*deleteSavedGame)(void* user) = nullptr;
  void (*writeTutorial)(void* user) = nullptr;
  void (*sendStatistics)(void* user) = nullptr;   // the player's statistics and the played count
  // Switches to a screen; promoted >= 0 puts "Promu" = promoted into its
  // parameters.
  void (*switchScreen)(void* user, const char* name, int promoted) = nullptr;
  // The context's level when it differs from the level already announced,
  // else -1.
  int (*newLevel)(void* user) = nullptr;
  // Non-zero when an ad blocker is seen ("MenuAdblocker" instead of the main menu).
  int (*adBlocked)(void* user) = nullptr;
};

struct VivarDealScreen {
  VivarTable table;
  VivarHandStrip strip;
  int32_t orientation = 0;           // 0 portrait
  uint8_t shown[VivarButtonCount] = {};  // the buttons offered this frame
  uint8_t pastTrickShown = 0;
  int32_t pastTrickIndex = 0;
  int32_t pastTrickTimer = 200;
  int32_t saveNoticeFrames = 0;
  uint8_t saveNoticeOff = 0;
  // The last save was not stored; a leave was held once to say so.
  uint8_t saveFailed = 0;
  uint8_t leaveWarned = 0;
  // "Delete" on a result was not stored: the result stays, saying so, until
  // it is pressed again or the player goes on.
  uint8_t deleteFailed = 0;
  // The phase the last frame showed (none before the first frame): the
  // play's first frame puts the hand strip back at rest.
  uint32_t lastPhase = VivarPhaseCount;
  int32_t lastPlayedIndex = -1;      // the local player's last played place
  int32_t lastPlayedSeat = -1;
  uint8_t handCount = 0;
  uint8_t cardClickTaken = 0;
  uint8_t redealShown = 0;           // cards dealt again after all passed
  uint8_t lastSix[6] = {};           // the update's list of the last six cards
  uint8_t netEnabled = 0;            // the web service is in use
  const char* playerId = nullptr;    // the local player's identifier (the context's)
  double createTime = 0.0;           // when the screen was built ("Jouer" waits 10 s from it)
  double takeoverTime = 0.0;         // the last "Jouer"
  // Leave and switch, each at most once per game.
  uint8_t leaveRequested = 0;
  uint8_t netThreadRun = 0;
  uint8_t screenSwitchRequested = 0;
  uint8_t failureHandled = 0;
  uint8_t pingFailed = 0;
  // The trick's pulse and the blink.
  float pulseScale = 1.0f;
  uint8_t pulseFalling = 0;
  int32_t blinkOn = 0;
  int32_t blinkCounter = 16;
  uint8_t blinkOption = 0;           // the context's "Clignote": hold the blink on
  VivarDealHooks hooks;
};

// The screen as Create leaves it for a new deal in this orientation.
void VivarDealScreenInit(VivarDealScreen& screen, int orientation);
// Spacing put back on "Reorg" and at a new deal: 154 portrait, 300 landscape.
int32_t VivarStripResetSpacing(int orientation);
// The "Disk" button: the game saved, the notice shown and whether the store
// holds it remembered.
void VivarSaveGame(VivarDealScreen& screen);
// Asked before a leave the player asks for (home, quit, Escape): true when
// the leave must wait. After a save that was not stored, the store is tried
// again; when it still fails, the first leave is held while the screen says
// the game is not saved, and the next one goes.
bool VivarHoldLeaveForSave(VivarDealScreen& screen);
