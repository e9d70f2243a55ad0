// What the robots keep from one decision to the next (part of VivarRules):
// the four hands as card masks, as they last read them, and the skips of the
// random generator they remember. Neither changes what a robot plays: both
// only spare it reading again what it read before. Only the robots' own code
// (robot_play.cpp) reads and writes them.
#pragma once
#include <cstdint>
#include <memory>

#include "game/rules/card_codes.h"
#include "game/rules/seats.h"

// A card mask: bit c for the card byte c below 128.
using VivarCardBits = unsigned __int128;

struct VivarHandMasks {
  static constexpr int kSuitCodes = VivarSuitExcuse + 1;
  static constexpr int kSlots = 18;
  VivarCardBits seat[VivarSeatCount] = {};
  // A plain hand holds distinct card bytes below 128, the cards in rising
  // order before the empty slots (as dealt and as played down): the masks
  // then tell everything the slots do; other hands are walked slot by slot.
  bool plain[VivarSeatCount] = {};
  uint8_t cards[VivarSeatCount] = {}, trumps[VivarSeatCount] = {};  // cards held; trumps 1..21
  uint8_t count[VivarSeatCount][kSuitCodes] = {};  // cards of each suit code, every hand
  // The slots each seat's masks were taken from: between two decisions only
  // the seat that played has a new hand.
  uint8_t taken[VivarSeatCount][kSlots] = {};
  bool valid = false;
};

// Skips of 64 or 96 draws of the engine's generator, remembered by the state
// they start from: the states a defender's lead skips from come back often
// (runs from different seeds soon meet in the generator's states), and a skip
// is a chain of dependent steps where a look-up is one read. A slot keeps the
// state skipped from (bit 31: 96 draws) and the state reached (0: an empty
// slot; a skip that reaches 0 is not kept). The table (512 KB) is made at the
// first skip.
struct VivarSkipMemo {
  static constexpr int kIndexBits = 16;
  struct Slot {
    uint32_t key, to;
  };
  std::unique_ptr<Slot[]> slots;
};

struct VivarRobotMemory {
  VivarHandMasks hands;
  VivarSkipMemo skips;
};
