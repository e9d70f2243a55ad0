// The inverse DCT with eight lanes: the build gives this file alone AVX2 code
// (no FMA, so no operation is fused and the bytes match the other versions);
// the decoder calls it only on a processor that runs AVX2.
#include "picture/jpeg_idct.h"

#if defined(__AVX2__)
#include <immintrin.h>

namespace {

// r[i] lane j becomes r[j] lane i.
inline void Transpose8(__m256* r) {
  const __m256 t0 = _mm256_unpacklo_ps(r[0], r[1]), t1 = _mm256_unpackhi_ps(r[0], r[1]);
  const __m256 t2 = _mm256_unpacklo_ps(r[2], r[3]), t3 = _mm256_unpackhi_ps(r[2], r[3]);
  const __m256 t4 = _mm256_unpacklo_ps(r[4], r[5]), t5 = _mm256_unpackhi_ps(r[4], r[5]);
  const __m256 t6 = _mm256_unpacklo_ps(r[6], r[7]), t7 = _mm256_unpackhi_ps(r[6], r[7]);
  const __m256 u0 = _mm256_shuffle_ps(t0, t2, _MM_SHUFFLE(1, 0, 1, 0));
  const __m256 u1 = _mm256_shuffle_ps(t0, t2, _MM_SHUFFLE(3, 2, 3, 2));
  const __m256 u2 = _mm256_shuffle_ps(t1, t3, _MM_SHUFFLE(1, 0, 1, 0));
  const __m256 u3 = _mm256_shuffle_ps(t1, t3, _MM_SHUFFLE(3, 2, 3, 2));
  const __m256 u4 = _mm256_shuffle_ps(t4, t6, _MM_SHUFFLE(1, 0, 1, 0));
  const __m256 u5 = _mm256_shuffle_ps(t4, t6, _MM_SHUFFLE(3, 2, 3, 2));
  const __m256 u6 = _mm256_shuffle_ps(t5, t7, _MM_SHUFFLE(1, 0, 1, 0));
  const __m256 u7 = _mm256_shuffle_ps(t5, t7, _MM_SHUFFLE(3, 2, 3, 2));
  r[0] = _mm256_permute2f128_ps(u0, u4, 0x20);
  r[1] = _mm256_permute2f128_ps(u1, u5, 0x20);
  r[2] = _mm256_permute2f128_ps(u2, u6, 0x20);
  r[3] = _mm256_permute2f128_ps(u3, u7, 0x20);
  r[4] = _mm256_permute2f128_ps(u0, u4, 0x31);
  r[5] = _mm256_permute2f128_ps(u1, u5, 0x31);
  r[6] = _mm256_permute2f128_ps(u2, u6, 0x31);
  r[7] = _mm256_permute2f128_ps(u3, u7, 0x31);
}

void InverseDctAvx2(float* in, uint8_t* out) {
  const __m256 k1414 = _mm256_set1_ps(kC1414), k1847 = _mm256_set1_ps(kC1847),
               k1082 = _mm256_set1_ps(kC1082), kM2613 = _mm256_set1_ps(kCM2613);
  // Columns: register r holds row r, all eight columns.
  __m256 x[8];
  for (int r = 0; r < 8; ++r) x[r] = _mm256_loadu_ps(in + r * 8);
  const __m256 zero = _mm256_setzero_ps();
  for (int r = 0; r < 8; ++r) _mm256_storeu_ps(in + r * 8, zero);
  __m256 w[8];
  Idct8<__m256>(x[0], x[1], x[2], x[3], x[4], x[5], x[6], x[7], k1414, k1847, k1082, kM2613, w);
  // Rows: after the transpose register c holds column c of all rows.
  Transpose8(w);
  __m256 v[8];
  Idct8<__m256>(w[0], w[1], w[2], w[3], w[4], w[5], w[6], w[7], k1414, k1847, k1082, kM2613, v);
  // Register k holds output column k of all rows: descale, level shift and
  // clamp, then turn the bytes around rather than the floats.
  const __m256 lo = _mm256_set1_ps(-65536.0f), hi = _mm256_set1_ps(65536.0f);
  const __m256i four = _mm256_set1_epi32(4), bias = _mm256_set1_epi32(128);
  __m256i p[8];
  for (int k = 0; k < 8; ++k) {
    const __m256i n = _mm256_cvttps_epi32(_mm256_min_ps(_mm256_max_ps(v[k], lo), hi));
    p[k] = _mm256_add_epi32(_mm256_srai_epi32(_mm256_add_epi32(n, four), 3), bias);
  }
  // Packing works within 128-bit halves: the low half of left holds byte
  // 4k + r = (row r, column k) for rows 0-3 and columns 0-3, the high half
  // the same for rows 4-7; right the same for columns 4-7.
  const __m256i left =
      _mm256_packus_epi16(_mm256_packs_epi32(p[0], p[1]), _mm256_packs_epi32(p[2], p[3]));
  const __m256i right =
      _mm256_packus_epi16(_mm256_packs_epi32(p[4], p[5]), _mm256_packs_epi32(p[6], p[7]));
  // Within each half, byte 4k + r to byte 4r + k: one 32-bit word per row.
  const __m256i byRow = _mm256_setr_epi8(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15,
                                         0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15);
  const __m256i xr = _mm256_shuffle_epi8(left, byRow), yr = _mm256_shuffle_epi8(right, byRow);
  // Columns 0-3 beside 4-7: rows 0, 1 | 4, 5 and rows 2, 3 | 6, 7.
  const __m256i rows0145 = _mm256_unpacklo_epi32(xr, yr), rows2367 = _mm256_unpackhi_epi32(xr, yr);
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_permute2x128_si256(rows0145, rows2367, 0x20));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 32),
                      _mm256_permute2x128_si256(rows0145, rows2367, 0x31));
}

}  // namespace

jpegInverseDctFunction jpegInverseDctAvx2() { return InverseDctAvx2; }
#else
jpegInverseDctFunction jpegInverseDctAvx2() { return nullptr; }
#endif
