// Colour keys, alpha extraction and rectangle conversion for the upload.
#include "render/texture/texture_pixels.h"

#include <cstring>

#include "core/util/little_endian.h"

namespace {
// Turns client pixels into the forms a texture upload needs: key colours become transparent, alpha
// is derived from nibbles or colour, and caller rectangles are converted pixel by pixel. The
// functions keep no state and write only to the buffers they are given. vadurov_ConvertRect is
// where they meet: it steps through rows sized by vadurov_RectSourceBytes, widens each pixel to a
// 0xAARRGGBB word, then keys it or reduces it to one byte.
const uint32_t kMagenta = 0x00FF00FFu;
const uint32_t kMagenta16 = 0x00F800F8u;  // 16-bit magenta as the converter widens it

inline uint32_t Argb(uint32_t r, uint32_t g, uint32_t b, uint32_t a) { return a << 24 | r << 16 | g << 8 | b; }

// Repeats the top bits of each field in the low ones, so the full range is reached: 31 gives 248 |
// 7 = 255, and 16 gives 128 | 4 = 132. The top bit is ignored and alpha left 0 for the key to set.
uint32_t From1555(uint16_t p) {
  uint32_t r = (p >> 10) & 31, g = (p >> 5) & 31, b = p & 31;
  return Argb(r << 3 | r >> 2, g << 3 | g >> 2, b << 3 | b >> 2, 0);
}
uint32_t From565(uint16_t p) {
  uint32_t r = (p >> 11) & 31, g = (p >> 5) & 63, b = p & 31;
  return Argb(r << 3 | r >> 2, g << 2 | g >> 4, b << 3 | b >> 2, 0);
}
// Entries are three bytes, red first: index 5 reads bytes 15 to 17. Without a palette, index 5
// becomes grey 5, 5, 5.
uint32_t FromPalette(const uint8_t* palette, uint32_t index) {
  if (!palette) return Argb(index, index, index, 0);
  return Argb(palette[3 * index], palette[3 * index + 1], palette[3 * index + 2], 0);
}
}  // namespace

int vadurov_KeyMagenta(uint32_t* pixels, size_t count) {
  // Four pixels a step without branches (a picture of a million pixels is
  // keyed on every load of it): a magenta lane is cleared, and any magenta or
  // alpha seen is gathered in `seen`; the last few pixels go one at a time.
  typedef uint32_t Quad __attribute__((vector_size(16)));
  const Quad rgb = {0x00FFFFFFu, 0x00FFFFFFu, 0x00FFFFFFu, 0x00FFFFFFu};
  const Quad magenta = {kMagenta, kMagenta, kMagenta, kMagenta};
  Quad seen = {0, 0, 0, 0};
  size_t i = 0;
  for (; i + 4 <= count; i += 4) {
    Quad p;
    // memcpy lets the caller's pixels lie at any 4-byte address; a direct vector load would need
    // 16-byte alignment.
    std::memcpy(&p, pixels + i, sizeof p);
    // Each lane becomes all ones on a match and 0 otherwise, so it serves both as a mark in `seen`
    // and as the clearing mask.
    const Quad key = reinterpret_cast<Quad>((p & rgb) == magenta);
    seen |= key | (p >> 24);
    p &= ~key;
    std::memcpy(pixels + i, &p, sizeof p);
  }
  int transparent = (seen[0] | seen[1] | seen[2] | seen[3]) != 0;
  // Same rule for the last 0 to 3 pixels: 0x80FF00FF becomes 0, 0x80102030 stays but counts,
  // 0x00102030 does neither.
  for (; i < count; ++i) {
    if ((pixels[i] & 0x00FFFFFFu) == kMagenta) {
      pixels[i] = 0;
      transparent = 1;
    } else if (pixels[i] >> 24) {
      transparent = 1;
    }
  }
  return transparent;
}

bool vadurov_HoldsMagenta(const uint32_t* pixels, size_t count) {
  for (size_t i = 0; i < count; ++i)
    if ((pixels[i] & 0x00FFFFFFu) == kMagenta) return true;
  return false;
}

void vadurov_Key16(uint32_t* pixels, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    uint32_t rgb = pixels[i] & 0x00FFFFFFu;
    // 16-bit magenta widens to 248, 0, 248: that is the key too.
    const bool magenta = rgb == kMagenta || rgb == kMagenta16;
    // The incoming alpha is dropped; only the colour decides the result.
    pixels[i] = magenta ? 0 : rgb ? (rgb | 0xFF000000u) : 0;
  }
}

void vadurov_KeyBlack(uint32_t* pixels, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    uint32_t rgb = pixels[i] & 0x00FFFFFFu;
    pixels[i] = rgb ? (rgb | 0xFF000000u) : 0;
  }
}

uint8_t vadurov_AlphaFromNibble(uint32_t n) {
  // The mask lets a caller pass a whole byte, as the low-nibble call below does. Levels 0, 1, 8
  // and 15 give 0, 31, 143 and 255.
  n &= 15;
  return n ? static_cast<uint8_t>((n + 1) * 16 - 1) : 0;
}

// out must hold twice sourceBytes.
void vadurov_ExpandAlphaNibbles(const uint8_t* source, size_t sourceBytes, uint8_t* out) {
  for (size_t i = 0; i < sourceBytes; ++i) {
    out[2 * i] = vadurov_AlphaFromNibble(source[i] >> 4);
    out[2 * i + 1] = vadurov_AlphaFromNibble(source[i]);
  }
}

// The fields start at bits 1, 6 and 11, not at 0, 5 and 10 as in From1555. The mean is not
// widened: 0xFFFF gives 93 / 3 = 31.
uint8_t vadurov_AlphaFrom1555(uint16_t p) {
  return static_cast<uint8_t>(((p >> 1 & 31) + (p >> 11) + (p >> 6 & 31)) / 3);
}

uint8_t vadurov_AlphaFromArgb(uint32_t p) {
  return static_cast<uint8_t>(((p >> 16 & 255) + (p >> 8 & 255) + (p & 255)) / 3);
}

size_t vadurov_RectSourceBytes(int code, int width, int height) {
  if (width < 1 || height < 1) return 0;
  const size_t w = size_t(width), h = size_t(height);
  switch (code) {
    case 0:
    // Each row is rounded up to whole bytes: 5 x 3 pixels take 3 x 3 = 9 bytes.
    case 1: return (w + 1) / 2 * h;
    case 2:
    case 3:
    case 4: return w * h;
    case 5:
    case 6: return 2 * w * h;
    case 7: return 3 * w * h;
    case 8: return 4 * w * h;
    // Partial blocks count as whole ones: 5 x 5 pixels are 2 x 2 blocks, 32 bytes.
    case 15: return ((w + 3) / 4) * ((h + 3) / 4) * 8;
    case 16:
    case 17: return ((w + 3) / 4) * ((h + 3) / 4) * 16;
    default: return 0;
  }
}

int vadurov_ConvertRect(int code, const void* source, int width, int height, const uint8_t* palette,
                        vadurovRectForm form, void* out) {
  if (!source || !out || width < 1 || height < 1) return 0;
  // The DXT codes have a size above but cannot be converted here.
  if (code < 0 || code > 8) return 0;
  const uint8_t* src = static_cast<const uint8_t*>(source);
  uint32_t* words = static_cast<uint32_t*>(out);
  uint8_t* bytes = static_cast<uint8_t*>(out);
  const size_t w = size_t(width);
  const size_t rowBytes = vadurov_RectSourceBytes(code, width, 1);
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = src + size_t(y) * rowBytes;
    for (size_t x = 0; x < w; ++x) {
      uint32_t argb = 0;
      // Stays -1 for colour and grey codes, which is how the output step tells them from indexes.
      int index = -1;
      bool keyed16 = false;
      switch (code) {
        case 0:
        case 1: index = (x & 1) ? row[x / 2] & 15 : row[x / 2] >> 4; break;
        case 2: index = row[x]; break;
        case 3:
        case 4: argb = Argb(row[x], row[x], row[x], 0); break;
        case 5: argb = From1555(vrLoad16LE(row + 2 * x)); keyed16 = true; break;
        case 6: argb = From565(vrLoad16LE(row + 2 * x)); keyed16 = true; break;
        case 7: {
          uint32_t rgb = uint32_t(row[3 * x]) | uint32_t(row[3 * x + 1]) << 8 | uint32_t(row[3 * x + 2]) << 16;
          // Magenta keeps its colour with alpha 0, where the 16-bit key would make the whole word
          // 0.
          argb = rgb == kMagenta ? rgb : (rgb | 0xFF000000u);
          break;
        }
        default: argb = vrLoad32LE(row + 4 * x); break;
      }
      if (index >= 0) argb = FromPalette(palette, uint32_t(index));
      const size_t at = size_t(y) * w + x;
      if (form == VADUROV_RECT_BYTES) {
        bytes[at] = index >= 0 ? static_cast<uint8_t>(index)
                    : (code == 3 || code == 4) ? row[x]
                                               : vadurov_AlphaFromArgb(argb);
      } else {
        // Only the word form is keyed; the byte form averages the colour as it was read.
        if (keyed16) vadurov_Key16(&argb, 1);
        words[at] = argb;
      }
    }
  }
  return 1;
}
