// Smoothed frame figures. Built with -frounding-math so the compiler keeps
// every step at run time, under the rounding mode the program set.
#include "core/framework/frame_figures.h"

#include <cfenv>

uint32_t vrSmoothFrameCost(uint32_t old, float cost) {
  float previous = static_cast<float>(old);
  float next = previous + (cost * 100.0f - previous) * 0.03f;
  if (!(next > 0.0f)) return 0;
  if (next >= 4294967040.0f) return 0xFFFFFF00u;
  return static_cast<uint32_t>(next);
}

void vrSmoothFrameFigures(vrFrameFigureWords* words, float cost1, float cost2) {
  words->cost = vrSmoothFrameCost(words->cost, cost1);
  words->cost2 = vrSmoothFrameCost(words->cost, cost2);
}

void vrSetFloatControl() {
  std::feclearexcept(FE_ALL_EXCEPT);
  std::fesetround(FE_TOWARDZERO);
}
