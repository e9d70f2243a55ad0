// A hand's 18 slots held side by side: sixteen in one vector (the compiler's
// vector type: SSE2 on x86-64) and the last two apart. The rules, the robots
// and the self-play checks read hands at every card; these keep the slots in
// registers rather than walking them one by one.
#pragma once
#include <cstdint>
#include <cstring>

typedef uint8_t VivarBytes16 __attribute__((vector_size(16)));
constexpr VivarBytes16 kVivarSlotNumbers = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

struct VivarSlots {
  VivarBytes16 head;  // slots 0..15
  uint8_t slot16, slot17;
};

inline VivarBytes16 VivarLoad16(const uint8_t* p) {
  VivarBytes16 v;
  std::memcpy(&v, p, 16);
  return v;
}
// Whether any byte of v is not zero.
inline bool VivarAnyByte(VivarBytes16 v) {
  uint64_t w[2];
  std::memcpy(w, &v, 16);
  return (w[0] | w[1]) != 0;
}

inline VivarSlots VivarLoadSlots(const uint8_t* hand) { return VivarSlots{VivarLoad16(hand), hand[16], hand[17]}; }
inline void VivarStoreSlots(const VivarSlots& s, uint8_t* hand) {
  std::memcpy(hand, &s.head, 16);
  hand[16] = s.slot16;
  hand[17] = s.slot17;
}
inline bool VivarSameSlots(const VivarSlots& s, const uint8_t* hand) {
  return !VivarAnyByte(s.head ^ VivarLoad16(hand)) && s.slot16 == hand[16] && s.slot17 == hand[17];
}

// The slots of `hand` with slot k (0..17) taken out: each slot before it
// keeps its card, each from it on takes the next one's, the last is empty.
inline VivarSlots VivarSlotsClosedUp(const uint8_t* hand, int k) {
  const VivarBytes16 before = reinterpret_cast<VivarBytes16>(kVivarSlotNumbers < static_cast<uint8_t>(k));
  return VivarSlots{(VivarLoad16(hand) & before) | (VivarLoad16(hand + 1) & ~before), k <= 16 ? hand[17] : hand[16],
                    0};
}
