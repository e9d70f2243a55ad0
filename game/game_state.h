// The state that the rules, the steps and the robots share with the game
// screen: the screen-wide flags kept in globals, and the screen's own fields
// that these operations read and write (VivarTable, owned by the screen or by
// a headless driver).
#pragma once
#include <cstdint>

#include "game/rules/game_record.h"

// Screen-wide state shared with the input handler and the network thread.
extern int32_t g_LocalSeat;            // the human's seat
extern char g_SeatNames[4][63];        // each seat's identifier text; a robot's contains "xff"
extern uint8_t g_SoloGame;             // a game against robots only
extern uint8_t g_RobotsInGame;         // robots play in this network game
extern uint32_t g_RestoredGame;        // the game was restored from the saved game
extern uint8_t g_GameSynced;           // all four seats are present
extern uint32_t g_ReplayRequested;     // "Rejouer": deal the same cards again
extern uint8_t cardSelection[24];      // one selection flag per card place
extern uint8_t g_NetGameOver;          // the network game has ended
extern int32_t g_ScoreGain;            // statistics of the local player
extern float g_RatioA;
extern float g_RatioD;
extern uint8_t g_CardPlayed;           // a card went into the trick
extern uint8_t g_SeatHasPlayed[4];     // per seat: it played into the current trick
extern uint8_t g_RuffedSuits[7];       // per suit code: someone trumped it against the robot taker
extern uint8_t g_CardsRedealt;         // the human dealt the cards again during this deal
extern uint8_t g_SendPending;          // the record changed and waits to be sent

// Fields of the game screen used by the steps, the robots and the rating.
struct VivarTable {
  int32_t actingSeat = 0;       // the seat this program moves in the current frame
  double now = 0.0;             // the frame's clock, seconds
  double stepTime = 0.0;        // time of the last step
  uint8_t chelemRequest = 0;    // "Chelem" is pushed
  uint8_t discardList[24] = {}; // the taker's 18 cards and the chien, by card number
  uint8_t shownHand[18] = {};   // hand of the seat whose poignée is shown
  int32_t selectionCount = 0;
  uint8_t robotLongSuit = 1;    // set by the robot's discard, read by its play
  uint8_t robotStrongTrumps = 0;
  uint8_t playedSuits[7] = {};  // suits seen in tricks by the robot defenders
  uint8_t pastTricks[12] = {79, 79, 79, 79, 79, 79, 79, 79, 79, 79, 79, 79};
  uint8_t poigneeButtons[3] = {};  // "Simple", "Double", "Triple" pushed
  uint8_t newDealShown = 1;
  uint8_t allPassedNotice = 0;
  int32_t robotDelay = 0;       // the player's robot delay setting, whole seconds
  int32_t trickCount = 0;
  uint32_t trickShiftDone = 0;
  int32_t trickDelay = 100;     // sixtieths of a second
  float evalPoints = 0.0f;
  float evalRatio = 0.0f;
  uint8_t evalDone = 0;
  uint8_t evalHands[4][18] = {};
  // Takes or releases the record's lock in a network game; none when null.
  void (*lockRecord)(int lock) = nullptr;
};

// Puts every global of the game module back as a program starts with it:
// the flags and texts above, the lobby's seat names, and the deal's state
// (the kept copy of the last deal, the deals shuffled ahead and their setting,
// the count of deals dealt, the seed source); the record is emptied with
// VivarRecordClear (its end marker set). A test calls it before each case, a
// driver before each game it runs from scratch.
void vivar_ResetGameState();

// Marks the record changed: a network game sends it. (These three are
// inline: the rules call them at every card and every step.)
inline void MenuGameMarkRecordChanged() { g_SendPending = 1; }

// Take and release the record's lock, through the table's lockRecord.
inline void VivarLockRecord(VivarTable& table) {
  if (table.lockRecord) table.lockRecord(1);
}
inline void VivarUnlockRecord(VivarTable& table) {
  if (table.lockRecord) table.lockRecord(0);
}

// In the play (phase 6) the card at the slot leaves the seat's hand; in every
// phase the seat's cards are then sorted by card number. Returns the count of
// cards left.
uint8_t VivarRemoveCardFromHand(int slot, int seat);

// Sets the excuseHolder flag of the first seat whose hand holds the Excuse.
void VivarFindExcuseHolder();

// 1 for a seat played by a robot (its identifier text contains "xff").
int VivarSeatIsRobot(int seat);
