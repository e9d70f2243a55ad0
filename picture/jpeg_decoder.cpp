#include "picture/jpeg_decoder.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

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

void Fill(jpegState* s) {
  while (s->bitCount <= 24) {
    uint32_t byte = 0;
    if (s->stream >= s->streamEnd) {
      ++s->padBytes;
    } else if (s->stream[0] == 0xFF) {
      if (s->stream + 1 < s->streamEnd && s->stream[1] == 0x00) {
        byte = 0xFF;
        s->stream += 2;
      } else if (s->stream + 1 >= s->streamEnd) {
        ++s->stream;  // a lone 0xFF at the very end
        ++s->padBytes;
      }
      // A marker: zeros are fed and the stream stays at the marker.
    } else {
      byte = *s->stream++;
    }
    s->bitBuffer |= byte << (24 - s->bitCount);
    s->bitCount += 8;
  }
}

void Consume(jpegState* s, int n) {
  s->bitBuffer <<= n;
  s->bitCount -= n;
  if (s->bitCount < s->padBytes * 8) Fail(s, "unexpected end of the compressed data");
}

int GetBits(jpegState* s, int n) {
  if (!n) return 0;
  Fill(s);
  int v = int(s->bitBuffer >> (32 - n));
  Consume(s, n);
  return v;
}

int Extend(int v, int n) { return n && v < (1 << (n - 1)) ? v - (1 << n) + 1 : v; }

int DecodeSymbol(jpegState* s, const jpegHuffman* t) {
  Fill(s);
  const uint32_t peek9 = s->bitBuffer >> 23;
  if (t->lookupLength[peek9]) {
    Consume(s, t->lookupLength[peek9]);
    return t->lookup[peek9];
  }
  const uint32_t peek16 = s->bitBuffer >> 16;
  for (int len = 10; len <= 16; ++len) {
    const uint32_t code = peek16 >> (16 - len);
    if (code >= t->firstCode[len] && code - t->firstCode[len] < t->count[len]) {
      Consume(s, len);
      return t->symbols[t->offset[len] + code - t->firstCode[len]];
    }
  }
  Fail(s, "bad Huffman code");
  return 0;
}

void ResetBits(jpegState* s) {
  s->bitBuffer = 0;
  s->bitCount = 0;
  s->padBytes = 0;
}

// --- Blocks -----------------------------------------------------------------

int DecodeBlock(jpegState* s, jpegComponent* c) {
  float* coef = c->coefficients;
  std::memset(coef, 0, sizeof c->coefficients);
  const float* q = s->quant[c->quant];
  const int t = DecodeSymbol(s, &s->dcTables[c->dc]);
  if (t > 11) return Fail(s, "bad DC difference");
  const int diff = Extend(GetBits(s, t), t);
  c->previousDc += diff;
  coef[0] = float(c->previousDc) * q[0];
  for (int k = 1; k < 64 && !s->error;) {
    const int rs = DecodeSymbol(s, &s->acTables[c->ac]);
    const int run = rs >> 4, size = rs & 15;
    if (!size) {
      if (run != 15) break;
      k += 16;
      continue;
    }
    k += run;
    if (k > 63) return Fail(s, "coefficient index out of range");
    const int z = kZigzag[k];
    coef[z] = float(Extend(GetBits(s, size), size)) * q[z];
    ++k;
  }
  return s->error ? -1 : 0;
}

uint8_t ClampByte(int v) { return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v); }

// Float AAN inverse DCT: columns, then rows; outputs descaled by 8.
void InverseDct(const float* in, uint8_t* out) {
  float ws[64];
  for (int col = 0; col < 8; ++col) {
    const float* i = in + col;
    float* w = ws + col;
    if (i[8] == 0 && i[16] == 0 && i[24] == 0 && i[32] == 0 && i[40] == 0 && i[48] == 0 && i[56] == 0) {
      for (int r = 0; r < 8; ++r) w[r * 8] = i[0];
      continue;
    }
    float t0 = i[0], t1 = i[16], t2 = i[32], t3 = i[48];
    float t10 = t0 + t2, t11 = t0 - t2;
    float t13 = t1 + t3, t12 = (t1 - t3) * 1.414213562f - t13;
    t0 = t10 + t13, t3 = t10 - t13, t1 = t11 + t12, t2 = t11 - t12;
    float t4 = i[8], t5 = i[24], t6 = i[40], t7 = i[56];
    float z13 = t6 + t5, z10 = t6 - t5, z11 = t4 + t7, z12 = t4 - t7;
    t7 = z11 + z13;
    t11 = (z11 - z13) * 1.414213562f;
    float z5 = (z10 + z12) * 1.847759065f;
    t10 = 1.082392200f * z12 - z5;
    t12 = -2.613125930f * z10 + z5;
    t6 = t12 - t7, t5 = t11 - t6, t4 = t10 + t5;
    w[0] = t0 + t7, w[56] = t0 - t7, w[8] = t1 + t6, w[48] = t1 - t6;
    w[16] = t2 + t5, w[40] = t2 - t5, w[32] = t3 + t4, w[24] = t3 - t4;
  }
  for (int row = 0; row < 8; ++row) {
    const float* w = ws + row * 8;
    uint8_t* o = out + row * 8;
    float t10 = w[0] + w[4], t11 = w[0] - w[4];
    float t13 = w[2] + w[6], t12 = (w[2] - w[6]) * 1.414213562f - t13;
    float t0 = t10 + t13, t3 = t10 - t13, t1 = t11 + t12, t2 = t11 - t12;
    float z13 = w[5] + w[3], z10 = w[5] - w[3], z11 = w[1] + w[7], z12 = w[1] - w[7];
    float t7 = z11 + z13;
    t11 = (z11 - z13) * 1.414213562f;
    float z5 = (z10 + z12) * 1.847759065f;
    t10 = 1.082392200f * z12 - z5;
    t12 = -2.613125930f * z10 + z5;
    float t6 = t12 - t7, t5 = t11 - t6, t4 = t10 + t5;
    const float v[8] = {t0 + t7, t1 + t6, t2 + t5, t3 - t4, t3 + t4, t2 - t5, t1 - t6, t0 - t7};
    for (int k = 0; k < 8; ++k) {
      // Broken files can hold coefficients far outside any int.
      const float x = v[k] < -65536.0f ? -65536.0f : v[k] > 65536.0f ? 65536.0f : v[k];
      o[k] = ClampByte(((int(x) + 4) >> 3) + 128);
    }
  }
}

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

int jpegDecodeImage(jpegState* s, int, uint8_t* buffer) {
  if (!s || !buffer || !s->stream) return -1;
  if (s->width < 1 || s->height < 1) return Fail(s, "empty picture");
  const jpegComponent& y = s->components[0];
  if (y.h < 1 || y.h > 2 || y.v < 1 || y.v > 2) return Fail(s, "unsupported sampling factors");
  for (int i = 1; i < 3; ++i)
    if (s->components[i].h != 1 || s->components[i].v != 1) return Fail(s, "unsupported sampling factors");
  const int mcuW = y.h * 8, mcuH = y.v * 8, yCount = y.h * y.v;
  const int mcusX = (s->width + mcuW - 1) / mcuW, mcusY = (s->height + mcuH - 1) / mcuH;
  const size_t stride = size_t(s->width) * 3;
  s->error = 0;
  s->restartsLeft = s->restartInterval;
  s->expectedRestart = 0;
  ResetBits(s);
  for (int my = 0; my < mcusY; ++my) {
    for (int mx = 0; mx < mcusX; ++mx) {
      for (int b = 0; b < yCount; ++b) {
        if (DecodeBlock(s, &s->components[0])) return -1;
        InverseDct(s->components[0].coefficients, s->yBlocks[b]);
      }
      if (DecodeBlock(s, &s->components[1])) return -1;
      InverseDct(s->components[1].coefficients, s->cbBlock);
      if (DecodeBlock(s, &s->components[2])) return -1;
      InverseDct(s->components[2].coefficients, s->crBlock);
      // Colour conversion; pixels past the right or bottom edge are dropped.
      const int x0 = mx * mcuW, y0 = my * mcuH;
      const int w = s->width - x0 < mcuW ? s->width - x0 : mcuW;
      const int h = s->height - y0 < mcuH ? s->height - y0 : mcuH;
      // One chroma sample covers h x v luma samples: its three terms are
      // worked out once per MCU.
      int rTerm[64], gTerm[64], bTerm[64];
      for (int i = 0; i < 64; ++i) {
        const int cb = s->cbBlock[i] - 128, cr = s->crBlock[i] - 128;
        rTerm[i] = 512 + 1436 * cr;
        gTerm[i] = 512 - 352 * cb - 731 * cr;
        bTerm[i] = 512 + 1815 * cb;
      }
      const int shiftX = y.h - 1, shiftY = y.v - 1;
      for (int py = 0; py < h; ++py) {
        uint8_t* o = buffer + size_t(y0 + py) * stride + size_t(x0) * 3;
        const uint8_t* yRow = &s->yBlocks[0][0] + (py >> 3) * y.h * 64 + (py & 7) * 8;
        const int cRow = (py >> shiftY) * 8;
        for (int px = 0; px < w; ++px, o += 3) {
          const int Y = yRow[(px >> 3) * 64 + (px & 7)] * 1024;
          const int c = cRow + (px >> shiftX);
          o[0] = ClampByte((Y + rTerm[c]) >> 10);
          o[1] = ClampByte((Y + gTerm[c]) >> 10);
          o[2] = ClampByte((Y + bTerm[c]) >> 10);
        }
      }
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
