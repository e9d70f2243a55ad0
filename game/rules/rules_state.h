// The state of one game's rules, and the fields of the game screen that the
// rules, the steps and the robots use. Every call of the rules works on the
// VivarRules it is given (with the screen's VivarTable where it needs one):
// the program keeps one instance for the game on screen (game/game_state.h),
// a headless driver or a test one of its own for each game it runs.
#pragma once
#include <cstdint>

#include "game/rules/game_record.h"
#include "game/rules/game_setup.h"
#include "game/rules/robot_memory.h"

struct VivarRules {
  VivarGameRecord game = VivarEmptyRecord();  // the record of the game in progress

  // Flags of the game, shared with the screen, its input and the network thread.
  int32_t localSeat = 0;            // the human's seat
  char seatNames[4][63] = {};       // each seat's identifier text; a robot's contains "xff"
  uint8_t soloGame = 0;             // a game against robots only
  uint8_t robotsInGame = 0;         // robots play in this network game
  uint32_t restoredGame = 0;        // the game was restored from the saved game
  uint8_t gameSynced = 0;           // all four seats are present
  uint32_t replayRequested = 0;     // "Rejouer": deal the same cards again
  uint8_t cardSelection[24] = {};   // one selection flag per card place
  uint8_t netGameOver = 0;          // the network game has ended
  int32_t scoreGain = 0;            // statistics of the local player
  float ratioA = 1.0f;
  float ratioD = 1.0f;
  uint8_t cardPlayed = 0;           // a card went into the trick
  uint8_t seatHasPlayed[4] = {};    // per seat: it played into the current trick
  uint8_t ruffedSuits[7] = {};      // per suit code: someone trumped it against the robot taker
  uint8_t cardsRedealt = 0;         // the human dealt the cards again during this deal
  uint8_t sendPending = 0;          // the record changed and waits to be sent

  VivarDealState deal;              // the shuffles, the seed source, the copy for "Rejouer"
  VivarRobotMemory robots;          // what the robots keep between two decisions
};

// Puts the rules' state back as a fresh VivarRules holds it: the record
// emptied with its end marker set, every flag at its start value, the deal's
// state forgotten (the kept deal, the deals shuffled ahead and their setting,
// the count of deals dealt, the seed source) and the robots' memory cleared.
void vivar_ResetRules(VivarRules& rules);

// The pause before a full trick is collected, in sixtieths of a second: with
// no human opponent, and in a network game with one, before and after the
// last trick.
enum {
  VivarTrickDelayTicksPerSecond = 60,
  VivarTrickDelayVsRobots = 100,
  VivarTrickDelayBetweenTricks = 50,
  VivarTrickDelayLastTrick = 200,
};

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
  int32_t trickDelay = VivarTrickDelayVsRobots;  // sixtieths of a second
  float evalPoints = 0.0f;
  float evalRatio = 0.0f;
  uint8_t evalDone = 0;
  uint8_t evalHands[4][18] = {};
  // Takes or releases the record's lock in a network game; none when null.
  // The lock is recursive: a step that takes it runs inside a frame or a
  // click that already holds it.
  void (*lockRecord)(int lock) = nullptr;
};

// Marks the record changed: a network game sends it. (These three are
// inline: the rules call them at every card and every step.)
inline void MenuGameMarkRecordChanged(VivarRules& rules) { rules.sendPending = 1; }

// Take and release the record's lock, through the table's lockRecord.
inline void VivarLockRecord(VivarTable& table) {
  if (table.lockRecord) table.lockRecord(1);
}
inline void VivarUnlockRecord(VivarTable& table) {
  if (table.lockRecord) table.lockRecord(0);
}

// Holds the record's lock for a scope.
class VivarRecordLock {
 public:
  explicit VivarRecordLock(VivarTable& table) : m_Table(table) { VivarLockRecord(m_Table); }
  ~VivarRecordLock() { VivarUnlockRecord(m_Table); }
  VivarRecordLock(const VivarRecordLock&) = delete;
  VivarRecordLock& operator=(const VivarRecordLock&) = delete;

 private:
  VivarTable& m_Table;
};

// In the play (phase 6) the card at the slot leaves the seat's hand; in every
// phase the seat's cards are then sorted by card number. Returns the count of
// cards left.
uint8_t VivarRemoveCardFromHand(VivarRules& rules, int slot, int seat);

// Sets the excuseHolder flag of the first seat whose hand holds the Excuse.
void VivarFindExcuseHolder(VivarRules& rules);

// 1 for a seat played by a robot (its identifier text contains "xff").
int VivarSeatIsRobot(const VivarRules& rules, int seat);
