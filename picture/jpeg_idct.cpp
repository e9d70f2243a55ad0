#include <cstring>

#include "picture/jpeg_idct.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#if defined(__SSE2__)
// Float AAN inverse DCT: columns, then rows; outputs descaled by 8. Four
// columns (then four rows) share each register.
void jpegInverseDct(float* in, uint8_t* out) {
  const __m128 k1414 = _mm_set1_ps(kC1414), k1847 = _mm_set1_ps(kC1847), k1082 = _mm_set1_ps(kC1082),
               kM2613 = _mm_set1_ps(kCM2613);
  // Columns: register half h of row r holds columns 4h to 4h + 3.
  __m128 w[2][8];
  for (int h = 0; h < 2; ++h) {
    const float* i = in + h * 4;
    Idct8<__m128>(_mm_loadu_ps(i), _mm_loadu_ps(i + 8), _mm_loadu_ps(i + 16), _mm_loadu_ps(i + 24),
                  _mm_loadu_ps(i + 32), _mm_loadu_ps(i + 40), _mm_loadu_ps(i + 48), _mm_loadu_ps(i + 56),
                  k1414, k1847, k1082, kM2613, w[h]);
  }
  const __m128 zero = _mm_setzero_ps();
  for (int i = 0; i < 64; i += 8) {
    _mm_storeu_ps(in + i, zero);
    _mm_storeu_ps(in + i + 4, zero);
  }
  // Transposed, register half g of column c holds rows 4g to 4g + 3.
  __m128 c[2][8];
  for (int g = 0; g < 2; ++g)
    for (int h = 0; h < 2; ++h) {
      __m128 a = w[h][4 * g], b = w[h][4 * g + 1], d = w[h][4 * g + 2], e = w[h][4 * g + 3];
      _MM_TRANSPOSE4_PS(a, b, d, e);
      c[g][4 * h] = a, c[g][4 * h + 1] = b, c[g][4 * h + 2] = d, c[g][4 * h + 3] = e;
    }
  // Rows: v[g][k] holds output column k of rows 4g to 4g + 3.
  __m128 v[2][8];
  for (int g = 0; g < 2; ++g)
    Idct8<__m128>(c[g][0], c[g][1], c[g][2], c[g][3], c[g][4], c[g][5], c[g][6], c[g][7], k1414, k1847,
                  k1082, kM2613, v[g]);
  // Back to rows of pixels: descale, level shift and clamp.
  const __m128 lo = _mm_set1_ps(-65536.0f), hi = _mm_set1_ps(65536.0f);
  const __m128i four = _mm_set1_epi32(4), bias = _mm_set1_epi32(128);
  __m128i rows[8];
  for (int g = 0; g < 2; ++g)
    for (int h = 0; h < 2; ++h) {
      __m128 a = v[g][4 * h], b = v[g][4 * h + 1], d = v[g][4 * h + 2], e = v[g][4 * h + 3];
      _MM_TRANSPOSE4_PS(a, b, d, e);
      const __m128 r4[4] = {a, b, d, e};
      for (int j = 0; j < 4; ++j) {
        const __m128i n = _mm_cvttps_epi32(_mm_min_ps(_mm_max_ps(r4[j], lo), hi));
        const __m128i p = _mm_add_epi32(_mm_srai_epi32(_mm_add_epi32(n, four), 3), bias);
        if (h == 0) rows[4 * g + j] = p;
        else rows[4 * g + j] = _mm_packs_epi32(rows[4 * g + j], p);
      }
    }
  for (int r = 0; r < 8; r += 2)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + r * 8), _mm_packus_epi16(rows[r], rows[r + 1]));
}
#else
// Float AAN inverse DCT: columns, then rows; outputs descaled by 8.
void jpegInverseDct(float* in, uint8_t* out) {
  float ws[64];
  for (int col = 0; col < 8; ++col) {
    const float* i = in + col;
    float o[8];
    Idct8<float>(i[0], i[8], i[16], i[24], i[32], i[40], i[48], i[56], kC1414, kC1847, kC1082, kCM2613, o);
    for (int r = 0; r < 8; ++r) ws[r * 8 + col] = o[r];
  }
  for (int row = 0; row < 8; ++row) {
    const float* w = ws + row * 8;
    float v[8];
    Idct8<float>(w[0], w[1], w[2], w[3], w[4], w[5], w[6], w[7], kC1414, kC1847, kC1082, kCM2613, v);
    for (int k = 0; k < 8; ++k) out[row * 8 + k] = ClampByte(((int(ClampWide(v[k])) + 4) >> 3) + 128);
  }
  std::memset(in, 0, 64 * sizeof *in);
}
#endif

