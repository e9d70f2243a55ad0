// picResize: one resizer per pixel format, writing into the second work buffer
// and exchanging the result into the picture. Also the 32-bit box blur.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "picture/picture.h"

picImage* picLastPictureRecord();

namespace {

int Clamp(int v, int hi) { return v < 0 ? 0 : v > hi ? hi : v; }

int BytesOfFormat(uint32_t format) {
  return format == PIC_FMT_RGB24 ? 3 : format == PIC_FMT_ARGB32 ? 4 : 2;
}

// Common last step of the resizers. The exchange covers the new picture's bytes and leaves
// r->pixels pointing where it did, so that memory must have room for the new size when a picture
// grows. The resizers check the size with picFits first, which keeps the 32-bit cast exact.
int Finish(picImage* r, int w, int h, int d, uint64_t bytes) {
  memswap(r->pixels, picSecondBuffer(), uint32_t(bytes));
  r->width = w;
  r->height = h;
  r->depth = d;
  return 1;
}

// Source slice for output slice z.
int SourceSlice(const picImage* r, int z, int newDepth) {
  // Slices are picked, not blended: from 4 slices to 2 the step is 2.0, so outputs 0 and 1 read
  // slices 0 and 2.
  float sz = float(r->depth) / float(newDepth);
  return Clamp(int(float(z) * sz), r->depth - 1);
}

int Nearest8(picImage* r, int w, int h, int d) {
  if (!picFits(w, h, d, 1)) return 0;
  uint8_t* out = picSecondBuffer();
  const uint64_t bytes = uint64_t(w) * h * d;
  std::memset(out, 0, bytes);
  // Source step per output pixel. From width 10 to 4 it is 2.5, and the columns read are 0, 2, 5
  // and 7.
  const float sx = float(r->width) / float(w), sy = float(r->height) / float(h);
  const size_t inSlice = size_t(r->width) * r->height;
  for (int z = 0; z < d; ++z) {
    const uint8_t* src = r->pixels + inSlice * SourceSlice(r, z, d);
    for (int y = 0; y < h; ++y) {
      const uint8_t* row = src + size_t(Clamp(int(float(y) * sy), r->height - 1)) * r->width;
      uint8_t* o = out + (size_t(z) * h + y) * w;
      for (int x = 0; x < w; ++x) o[x] = row[Clamp(int(float(x) * sx), r->width - 1)];
    }
  }
  return Finish(r, w, h, d, bytes);
}

// 4-bit pictures: rows of whole bytes, the new width rounded up to even.
int Nearest4(picImage* r, int w, int h, int d) {
  // Asking for 5 gives 6 pixels in 3 bytes per row, and Finish records the 6 as the width.
  w = (w + 1) & ~1;
  const int outRow = w / 2, inRow = (r->width + 1) / 2;
  if (!picFits(outRow, h, d, 1)) return 0;
  uint8_t* out = picSecondBuffer();
  const uint64_t bytes = uint64_t(outRow) * h * d;
  // The nibbles are joined with OR below, so the output has to start at zero.
  std::memset(out, 0, bytes);
  const float sx = float(r->width) / float(w), sy = float(r->height) / float(h);
  const size_t inSlice = size_t(inRow) * r->height;
  for (int z = 0; z < d; ++z) {
    const uint8_t* src = r->pixels + inSlice * SourceSlice(r, z, d);
    for (int y = 0; y < h; ++y) {
      const uint8_t* row = src + size_t(Clamp(int(float(y) * sy), r->height - 1)) * inRow;
      uint8_t* o = out + (size_t(z) * h + y) * outRow;
      for (int x = 0; x < w; ++x) {
        int u = Clamp(int(float(x) * sx), r->width - 1);
        uint8_t nib = (u & 1) ? (row[u / 2] & 15) : (row[u / 2] >> 4);
        o[x / 2] |= (x & 1) ? nib : uint8_t(nib << 4);
      }
    }
  }
  return Finish(r, w, h, d, bytes);
}

// Channels of one pixel, by format: 16-bit fields or bytes.
struct Px {
  int c[4];
  int n;
};

// The 16-bit formats give alpha, red, green, blue; the byte formats give their bytes in memory
// order. The 565 word 0xF800 becomes 0, 31, 0, 0, where the first 0 only fills the alpha slot and
// Pack ignores it.
Px Unpack(uint32_t format, const uint8_t* p) {
  Px v{};
  if (format == PIC_FMT_RGB1555 || format == PIC_FMT_RGB565) {
    uint32_t w = p[0] | (p[1] << 8);
    v.n = 4;
    if (format == PIC_FMT_RGB1555) {
      v.c[0] = (w >> 15) & 1, v.c[1] = (w >> 10) & 31, v.c[2] = (w >> 5) & 31, v.c[3] = w & 31;
    } else {
      v.c[0] = 0, v.c[1] = w >> 11, v.c[2] = (w >> 5) & 63, v.c[3] = w & 31;
    }
  } else {
    v.n = format == PIC_FMT_RGB24 ? 3 : 4;
    for (int i = 0; i < v.n; ++i) v.c[i] = p[i];
  }
  return v;
}

// The 16-bit fields are shifted without masking, so each channel must already fit its field.
// Averages and blends of unpacked values do.
void Pack(uint32_t format, uint8_t* p, const Px& v) {
  if (format == PIC_FMT_RGB1555) {
    uint32_t w = (v.c[0] << 15) | (v.c[1] << 10) | (v.c[2] << 5) | v.c[3];
    p[0] = uint8_t(w), p[1] = uint8_t(w >> 8);
  } else if (format == PIC_FMT_RGB565) {
    uint32_t w = (v.c[1] << 11) | (v.c[2] << 5) | v.c[3];
    p[0] = uint8_t(w), p[1] = uint8_t(w >> 8);
  } else {
    for (int i = 0; i < v.n; ++i) p[i] = uint8_t(v.c[i]);
  }
}

// First source index covered by output index i at scale s (box resizer).
int BoxFirst(int i, float s, int hi) { return i == 0 ? 0 : Clamp(int(float(i - 1) * s), hi); }
// Both ends are included, so neighbouring boxes share an index. At scale 2.0 output 1 covers 0 to
// 2 and output 2 covers 2 to 4, while output 0 reads index 0 alone.
int BoxLast(int i, float s, int hi) { return i == 0 ? 0 : Clamp(int(float(i) * s), hi); }

// Averages the box of source pixels behind each output pixel, within one slice. A box has at least
// one pixel because BoxFirst never exceeds BoxLast, so count cannot be 0.
int Box(picImage* r, int w, int h, int d) {
  const int bpp = r->bytesPerPixel;
  if (!picFits(w, h, d, bpp)) return 0;
  uint8_t* out = picSecondBuffer();
  const float sx = float(r->width) / float(w), sy = float(r->height) / float(h);
  const size_t inSlice = size_t(r->width) * r->height * bpp;
  const bool argb = r->format == PIC_FMT_ARGB32;
  for (int z = 0; z < d; ++z) {
    const uint8_t* src = r->pixels + inSlice * SourceSlice(r, z, d);
    for (int y = 0; y < h; ++y) {
      const int y0 = BoxFirst(y, sy, r->height - 1), y1 = BoxLast(y, sy, r->height - 1);
      for (int x = 0; x < w; ++x) {
        const int x0 = BoxFirst(x, sx, r->width - 1), x1 = BoxLast(x, sx, r->width - 1);
        uint8_t* o = out + ((size_t(z) * h + y) * w + x) * bpp;
        int64_t sum[4] = {0, 0, 0, 0};
        int count = 0, opaque = 0;
        for (int yy = y0; yy <= y1; ++yy)
          for (int xx = x0; xx <= x1; ++xx) {
            const uint8_t* p = src + (size_t(yy) * r->width + xx) * bpp;
            ++count;
            if (argb) {
              // Colours weighted by alpha over the pixels that show at all.
              sum[3] += p[3];
              if (p[3]) {
                ++opaque;
                for (int c = 0; c < 3; ++c) sum[c] += p[c] * p[3] / 255;
              }
            } else {
              Px v = Unpack(r->format, p);
              for (int c = 0; c < v.n; ++c) sum[c] += v.c[c];
            }
          }
        if (argb) {
          if (!opaque) {
            o[0] = 0xFF, o[1] = 0, o[2] = 0xFF, o[3] = 0;  // 0x00FF00FF
          } else {
            // Colours are divided by the pixels with some alpha, and alpha by all of them. One
            // pixel of colour 200 and alpha 255 beside three with alpha 0 gives colour 200 and
            // alpha 63.
            for (int c = 0; c < 3; ++c) o[c] = uint8_t(sum[c] / opaque);
            o[3] = uint8_t(sum[3] / count);
          }
        } else {
          // Called for the channel count in v.n; the values it reads are replaced on the next
          // line.
          Px v = Unpack(r->format, src);
          for (int c = 0; c < v.n; ++c) v.c[c] = int(sum[c] / count);
          Pack(r->format, o, v);
        }
      }
    }
  }
  return Finish(r, w, h, d, uint64_t(w) * h * d * bpp);
}

// Blends the four source pixels around each output pixel, first down the two columns and then
// across. Alpha is treated like any other channel.
int Bilinear(picImage* r, int w, int h, int d) {
  const int bpp = r->bytesPerPixel;
  if (!picFits(w, h, d, bpp)) return 0;
  uint8_t* out = picSecondBuffer();
  // From width 2 to 6, fx is 6 / 3 = 2.0, so output columns 1 and 3 fall at 0.5 and 1.5. The first
  // is halfway between source columns 0 and 1; the second has its right neighbour clamped back to
  // column 1.
  const float fx = float(w) / float(r->width + 1), fy = float(h) / float(r->height + 1);
  const size_t inSlice = size_t(r->width) * r->height * bpp;
  for (int z = 0; z < d; ++z) {
    const uint8_t* src = r->pixels + inSlice * SourceSlice(r, z, d);
    for (int y = 0; y < h; ++y) {
      const float v = float(y) / fy;
      const int row0 = Clamp(int(v), r->height - 1), row1 = Clamp(int(v) + 1, r->height - 1);
      const float ty = v - float(int(v));
      for (int x = 0; x < w; ++x) {
        const float u = float(x) / fx;
        const int col0 = Clamp(int(u), r->width - 1), col1 = Clamp(int(u) + 1, r->width - 1);
        const float tx = u - float(int(u));
        auto at = [&](int row, int col) {
          return Unpack(r->format, src + (size_t(row) * r->width + col) * bpp);
        };
        Px a = at(row0, col0), b = at(row1, col0), c = at(row0, col1), e = at(row1, col1);
        Px o = a;
        for (int k = 0; k < a.n; ++k) {
          float left = float(a.c[k]) + float(b.c[k] - a.c[k]) * ty;
          float right = float(c.c[k]) + float(e.c[k] - c.c[k]) * ty;
          o.c[k] = int(left + (right - left) * tx);
        }
        Pack(r->format, out + ((size_t(z) * h + y) * w + x) * bpp, o);
      }
    }
  }
  return Finish(r, w, h, d, uint64_t(w) * h * d * bpp);
}

// The blur's radius: x * 65536 rounded to the nearest integer, then shifted
// right by 16.
int RoundedRadius(float x) { return int(std::lrint(double(x) * 65536.0)) >> 16; }

}  // namespace

// Checks the record, saves a copy of it and picks the resizer by format. The copy is taken before
// the buffer size checks, so it is replaced even when one of those then refuses with 0.
int picResize(picImage* r, int32_t width, int32_t height, int32_t depth) {
  if (!r || !r->pixels || r->width < 1 || r->height < 1 || r->depth < 1 || r->format == 0 ||
      r->bytesPerPixel < 1)
    return 0;
  if (width < 1 || height < 1 || depth < 1 || r->format > PIC_FMT_ARGB32) return 0;
  *picLastPictureRecord() = *r;
  if (width == r->width && height == r->height && depth == r->depth) {
    const uint64_t bytes = picSliceBytes(r->format, width, height, r->bytesPerPixel) * depth;
    if (bytes > picWorkSize()) return 0;
    std::memmove(picSecondBuffer(), r->pixels, bytes);
    return 1;
  }
  const uint64_t oldBytes = picSliceBytes(r->format, r->width, r->height, r->bytesPerPixel) * r->depth;
  if (oldBytes > picWorkSize()) return 0;
  switch (r->format) {
    case PIC_FMT_PAL4: return Nearest4(r, width, height, depth);
    case PIC_FMT_PAL8:
    case PIC_FMT_GREY8: return Nearest8(r, width, height, depth);
    default: {
      const int want = BytesOfFormat(r->format);
      // Box and Bilinear step by the record's bytesPerPixel while Unpack reads by format, so the
      // two must agree.
      if (r->bytesPerPixel != want) return 0;
      // Growing in either width or height goes to Bilinear, even if the other one shrinks.
      if (width <= r->width && height <= r->height) return Box(r, width, height, depth);
      return Bilinear(r, width, height, depth);
    }
  }
}

// Blurs the first slice with a row pass and a column pass. A set flag, a missing radius, one below
// 1, or a picture too large for the second buffer leaves the pixels alone and still returns 1; 0
// means the record holds no 32-bit picture.
int picBlur(picImage* r, int flag, const float* radius) {
  if (!r || r->format != PIC_FMT_ARGB32 || !r->pixels) return 0;
  if (flag) return 1;
  // A radius of 2.5 gives 2, and 1.999999 also gives 2, because the rounding to 16 fractional bits
  // comes before the shift.
  const int rad = radius ? RoundedRadius(*radius) : 0;
  if (rad < 1 || r->width < 1 || r->height < 1 || !picFits(r->width, r->height, 1, 4)) return 1;
  const int w = r->width, h = r->height, win = 2 * rad + 1;
  // Quotient table in place of the division by the window length.
  std::vector<uint8_t> quotient(size_t(win) * 256);
  // Radius 2 gives a window of 5 and 1280 entries; the largest sum, 5 x 255 = 1275, maps to 255.
  for (size_t i = 0; i < quotient.size(); ++i) quotient[i] = uint8_t(i / win);
  std::vector<int> index(size_t(std::max(w, h)) + 2 * rad + 1);
  uint8_t* pic = r->pixels;
  uint8_t* tmp = picSecondBuffer();
  auto pass = [&](const uint8_t* src, uint8_t* dst, int len, int lines, size_t step, size_t lineStep) {
    // Positions outside the line repeat its edge pixel: with radius 1 and length 4 the table holds
    // 0, 0, 1, 2, 3, 3. It depends on len, so each pass rebuilds it.
    for (int i = -rad; i < len + rad; ++i) index[size_t(i + rad)] = Clamp(i, len - 1);
    for (int l = 0; l < lines; ++l) {
      const uint8_t* s = src + lineStep * l;
      uint8_t* o = dst + lineStep * l;
      for (int i = 0; i < len; ++i) {
        int sum[3] = {0, 0, 0};
        for (int k = 0; k < win; ++k) {
          const uint8_t* p = s + step * index[size_t(i + k)];
          sum[0] += p[0], sum[1] += p[1], sum[2] += p[2];
        }
        uint8_t* q = o + step * i;
        q[0] = quotient[sum[0]], q[1] = quotient[sum[1]], q[2] = quotient[sum[2]];
        q[3] = s[step * i + 3];
      }
    }
  };
  // Neither pass can work in place, because later windows still need the neighbours as they were.
  pass(pic, tmp, w, h, 4, size_t(w) * 4);   // rows into the second buffer
  pass(tmp, pic, h, w, size_t(w) * 4, 4);   // columns back into the picture
  return 1;
}
