// picConvert: pixel-format conversion in place, with the second work buffer
// as scratch. Each bit-layout converter writes into the second buffer and then
// exchanges the output bytes with the picture, so the second buffer ends up
// holding the bytes that were replaced.
#include <cstring>

#include "picture/codecs.h"
#include "picture/picture.h"

// picConvert saves the record here before it changes anything. A nested picConvert saves it again,
// so it describes the picture as it stood on entry to the latest call; picSwapCurrent then trades
// places with it.
picImage* picLastPictureRecord();

namespace {

struct Rgba {
  uint32_t r, g, b, a;
};

bool IsPaletted(uint32_t f) { return f >= PIC_FMT_PAL4 && f <= PIC_FMT_GREY8; }

// Nominal counts by format, not counted from the pixels; DXT3 and DXT5 keep what the record had.
uint32_t ColourCountOf(uint32_t format, uint32_t current) {
  switch (format) {
    case PIC_FMT_PAL4: return 16;
    case PIC_FMT_PAL8:
    case PIC_FMT_GREY8: return 256;
    case PIC_FMT_RGB1555: return 32768;
    case PIC_FMT_RGB565: return 65536;
    case PIC_FMT_RGB24: return 16000000;
    case PIC_FMT_DXT3:
    case PIC_FMT_DXT5: return current;
    default: return 4000000000u;
  }
}

// Source pixel (x, y) of slice `base` as R, G, B and the alpha that the
// 32-bit converters give it.
Rgba Fetch(const picImage* r, const uint8_t* base, int x, int y) {
  const uint8_t* pal = r->palette;
  switch (r->format) {
    case PIC_FMT_PAL4: {
      // Rows are padded to a whole byte and the left pixel sits in the high half. With width 5 a
      // row takes 3 bytes, so pixel (3, 1) is the low half of byte 4.
      uint8_t byte = base[size_t(y) * ((r->width + 1) / 2) + x / 2];
      uint32_t i = (x & 1) ? (byte & 15) : (byte >> 4);
      return {pal[i * 3], pal[i * 3 + 1], pal[i * 3 + 2], 0xFF};
    }
    case PIC_FMT_PAL8:
    case PIC_FMT_GREY8: {
      uint32_t i = base[size_t(y) * r->width + x];
      const uint8_t* e = pal + i * 3;
      // The palette colour 255, 0, 255 counts as transparent: its alpha becomes 0 while the colour
      // itself is kept. PAL4 entries get no such test.
      bool key = e[0] > 254 && e[1] == 0 && e[2] > 254;
      return {e[0], e[1], e[2], key ? 0u : 0xFFu};
    }
    case PIC_FMT_RGB1555:
    case PIC_FMT_RGB565: {
      const uint8_t* p = base + (size_t(y) * r->width + x) * 2;
      uint32_t w = p[0] | (p[1] << 8);
      if (r->format == PIC_FMT_RGB1555)
        return {((w >> 10) & 31) << 3, ((w >> 5) & 31) << 3, (w & 31) << 3, 0xFF};
      // The low bits stay zero after the shifts, so the white word 0xFFFF comes out as 248, 252,
      // 248 and not as 255.
      return {(w >> 11) << 3, ((w >> 5) & 63) << 2, (w & 31) << 3, 0xFF};
    }
    case PIC_FMT_RGB24: {
      const uint8_t* p = base + (size_t(y) * r->width + x) * 3;
      return {p[0], p[1], p[2], 0xFF};
    }
    default: {  // PIC_FMT_ARGB32
      const uint8_t* p = base + (size_t(y) * r->width + x) * 4;
      // ARGB32 lies in memory as blue, green, red, alpha, while Rgba starts with red.
      return {p[2], p[1], p[0], p[3]};
    }
  }
}

void Store(uint32_t format, uint8_t* p, const Rgba& c) {
  switch (format) {
    case PIC_FMT_RGB1555: {
      // Low bits are cut, not rounded, and the top bit stays 0, so alpha is lost. The colour 200,
      // 100, 50 becomes 25, 12, 6, which is the word 0x6586, stored low byte first.
      uint32_t w = ((c.r >> 3) << 10) | ((c.g >> 3) << 5) | (c.b >> 3);
      p[0] = uint8_t(w);
      p[1] = uint8_t(w >> 8);
      break;
    }
    case PIC_FMT_RGB565: {
      uint32_t w = ((c.r >> 3) << 11) | ((c.g >> 2) << 5) | (c.b >> 3);
      p[0] = uint8_t(w);
      p[1] = uint8_t(w >> 8);
      break;
    }
    case PIC_FMT_RGB24:
      p[0] = uint8_t(c.r);
      p[1] = uint8_t(c.g);
      p[2] = uint8_t(c.b);
      break;
    default:  // PIC_FMT_ARGB32
      p[0] = uint8_t(c.b);
      p[1] = uint8_t(c.g);
      p[2] = uint8_t(c.r);
      p[3] = uint8_t(c.a);
      break;
  }
}

int BytesOf(uint32_t format) {
  switch (format) {
    case PIC_FMT_RGB1555:
    case PIC_FMT_RGB565: return 2;
    case PIC_FMT_RGB24: return 3;
    default: return 4;
  }
}

// Bit-layout conversion of a format 1..7 picture to format 4, 5, 6 or 7.
int Relayout(picImage* r, uint32_t to) {
  const int outBpp = BytesOf(to);
  // The checks come before the first write, so a refusal leaves the record and both buffers as
  // they were.
  if (!picFits(r->width, r->height, r->depth, outBpp)) return 0;
  if (IsPaletted(r->format) && !r->palette) return 0;
  uint8_t* out = picSecondBuffer();
  const uint64_t inSlice = picSliceBytes(r->format, r->width, r->height, r->bytesPerPixel);
  const uint64_t outSlice = uint64_t(r->width) * r->height * outBpp;
  if (inSlice * r->depth > picWorkSize()) return 0;
  if (r->format == PIC_FMT_RGB24 && to == PIC_FMT_ARGB32) {
    // The common path after every JPEG load: kept as a tight loop.
    const uint8_t* s = r->pixels;
    uint8_t* d = out;
    for (uint64_t n = uint64_t(r->width) * r->height * r->depth; n; --n, s += 3, d += 4) {
      d[0] = s[2];
      d[1] = s[1];
      d[2] = s[0];
      d[3] = 0xFF;
    }
  } else {
    for (int z = 0; z < r->depth; ++z) {
      const uint8_t* src = r->pixels + inSlice * z;
      uint8_t* dst = out + outSlice * z;
      for (int y = 0; y < r->height; ++y)
        for (int x = 0; x < r->width; ++x)
          Store(to, dst + (size_t(y) * r->width + x) * outBpp, Fetch(r, src, x, y));
    }
  }
  const uint32_t outBytes = uint32_t(outSlice * r->depth);
  memswap(r->pixels, out, outBytes);
  // Has to come before the new format is stored, since the test looks at the old one.
  if (IsPaletted(r->format)) r->palette = nullptr;
  r->format = to;
  r->bytesPerPixel = outBpp;
  return 1;
}

// A codec's width x height words, copied into the picture as format 7.
int DecodeToArgb(picImage* r, int (*decode)(const picImage*, uint32_t*)) {
  if (!picFits(r->width, r->height, 1, 4)) return 0;
  uint32_t* out = reinterpret_cast<uint32_t*>(picSecondBuffer());
  // The record changes only after the decoder has succeeded, so on failure it still names the
  // compressed format.
  if (!decode(r, out)) return 0;
  // Copied and not exchanged as in Relayout: the second buffer goes on holding the decoded pixels,
  // not the blocks.
  std::memcpy(r->pixels, out, size_t(r->width) * r->height * 4);
  r->format = PIC_FMT_ARGB32;
  r->bytesPerPixel = 4;
  return 1;
}

int ToArgb(picImage* r) {
  switch (r->format) {
    case PIC_FMT_ARGB32: return 1;
    case PIC_FMT_PVRTC2:
    case PIC_FMT_PVRTC4: return DecodeToArgb(r, picDecodePvrtc);
    case PIC_FMT_DXT1: return DecodeToArgb(r, picDecodeDxt1);
    case PIC_FMT_ETC1: return DecodeToArgb(r, picDecodeEtc1);
    default: return Relayout(r, PIC_FMT_ARGB32);
  }
}

// `v & (v - 1)` clears the lowest set bit, so only a value with a single bit leaves zero: 64 & 63
// is 0, but 96 & 95 is 64.
bool IsPowerOfTwo(int32_t v) { return v > 0 && (v & (v - 1)) == 0; }

int ToDxt1(picImage* r) {
  if (r->format == PIC_FMT_DXT1) return 1;
  const uint32_t blocks = uint32_t(r->width / 4) * uint32_t(r->height / 4) * 8;
  uint8_t* second = picSecondBuffer();
  if (r->format == PIC_FMT_RGB24) {
    if (!picCompressDxt1(r->pixels, second, r->width, r->height, 3)) return 0;
    std::memcpy(r->pixels, second, blocks);
  } else {
    // Formats other than RGB24 pass through ARGB32. The nested call may use the second buffer as
    // scratch, so it has to be finished before the reordered pixels are put there.
    if (!picConvert(r, 6)) return 0;
    if (!picFits(r->width, r->height, 1, 4)) return 0;
    const uint8_t* s = r->pixels;
    uint8_t* d = second;
    // Red and blue change places, so that the compressor gets red first here as it does from RGB24
    // above.
    for (uint64_t n = uint64_t(r->width) * r->height; n; --n, s += 4, d += 4) {
      d[0] = s[2];
      d[1] = s[1];
      d[2] = s[0];
      d[3] = s[3];
    }
    if (!picCompressDxt1(second, r->pixels, r->width, r->height, 4)) return 0;
  }
  r->format = PIC_FMT_DXT1;
  return 1;
}

int ToEtc1(picImage* r) {
  // The sides are tested before the format, so even a picture that is ETC1 already is refused when
  // one of them is not a power of two.
  if (!IsPowerOfTwo(r->width) || !IsPowerOfTwo(r->height)) return 0;
  if (r->format == PIC_FMT_ETC1) return 1;
  if (r->format >= PIC_FMT_PAL4 && r->format <= PIC_FMT_RGB24) {
    if (!Relayout(r, PIC_FMT_ARGB32)) return 0;
  } else if (r->format == PIC_FMT_DXT1) {
    if (!DecodeToArgb(r, picDecodeDxt1)) return 0;
  }
  return picCompressEtc1(r);
}

}  // namespace

// Targets are not format codes: 0 only copies, 1 and 2 are 4-bit and 8-bit palettes, 3 to 6 plain
// pixels, 7 DXT1 and 8 ETC1. Target 6, for instance, is PIC_FMT_ARGB32. Some targets take two
// steps, so after a failure the record may hold the format in between.
int picConvert(picImage* r, uint32_t target) {
  if (!r || !r->pixels || r->width < 1 || r->height < 1 || r->depth < 1 || r->format == 0 ||
      r->format > PIC_FMT_ETC1 || target > 8)
    return 0;
  *picLastPictureRecord() = *r;
  r->colourCount = ColourCountOf(r->format, r->colourCount);
  const uint32_t f = r->format;
  // Puts a copy of the pixels, with their slices, into the second buffer and leaves the record's
  // format alone. Handled before the refusal of DXT3 and DXT5, so those two can still be loaded
  // with target 0.
  if (target == 0) {
    const uint64_t bytes = picSliceBytes(f, r->width, r->height, r->bytesPerPixel) * r->depth;
    if (bytes > picWorkSize()) return 0;
    if (r->pixels != picSecondBuffer()) std::memmove(picSecondBuffer(), r->pixels, bytes);
    return 1;
  }
  if (f == PIC_FMT_DXT3 || f == PIC_FMT_DXT5) return 0;
  const bool compressed = f >= PIC_FMT_PVRTC2;
  switch (target) {
    case 1:
    case 2: {
      const uint32_t want = target == 1 ? PIC_FMT_PAL4 : PIC_FMT_PAL8;
      if (f == want || (target == 2 && f == PIC_FMT_GREY8)) return 1;
      if (IsPaletted(f) || compressed) {
        // Paletted sources pass through 24 bits, compressed ones through 32.
        if (!picConvert(r, IsPaletted(f) ? 5 : 6)) return 0;
      }
      return picReduceColours(r, target == 1 ? 16 : 256);
    }
    case 3:
    case 4:
    case 5:
    case 6: {
      const uint32_t want = target == 3 ? PIC_FMT_RGB1555
                          : target == 4 ? PIC_FMT_RGB565
                          : target == 5 ? PIC_FMT_RGB24
                                        : PIC_FMT_ARGB32;
      if (f == want) return 1;
      // ToArgb alone is enough for target 6; a target such as RGB565 then needs a second pass
      // through Relayout.
      if (compressed && !ToArgb(r)) return 0;
      if (r->format == want) return 1;
      return Relayout(r, want);
    }
    case 7: return ToDxt1(r);
    default: return ToEtc1(r);
  }
}
