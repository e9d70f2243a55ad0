// The JPEG decoder's float inverse DCT (the AAN algorithm: columns, then
// rows) with its outputs descaled by 8, level-shifted and clamped to bytes.
// Every version gives exactly the same bytes: the same float operations in the
// same order, never fused.
#pragma once
#include <cstdint>

inline uint8_t ClampByte(int v) { return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v); }

// One 8-point float AAN inverse DCT, the same operations in the same order for
// plain floats and for four or eight lanes at once, so that every version
// of the transform gives the same pixels.
template <typename V>
inline void Idct8(V x0, V x1, V x2, V x3, V x4, V x5, V x6, V x7, V k1414, V k1847, V k1082, V kM2613, V* o) {
  V t10 = x0 + x4, t11 = x0 - x4;
  V t13 = x2 + x6, t12 = (x2 - x6) * k1414 - t13;
  V t0 = t10 + t13, t3 = t10 - t13, t1 = t11 + t12, t2 = t11 - t12;
  V z13 = x5 + x3, z10 = x5 - x3, z11 = x1 + x7, z12 = x1 - x7;
  V t7 = z11 + z13;
  t11 = (z11 - z13) * k1414;
  V z5 = (z10 + z12) * k1847;
  t10 = k1082 * z12 - z5;
  t12 = kM2613 * z10 + z5;
  V t6 = t12 - t7, t5 = t11 - t6, t4 = t10 + t5;
  o[0] = t0 + t7, o[7] = t0 - t7, o[1] = t1 + t6, o[6] = t1 - t6;
  o[2] = t2 + t5, o[5] = t2 - t5, o[4] = t3 + t4, o[3] = t3 - t4;
}

const float kC1414 = 1.414213562f, kC1847 = 1.847759065f, kC1082 = 1.082392200f, kCM2613 = -2.613125930f;

// Broken files can hold coefficients far outside any int.
inline float ClampWide(float v) { return v < -65536.0f ? -65536.0f : v > 65536.0f ? 65536.0f : v; }

// Transforms the 64 coefficients (natural order) into 8 rows of 8 bytes at
// out, and leaves the coefficients zero for the next block.
using jpegInverseDctFunction = void (*)(float* coefficients, uint8_t* out);

// SSE2 where the compiler targets it (always on x86-64), else plain floats.
void jpegInverseDct(float* coefficients, uint8_t* out);
// The AVX2 version, or null when this build has none; the caller checks that
// the processor runs AVX2 before using it.
jpegInverseDctFunction jpegInverseDctAvx2();
