// Number conversions used when vertices are packed and sizes are scaled.
#include <cmath>

#include "render/maths/render_maths.h"

int32_t vrFloatToInt(float x) {
  // Rounded to the nearest 1/65536 first, then floored.
  int64_t fixed = std::llround(static_cast<double>(x) * 65536.0);
  return static_cast<int32_t>(fixed >> 16);
}

float vrIntToFloat(int32_t value) { return static_cast<float>(value); }

float vadurov_ByteToNormal(int8_t b) { return b < 0 ? b * 0.0078125f : b * 0.007874016f; }
double vadurov_ByteToDouble(int8_t b) { return b; }

void vadurov_BytesToShorts(int16_t* out, const int8_t* in) {
  if (!out || !in) return;
  for (int i = 0; i < 3; ++i) out[i] = static_cast<int16_t>(in[i] * 256);
}
