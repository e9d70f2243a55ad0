// GIF pictures: one non-interlaced picture as large as the logical screen,
// with a global colour table; read from GIF87a and GIF89a files, written as
// GIF87a with a 256-entry table.
#include <cstring>
#include <vector>

#include "core/util/little_endian.h"
#include "picture/lzw.h"
#include "picture/pic_formats.h"
#include "platform/posix/host_files.h"

namespace {

int SkipSubBlocks(picInput* in) {
  uint8_t block[255];
  for (;;) {
    uint8_t n;
    if (!picReadByte(in, &n)) return 0;
    if (!n) return 1;
    if (!picRead(in, block, n)) return 0;
  }
}

int ReadPicture(picInput* in, picImage* r, int32_t width, int32_t height) {
  uint8_t d[9];
  if (!picRead(in, d, 9)) return 0;
  if (d[8] & 0xC0) return 0;  // local colour table or interlace
  if (vrLoad16LE(d + 4) != width || vrLoad16LE(d + 6) != height) return 0;
  uint8_t minCodeSize;
  if (!picReadByte(in, &minCodeSize)) return 0;
  r->pixels = picWorkBuffer();
  return picLzwDecode(in, minCodeSize, r->pixels, uint32_t(width) * uint32_t(height));
}

}  // namespace

int picReadGif(picInput* in, picImage* r, uint32_t, uint32_t) {
  uint8_t h[13];
  if (!r || !picRead(in, h, 13) || std::memcmp(h, "GIF", 3) != 0) return 0;
  const int32_t width = vrLoad16LE(h + 6), height = vrLoad16LE(h + 8);
  const uint8_t flags = h[10];
  if (!(flags & 0x80)) return 0;
  picSettings s;
  picGetSettings(&s);
  if (width < 1 || height < 1 || uint32_t(width) > s.width || uint32_t(height) > s.height ||
      !picFits(width, height, 1, 1))
    return 0;
  r->fileType = PIC_FILE_GIF;
  r->depth = 1;
  r->format = PIC_FMT_PAL8;
  r->bytesPerPixel = 1;
  r->width = width;
  r->height = height;
  // The table goes straight into the library palette; entries past it keep
  // what they held.
  if (!picRead(in, picPalette(), 3u << ((flags & 7) + 1))) return 0;
  r->palette = picPalette();
  for (;;) {
    uint8_t introducer;
    if (!picReadByte(in, &introducer)) return 0;
    if (introducer == 0x21) {
      uint8_t label;
      if (!picReadByte(in, &label) || !SkipSubBlocks(in)) return 0;
    } else if (introducer == 0x2C) {
      return ReadPicture(in, r, width, height);
    } else {
      return 0;  // the trailer before any picture, or an unknown block
    }
  }
}

int picSaveGif(const char* path, picImage* r) {
  if (!r || !r->pixels || !r->palette || r->width < 1 || r->height < 1 || r->bytesPerPixel < 1) return 0;
  if (r->width > 0xFFFF || r->height > 0xFFFF) return 0;
  const uint32_t count = uint32_t(r->width) * uint32_t(r->height);
  const uint8_t* src = r->pixels;
  std::vector<uint8_t> unpacked;
  if (r->format == PIC_FMT_PAL4) {  // one index per byte for the coder
    unpacked.resize(count);
    const uint32_t stride = uint32_t(r->width + 1) / 2;
    for (int32_t y = 0; y < r->height; ++y)
      for (int32_t x = 0; x < r->width; ++x) {
        const uint8_t b = src[size_t(y) * stride + x / 2];
        unpacked[size_t(y) * r->width + x] = (x & 1) ? (b & 15) : (b >> 4);
      }
    src = unpacked.data();
  }
  std::vector<uint8_t> out;
  out.reserve(800 + count / 2);
  uint8_t h[13] = {'G', 'I', 'F', '8', '7', 'a'};
  vrStore16LE(h + 6, uint32_t(r->width));
  vrStore16LE(h + 8, uint32_t(r->height));
  h[10] = 0xF7;
  out.insert(out.end(), h, h + 13);
  out.insert(out.end(), r->palette, r->palette + 768);
  uint8_t d[10] = {0x2C};
  vrStore16LE(d + 5, uint32_t(r->width));
  vrStore16LE(d + 7, uint32_t(r->height));
  out.insert(out.end(), d, d + 10);
  out.push_back(8);
  picLzwEncode(src, count, &out);
  out.push_back(0x3B);
  vrHostFile* f = vrFileHostCreate(path);
  if (!f) return 0;
  int ok = vrFileHostWrite(out.data(), 1, out.size(), f) == out.size();
  if (vrFileHostClose(f)) ok = 0;
  return ok;
}
