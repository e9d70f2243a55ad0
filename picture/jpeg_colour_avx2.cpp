// Whole-MCU colour conversion with AVX2: sixteen pixels a row where the
// chroma is halved across, eight otherwise; the 24-bit rows are cut out of
// the 32-bit pixels with byte shuffles. The bytes are those of the SSE2
// conversion (the same saturating adds and packs).
#include "picture/jpeg_colour.h"

#if defined(__AVX2__)
#include <immintrin.h>

namespace {

// B, G, R, 0xFF words of four pixels to their R, G, B bytes, in the low 12.
inline __m128i RgbOf(__m128i bgra) {
  const __m128i pick = _mm_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1);
  return _mm_shuffle_epi8(bgra, pick);
}

// The 32-bit words of pixels from their R, G, B bytes: the low 8 (half) or
// all 16 (whole) pixels, four to a register.
inline void Words(__m128i r, __m128i g, __m128i b, __m128i* q, bool whole) {
  const __m128i opaque = _mm_set1_epi8(-1);
  const __m128i bgLow = _mm_unpacklo_epi8(b, g), raLow = _mm_unpacklo_epi8(r, opaque);
  q[0] = _mm_unpacklo_epi16(bgLow, raLow);
  q[1] = _mm_unpackhi_epi16(bgLow, raLow);
  if (whole) {
    const __m128i bgHigh = _mm_unpackhi_epi8(b, g), raHigh = _mm_unpackhi_epi8(r, opaque);
    q[2] = _mm_unpacklo_epi16(bgHigh, raHigh);
    q[3] = _mm_unpackhi_epi16(bgHigh, raHigh);
  }
}

// 16 pixels to both outputs: 48 bytes of R, G, B in three exact stores.
inline void Store16(__m128i r, __m128i g, __m128i b, uint8_t* rgb, uint8_t* argb) {
  __m128i q[4];
  Words(r, g, b, q, true);
  if (argb)
    for (int i = 0; i < 4; ++i) _mm_storeu_si128(reinterpret_cast<__m128i*>(argb + 16 * i), q[i]);
  const __m128i a = RgbOf(q[0]), c = RgbOf(q[1]), d = RgbOf(q[2]), e = RgbOf(q[3]);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(rgb), _mm_or_si128(a, _mm_slli_si128(c, 12)));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(rgb + 16), _mm_or_si128(_mm_srli_si128(c, 4), _mm_slli_si128(d, 8)));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(rgb + 32), _mm_or_si128(_mm_srli_si128(d, 8), _mm_slli_si128(e, 4)));
}

// 8 pixels (the low halves) to both outputs: 24 bytes of R, G, B.
inline void Store8(__m128i r, __m128i g, __m128i b, uint8_t* rgb, uint8_t* argb) {
  __m128i q[2];
  Words(r, g, b, q, false);
  if (argb) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(argb), q[0]);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(argb + 16), q[1]);
  }
  const __m128i a = RgbOf(q[0]), c = RgbOf(q[1]);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(rgb), _mm_or_si128(a, _mm_slli_si128(c, 12)));
  _mm_storel_epi64(reinterpret_cast<__m128i*>(rgb + 16), _mm_srli_si128(c, 4));
}

inline __m128i Load8(const uint8_t* p) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)); }
inline __m128i Load16(const int16_t* p) { return _mm_load_si128(reinterpret_cast<const __m128i*>(p)); }

// Y plus offset, saturated to bytes, for 16 pixels.
inline __m128i Add16(__m256i y, __m256i offset) {
  const __m256i sum = _mm256_add_epi16(y, offset);
  return _mm_packus_epi16(_mm256_castsi256_si128(sum), _mm256_extracti128_si256(sum, 1));
}

// Chroma halved across: each row of 16 pixels takes 8 samples, each twice.
template <int V>
void ConvertHalvedAcross(const uint8_t* yBlocks, const ChromaOffsets& c, const McuOutput& out) {
  for (int py = 0; py < V * 8; ++py) {
    const uint8_t* yRow = yBlocks + (py >> 3) * 128 + (py & 7) * 8;
    const __m256i y = _mm256_cvtepu8_epi16(_mm_unpacklo_epi64(Load8(yRow), Load8(yRow + 64)));
    const int cRow = (py / V) * 8;
    __m128i cr = Load16(c.r + cRow), cg = Load16(c.g + cRow), cb = Load16(c.b + cRow);
    const __m256i r2 = _mm256_setr_m128i(_mm_unpacklo_epi16(cr, cr), _mm_unpackhi_epi16(cr, cr));
    const __m256i g2 = _mm256_setr_m128i(_mm_unpacklo_epi16(cg, cg), _mm_unpackhi_epi16(cg, cg));
    const __m256i b2 = _mm256_setr_m128i(_mm_unpacklo_epi16(cb, cb), _mm_unpackhi_epi16(cb, cb));
    Store16(Add16(y, r2), Add16(y, g2), Add16(y, b2), out.rgb + size_t(py) * out.rgbStride,
            out.argb ? out.argb + size_t(py) * out.argbStride : nullptr);
  }
}

// Full chroma across: rows of 8 pixels, one sample each.
template <int V>
void ConvertFullAcross(const uint8_t* yBlocks, const ChromaOffsets& c, const McuOutput& out) {
  const __m128i zero = _mm_setzero_si128();
  for (int py = 0; py < V * 8; ++py) {
    const __m128i y = _mm_cvtepu8_epi16(Load8(yBlocks + (py >> 3) * 64 + (py & 7) * 8));
    const int cRow = (py / V) * 8;
    const __m128i r = _mm_packus_epi16(_mm_add_epi16(y, Load16(c.r + cRow)), zero);
    const __m128i g = _mm_packus_epi16(_mm_add_epi16(y, Load16(c.g + cRow)), zero);
    const __m128i b = _mm_packus_epi16(_mm_add_epi16(y, Load16(c.b + cRow)), zero);
    Store8(r, g, b, out.rgb + size_t(py) * out.rgbStride, out.argb ? out.argb + size_t(py) * out.argbStride : nullptr);
  }
}

}  // namespace

jpegFullMcuConverters jpegFullMcuConvertersAvx2() {
  return {{{ConvertFullAcross<1>, ConvertFullAcross<2>}, {ConvertHalvedAcross<1>, ConvertHalvedAcross<2>}}};
}
#else
jpegFullMcuConverters jpegFullMcuConvertersAvx2() { return {}; }
#endif
