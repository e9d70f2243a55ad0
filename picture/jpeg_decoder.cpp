#include "picture/jpeg_decoder.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "picture/jpeg_colour.h"
#include "picture/jpeg_idct.h"

namespace {

// Natural position of the k-th coefficient in zigzag order.
const uint8_t kZigzag[64] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                             12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                             35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                             58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

// The standard tables of the JPEG standard's annex K, for files without any.
const uint8_t kDcLumBits[16] = {0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0};
const uint8_t kDcChromBits[16] = {0, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0};
const uint8_t kDcValues[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
const uint8_t kAcLumBits[16] = {0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 0x7d};
const uint8_t kAcLumValues[162] = {
    0x01, 0x02, 0x03, 0x00, 0x04, 0x11, 0x05, 0x12, 0x21, 0x31, 0x41, 0x06, 0x13, 0x51, 0x61, 0x07,
    0x22, 0x71, 0x14, 0x32, 0x81, 0x91, 0xa1, 0x08, 0x23, 0x42, 0xb1, 0xc1, 0x15, 0x52, 0xd1, 0xf0,
    0x24, 0x33, 0x62, 0x72, 0x82, 0x09, 0x0a, 0x16, 0x17, 0x18, 0x19, 0x1a, 0x25, 0x26, 0x27, 0x28,
    0x29, 0x2a, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3a, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49,
    0x4a, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5a, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69,
    0x6a, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7a, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89,
    0x8a, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9a, 0xa2, 0xa3, 0xa4, 0xa5, 0xa6, 0xa7,
    0xa8, 0xa9, 0xaa, 0xb2, 0xb3, 0xb4, 0xb5, 0xb6, 0xb7, 0xb8, 0xb9, 0xba, 0xc2, 0xc3, 0xc4, 0xc5,
    0xc6, 0xc7, 0xc8, 0xc9, 0xca, 0xd2, 0xd3, 0xd4, 0xd5, 0xd6, 0xd7, 0xd8, 0xd9, 0xda, 0xe1, 0xe2,
    0xe3, 0xe4, 0xe5, 0xe6, 0xe7, 0xe8, 0xe9, 0xea, 0xf1, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8,
    0xf9, 0xfa};
const uint8_t kAcChromBits[16] = {0, 2, 1, 2, 4, 4, 3, 4, 7, 5, 4, 4, 0, 1, 2, 0x77};
const uint8_t kAcChromValues[162] = {
    0x00, 0x01, 0x02, 0x03, 0x11, 0x04, 0x05, 0x21, 0x31, 0x06, 0x12, 0x41, 0x51, 0x07, 0x61, 0x71,
    0x13, 0x22, 0x32, 0x81, 0x08, 0x14, 0x42, 0x91, 0xa1, 0xb1, 0xc1, 0x09, 0x23, 0x33, 0x52, 0xf0,
    0x15, 0x62, 0x72, 0xd1, 0x0a, 0x16, 0x24, 0x34, 0xe1, 0x25, 0xf1, 0x17, 0x18, 0x19, 0x1a, 0x26,
    0x27, 0x28, 0x29, 0x2a, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3a, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48,
    0x49, 0x4a, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5a, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68,
    0x69, 0x6a, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7a, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87,
    0x88, 0x89, 0x8a, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9a, 0xa2, 0xa3, 0xa4, 0xa5,
    0xa6, 0xa7, 0xa8, 0xa9, 0xaa, 0xb2, 0xb3, 0xb4, 0xb5, 0xb6, 0xb7, 0xb8, 0xb9, 0xba, 0xc2, 0xc3,
    0xc4, 0xc5, 0xc6, 0xc7, 0xc8, 0xc9, 0xca, 0xd2, 0xd3, 0xd4, 0xd5, 0xd6, 0xd7, 0xd8, 0xd9, 0xda,
    0xe2, 0xe3, 0xe4, 0xe5, 0xe6, 0xe7, 0xe8, 0xe9, 0xea, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8,
    0xf9, 0xfa};

int Fail(jpegState* s, const char* text) {
  std::strncpy(s->errorText, text, sizeof s->errorText - 1);
  s->errorText[sizeof s->errorText - 1] = 0;
  s->error = 1;
  return -1;
}

// Canonical codes from the 16 counts; 0 when the counts describe no valid code.
int BuildHuffman(jpegHuffman* t, const uint8_t* bits, const uint8_t* values) {
  std::memset(t, 0, sizeof *t);
  for (int i = 0; i < 512; ++i) t->lookup[i] = -1;
  uint32_t code = 0, k = 0;
  for (int len = 1; len <= 16; ++len) {
    const uint32_t n = bits[len - 1];
    t->firstCode[len] = uint16_t(code);
    t->count[len] = uint16_t(n);
    t->offset[len] = uint16_t(k);
    for (uint32_t i = 0; i < n; ++i, ++k, ++code) {
      if (k >= 256 || code >= (1u << len)) return 0;
      const uint8_t sym = values[k];
      t->symbols[k] = sym;
      t->length[sym] = uint8_t(len);
      if (len <= 9) {
        // Every 9-bit pattern that starts with this code.
        const uint32_t shift = 9 - len, base = code << shift;
        for (uint32_t j = 0; j < (1u << shift); ++j) {
          t->lookup[base + j] = sym;
          t->lookupLength[base + j] = uint8_t(len);
        }
      }
    }
    code <<= 1;
  }
  // Fast entries: a code, then its magnitude bits, within the 9 bits. A
  // size-0 symbol takes value 0: run 0 ends the block (and is a DC
  // difference of 0), run 15 skips 16; other runs of size 0 are left to the
  // slow path, which knows what they mean for each class.
  for (uint32_t i = 0; i < 512; ++i) {
    const int len = t->lookupLength[i], rs = t->lookup[i];
    if (!len) continue;
    const int size = rs & 15, run = rs >> 4;
    if (!size) {
      if (run == 0 || run == 15) t->fast[i] = (run << 4) + len;
      continue;
    }
    if (len + size > 9) continue;
    const int bits = int((i >> (9 - len - size)) & ((1u << size) - 1));
    const int value = bits < (1 << (size - 1)) ? bits - (1 << size) + 1 : bits;
    t->fast[i] = value * 256 + (run << 4) + (len + size);
  }
  return 1;
}

void BuildDefaultTables(jpegState* s) {
  BuildHuffman(&s->dcTables[0], kDcLumBits, kDcValues);
  BuildHuffman(&s->dcTables[1], kDcChromBits, kDcValues);
  BuildHuffman(&s->acTables[0], kAcLumBits, kAcLumValues);
  BuildHuffman(&s->acTables[1], kAcChromBits, kAcChromValues);
  for (int i = 0; i < 2; ++i) s->tableDefined[0][i] = s->tableDefined[1][i] = 1;
  s->defaultTablesBuilt = 1;
}

// --- Bit reader -------------------------------------------------------------

// The reader's working copy, held in locals while a block decodes and written
// back to the state after it.
struct Bits {
  const uint8_t* p;
  const uint8_t* end;
  uint64_t buffer;  // the next bits from the top down; zeros below count
  int count;
  int pad;          // zero bits fed past the end of the data
};

inline Bits LoadBits(const jpegState* s) { return {s->stream, s->streamEnd, s->bitBuffer, s->bitCount, s->padBits}; }

inline void StoreBits(jpegState* s, const Bits& b) {
  s->stream = b.p;
  s->bitBuffer = b.buffer;
  s->bitCount = b.count;
  s->padBits = b.pad;
}

// Byte by byte up to at least 57 bits. A marker or the end of the data feeds
// zeros; only zeros past the end of the data count as padding.
void FillSlow(Bits& b) {
  while (b.count <= 56) {
    uint64_t byte = 0;
    if (b.p >= b.end) {
      b.pad += 8;
    } else if (b.p[0] == 0xFF) {
      if (b.p + 1 < b.end && b.p[1] == 0x00) {
        byte = 0xFF;
        b.p += 2;
      } else if (b.p + 1 >= b.end) {
        ++b.p;  // a lone 0xFF at the very end
        b.pad += 8;
      }
      // A marker: zeros are fed and the stream stays at the marker.
    } else {
      byte = *b.p++;
    }
    b.buffer |= byte << (56 - b.count);
    b.count += 8;
  }
}

// Tops the buffer up to at least 57 bits: the same bytes as FillSlow, taken
// eight at a time while the next eight hold no 0xFF (no stuffing, no marker).
inline void Fill(Bits& b) {
  if (b.count > 56) return;
  if (b.end - b.p >= 8) {
    uint64_t w;
    std::memcpy(&w, b.p, 8);
    w = __builtin_bswap64(w);
    const uint64_t x = ~w;  // a 0xFF byte of w is a zero byte of x
    if (!((x - 0x0101010101010101ull) & ~x & 0x8080808080808080ull)) {
      const int n = (64 - b.count) >> 3, drop = 64 - 8 * n;
      b.buffer |= ((w >> drop) << drop) >> b.count;
      b.p += n;
      b.count += 8 * n;
      return;
    }
  }
  FillSlow(b);
}

inline void Consume(Bits& b, int n) {
  b.buffer <<= n;
  b.count -= n;
}

// n (0 to 16) bits as a number; the buffer must hold them.
inline int TakeBits(Bits& b, int n) {
  if (!n) return 0;
  const int v = int(b.buffer >> (64 - n));
  Consume(b, n);
  return v;
}

inline int Extend(int v, int n) { return n && v < (1 << (n - 1)) ? v - (1 << n) + 1 : v; }

// True once a bit of padding has been taken as data. Bits are taken from the
// top and padding sits at the bottom, so this stays true once it is.
inline bool PastTheEnd(const Bits& b) { return b.count < b.pad; }

// Fails with the end of the data as the reason when that came first.
inline int FailInData(jpegState* s, const Bits& b, const char* text) {
  return Fail(s, PastTheEnd(b) ? "unexpected end of the compressed data" : text);
}

// The next symbol, or -1 for a code the table lacks; the buffer must hold 16 bits.
inline int DecodeSymbol(Bits& b, const jpegHuffman* t) {
  const uint32_t peek9 = uint32_t(b.buffer >> 55);
  if (t->lookupLength[peek9]) {
    Consume(b, t->lookupLength[peek9]);
    return t->lookup[peek9];
  }
  const uint32_t peek16 = uint32_t(b.buffer >> 48);
  for (int len = 10; len <= 16; ++len) {
    const uint32_t code = peek16 >> (16 - len);
    if (code >= t->firstCode[len] && code - t->firstCode[len] < t->count[len]) {
      Consume(b, len);
      return t->symbols[t->offset[len] + code - t->firstCode[len]];
    }
  }
  return -1;
}

void ResetBits(jpegState* s) {
  s->bitBuffer = 0;
  s->bitCount = 0;
  s->padBits = 0;
}

// --- Blocks -----------------------------------------------------------------

enum { kBlockError = -1, kBlockDcOnly = 0, kBlockFull = 1 };

// Fields of a fast table entry.
inline int FastLength(int32_t e) { return e & 15; }
inline int FastRun(int32_t e) { return (e >> 4) & 15; }
inline int FastValue(int32_t e) { return e >> 8; }

// Always inlined into DecodeBlock, so that the reader's copy lives in
// registers rather than being stored and read back around each symbol.
__attribute__((always_inline)) inline int DecodeCoefficients(jpegState* s, jpegComponent* c, Bits& b) {
  float* coef = c->coefficients;
  const float* q = s->quant[c->quant];
  // One fill covers a symbol and its magnitude bits (at most 16 + 15).
  Fill(b);
  const jpegHuffman* dc = &s->dcTables[c->dc];
  const int32_t fastDc = dc->fast[b.buffer >> 55];
  if (fastDc && !FastRun(fastDc)) {
    Consume(b, FastLength(fastDc));
    c->previousDc += FastValue(fastDc);
  } else {
    const int t = DecodeSymbol(b, dc);
    if (t < 0) return FailInData(s, b, "bad Huffman code");
    if (t > 11) return FailInData(s, b, "bad DC difference");
    c->previousDc += Extend(TakeBits(b, t), t);
  }
  coef[0] = float(c->previousDc) * q[0];
  const jpegHuffman* ac = &s->acTables[c->ac];
  int result = kBlockDcOnly;
  for (int k = 1; k < 64;) {
    if (b.count < 31) Fill(b);
    const int32_t fast = ac->fast[b.buffer >> 55];
    if (fast) {
      Consume(b, FastLength(fast));
      const int value = FastValue(fast);
      if (!value) {
        if (!FastRun(fast)) break;
        k += 16;
        continue;
      }
      k += FastRun(fast);
      if (k > 63) return FailInData(s, b, "coefficient index out of range");
      const int z = kZigzag[k];
      coef[z] = float(value) * q[z];
      ++k;
      result = kBlockFull;
      continue;
    }
    const int rs = DecodeSymbol(b, ac);
    if (rs < 0) return FailInData(s, b, "bad Huffman code");
    const int run = rs >> 4, size = rs & 15;
    if (!size) {
      if (run != 15) break;
      k += 16;
      continue;
    }
    k += run;
    if (k > 63) return FailInData(s, b, "coefficient index out of range");
    const int z = kZigzag[k];
    coef[z] = float(Extend(TakeBits(b, size), size)) * q[z];
    result = kBlockFull;
    ++k;
  }
  if (PastTheEnd(b)) return Fail(s, "unexpected end of the compressed data");
  return result;
}

// Decodes one block into c->coefficients (which must be zero); whether any
// AC coefficient was seen, or kBlockError.
__attribute__((noinline)) int DecodeBlock(jpegState* s, jpegComponent* c) {
  Bits b = LoadBits(s);
  const int r = DecodeCoefficients(s, c, b);
  StoreBits(s, b);
  return r;
}

// A block whose only coefficient is DC: every output of the inverse DCT
// equals that coefficient, so the block is one value.
inline void FlatBlock(float dc, uint8_t* out) {
  std::memset(out, ClampByte(((int(ClampWide(dc)) + 4) >> 3) + 128), 64);
}

// Decodes one block of component c and transforms it into out; 0 or -1.
inline int DecodeAndTransform(jpegState* s, jpegComponent* c, uint8_t* out, jpegInverseDctFunction transform) {
  const int r = DecodeBlock(s, c);
  if (r == kBlockError) return -1;
  if (r == kBlockDcOnly) {
    FlatBlock(c->coefficients[0], out);
    c->coefficients[0] = 0;
  } else {
    transform(c->coefficients, out);
  }
  return 0;
}

// Colour conversion: each chroma sample's three terms as offsets to Y, worked
// out once per MCU (see jpeg_colour.h).

void ComputeChromaOffsets(const uint8_t* cbBlock, const uint8_t* crBlock, ChromaOffsets* o) {
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128(), bias = _mm_set1_epi16(128), one = _mm_set1_epi16(1);
  const __m128i half = _mm_set1_epi32(512);
  // Pairs of 16-bit factors for _mm_madd_epi16: (cr, 1) . (1436, 512) and so on.
  const __m128i kR = _mm_set1_epi32(1436 | (512 << 16)), kB = _mm_set1_epi32(1815 | (512 << 16));
  const __m128i kG = _mm_set1_epi32(int32_t(uint32_t(uint16_t(-352)) | (uint32_t(uint16_t(-731)) << 16)));
  for (int i = 0; i < 64; i += 8) {
    const __m128i cb = _mm_sub_epi16(
        _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(cbBlock + i)), zero), bias);
    const __m128i cr = _mm_sub_epi16(
        _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(crBlock + i)), zero), bias);
    const __m128i r0 = _mm_srai_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(cr, one), kR), 10);
    const __m128i r1 = _mm_srai_epi32(_mm_madd_epi16(_mm_unpackhi_epi16(cr, one), kR), 10);
    const __m128i b0 = _mm_srai_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(cb, one), kB), 10);
    const __m128i b1 = _mm_srai_epi32(_mm_madd_epi16(_mm_unpackhi_epi16(cb, one), kB), 10);
    const __m128i g0 = _mm_srai_epi32(_mm_add_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(cb, cr), kG), half), 10);
    const __m128i g1 = _mm_srai_epi32(_mm_add_epi32(_mm_madd_epi16(_mm_unpackhi_epi16(cb, cr), kG), half), 10);
    _mm_store_si128(reinterpret_cast<__m128i*>(o->r + i), _mm_packs_epi32(r0, r1));
    _mm_store_si128(reinterpret_cast<__m128i*>(o->g + i), _mm_packs_epi32(g0, g1));
    _mm_store_si128(reinterpret_cast<__m128i*>(o->b + i), _mm_packs_epi32(b0, b1));
  }
#else
  for (int i = 0; i < 64; ++i) {
    const int cb = cbBlock[i] - 128, cr = crBlock[i] - 128;
    o->r[i] = int16_t((512 + 1436 * cr) >> 10);
    o->g[i] = int16_t((512 - 352 * cb - 731 * cr) >> 10);
    o->b[i] = int16_t((512 + 1815 * cb) >> 10);
  }
#endif
}


// One pixel at a time, for MCUs cut by the picture's edge.
template <int H, int V>
void ConvertMcuPlain(const jpegState* s, const ChromaOffsets& c, const McuOutput& out, int w, int h) {
  for (int py = 0; py < h; ++py) {
    uint8_t* o = out.rgb + size_t(py) * out.rgbStride;
    uint8_t* a = out.argb ? out.argb + size_t(py) * out.argbStride : nullptr;
    const uint8_t* yRow = &s->yBlocks[0][0] + (py >> 3) * H * 64 + (py & 7) * 8;
    const int cRow = (py / V) * 8;
    for (int px = 0; px < w; ++px, o += 3) {
      const int Y = yRow[(px >> 3) * 64 + (px & 7)];
      const int i = cRow + px / H;
      o[0] = ClampByte(Y + c.r[i]);
      o[1] = ClampByte(Y + c.g[i]);
      o[2] = ClampByte(Y + c.b[i]);
      if (a) {
        a[0] = o[2], a[1] = o[1], a[2] = o[0], a[3] = 0xFF;
        a += 4;
      }
    }
  }
}

#if defined(__SSE2__)
// Four pixels held as R, G, B, 0 words, stored as 12 bytes; `wide` stores 16,
// the last 4 of which the next group overwrites.
inline void StoreRgb12(uint8_t* o, __m128i q, bool wide) {
  const __m128i lowPixel = _mm_set1_epi64x(0x0000000000FFFFFFll);
  const __m128i highPixel = _mm_set1_epi64x(0x0000FFFFFF000000ll);
  // Each 64-bit half: two pixels in its low 6 bytes.
  const __m128i a = _mm_or_si128(_mm_and_si128(q, lowPixel), _mm_and_si128(_mm_srli_epi64(q, 8), highPixel));
  const __m128i r = _mm_or_si128(_mm_move_epi64(a), _mm_slli_si128(_mm_srli_si128(a, 8), 6));
  if (wide) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(o), r);
  } else {
    _mm_storel_epi64(reinterpret_cast<__m128i*>(o), r);
    const int32_t last = _mm_cvtsi128_si32(_mm_srli_si128(r, 8));
    std::memcpy(o + 8, &last, 4);
  }
}

// R, G, B of 8 pixels (the low halves) to both outputs.
inline void StorePixels8(__m128i r, __m128i g, __m128i b, uint8_t* rgb, uint8_t* argb) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i rg = _mm_unpacklo_epi8(r, g), b0 = _mm_unpacklo_epi8(b, zero);
  StoreRgb12(rgb, _mm_unpacklo_epi16(rg, b0), true);
  StoreRgb12(rgb + 12, _mm_unpackhi_epi16(rg, b0), false);
  if (argb) {
    const __m128i bg = _mm_unpacklo_epi8(b, g), ra = _mm_unpacklo_epi8(r, _mm_set1_epi8(-1));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(argb), _mm_unpacklo_epi16(bg, ra));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(argb + 16), _mm_unpackhi_epi16(bg, ra));
  }
}

// A whole MCU, eight pixels (one luma block row) at a time.
template <int H, int V>
void ConvertMcuFull(const jpegState* s, const ChromaOffsets& c, const McuOutput& out) {
  const __m128i zero = _mm_setzero_si128();
  for (int py = 0; py < V * 8; ++py) {
    uint8_t* o = out.rgb + size_t(py) * out.rgbStride;
    uint8_t* a = out.argb ? out.argb + size_t(py) * out.argbStride : nullptr;
    const uint8_t* yRow = &s->yBlocks[0][0] + (py >> 3) * H * 64 + (py & 7) * 8;
    const int cRow = (py / V) * 8;
    const __m128i cr = _mm_load_si128(reinterpret_cast<const __m128i*>(c.r + cRow));
    const __m128i cg = _mm_load_si128(reinterpret_cast<const __m128i*>(c.g + cRow));
    const __m128i cb = _mm_load_si128(reinterpret_cast<const __m128i*>(c.b + cRow));
    for (int bx = 0; bx < H; ++bx) {
      const __m128i y = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(yRow + bx * 64)), zero);
      // The chroma offsets of these 8 pixels: each sample H times.
      __m128i r = cr, g = cg, b = cb;
      if (H == 2) {
        r = bx ? _mm_unpackhi_epi16(cr, cr) : _mm_unpacklo_epi16(cr, cr);
        g = bx ? _mm_unpackhi_epi16(cg, cg) : _mm_unpacklo_epi16(cg, cg);
        b = bx ? _mm_unpackhi_epi16(cb, cb) : _mm_unpacklo_epi16(cb, cb);
      }
      r = _mm_packus_epi16(_mm_add_epi16(y, r), zero);
      g = _mm_packus_epi16(_mm_add_epi16(y, g), zero);
      b = _mm_packus_epi16(_mm_add_epi16(y, b), zero);
      StorePixels8(r, g, b, o + bx * 24, a ? a + bx * 32 : nullptr);
    }
  }
}
#endif

template <int H, int V>
void ConvertMcu(const jpegState* s, const jpegFullMcuConverters& fastOnes, const McuOutput& out, int w, int h) {
  ChromaOffsets c;
  ComputeChromaOffsets(s->cbBlock, s->crBlock, &c);
  if (w == H * 8 && h == V * 8) {
    const jpegFullMcuConverter fast = fastOnes.convert[H - 1][V - 1];
    if (fast) return fast(&s->yBlocks[0][0], c, out);
#if defined(__SSE2__)
    return ConvertMcuFull<H, V>(s, c, out);
#endif
  }
  ConvertMcuPlain<H, V>(s, c, out, w, h);
}

// The transform and the whole-MCU conversions this processor runs fastest:
// the AVX2 ones where the processor (and the system) runs AVX2, else the
// portable ones.
struct ChosenCode {
  jpegInverseDctFunction transform;
  jpegFullMcuConverters fullMcu;
};

bool ProcessorRunsAvx2() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
#else
  return false;
#endif
}

// Chosen once, on the first picture, and kept.
const ChosenCode& Chosen() {
  static const ChosenCode chosen = [] {
    ChosenCode c{jpegInverseDct, {}};
    if (ProcessorRunsAvx2()) {
      if (const jpegInverseDctFunction avx2 = jpegInverseDctAvx2()) c.transform = avx2;
      c.fullMcu = jpegFullMcuConvertersAvx2();
    }
    return c;
  }();
  return chosen;
}

using ConvertFunction = void (*)(const jpegState*, const jpegFullMcuConverters&, const McuOutput&, int, int);

// Restart marker handling after an interval of MCUs: 1 to go on, 0 at the
// end of the picture, -1 on a marker out of order.
int Restart(jpegState* s) {
  for (int i = 0; i < s->componentCount; ++i) s->components[i].previousDc = 0;
  ResetBits(s);
  const uint8_t* p = s->stream;
  while (p + 1 < s->streamEnd) {
    if (p[0] != 0xFF || p[1] == 0x00 || p[1] == 0xFF) {
      ++p;
      continue;
    }
    const uint8_t m = p[1];
    p += 2;
    if (m == 0xD0 + s->expectedRestart) {
      s->expectedRestart = (s->expectedRestart + 1) & 7;
      s->stream = p;
      s->restartsLeft = s->restartInterval;
      return 1;
    }
    if (m == 0xD9) return 0;
    if (m >= 0xD0 && m <= 0xD7) return Fail(s, "restart marker out of order");
  }
  return Fail(s, "missing restart marker");
}

uint16_t Be16(const uint8_t* p) { return uint16_t((p[0] << 8) | p[1]); }

}  // namespace

int jpegDecodeHeader(jpegState* s, const uint8_t* data, uint32_t size) {
  if (!s || !data || size < 4 || data[0] != 0xFF || data[1] != 0xD8) {
    if (s) Fail(s, "not a JPEG file");
    return -1;
  }
  const uint8_t* p = data + 2;
  const uint8_t* end = data + size;
  for (;;) {
    // Find the next marker, skipping fill bytes.
    while (p < end && *p != 0xFF) ++p;
    while (p < end && *p == 0xFF) ++p;
    if (p >= end) return Fail(s, "no start of scan");
    const uint8_t marker = *p++;
    if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) continue;
    if (marker == 0xD9) return Fail(s, "no start of scan");
    if (end - p < 2) return Fail(s, "truncated marker segment");
    const uint32_t len = Be16(p);
    if (len < 2 || uint32_t(end - p) < len) return Fail(s, "truncated marker segment");
    const uint8_t* seg = p + 2;
    const uint8_t* segEnd = p + len;
    p = segEnd;
    switch (marker) {
      case 0xC0: {
        if (len < 8) return Fail(s, "bad frame header");
        s->height = Be16(seg + 1);
        s->width = Be16(seg + 3);
        const int n = seg[5];
        if (n < 1 || n > 3 || len < 8u + 3u * n) return Fail(s, "unsupported component count");
        if (seg[0] != 8) return Fail(s, "only 8-bit samples are supported");
        s->componentCount = n;
        for (int i = 0; i < n; ++i) {
          jpegComponent& c = s->components[i];
          c.id = seg[6 + i * 3];
          c.h = seg[7 + i * 3] >> 4;
          c.v = seg[7 + i * 3] & 15;
          c.quant = seg[8 + i * 3];
          if (c.quant > 3) return Fail(s, "bad quantisation table number");
        }
        s->frameSeen = 1;
        break;
      }
      case 0xC4:
        while (seg < segEnd) {
          if (segEnd - seg < 17) return Fail(s, "truncated Huffman table");
          const int cls = seg[0] >> 4, num = seg[0] & 15;
          if (num > 3) return Fail(s, "bad Huffman table number");
          uint32_t total = 0;
          for (int i = 0; i < 16; ++i) total += seg[1 + i];
          if (total > 256 || uint32_t(segEnd - seg) < 17 + total) return Fail(s, "truncated Huffman table");
          jpegHuffman* t = cls ? &s->acTables[num] : &s->dcTables[num];
          if (!BuildHuffman(t, seg + 1, seg + 17)) return Fail(s, "bad Huffman table");
          s->tableDefined[cls ? 1 : 0][num] = 1;
          seg += 17 + total;
        }
        break;
      case 0xDB:
        while (seg < segEnd) {
          const int precision = seg[0] >> 4, num = seg[0] & 15;
          if (precision != 0 || num > 3) return Fail(s, "unsupported quantisation table");
          if (segEnd - seg < 65) return Fail(s, "truncated quantisation table");
          for (int k = 0; k < 64; ++k) {
            const int z = kZigzag[k], r = z / 8, c = z % 8;
            const double sr = r ? std::cos(r * M_PI / 16) * M_SQRT2 : 1.0;
            const double sc = c ? std::cos(c * M_PI / 16) * M_SQRT2 : 1.0;
            s->quant[num][z] = float(seg[1 + k] * sr * sc);
          }
          seg += 65;
        }
        break;
      case 0xDD:
        if (len < 4) return Fail(s, "bad restart interval");
        s->restartInterval = Be16(seg);
        break;
      case 0xDA: {
        if (!s->frameSeen) return Fail(s, "not a baseline JPEG");
        const int n = seg[0];
        if (n != 3 || s->componentCount != 3) return Fail(s, "only three-component pictures are supported");
        if (len < 6u + 2u * n) return Fail(s, "bad scan header");
        for (int i = 0; i < n; ++i) {
          // The scan lists the frame's components in frame order.
          jpegComponent& c = s->components[i];
          if (seg[1 + i * 2] != c.id) return Fail(s, "scan components out of order");
          c.dc = seg[2 + i * 2] >> 4;
          c.ac = seg[2 + i * 2] & 15;
          if (c.dc > 3 || c.ac > 3) return Fail(s, "bad Huffman table number");
        }
        bool anyTable = false;
        for (int i = 0; i < 4; ++i) anyTable |= s->tableDefined[0][i] || s->tableDefined[1][i];
        if (!anyTable) BuildDefaultTables(s);
        for (int i = 0; i < n; ++i)
          if (!s->tableDefined[0][s->components[i].dc] || !s->tableDefined[1][s->components[i].ac])
            return Fail(s, "missing Huffman table");
        s->stream = segEnd;
        s->streamEnd = end;
        return 0;
      }
      default: break;  // application data, comments, other frame types
    }
  }
}

void jpegGetSize(const jpegState* s, int32_t* width, int32_t* height) {
  if (width) *width = s ? s->width : 0;
  if (height) *height = s ? s->height : 0;
}

int jpegDecodeImage(jpegState* s, int, uint8_t* buffer) { return jpegDecodeImageTo(s, buffer, nullptr); }

int jpegDecodeImageTo(jpegState* s, uint8_t* buffer, uint8_t* argb) {
  if (!s || !buffer || !s->stream) return -1;
  if (s->width < 1 || s->height < 1) return Fail(s, "empty picture");
  const jpegComponent& y = s->components[0];
  if (y.h < 1 || y.h > 2 || y.v < 1 || y.v > 2) return Fail(s, "unsupported sampling factors");
  for (int i = 1; i < 3; ++i)
    if (s->components[i].h != 1 || s->components[i].v != 1) return Fail(s, "unsupported sampling factors");
  const ConvertFunction convert = y.h == 1 ? (y.v == 1 ? ConvertMcu<1, 1> : ConvertMcu<1, 2>)
                                           : (y.v == 1 ? ConvertMcu<2, 1> : ConvertMcu<2, 2>);
  const bool portable = s->flags & JPEG_FLAG_PORTABLE_CODE;
  const jpegInverseDctFunction transform = portable ? jpegInverseDct : Chosen().transform;
  const jpegFullMcuConverters fastOnes = portable ? jpegFullMcuConverters{} : Chosen().fullMcu;
  const int mcuW = y.h * 8, mcuH = y.v * 8, yCount = y.h * y.v;
  const int mcusX = (s->width + mcuW - 1) / mcuW, mcusY = (s->height + mcuH - 1) / mcuH;
  const size_t stride = size_t(s->width) * 3, argbStride = size_t(s->width) * 4;
  s->error = 0;
  s->restartsLeft = s->restartInterval;
  s->expectedRestart = 0;
  for (jpegComponent& c : s->components) std::memset(c.coefficients, 0, sizeof c.coefficients);
  ResetBits(s);
  for (int my = 0; my < mcusY; ++my) {
    const int y0 = my * mcuH;
    const int h = s->height - y0 < mcuH ? s->height - y0 : mcuH;
    for (int mx = 0; mx < mcusX; ++mx) {
      for (int b = 0; b < yCount; ++b)
        if (DecodeAndTransform(s, &s->components[0], s->yBlocks[b], transform)) return -1;
      if (DecodeAndTransform(s, &s->components[1], s->cbBlock, transform)) return -1;
      if (DecodeAndTransform(s, &s->components[2], s->crBlock, transform)) return -1;
      const int x0 = mx * mcuW;
      const int w = s->width - x0 < mcuW ? s->width - x0 : mcuW;
      const McuOutput out = {buffer + size_t(y0) * stride + size_t(x0) * 3, stride,
                             argb ? argb + size_t(y0) * argbStride + size_t(x0) * 4 : nullptr, argbStride};
      convert(s, fastOnes, out, w, h);
      if (s->restartInterval && --s->restartsLeft == 0 && (my != mcusY - 1 || mx != mcusX - 1)) {
        const int r = Restart(s);
        if (r < 0) return -1;
        if (r == 0) return 0;  // end of picture
      }
    }
  }
  return 0;
}

jpegState* jpegCreateState() { return static_cast<jpegState*>(std::calloc(1, sizeof(jpegState))); }

void jpegFreeState(jpegState* s) {
  if (!s) return;
  for (uint8_t* p : s->planes) std::free(p);
  std::free(s);
}

void jpegSetPlanes(jpegState* s, uint8_t* const* planes, int count) {
  if (!s || !planes) return;
  for (int i = 0; i < count && i < 3; ++i) s->planes[i] = planes[i];
}

void jpegGetPlanes(const jpegState* s, uint8_t** planes, int count) {
  if (!s || !planes) return;
  for (int i = 0; i < count && i < 3; ++i) planes[i] = s->planes[i];
}

uint32_t jpegSetFlags(jpegState* s, uint32_t flags) {
  if (!s) return 0;
  uint32_t old = s->flags;
  s->flags = flags;
  return old;
}

const char* jpegErrorText(const jpegState* s) { return s ? s->errorText : ""; }
