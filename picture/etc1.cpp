// ETC1 compression and decompression of blocks and pictures.
#include "picture/etc1.h"

#include <cstring>

#include "picture/codecs.h"
#include "picture/picture.h"

namespace {

// Modifier tables; selector order: large negative, small negative, small
// positive, large positive.
const int kModifiers[8][4] = {{-8, -2, 2, 8},       {-17, -5, 5, 17},     {-29, -9, 9, 29},
                              {-42, -13, 13, 42},   {-60, -18, 18, 60},   {-80, -24, 24, 80},
                              {-106, -33, 33, 106}, {-183, -47, 47, 183}};
// Selector as stored in the block (most significant bit plane, least
// significant plane) for each of ours, and back.
const int kToStored[4] = {3, 2, 0, 1};
// Exact inverse of kToStored: large negative is 0 here and 3 in the block, and kFromStored[3] is
// 0. The encoder uses one table and the decoder the other, so they must change together.
const int kFromStored[4] = {2, 3, 1, 0};

int Clamp(int v) { return v < 0 ? 0 : v > 255 ? 255 : v; }
// Repeats the top bits in the low ones so that the full range is reached: 31 gives 255 and 12
// gives 99. Expand4 does the same for four bits, 15 * 17 being 255.
int Expand5(int v) { return (v << 3) | (v >> 2); }
int Expand4(int v) { return v * 17; }

// Solid-colour lookup: for every 8-bit value, table and selector, the best
// base value of each precision (0: 5 bits, 1: 4 bits) and its error.
struct SolidEntry {
  // Kept in its own precision, 0..31 or 0..15, ready to be packed; the error beside it is a plain
  // difference on the 8-bit scale.
  uint8_t base;
  uint8_t error;
};
// Indexed by precision, table, selector and channel value. picEtc1Init must have run before a
// solid block is compressed: while the table is still zero, every colour looks like an exact match
// for base 0.
SolidEntry s_solid[2][8][4][256];

struct Rgb {
  int c[3];
};

// One sub-block's best encoding.
struct SubResult {
  // Sum of squared differences over eight pixels; all bits set means that no candidate has been
  // accepted yet.
  uint64_t error;
  int base[3];  // in the precision's bits
  int table;
  uint8_t selector[8];
};

struct SubBlock {
  // Points into the caller's pixels without copying them, so that buffer must outlive the split.
  // Entry i here, in index and in SubResult::selector describes the same pixel.
  const uint8_t* px[8];  // R, G, B of each pixel
  int index[8];          // pixel number x * 4 + y in the block
};

// Tries every table for the base colour (already expanded to 8 bits); keeps
// a table only when strictly better than what *best holds.
bool TryBase(const SubBlock& s, const int base8[3], const int base[3], SubResult* best) {
  bool improved = false;
  for (int t = 0; t < 8; ++t) {
    int colour[4][3];
    for (int k = 0; k < 4; ++k)
      for (int c = 0; c < 3; ++c) colour[k][c] = Clamp(base8[c] + kModifiers[t][k]);
    uint64_t sum = 0;
    uint8_t sel[8];
    bool abandoned = false;
    for (int i = 0; i < 8 && !abandoned; ++i) {
      const uint8_t* p = s.px[i];
      int bestK = 0;
      int bestD = 1 << 30;
      for (int k = 0; k < 4; ++k) {
        const int dr = colour[k][0] - p[0], dg = colour[k][1] - p[1], db = colour[k][2] - p[2];
        const int d = dr * dr + dg * dg + db * db;
        if (d < bestD) bestD = d, bestK = k;
      }
      sel[i] = uint8_t(bestK);
      sum += uint64_t(bestD);
      // Stops at equality too, so ties keep the earlier find. *best tightens after each accepted
      // table, which makes later tables and later base colours fail sooner.
      if (sum >= best->error) abandoned = true;
    }
    if (abandoned) continue;
    best->error = sum;
    best->table = t;
    for (int c = 0; c < 3; ++c) best->base[c] = base[c];
    std::memcpy(best->selector, sel, 8);
    improved = true;
  }
  return improved;
}

// Searches base colours of `bits` precision around `centre` with every
// combination of the deltas; `limit` (when set) keeps each channel within
// -4..+3 of the other sub-block's base.
void Scan(const SubBlock& s, int bits, const int centre[3], const int* deltas, int count, const int* limit,
          SubResult* best) {
  const int top = (1 << bits) - 1;
  for (int ir = 0; ir < count; ++ir)
    for (int ig = 0; ig < count; ++ig)
      for (int ib = 0; ib < count; ++ib) {
        const int d[3] = {deltas[ir], deltas[ig], deltas[ib]};
        int base[3], base8[3];
        bool ok = true;
        // The loop ends at the first channel out of range, leaving base8 partly unset; that is why
        // TryBase runs only when ok is still true.
        for (int c = 0; c < 3 && ok; ++c) {
          base[c] = centre[c] + d[c];
          if (base[c] < 0 || base[c] > top) ok = false;
          else if (limit && (base[c] - limit[c] < -4 || base[c] - limit[c] > 3)) ok = false;
          else base8[c] = bits == 5 ? Expand5(base[c]) : Expand4(base[c]);
        }
        if (ok) TryBase(s, base8, base, best);
      }
}

// Offsets in base-colour steps, tried in all combinations over three channels, so nine deltas mean
// 729 bases. The refine lists hold only offsets that the first pass did not try, and the count
// passed to Scan must match the list's length.
const int kLow[] = {0};
const int kMedium[] = {-1, 0, 1};
const int kHigh[] = {-4, -3, -2, -1, 0, 1, 2, 3, 4};
const int kMediumRefine[] = {-3, -2, 2, 3};
const int kHighRefineNear[] = {-5, 5};
const int kHighRefineFar[] = {-8, -7, -6, -5, 5, 6, 7, 8};

// The quality's search of one sub-block around `centre`.
SubResult Optimise(const SubBlock& s, int bits, const int centre[3], const int* limit, int quality) {
  SubResult best;
  best.error = ~uint64_t(0);
  best.table = 0;
  for (int c = 0; c < 3; ++c) best.base[c] = centre[c];
  std::memset(best.selector, 0, 8);
  if (quality == PIC_ETC1_HIGH) Scan(s, bits, centre, kHigh, 9, limit, &best);
  else if (quality == PIC_ETC1_MEDIUM) Scan(s, bits, centre, kMedium, 3, limit, &best);
  else Scan(s, bits, centre, kLow, 1, limit, &best);
  // A poor first result earns a second, wider pass at medium and high quality. It continues with
  // the same `best`, so it can improve the result but not worsen it.
  if (quality != PIC_ETC1_LOW && best.error > 3000) {
    if (quality == PIC_ETC1_MEDIUM) Scan(s, bits, centre, kMediumRefine, 4, limit, &best);
    else if (best.error <= 6000) Scan(s, bits, centre, kHighRefineNear, 2, limit, &best);
    else Scan(s, bits, centre, kHighRefineFar, 8, limit, &best);
  }
  return best;
}

// The base colour nearest the sub-block's average in `bits` precision.
void AverageBase(const SubBlock& s, int bits, int out[3]) {
  const int top = (1 << bits) - 1;
  for (int c = 0; c < 3; ++c) {
    int sum = 0;
    for (int i = 0; i < 8; ++i) sum += s.px[i][c];
    // Scales the sum of eight channel values to 0..top, adding half the divisor to round to
    // nearest. Eight values of 200 at 4 bits give (1600 * 15 + 1020) / 2040 = 12, which expands to
    // 204.
    out[c] = (sum * top + 8 * 255 / 2) / (8 * 255);
  }
}

struct Encoding {
  uint64_t error;
  bool differential, flip;
  SubResult sub[2];
};

void Write(const Encoding& e, const SubBlock split[2], uint8_t* out) {
  for (int c = 0; c < 3; ++c) {
    const int a = e.sub[0].base[c], b = e.sub[1].base[c];
    // The differential form stores the second base as a 3-bit two's complement step from the
    // first, so b - a must lie in -4..3. Bases 10 and 8 give (10 << 3) | 6 = 0x56.
    out[c] = e.differential ? uint8_t((a << 3) | ((b - a) & 7)) : uint8_t((a << 4) | b);
  }
  out[3] = uint8_t((e.sub[0].table << 5) | (e.sub[1].table << 2) | (e.differential ? 2 : 0) | (e.flip ? 1 : 0));
  uint32_t msb = 0, lsb = 0;
  for (int h = 0; h < 2; ++h)
    for (int i = 0; i < 8; ++i) {
      const int stored = kToStored[e.sub[h].selector[i]];
      const int bit = split[h].index[i];
      // The two bits of a selector go to the same position in separate 16-bit planes, which are
      // then written high byte first.
      msb |= uint32_t(stored >> 1) << bit;
      lsb |= uint32_t(stored & 1) << bit;
    }
  out[4] = uint8_t(msb >> 8), out[5] = uint8_t(msb);
  out[6] = uint8_t(lsb >> 8), out[7] = uint8_t(lsb);
}

void MakeSplit(const uint8_t* pixels, bool flip, SubBlock split[2]) {
  int n[2] = {0, 0};
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      const int h = flip ? (y >= 2) : (x >= 2);
      split[h].px[n[h]] = pixels + (y * 4 + x) * 4;
      // Pixel bytes run along rows but selector bits run down columns: x = 1, y = 2 is byte 36 of
      // the input and bit 6 of each plane.
      split[h].index[n[h]] = x * 4 + y;
      ++n[h];
    }
}

uint64_t CompressSolid(uint8_t* out, const uint8_t* p) {
  uint64_t bestError = ~uint64_t(0);
  int bestPrecision = 0, bestTable = 0, bestSelector = 0;
  // Stops at the first exact match. Otherwise a later choice must be strictly better, so ties go
  // to 5-bit bases and lower tables.
  for (int prec = 0; prec < 2 && bestError; ++prec)
    for (int t = 0; t < 8 && bestError; ++t)
      for (int k = 0; k < 4 && bestError; ++k) {
        uint64_t e = 0;
        for (int c = 0; c < 3; ++c) {
          // Table and selector are shared by the three channels, while the base is free per
          // channel, so three separate lookups give the best base colour for this pair.
          const int d = s_solid[prec][t][k][p[c]].error;
          e += uint64_t(d * d);
        }
        if (e < bestError) bestError = e, bestPrecision = prec, bestTable = t, bestSelector = k;
      }
  Encoding enc;
  // Both halves get the same base, so the differential step is zero and in range.
  enc.differential = bestPrecision == 0;
  enc.flip = false;
  for (int h = 0; h < 2; ++h) {
    for (int c = 0; c < 3; ++c) enc.sub[h].base[c] = s_solid[bestPrecision][bestTable][bestSelector][p[c]].base;
    enc.sub[h].table = bestTable;
    std::memset(enc.sub[h].selector, bestSelector, 8);
  }
  SubBlock split[2];
  MakeSplit(p, false, split);
  Write(enc, split, out);
  // The error was summed for one pixel and all 16 are alike.
  return bestError * 16;
}

}  // namespace

// Tries every base for every entry, about 393,000 trials per call, and gives the same table each
// time. For value 101 with 5 bits, table 0 and modifier +2, base 12 expands to 99 and matches
// exactly.
void picEtc1Init() {
  for (int prec = 0; prec < 2; ++prec) {
    const int count = prec == 0 ? 32 : 16;
    for (int t = 0; t < 8; ++t)
      for (int k = 0; k < 4; ++k)
        for (int v = 0; v < 256; ++v) {
          int bestBase = 0, bestError = 256;
          for (int b = 0; b < count; ++b) {
            const int got = Clamp((prec == 0 ? Expand5(b) : Expand4(b)) + kModifiers[t][k]);
            const int err = got > v ? got - v : v - got;
            if (err < bestError) bestError = err, bestBase = b;
          }
          s_solid[prec][t][k][v] = SolidEntry{uint8_t(bestBase), uint8_t(bestError)};
        }
  }
}

uint64_t picEtc1CompressBlock(uint8_t* out, const uint8_t* pixels, const picEtc1PackParams* params) {
  const int quality = params ? params->quality : PIC_ETC1_HIGH;
  bool solid = true;
  // Compares R, G and B but not alpha, which the block does not store. A solid block takes the
  // table lookup and skips the search, whatever the quality.
  for (int i = 1; i < 16 && solid; ++i) solid = std::memcmp(pixels, pixels + i * 4, 3) == 0;
  if (solid) return CompressSolid(out, pixels);
  Encoding best;
  best.error = ~uint64_t(0);
  SubBlock bestSplit[2];
  // Four trials: both split directions, each with 5-bit and 4-bit bases. A trial replaces the best
  // one only when strictly better.
  for (int f = 0; f < 2; ++f) {
    SubBlock split[2];
    MakeSplit(pixels, f == 1, split);
    for (int mode = 0; mode < 2; ++mode) {  // differential, then individual
      const int bits = mode == 0 ? 5 : 4;
      Encoding e;
      e.flip = f == 1;
      e.differential = mode == 0;
      int centre[3];
      AverageBase(split[0], bits, centre);
      e.sub[0] = Optimise(split[0], bits, centre, nullptr, quality);
      if (e.sub[0].error >= best.error) continue;  // the split's running total is already too high
      AverageBase(split[1], bits, centre);
      const int* limit = nullptr;
      if (mode == 0) {
        // Moves the second average into the range a 3-bit step can reach: after a first base of
        // 10, an average of 20 becomes 13. The moved centre is itself a legal candidate, so the
        // search that follows has a place to start.
        for (int c = 0; c < 3; ++c) {
          const int lo = e.sub[0].base[c] - 4, hi = e.sub[0].base[c] + 3;
          centre[c] = centre[c] < lo ? lo : centre[c] > hi ? hi : centre[c];
        }
        limit = e.sub[0].base;
      }
      e.sub[1] = Optimise(split[1], bits, centre, limit, quality);
      if (e.sub[1].error == ~uint64_t(0)) continue;
      e.error = e.sub[0].error + e.sub[1].error;
      if (e.error < best.error) {
        best = e;
        bestSplit[0] = split[0], bestSplit[1] = split[1];
      }
    }
  }
  Write(best, bestSplit, out);
  return best.error;
}

int picEtc1DecompressBlock(const uint8_t* b, uint8_t* pixels, int keepAlpha) {
  const bool differential = b[3] & 2, flip = b[3] & 1;
  const int table[2] = {b[3] >> 5, (b[3] >> 2) & 7};
  int base[2][3];
  int valid = 1;
  for (int c = 0; c < 3; ++c) {
    if (differential) {
      const int a = b[c] >> 3;
      // Sign-extends the 3-bit step: 6 becomes -2, undoing the & 7 in Write.
      const int d = (b[c] & 4) ? (b[c] & 7) - 8 : (b[c] & 7);
      if (a + d < 0 || a + d > 31) valid = 0;
      base[0][c] = Expand5(a);
      base[1][c] = Expand5((a + d) & 31);
    } else {
      base[0][c] = Expand4(b[c] >> 4);
      base[1][c] = Expand4(b[c] & 15);
    }
  }
  const uint32_t msb = (b[4] << 8) | b[5], lsb = (b[6] << 8) | b[7];
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      const int i = x * 4 + y;
      const int h = flip ? (y >= 2) : (x >= 2);
      const int stored = int(((msb >> i) & 1) << 1 | ((lsb >> i) & 1));
      const int m = kModifiers[table[h]][kFromStored[stored]];
      uint8_t* p = pixels + (y * 4 + x) * 4;
      for (int c = 0; c < 3; ++c) p[c] = uint8_t(Clamp(base[h][c] + m));
      // With keepAlpha set the fourth byte is left untouched, so the caller must have filled it.
      if (!keepAlpha) p[3] = 255;
    }
  return valid;
}

int picCompressEtc1(picImage* r) {
  if (!r) return 0;
  picEtc1Init();
  picEtc1PackParams params{PIC_ETC1_HIGH};
  // A picture quality of 1 or 2 selects medium or high; all other values fall to the fastest
  // search.
  params.quality = r->quality == 1 ? PIC_ETC1_MEDIUM : r->quality == 2 ? PIC_ETC1_HIGH : PIC_ETC1_LOW;
  if (!picConvert(r, 6) || r->format != PIC_FMT_ARGB32) return 0;
  const int w = r->width, h = r->height;
  uint8_t* px = r->pixels;
  // Swaps blue and red in place because the block encoder reads red first. From here until the
  // blocks are copied back, r->pixels no longer matches the format the picture states.
  for (size_t i = 0, n = size_t(w) * h; i < n; ++i) {
    uint8_t* p = px + i * 4;
    const uint8_t blue = p[0];
    p[0] = p[2], p[2] = blue, p[3] = 0xFF;
  }
  // Blocks row by row; pictures narrower or lower than a block repeat their
  // last column and row into it.
  uint8_t* out = picSecondBuffer();
  uint32_t written = 0;
  for (int by = 0; by < h; by += 4)
    for (int bx = 0; bx < w; bx += 4) {
      uint8_t block[64];
      for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
          // Clamping to the last column and row fills partial blocks at any right or bottom edge:
          // with width 6, the second block reads columns 4, 5, 5, 5.
          const int sx = bx + x < w ? bx + x : w - 1, sy = by + y < h ? by + y : h - 1;
          std::memcpy(block + (y * 4 + x) * 4, px + (size_t(sy) * w + sx) * 4, 4);
        }
      picEtc1CompressBlock(out + written, block, &params);
      written += 8;
    }
  // The blocks replace the source pixels only after the last one is encoded. A 6 x 5 picture makes
  // 2 x 2 blocks, so 32 bytes are copied and recorded as dataSize.
  std::memcpy(r->pixels, out, written);
  r->format = PIC_FMT_ETC1;
  r->bytesPerPixel = 1;
  r->fileType = PIC_FILE_KTX;
  r->palette = nullptr;
  r->dataSize = written;
  return 1;
}

int picDecodeEtc1(const picImage* r, uint32_t* out) {
  if (!r || !out || !r->pixels || r->format != PIC_FMT_ETC1 || r->width < 1 || r->height < 1) return 0;
  const int w = r->width, h = r->height;
  const uint64_t blocks = uint64_t((w + 3) / 4) * uint64_t((h + 3) / 4);
  // Rejects a picture whose blocks would need more than the work size, before any of them is read.
  // The product is 64-bit so that large dimensions do not overflow.
  if (blocks * 8 > picWorkSize()) return 0;
  const uint8_t* b = r->pixels;
  for (int by = 0; by < h; by += 4)
    for (int bx = 0; bx < w; bx += 4, b += 8) {
      uint8_t px[64];
      // Decodes a full block into a local buffer, so the loops below can drop pixels beyond the
      // right and bottom edges. The validity result is not used: a block with an out-of-range step
      // still yields its wrapped colours.
      picEtc1DecompressBlock(b, px, 0);
      for (int y = 0; y < 4 && by + y < h; ++y)
        for (int x = 0; x < 4 && bx + x < w; ++x) {
          const uint8_t* p = px + (y * 4 + x) * 4;
          out[size_t(by + y) * w + bx + x] = 0xFF000000u | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
        }
    }
  return 1;
}
