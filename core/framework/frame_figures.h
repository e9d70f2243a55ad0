// The frame figures the framework keeps at the head of the 2D drawing device:
// the logic-step count of the frame and four smoothed costs in hundredths of
// a frame. The costs move 3 % of the way towards each new reading.
#pragma once
#include <cstdint>

struct vrFrameFigureWords {
  int32_t steps;
  uint32_t cost;       // smoothed frame cost
  uint32_t cost2;      // second smoothed frame cost
  uint32_t layerCost;  // the game's layer drawing
  uint32_t resetCost;  // the game's device reset
};
static_assert(sizeof(vrFrameFigureWords) == 20, "five 32-bit words");

// old + (cost x 100 - old) x 0.03 in single precision, truncated. Under
// rounding toward zero (set at start-up for the whole run) a constant cost
// of one frame climbs 2, 4, 6, ... and stays at 67.
uint32_t vrSmoothFrameCost(uint32_t old, float cost);

// The framework's two figures after a frame: the first from its old value,
// the second from the first's new value.
void vrSmoothFrameFigures(vrFrameFigureWords* words, float cost1, float cost2);

// Rounding toward zero for the whole run (the engine's float control word).
void vrSetFloatControl();
