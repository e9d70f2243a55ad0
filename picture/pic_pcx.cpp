// PCX pictures (version 5, run-length coded): 16 colours (four 1-bit planes
// or one byte per pixel), 256 colours and 24 bits (three 8-bit planes).
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/util/little_endian.h"
#include "picture/pic_formats.h"
#include "platform/posix/host_files.h"

namespace {

// The first two kinds differ only in how the file stores a pixel; both end up as two pixels per
// byte in memory.
enum Kind { kPlanar16, kBytes16, kBytes256, kRgb24 };

// One coded row into the scanline; more bytes than it holds is an error.
int DecodeRow(picInput* in, uint8_t* line, uint32_t length) {
  // Both top bits set mean a repeat count in the low six bits, with the value in the next byte: C5
  // 07 gives five bytes of 07. A lower byte stands for itself.
  uint32_t done = 0;
  while (done < length) {
    uint8_t b;
    if (!picReadByte(in, &b)) return 0;
    uint32_t count = 1;
    if ((b & 0xC0) == 0xC0) {
      count = b & 0x3F;
      if (!picReadByte(in, &b)) return 0;
    }
    // Comparing with the room left keeps the memset inside the line. A count of 0 passes and
    // writes nothing, so the loop just reads on.
    if (count > length - done) return 0;
    std::memset(line + done, b, count);
    done += count;
  }
  return 1;
}

}  // namespace

int picReadPcx(picInput* in, picImage* r, uint32_t, uint32_t) {
  uint8_t h[128];
  if (!r || !picRead(in, h, 128)) return 0;
  if (h[0] != 10 || h[1] != 5) return 0;
  const uint32_t bits = h[3], planes = h[65], bytesPerLine = vrLoad16LE(h + 66);
  Kind kind;
  // Byte 64 set to 1 marks one-byte pixels as 16-colour, which is what picSavePcx writes for them.
  if (planes == 4 && bits == 1) kind = kPlanar16;
  else if (planes == 1 && bits == 8) kind = h[64] == 1 ? kBytes16 : kBytes256;
  else if (planes == 3 && bits == 8) kind = kRgb24;
  else return 0;
  // The corners are inclusive, so 0 to 319 is 320 pixels; reversed corners give zero or less and
  // are refused below.
  const int32_t width = int32_t(vrLoad16LE(h + 8)) - vrLoad16LE(h + 4) + 1;
  const int32_t height = int32_t(vrLoad16LE(h + 10)) - vrLoad16LE(h + 6) + 1;
  r->fileType = PIC_FILE_PCX;
  r->depth = 1;
  r->format = kind == kRgb24 ? PIC_FMT_RGB24 : kind == kBytes256 ? PIC_FMT_PAL8 : PIC_FMT_PAL4;
  r->bytesPerPixel = kind == kRgb24 ? 3 : 1;
  // The record is filled before the limits are checked, so a refused picture still leaves its size
  // and format there.
  r->width = width;
  r->height = height;
  picSettings s;
  picGetSettings(&s);
  if (width < 1 || height < 1 || uint32_t(width) > s.width || uint32_t(height) > s.height ||
      uint32_t(r->bytesPerPixel) > s.bytesPerPixel || !picFits(width, height, 1, r->bytesPerPixel))
    return 0;
  // A plane row shorter than the picture's row would be read past.
  const uint32_t needed = kind == kPlanar16 ? (uint32_t(width) + 7) / 8 : uint32_t(width);
  // Ten planar pixels need two bytes per plane. Longer rows are fine, as their padding is decoded
  // and then ignored.
  if (bytesPerLine < needed) return 0;
  // Holds all planes of one row, plane k starting at k * bytesPerLine; decoding them together lets
  // a run cross from one plane into the next.
  std::vector<uint8_t> line(size_t(bytesPerLine) * planes);
  uint8_t* out = picWorkBuffer();
  r->pixels = out;
  // Rows in memory are packed without padding: five 16-colour pixels take three bytes.
  const uint32_t stride = kind == kRgb24 ? uint32_t(width) * 3
                        : r->format == PIC_FMT_PAL4 ? uint32_t(width + 1) / 2
                                                    : uint32_t(width);
  for (int32_t y = 0; y < height; ++y) {
    if (!DecodeRow(in, line.data(), uint32_t(line.size()))) return 0;
    uint8_t* row = out + size_t(y) * stride;
    switch (kind) {
      case kBytes256: std::memcpy(row, line.data(), size_t(width)); break;
      case kRgb24:
        for (int32_t x = 0; x < width; ++x)
          for (uint32_t k = 0; k < 3; ++k) row[x * 3 + k] = line[k * bytesPerLine + x];
        break;
      default:  // 16 colours, packed two per byte, first in the high nibble
        // The nibbles are ORed in below, so old buffer contents must go first.
        std::memset(row, 0, stride);
        for (int32_t x = 0; x < width; ++x) {
          uint32_t v = 0;
          if (kind == kBytes16) {
            v = line[x] & 15;
          } else {
            // Plane k supplies bit k of the index, leftmost pixel in the top bit: pixel 10 is bit
            // 5 of byte 1.
            for (uint32_t k = 0; k < 4; ++k)
              v |= ((line[k * bytesPerLine + x / 8] >> (7 - x % 8)) & 1u) << k;
          }
          row[x / 2] |= (x & 1) ? uint8_t(v) : uint8_t(v << 4);
        }
    }
  }
  uint8_t* pal = picPalette();
  if (kind == kRgb24) {
    r->palette = nullptr;
    return 1;
  }
  if (kind == kBytes256) {
    // The table must follow the last row directly, behind a marker byte of 12.
    uint8_t marker;
    if (!picReadByte(in, &marker) || marker != 12 || !picRead(in, pal, 768)) return 0;
  } else {
    // The header holds only 16 entries of three bytes; the rest of the shared palette is cleared.
    std::memset(pal, 0, 768);
    std::memcpy(pal, h + 16, 48);
  }
  r->palette = pal;
  return 1;
}

namespace {

// Runs of equal bytes, cut at 63; a lone byte below 0xC0 goes out as itself.
void EncodeLine(const uint8_t* line, uint32_t length, std::vector<uint8_t>* out) {
  uint32_t i = 0;
  while (i < length) {
    const uint8_t v = line[i];
    uint32_t run = 1;
    while (i + run < length && run < 63 && line[i + run] == v) ++run;
    if (run == 1 && v < 0xC0) {
      out->push_back(v);
    } else {
      // A lone byte from 0xC0 up would be read as a count, so it needs one: FF goes out as C1 FF.
      // A hundred equal bytes become runs of 63 and 37.
      out->push_back(uint8_t(0xC0 | run));
      out->push_back(v);
    }
    i += run;
  }
}

}  // namespace

int picSavePcx(const char* path, picImage* r) {
  if (!r || !r->pixels || r->width < 1 || r->height < 1 || r->width > 0x10000 || r->height > 0x10000)
    return 0;
  const uint32_t f = r->format;
  if (f != PIC_FMT_PAL4 && f != PIC_FMT_PAL8 && f != PIC_FMT_RGB24) return 0;
  if (f != PIC_FMT_RGB24 && !r->palette) return 0;
  const uint32_t width = uint32_t(r->width), height = uint32_t(r->height);
  // Rounded up to even, so a width of 5 gives rows of 6 bytes.
  const uint32_t bytesPerLine = (width + 1) & ~1u;
  uint8_t h[128] = {};
  h[0] = 10, h[1] = 5, h[2] = 1, h[3] = 8;
  // The low corner stays 0, and the reader adds the one back.
  vrStore16LE(h + 8, width - 1);
  vrStore16LE(h + 10, height - 1);
  if (f == PIC_FMT_PAL4) std::memcpy(h + 16, r->palette, 48);
  h[64] = f == PIC_FMT_PAL4 ? 1 : 0;
  h[65] = f == PIC_FMT_RGB24 ? 3 : 1;
  vrStore16LE(h + 66, bytesPerLine);
  // Zeroed once: the pad byte of an odd width is never written later, so it stays 0 in each row.
  uint8_t* line = static_cast<uint8_t*>(std::calloc(bytesPerLine, 1));
  if (!line) return 0;
  std::vector<uint8_t> out(h, h + 128);
  for (uint32_t y = 0; y < height; ++y) {
    const uint8_t* src = r->pixels + size_t(y) * width * (f == PIC_FMT_RGB24 ? 3 : 1);
    if (f == PIC_FMT_PAL4) {
      src = r->pixels + size_t(y) * ((width + 1) / 2);
      for (uint32_t x = 0; x < width; ++x) line[x] = (x & 1) ? (src[x / 2] & 15) : (src[x / 2] >> 4);
      EncodeLine(line, bytesPerLine, &out);
    } else if (f == PIC_FMT_PAL8) {
      std::memcpy(line, src, width);
      EncodeLine(line, bytesPerLine, &out);
    } else {
      // Each plane is coded by itself, so no run crosses planes here, though the reader would
      // accept one.
      for (uint32_t k = 0; k < 3; ++k) {
        for (uint32_t x = 0; x < width; ++x) line[x] = src[x * 3 + k];
        EncodeLine(line, bytesPerLine, &out);
      }
    }
  }
  std::free(line);
  // Both indexed formats copy 768 bytes, so a 16-colour record needs a full-size palette too; the
  // reader takes its 16 colours from the header instead.
  if (f != PIC_FMT_RGB24) {
    out.push_back(12);
    out.insert(out.end(), r->palette, r->palette + 768);
  }
  // The file is created only after the whole picture is coded in memory, so a refusal above leaves
  // the disk untouched.
  vrHostFile* s = vrFileHostCreate(path);
  if (!s) return 0;
  int ok = vrFileHostWrite(out.data(), 1, out.size(), s) == out.size();
  // A nonzero result from the close turns a complete write into a failure.
  if (vrFileHostClose(s)) ok = 0;
  return ok;
}
