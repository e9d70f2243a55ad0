// Colour reduction to 16 or 256 colours with Wu's quantiser: boxes of the
// RGB cube cut greedily at the plane of largest variance reduction, using
// cumulative colour moments on a 33 x 33 x 33 grid. The magenta key colour
// keeps palette entry 0 of its own.
#include <cstdlib>
#include <cstring>

#include "picture/codecs.h"
#include "picture/picture.h"

namespace {

// 32 levels per channel plus a zero plane at index 0, which lets the box sums subtract a lower
// bound without a special case.
enum { kSide = 33, kCells = kSide * kSide * kSide, kMaxBoxes = 256 };

struct Box {
  int r0, r1, g0, g1, b0, b1;  // lower bounds exclusive, upper inclusive
  int volume;
};

// Moment tables: count, sums of R, G, B, and sum of R^2 + G^2 + B^2.
struct Moments {
  int64_t wt[kCells], mr[kCells], mg[kCells], mb[kCells];
  float m2[kCells];
};

// About 1.3 MB of static storage, cleared and refilled by each picQuantise call, so two calls must
// not run at the same time.
Moments s_moments;

inline int At(int r, int g, int b) { return (r * kSide + g) * kSide + b; }

struct Rgb {
  int r, g, b;
};

Rgb PixelOf(const picImage* r, const uint8_t* src, size_t i) {
  const uint8_t* pal = r->palette;
  switch (r->format) {
    case PIC_FMT_PAL4: {
      // Rows are padded to whole bytes, so the row must be found first. With width 5, pixel 7 is
      // row 1, x 2; the row takes 3 bytes, so it is the high half of byte 4.
      const size_t w = size_t(r->width), row = i / w, x = i % w;
      const uint8_t b = src[row * ((w + 1) / 2) + x / 2];
      const int k = (x & 1) ? (b & 15) : (b >> 4);
      return {pal[k * 3], pal[k * 3 + 1], pal[k * 3 + 2]};
    }
    case PIC_FMT_PAL8: return {pal[src[i] * 3], pal[src[i] * 3 + 1], pal[src[i] * 3 + 2]};
    case PIC_FMT_RGB1555: {
      const int w = src[i * 2] | (src[i * 2 + 1] << 8);
      return {((w >> 10) & 31) * 8, ((w >> 5) & 31) * 8, (w & 31) * 8};
    }
    case PIC_FMT_RGB565: {
      const int w = src[i * 2] | (src[i * 2 + 1] << 8);
      // The low bits are not filled in, so white 0xFFFF becomes 248, 252, 248.
      return {(w >> 11) * 8, ((w >> 5) & 63) * 4, (w & 31) * 8};
    }
    case PIC_FMT_RGB24: return {src[i * 3], src[i * 3 + 1], src[i * 3 + 2]};
    default: return {src[i * 4 + 2], src[i * 4 + 1], src[i * 4]};  // 0xAARRGGBB
  }
}

bool IsKey(const Rgb& c) { return c.r == 255 && c.g == 0 && c.b == 255; }

// Drops the low three bits and shifts by one: 0 goes to 1 and 255 to 32, so index 0 is never used
// by a pixel.
int CellOf(const Rgb& c) { return At((c.r >> 3) + 1, (c.g >> 3) + 1, (c.b >> 3) + 1); }

// Turns the cell values into running totals in place, so that entry (r, g, b) holds the sum over
// cells 1..r, 1..g, 1..b. line sums along blue, area adds the lines of this red plane, and the
// finished plane r - 1 is added last. The ascending order matters: a cell's own value is read
// before it is overwritten, and the plane above must already be complete.
void MakeCumulative(Moments& m) {
  for (int r = 1; r < kSide; ++r) {
    int64_t area[kSide] = {}, areaR[kSide] = {}, areaG[kSide] = {}, areaB[kSide] = {};
    float area2[kSide] = {};
    for (int g = 1; g < kSide; ++g) {
      int64_t line = 0, lineR = 0, lineG = 0, lineB = 0;
      float line2 = 0;
      for (int b = 1; b < kSide; ++b) {
        const int i = At(r, g, b);
        line += m.wt[i], lineR += m.mr[i], lineG += m.mg[i], lineB += m.mb[i], line2 += m.m2[i];
        area[b] += line, areaR[b] += lineR, areaG[b] += lineG, areaB[b] += lineB, area2[b] += line2;
        const int above = At(r - 1, g, b);
        m.wt[i] = m.wt[above] + area[b];
        m.mr[i] = m.mr[above] + areaR[b];
        m.mg[i] = m.mg[above] + areaG[b];
        m.mb[i] = m.mb[above] + areaB[b];
        m.m2[i] = m.m2[above] + area2[b];
      }
    }
  }
}

// Gets the sum inside a box from its eight corners by adding and subtracting the running totals.
// Lower bounds are exclusive: r0 = 2 and r1 = 5 cover cells 3, 4 and 5.
template <typename T>
T Volume(const Box& c, const T* t) {
  return t[At(c.r1, c.g1, c.b1)] - t[At(c.r1, c.g1, c.b0)] - t[At(c.r1, c.g0, c.b1)] + t[At(c.r1, c.g0, c.b0)] -
         t[At(c.r0, c.g1, c.b1)] + t[At(c.r0, c.g1, c.b0)] + t[At(c.r0, c.g0, c.b1)] - t[At(c.r0, c.g0, c.b0)];
}

enum Direction { kRed, kGreen, kBlue };

// The part of a box's moment below the cut plane that does not depend on
// the plane's position, and the part at position `pos`.
int64_t Bottom(const Box& c, Direction d, const int64_t* t) {
  switch (d) {
    case kRed:
      return -t[At(c.r0, c.g1, c.b1)] + t[At(c.r0, c.g1, c.b0)] + t[At(c.r0, c.g0, c.b1)] - t[At(c.r0, c.g0, c.b0)];
    case kGreen:
      return -t[At(c.r1, c.g0, c.b1)] + t[At(c.r1, c.g0, c.b0)] + t[At(c.r0, c.g0, c.b1)] - t[At(c.r0, c.g0, c.b0)];
    default:
      return -t[At(c.r1, c.g1, c.b0)] + t[At(c.r1, c.g0, c.b0)] + t[At(c.r0, c.g1, c.b0)] - t[At(c.r0, c.g0, c.b0)];
  }
}

// Added to Bottom for the same direction, this gives the sum of the half from the lower bound up
// to and including pos. With pos at the box's upper bound the two add up to Volume.
int64_t Top(const Box& c, Direction d, int pos, const int64_t* t) {
  switch (d) {
    case kRed:
      return t[At(pos, c.g1, c.b1)] - t[At(pos, c.g1, c.b0)] - t[At(pos, c.g0, c.b1)] + t[At(pos, c.g0, c.b0)];
    case kGreen:
      return t[At(c.r1, pos, c.b1)] - t[At(c.r1, pos, c.b0)] - t[At(c.r0, pos, c.b1)] + t[At(c.r0, pos, c.b0)];
    default:
      return t[At(c.r1, c.g1, pos)] - t[At(c.r1, c.g0, pos)] - t[At(c.r0, c.g1, pos)] + t[At(c.r0, c.g0, pos)];
  }
}

// Squared distance of the box's pixels from their mean, summed and not divided by the count. Reds
// 8 and 24 with no green or blue give 640 - 32 * 32 / 2 = 128. An empty box gives 0, which avoids
// the division.
double Variance(const Box& c, const Moments& m) {
  const double dr = double(Volume(c, m.mr)), dg = double(Volume(c, m.mg)), db = double(Volume(c, m.mb));
  const double w = double(Volume(c, m.wt));
  if (w <= 0) return 0;
  return double(Volume(c, m.m2)) - (dr * dr + dg * dg + db * db) / w;
}

// Best cut position along d in [first, last); -1 when none leaves both
// halves non-empty. The first maximum wins.
double Maximise(const Box& c, Direction d, int first, int last, int* cut, int64_t wholeR, int64_t wholeG,
                int64_t wholeB, int64_t wholeW, const Moments& m) {
  const int64_t baseR = Bottom(c, d, m.mr), baseG = Bottom(c, d, m.mg), baseB = Bottom(c, d, m.mb);
  const int64_t baseW = Bottom(c, d, m.wt);
  double best = 0.0;
  *cut = -1;
  for (int i = first; i < last; ++i) {
    const int64_t halfW = baseW + Top(c, d, i, m.wt);
    // An empty half would divide by zero here or below, and would make a box without pixels.
    if (halfW == 0 || halfW == wholeW) continue;
    const double hr = double(baseR + Top(c, d, i, m.mr)), hg = double(baseG + Top(c, d, i, m.mg));
    const double hb = double(baseB + Top(c, d, i, m.mb));
    // The sum of squares is the same for every cut, so the largest total of squared sum over count
    // leaves the least variance. For reds 8 and 24, parting them gives 64 + 576 = 640 against 512
    // uncut. They lie in cells 2 and 4, so cuts at 2 and 3 tie and 2 is kept.
    double value = (hr * hr + hg * hg + hb * hb) / double(halfW);
    const double rr = double(wholeR) - hr, rg = double(wholeG) - hg, rb = double(wholeB) - hb;
    value += (rr * rr + rg * rg + rb * rb) / double(wholeW - halfW);
    if (value > best) best = value, *cut = i;
  }
  return best;
}

// Splits a in two, leaving the lower half in a and the upper half in b. When no cut exists it
// returns false with both boxes unchanged.
bool Cut(Box* a, Box* b, const Moments& m) {
  const int64_t wr = Volume(*a, m.mr), wg = Volume(*a, m.mg), wb = Volume(*a, m.mb), ww = Volume(*a, m.wt);
  int cutR, cutG, cutB;
  const double maxR = Maximise(*a, kRed, a->r0 + 1, a->r1, &cutR, wr, wg, wb, ww, m);
  const double maxG = Maximise(*a, kGreen, a->g0 + 1, a->g1, &cutG, wr, wg, wb, ww, m);
  const double maxB = Maximise(*a, kBlue, a->b0 + 1, a->b1, &cutB, wr, wg, wb, ww, m);
  Direction d;
  if (maxR >= maxG && maxR >= maxB) {
    d = kRed;
    // Only red needs this test. Green or blue is chosen only with a value above maxR, which is at
    // least 0, and a value above 0 always comes with a cut.
    if (cutR < 0) return false;
  } else if (maxG >= maxR && maxG >= maxB) {
    d = kGreen;
  } else {
    d = kBlue;
  }
  *b = *a;
  switch (d) {
    case kRed: b->r0 = a->r1 = cutR; break;
    case kGreen: b->g0 = a->g1 = cutG; break;
    default: b->b0 = a->b1 = cutB; break;
  }
  a->volume = (a->r1 - a->r0) * (a->g1 - a->g0) * (a->b1 - a->b0);
  b->volume = (b->r1 - b->r0) * (b->g1 - b->g0) * (b->b1 - b->b0);
  return true;
}

// The source's colour count as the reduction judges it.
uint64_t ColourCount(const picImage* r) {
  switch (r->format) {
    case PIC_FMT_PAL4: return 16;
    case PIC_FMT_PAL8: {
      uint64_t n = 0;
      // Counts palette entries that are not black, whether or not pixels use them, and repeated
      // colours count again.
      for (int i = 0; i < 256; ++i) n += (r->palette[i * 3] | r->palette[i * 3 + 1] | r->palette[i * 3 + 2]) != 0;
      return n;
    }
    case PIC_FMT_RGB1555:
    case PIC_FMT_RGB565: return 65536;
    default: return 24000000;
  }
}

int BytesPerPixel(uint32_t format) {
  return format == PIC_FMT_RGB1555 || format == PIC_FMT_RGB565 ? 2 : format == PIC_FMT_RGB24 ? 3 : format == PIC_FMT_ARGB32 ? 4 : 1;
}

}  // namespace

int picQuantise(picImage* r, int colours) {
  if (!r || !r->pixels || r->width < 1 || r->height < 1 || r->depth < 1) return 0;
  const uint32_t f = r->format;
  if (f != PIC_FMT_PAL4 && f != PIC_FMT_PAL8 && (f < PIC_FMT_RGB1555 || f > PIC_FMT_ARGB32)) return 0;
  if ((f == PIC_FMT_PAL4 || f == PIC_FMT_PAL8) && !r->palette) return 0;
  if (colours > 256) colours = 256;
  if (colours < 2) return 0;
  // Already few enough colours: success with the format unchanged. An 8-bit picture with 10
  // non-black entries stays 8-bit even when 16 are asked for.
  if (ColourCount(r) <= uint64_t(colours)) return 1;
  const uint64_t slice = picSliceBytes(f, r->width, r->height, BytesPerPixel(f));
  if (slice * r->depth > picWorkSize() || !picFits(r->width, r->height, r->depth, 1)) return 0;
  uint8_t* tag = static_cast<uint8_t*>(std::malloc(kCells));
  if (!tag) return 0;
  // The source stays in the second buffer (and its palette here): the
  // indices are written over the picture while the source is read.
  uint8_t* copy = picSecondBuffer();
  std::memcpy(copy, r->pixels, size_t(slice * r->depth));
  uint8_t sourcePalette[768];
  picImage source = *r;
  if (r->palette) {
    // The palette may be the library's own from an earlier reduction, which is cleared further
    // down. All 768 bytes are read, so it must hold 256 entries.
    std::memcpy(sourcePalette, r->palette, 768);
    source.palette = sourcePalette;
  }
  const size_t perSlice = size_t(r->width) * r->height;
  const size_t count = perSlice * r->depth;
  const bool trueColour = f == PIC_FMT_RGB24 || f == PIC_FMT_ARGB32;
  auto sourceAt = [&](size_t i) { return PixelOf(&source, copy + size_t(slice) * (i / perSlice), i % perSlice); };
  bool keyed = false;
  // Only 24-bit and 32-bit pictures are searched for the key; the 16-bit formats expand to at most
  // 248 in red and could not match 255.
  for (size_t i = 0; i < count && trueColour && !keyed; ++i) keyed = IsKey(sourceAt(i));
  // Key pixels count as black in the quantisation and get entry 0 at the end.
  auto pixelAt = [&](size_t i) {
    const Rgb c = sourceAt(i);
    return keyed && IsKey(c) ? Rgb{0, 0, 0} : c;
  };
  // The key colour uses up one entry, so 256 colours leave 255 boxes, and the highest index, box
  // 254 plus 1, still fits a byte.
  const int wanted = keyed ? colours - 1 : colours;
  Moments& m = s_moments;
  std::memset(&m, 0, sizeof m);
  for (size_t i = 0; i < count; ++i) {
    const Rgb c = pixelAt(i);
    const int cell = CellOf(c);
    m.wt[cell] += 1;
    m.mr[cell] += c.r, m.mg[cell] += c.g, m.mb[cell] += c.b;
    m.m2[cell] += float(c.r * c.r + c.g * c.g + c.b * c.b);
  }
  MakeCumulative(m);
  Box boxes[kMaxBoxes];
  double variance[kMaxBoxes];
  // Starts with the whole grid. The volume of 0 is never read, as Cut sets it for both halves
  // first.
  boxes[0] = Box{0, kSide - 1, 0, kSide - 1, 0, kSide - 1, 0};
  int made = 1, next = 0;
  for (int i = 1; i < wanted; ++i) {
    if (Cut(&boxes[next], &boxes[i], m)) {
      // A box of one cell cannot be cut, so it gets 0 and is not picked again.
      variance[next] = boxes[next].volume > 1 ? Variance(boxes[next], m) : 0.0;
      variance[i] = boxes[i].volume > 1 ? Variance(boxes[i], m) : 0.0;
      made = i + 1;
    } else {
      variance[next] = 0.0;  // never tried again
      // Undoes the loop's step, so slot i is filled by the next box that can be cut.
      --i;
    }
    next = 0;
    double top = variance[0];
    // The next box to cut is the one with the largest variance; when none is above 0 the loop ends
    // with fewer boxes than wanted.
    for (int k = 1; k <= i; ++k)
      if (variance[k] > top) top = variance[k], next = k;
    if (top <= 0.0) break;
  }
  // Palette entries (means of the boxes) and the cell tags.
  uint8_t* pal = picPalette();
  std::memset(pal, 0, 768);
  const int first = keyed ? 1 : 0;
  for (int k = 0; k < made; ++k) {
    const Box& b = boxes[k];
    // The boxes split the grid without gaps or overlap, so every cell that CellOf can return gets
    // a tag, although tag was not cleared after allocation.
    for (int rr = b.r0 + 1; rr <= b.r1; ++rr)
      for (int gg = b.g0 + 1; gg <= b.g1; ++gg)
        for (int bb = b.b0 + 1; bb <= b.b1; ++bb) tag[At(rr, gg, bb)] = uint8_t(k);
    const int64_t w = Volume(b, m.wt);
    uint8_t* e = pal + (first + k) * 3;
    if (w) {
      // Integer division rounds the mean down: reds 10 and 13 give 11.
      e[0] = uint8_t(Volume(b, m.mr) / w);
      e[1] = uint8_t(Volume(b, m.mg) / w);
      e[2] = uint8_t(Volume(b, m.mb) / w);
    }
  }
  if (keyed) pal[0] = 255, pal[1] = 0, pal[2] = 255;
  // Indices one byte per pixel, packed afterwards for 16 colours.
  for (size_t i = 0; i < count; ++i) {
    const Rgb c = sourceAt(i);
    // The indices overwrite the picture, while sourceAt reads from the copy. Adding first keeps
    // the other colours clear of entry 0 when it holds the key.
    r->pixels[i] = keyed && IsKey(c) ? 0 : uint8_t(tag[CellOf(c)] + first);
  }
  std::free(tag);
  if (colours <= 16) {
    const size_t w = size_t(r->width), stride = (w + 1) / 2;
    for (size_t row = 0; row < size_t(r->height) * r->depth; ++row) {
      const uint8_t* in = r->pixels + row * w;
      uint8_t* out = r->pixels + row * stride;
      // Packing in place works from front to back because the output never gets ahead of the
      // input. A row 1, 2, 3, 4, 5 becomes 0x12, 0x34, 0x50, with the unused low half set to 0.
      for (size_t x = 0; x < w; x += 2) out[x / 2] = uint8_t((in[x] << 4) | (x + 1 < w ? in[x + 1] & 15 : 0));
    }
    r->format = PIC_FMT_PAL4;
  } else {
    r->format = PIC_FMT_PAL8;
  }
  r->bytesPerPixel = 1;
  // The picture now points to the shared library palette, so a later reduction changes the colours
  // it shows unless the entries are copied first.
  r->palette = pal;
  return 1;
}

// Up to 16 colours ends in the packed 4-bit format and 17 or more in the 8-bit one; values above
// 256 count as 256 and those below 2 are refused.
int picReduceColours(picImage* r, int colours) { return picQuantise(r, colours); }
