// The four seats of the table, 0..3, played in turn from a seat to the next
// (3 is followed by 0). Seat 0 is the host: in a network game with robots,
// its program plays the robot seats.
#pragma once
#include <cstdint>

enum {
  VivarSeatCount = 4,
  VivarHostSeat = 0,
  VivarSeatNone = -1,       // a search found no seat (petit sec, winner)
  VivarSeatByteNone = 255,  // a record's seat byte that names no seat (excuseDebtor)
};

constexpr bool VivarIsSeat(int seat) { return seat >= 0 && seat < VivarSeatCount; }
// The seat that plays after this one.
constexpr uint32_t VivarNextSeat(uint32_t seat) { return (seat + 1) & (VivarSeatCount - 1); }
