/*
 * Serves sine and cosine from one integer table built on first use, beside small rounding,
 * comparison and fixed-point helpers.
 */
#include "core/util/maths.h"

#include <cmath>

namespace {
struct SinTable {
  int16_t v[CORE_SIN_TABLE_SIZE];
  SinTable() {
    const double kTwoPi = 6.283185307179586476925;
    for (int i = 0; i < 4096; ++i) v[i] = static_cast<int16_t>(std::trunc(std::sin(kTwoPi * i / 4096.0) * 4096.0));
    for (int i = 4096; i < CORE_SIN_TABLE_SIZE; ++i) v[i] = v[i - 4096];
  }
};
}  // namespace

const int16_t* core_SinTable() {
  static const SinTable table;  // built on first use, before any caller reads it
  return table.v;
}

// The mask wraps whole turns and negative angles: -1024 becomes 3072, whose sine is -1.
float core_Sin(int32_t angle) { return core_SinTable()[angle & 0xFFF] * (1.0f / 4096.0f); }
// The highest index is 4095 + 1024 = 5119, the table's last entry.
float core_Cos(int32_t angle) { return core_SinTable()[(angle & 0xFFF) + 1024] * (1.0f / 4096.0f); }

uint32_t core_NextPow2(uint32_t n) {
  // 0 and 1 give 1, and 5 gives 8; above 2^31 the result stays at 2^31, below n.
  uint32_t p = 1;
  while (p < n && p < 0x80000000u) p <<= 1;
  return p;
}

uint32_t core_Log2Ceil(uint32_t n) {
  // The 64-bit shift lets k reach 32 for n above 2^31; 5 gives 3.
  uint32_t k = 0;
  while (k < 32 && (uint64_t(1) << k) < n) ++k;
  return k;
}

// The most negative value stays itself, as on the hardware.
int32_t core_Abs(int32_t v) { return v < 0 ? static_cast<int32_t>(0u - static_cast<uint32_t>(v)) : v; }
float core_FAbs(float v) { return v < 0 ? -v : v; }
int32_t core_Min(int32_t a, int32_t b) { return a < b ? a : b; }
float core_FMin(float a, float b) { return a < b ? a : b; }
int32_t core_Max(int32_t a, int32_t b) { return a > b ? a : b; }
float core_FMax(float a, float b) { return a > b ? a : b; }

int64_t vrFloatToFixed(float x) { return static_cast<int64_t>(static_cast<double>(x) * 4096.0); }
