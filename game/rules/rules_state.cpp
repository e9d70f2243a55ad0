#include "game/rules/rules_state.h"

#include <cstring>

#include "game/rules/card_rules.h"
#include "game/rules/deal_phases.h"
#include "game/rules/hand_slots.h"
#include "game/rules/seats.h"

void vivar_ResetRules(VivarRules& rules) { rules = VivarRules(); }

namespace {
typedef VivarBytes16 Bytes16;
typedef int8_t Flags16 __attribute__((vector_size(16)));  // 0 or -1 a byte, as comparisons give
constexpr Bytes16 kSlotNumbers = kVivarSlotNumbers;

// The number of set flags.
int CountFlags(Flags16 f) {
  uint64_t w[2];
  std::memcpy(w, &f, 16);
  constexpr uint64_t kOnes = 0x0101010101010101ull;
  return static_cast<int>((((w[0] & kOnes) + (w[1] & kOnes)) * kOnes) >> 56);
}
bool AnyFlag(Flags16 f) { return VivarAnyByte(reinterpret_cast<Bytes16>(f)); }
}  // namespace

uint8_t VivarRemoveCardFromHand(VivarRules& rules, int slot, int seat) {
  if (!VivarIsSeat(seat)) return 0;
  uint8_t* hand = rules.game.hands[seat];
  // Sixteen slots at a time, kept in registers (a copy in memory read back
  // at another offset would wait for its stores to land): a card is removed
  // after every card played. `at` holds slots 0..15, `next` slots 1..16.
  Bytes16 at, next;
  std::memcpy(&at, hand, 16);
  std::memcpy(&next, hand + 1, 16);
  uint8_t h16 = hand[16], h17 = hand[17];
  if (rules.game.phase == VivarPhasePlay && slot >= 0 && slot < 18) {
    const VivarSlots closed = VivarSlotsClosedUp(hand, slot);
    // Slots 1..16 of the closed-up hand: slot i+1 as it was before `slot`,
    // slot i+2 from it on (the hand's slots 2..17 read before the stores).
    const Bytes16 after = VivarLoad16(hand + 2);
    const Flags16 nextBefore = reinterpret_cast<Flags16>(kSlotNumbers + 1 < static_cast<uint8_t>(slot));
    next = (next & reinterpret_cast<Bytes16>(nextBefore)) | (after & ~reinterpret_cast<Bytes16>(nextBefore));
    VivarStoreSlots(closed, hand);
    at = closed.head;
    h16 = closed.slot16;
    h17 = closed.slot17;
  }
  const int n = CountFlags(reinterpret_cast<Flags16>(at != 0)) + (h16 != 0) + (h17 != 0);
  // The played slot is closed up, so the cards stand first; an empty slot
  // left elsewhere by a bad record must not be sorted into the hand. A hand
  // in order (as it mostly is) is left as it is: no pair of the first n
  // slots out of order.
  const Flags16 pairs = reinterpret_cast<Flags16>(kSlotNumbers + 1 < static_cast<uint8_t>(n));
  const bool disorder = AnyFlag(pairs & reinterpret_cast<Flags16>(at > next)) || (n == 18 && h16 > h17);
  if (disorder) VivarSortCards(hand, static_cast<size_t>(n), 1);
  return static_cast<uint8_t>(n);
}

void VivarFindExcuseHolder(VivarRules& rules) {
  VivarGameRecord& g = rules.game;
  std::memset(g.excuseHolder, 0, 4);
  for (int s = 0; s < VivarSeatCount; ++s)
    for (int i = 0; i < 18; ++i)
      if (g.hands[s][i] == VivarCardExcuse) {
        g.excuseHolder[s] = 1;
        return;
      }
}

int VivarSeatIsRobot(const VivarRules& rules, int seat) {
  if (!VivarIsSeat(seat)) return 0;
  // Asked for every seat at every robot's turn: a plain scan, bounded by the
  // name's slot.
  const char* name = rules.seatNames[seat];
  for (size_t i = 0; i + 2 < sizeof rules.seatNames[seat] && name[i] && name[i + 1]; ++i)
    if (name[i] == 'x' && name[i + 1] == 'f' && name[i + 2] == 'f') return 1;
  return 0;
}
