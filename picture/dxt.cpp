// S3TC block compression (DXT1, DXT3, DXT5) and the DXT1 texel decoder.
#include <cstring>

#include "core/util/little_endian.h"
#include "picture/codecs.h"
#include "picture/picture.h"

namespace {

// Packs rows of 8-bit pixels into 4 x 4 S3TC blocks and unpacks DXT1 blocks into words with alpha
// in the top byte, then red, green and blue. The compressor copies a block of pixels at a time,
// writes 8 bytes of alpha first in modes 2 and 3, then 8 bytes of colour. Colour endpoints go
// through a fixed chain: brightest and darkest pixel, least-squares refinement, a forced gap, then
// ordering, because the order of the two stored endpoints tells a DXT1 reader which palette to
// build. No state is kept between calls.
struct Colour {
  int r, g, b;
};

// The 4 x 4 pixels of one block as R, G, B, A; `present` marks the pixels
// that exist (blocks at the right and bottom edges may hold fewer).
struct Block {
  uint8_t px[16][4];
  bool present[16];
};

// Ranks pixels by brightness with the same 4:16:1 channel weights as Distance, so green counts
// most. The largest result, 21 * 255 * 255, fits easily in an int.
int Weight(const uint8_t* p) { return 4 * p[0] * p[0] + 16 * p[1] * p[1] + p[2] * p[2]; }
int Distance(const Colour& a, const uint8_t* p) {
  const int dr = a.r - p[0], dg = a.g - p[1], db = a.b - p[2];
  return 4 * dr * dr + 16 * dg * dg + db * db;
}

uint32_t To565(const Colour& c) { return uint32_t(((c.r >> 3) << 11) | ((c.g >> 2) << 5) | (c.b >> 3)); }
// Leaves the low bits zero, so 31 becomes 248 and not 255. The texel decoder scales by 8, 4 and 8
// too, so errors measured here use the endpoint colours it will produce.
Colour From565(uint32_t v) { return {int(v >> 11) * 8, int((v >> 5) & 63) * 4, int(v & 31) * 8}; }

int Clamp255(float v) { return v < 0 ? 0 : v > 255 ? 255 : int(v + 0.5f); }

// Least-squares endpoints for the pixels' positions on the line between the
// first guesses (each pixel takes the nearest of the four line colours).
void Refine(const Block& k, bool dxt1, Colour* hi, Colour* lo) {
  // Share of *hi in each entry of `line`, in the same order; *lo has the rest. Changing one order
  // without the other would fit the endpoints to the wrong positions.
  static const float kWeight[4] = {1.0f, 0.0f, 2.0f / 3.0f, 1.0f / 3.0f};
  float aa = 0, bb = 0, ab = 0, ax[3] = {0, 0, 0}, bx[3] = {0, 0, 0};
  const Colour line[4] = {*hi, *lo, {(2 * hi->r + lo->r) / 3, (2 * hi->g + lo->g) / 3, (2 * hi->b + lo->b) / 3},
                          {(hi->r + 2 * lo->r) / 3, (hi->g + 2 * lo->g) / 3, (hi->b + 2 * lo->b) / 3}};
  for (int i = 0; i < 16; ++i) {
    if (!k.present[i] || (dxt1 && k.px[i][3] < 128)) continue;
    int best = 0, bestD = Distance(line[0], k.px[i]);
    for (int j = 1; j < 4; ++j) {
      const int d = Distance(line[j], k.px[i]);
      if (d < bestD) best = j, bestD = d;
    }
    const float a = kWeight[best], b = 1.0f - a;
    aa += a * a, bb += b * b, ab += a * b;
    for (int c = 0; c < 3; ++c) ax[c] += a * k.px[i][c], bx[c] += b * k.px[i][c];
  }
  // Solves the 2 x 2 normal equations, one channel at a time with a shared determinant. With one
  // pixel at weight 1 and one at weight 0, aa = bb = 1 and ab = 0, so the endpoints become exactly
  // those two pixels.
  const float det = aa * bb - ab * ab;
  if (det < 1e-6f && det > -1e-6f) return;  // every pixel on one point: keep the guesses
  float h[3], l[3];
  for (int c = 0; c < 3; ++c) {
    h[c] = (ax[c] * bb - bx[c] * ab) / det;
    l[c] = (bx[c] * aa - ax[c] * ab) / det;
  }
  *hi = {Clamp255(h[0]), Clamp255(h[1]), Clamp255(h[2])};
  *lo = {Clamp255(l[0]), Clamp255(l[1]), Clamp255(l[2])};
}

// Endpoints that would cut to the same 5-6-5 value are moved one step apart
// in every channel (8, 4 and 8 levels).
void SpreadApart(Colour* hi, Colour* lo) {
  if (To565(*hi) != To565(*lo)) return;
  int* h[3] = {&hi->r, &hi->g, &hi->b};
  int* l[3] = {&lo->r, &lo->g, &lo->b};
  const int step[3] = {8, 4, 8};
  for (int c = 0; c < 3; ++c) {
    // Reached when hi is too near 255 to rise. Both values then share the top step, so lo cannot
    // drop below zero: 250 and 248 in red become 250 and 240.
    if (*h[c] + step[c] <= 255) *h[c] += step[c];
    else *l[c] -= step[c];
  }
}

void ColourBlock(const Block& k, bool dxt1, uint8_t* out) {
  int hiIndex = -1, loIndex = -1, hiW = 0, loW = 0;
  bool transparent = false;
  for (int i = 0; i < 16; ++i) {
    if (!k.present[i]) continue;
    // DXT1 has one-bit alpha: below 128 a pixel is transparent and must not pull the endpoints
    // towards its unseen colour. In the other modes its colour still counts.
    if (dxt1 && k.px[i][3] < 128) {
      transparent = true;
      continue;
    }
    const int w = Weight(k.px[i]);
    if (hiIndex < 0) {
      hiIndex = loIndex = i, hiW = loW = w;
    } else if (w > hiW) {
      hiIndex = i, hiW = w;
    } else if (w < loW) {
      loIndex = i, loW = w;
    }
  }
  if (hiIndex < 0) {  // nothing opaque: black endpoints, every pixel index 3
    vrStore16LE(out, 0);
    vrStore16LE(out + 2, 0);
    vrStore32LE(out + 4, 0xFFFFFFFFu);
    return;
  }
  Colour hi = {k.px[hiIndex][0], k.px[hiIndex][1], k.px[hiIndex][2]};
  Colour lo = {k.px[loIndex][0], k.px[loIndex][1], k.px[loIndex][2]};
  Refine(k, dxt1, &hi, &lo);
  SpreadApart(&hi, &lo);
  uint32_t c0 = To565(hi), c1 = To565(lo);
  // SpreadApart has made the two values differ, so after this swap c0 is strictly greater than c1.
  // Both palettes below rely on that.
  if (c0 < c1) {
    const uint32_t t = c0;
    c0 = c1, c1 = t;
  }
  const Colour e0 = From565(c0), e1 = From565(c1);
  // Four colours, first endpoint the larger.
  const Colour four[4] = {e0, e1, {(2 * e0.r + e1.r) / 3, (2 * e0.g + e1.g) / 3, (2 * e0.b + e1.b) / 3},
                          {(e0.r + 2 * e1.r) / 3, (e0.g + 2 * e1.g) / 3, (e0.b + 2 * e1.b) / 3}};
  // Three colours and transparency, first endpoint the smaller.
  const Colour three[3] = {e1, e0, {(e0.r + e1.r) / 2, (e0.g + e1.g) / 2, (e0.b + e1.b) / 2}};
  // Both palettes are scored in one pass, with pixel i's index in bits 2i and 2i + 1 of each word.
  // Pixels outside the picture keep index 0 and add no error.
  uint32_t bits4 = 0, bits3 = 0;
  int64_t err4 = 0, err3 = 0;
  for (int i = 0; i < 16; ++i) {
    if (!k.present[i]) continue;
    const uint8_t* p = k.px[i];
    int best = 0, bestD = Distance(four[0], p);
    for (int j = 1; j < 4; ++j) {
      const int d = Distance(four[j], p);
      if (d < bestD) best = j, bestD = d;
    }
    bits4 |= uint32_t(best) << (2 * i);
    err4 += bestD;
    if (dxt1 && p[3] < 128) {
      bits3 |= 3u << (2 * i);
      continue;
    }
    // Opaque pixels may use just the first three entries, since index 3 means transparent black in
    // this kind of block.
    best = 0, bestD = Distance(three[0], p);
    for (int j = 1; j < 3; ++j) {
      const int d = Distance(three[j], p);
      if (d < bestD) best = j, bestD = d;
    }
    bits3 |= uint32_t(best) << (2 * i);
    err3 += bestD;
  }
  // Only DXT1 has the three-colour kind: DXT3 and DXT5 colour blocks are
  // always read with four colours.
  if (!dxt1 || (err4 <= err3 && !transparent)) {
    vrStore16LE(out, c0);
    vrStore16LE(out + 2, c1);
    vrStore32LE(out + 4, bits4);
  } else {
    // Storing the smaller value first is what selects the three-colour palette; `three` was built
    // with e1 as entry 0 to match.
    vrStore16LE(out, c1);
    vrStore16LE(out + 2, c0);
    vrStore32LE(out + 4, bits3);
  }
}

void ExplicitAlpha(const Block& k, uint8_t* out) {
  for (int i = 0; i < 16; i += 2) {
    // Keeps the top four bits of each alpha, the earlier pixel in the low half of the byte: 0x7F
    // and 0xC3 give 0xC7.
    const uint8_t a0 = k.present[i] ? k.px[i][3] : 0, a1 = k.present[i + 1] ? k.px[i + 1][3] : 0;
    out[i / 2] = uint8_t((a0 >> 4) | (a1 & 0xF0));
  }
}

// Eight-value alpha block between the block's largest and smallest alpha.
void InterpolatedAlpha(const Block& k, uint8_t* out) {
  int hi = -1, lo = 256;
  for (int i = 0; i < 16; ++i)
    if (k.present[i]) hi = k.px[i][3] > hi ? k.px[i][3] : hi, lo = k.px[i][3] < lo ? k.px[i][3] : lo;
  out[0] = uint8_t(hi);
  out[1] = uint8_t(lo);
  int value[8] = {hi, lo};
  // Entries 2 to 7 step from hi down to lo in sevenths. With 255 and 0, value[2] is 1530 / 7 = 218
  // and value[7] is 255 / 7 = 36.
  for (int j = 2; j < 8; ++j) value[j] = ((8 - j) * hi + (j - 1) * lo) / 7;
  uint64_t bits = 0;
  for (int i = 0; i < 16; ++i) {
    if (!k.present[i] || hi == lo) continue;  // equal endpoints: index 0 is exact
    int best = 0, bestD = 256;
    for (int j = 0; j < 8; ++j) {
      const int d = value[j] > k.px[i][3] ? value[j] - k.px[i][3] : k.px[i][3] - value[j];
      if (d < bestD) best = j, bestD = d;
    }
    bits |= uint64_t(best) << (3 * i);
  }
  for (int b = 0; b < 6; ++b) out[2 + b] = uint8_t(bits >> (8 * b));
}

}  // namespace

// Blocks run left to right, then down, and dst needs 8 bytes per block in mode 1 or 16 in modes 2
// and 3, with partial edge blocks counted as whole ones. Bad arguments return without writing.
void picCompressDxt(int channels, int width, int height, const uint8_t* src, int mode, uint8_t* dst) {
  if ((mode < 1 || mode > 3) || (channels != 3 && channels != 4) || width < 1 || height < 1 || !src || !dst)
    return;
  const size_t stride = size_t(width) * channels;
  for (int by = 0; by < height; by += 4)
    for (int bx = 0; bx < width; bx += 4) {
      Block k;
      std::memset(&k, 0, sizeof k);
      for (int r = 0; r < 4 && by + r < height; ++r)
        for (int c = 0; c < 4 && bx + c < width; ++c) {
          const uint8_t* p = src + stride * (by + r) + size_t(bx + c) * channels;
          uint8_t* q = k.px[4 * r + c];
          q[0] = p[0], q[1] = p[1], q[2] = p[2], q[3] = channels == 4 ? p[3] : 255;
          k.present[4 * r + c] = true;
        }
      if (mode == 2) ExplicitAlpha(k, dst), dst += 8;
      if (mode == 3) InterpolatedAlpha(k, dst), dst += 8;
      ColourBlock(k, mode == 1, dst);
      dst += 8;
    }
}

int picCompressDxt1(const uint8_t* src, uint8_t* dst, int width, int height, int channels) {
  if (!src || !dst || width < 1 || height < 1 || (channels != 3 && channels != 4)) return 0;
  picCompressDxt(channels, width, height, src, 1, dst);
  return 1;
}

namespace {

// x * 65536 rounded to the nearest integer, then shifted down by 16.
int FloatToInt(float x) {
  // Rounding at 16 fraction bits absorbs float error in the thirds: 30.999998 comes out as 31,
  // where a plain cast would give 30. Real fractions are still cut, so 10.67 gives 10.
  const float scaled = x * 65536.0f;
  const int64_t rounded = int64_t(scaled < 0 ? scaled - 0.5f : scaled + 0.5f);
  return int(rounded >> 16);
}

}  // namespace

uint32_t picFetchDxt1Texel(int x, int y, const picImage* r) {
  if (!r || r->format != PIC_FMT_DXT1 || !r->pixels || x < 0 || y < 0) return 0;
  const uint8_t* b = r->pixels + (size_t(y / 4) * size_t(r->width / 4) + size_t(x / 4)) * 8;
  const uint32_t c0 = b[0] | (b[1] << 8), c1 = b[2] | (b[3] << 8);
  const uint32_t bits = b[4] | (b[5] << 8) | (b[6] << 16) | (uint32_t(b[7]) << 24);
  const uint32_t index = (bits >> (2 * ((x & 3) + 4 * (y & 3)))) & 3;
  // Endpoints stay in 5-6-5 units while they are blended; scaling to 8 bits waits until the word
  // is built.
  const int e0[3] = {int(c0 >> 11), int((c0 >> 5) & 63), int(c0 & 31)};
  const int e1[3] = {int(c1 >> 11), int((c1 >> 5) & 63), int(c1 & 31)};
  int v[3];
  uint32_t alpha = 0xFF;
  for (int c = 0; c < 3; ++c) {
    switch (index) {
      case 0: v[c] = e0[c]; break;
      case 1: v[c] = e1[c]; break;
      case 2:
        v[c] = c0 > c1 ? FloatToInt(e0[c] * (2.0f / 3.0f) + e1[c] * (1.0f / 3.0f)) : (e0[c] >> 1) + (e1[c] >> 1);
        break;
      default:
        if (c0 > c1) {
          v[c] = FloatToInt(e0[c] * (1.0f / 3.0f) + e1[c] * (2.0f / 3.0f));
        } else {
          v[c] = 0;
          alpha = 0;
        }
    }
  }
  return (alpha << 24) | (uint32_t(v[0] * 8) << 16) | (uint32_t(v[1] * 4) << 8) | uint32_t(v[2] * 8);
}

// out must hold width * height words, filled row by row with no gap between rows.
int picDecodeDxt1(const picImage* r, uint32_t* out) {
  if (!r || !out || r->format != PIC_FMT_DXT1 || r->width < 1 || r->height < 1) return 0;
  for (int y = 0; y < r->height; ++y)
    for (int x = 0; x < r->width; ++x) out[size_t(y) * r->width + x] = picFetchDxt1Texel(x, y, r);
  return 1;
}
