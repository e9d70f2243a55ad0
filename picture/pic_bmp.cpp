// Windows bitmaps: 4-bit and 8-bit paletted (plain or run-length coded) and
// 24-bit pictures are read, with an information header of 40 bytes or one of
// the longer forms (108, 124), pixels at the file's pixel offset; 4-bit and 8-bit pictures are written run-length
// coded, grey and 24-bit pictures uncompressed.
#include <cerrno>
#include <cstring>
#include <vector>

#include "core/util/little_endian.h"
#include "picture/pic_formats.h"
#include "platform/posix/host_files.h"

namespace {

// Bytes of one stored row of `bits`-per-pixel pixels, padded to 4.
uint32_t StoredRow(int32_t width, int bits) { return ((uint32_t(width) * bits + 31) / 32) * 4; }

int Skip(picInput* in, uint32_t n) {
  uint8_t junk[64];
  while (n) {
    uint32_t k = n < sizeof junk ? n : uint32_t(sizeof junk);
    if (!picRead(in, junk, k)) return 0;
    n -= k;
  }
  return 1;
}

// Run-length pictures: pixel writes by (column, row counted from the bottom).
struct RleTarget {
  uint8_t* pixels;
  int32_t width, height;
  bool nibbles;
  void Put(int32_t x, int32_t row, uint8_t v) const {
    if (x < 0 || x >= width || row < 0 || row >= height) return;  // row padding
    const int32_t y = height - 1 - row;
    if (!nibbles) {
      pixels[size_t(y) * width + x] = v;
      return;
    }
    uint8_t& b = pixels[size_t(y) * ((width + 1) / 2) + x / 2];
    b = (x & 1) ? uint8_t((b & 0xF0) | (v & 15)) : uint8_t((b & 0x0F) | (v << 4));
  }
};

// Pixel value n of a run: bytes for 8 bits, alternating nibbles for 4 bits.
uint8_t RunValue(const RleTarget& t, uint8_t v, uint32_t n) {
  return t.nibbles ? ((n & 1) ? (v & 15) : (v >> 4)) : v;
}

int ReadRle(picInput* in, const RleTarget& t) {
  int32_t x = 0, row = 0;
  // A row may hold its stored padding; anything past it, or above the top
  // row, is a broken file.
  const int32_t rowLimit = int32_t(StoredRow(t.width, t.nibbles ? 4 : 8)) * (t.nibbles ? 2 : 1);
  uint8_t pair[2];
  while (picRead(in, pair, 2)) {
    if (pair[0]) {
      if (row >= t.height || x + pair[0] > rowLimit) return 0;
      for (uint32_t i = 0; i < pair[0]; ++i) t.Put(x + int32_t(i), row, RunValue(t, pair[1], i));
      x += pair[0];
      continue;
    }
    switch (pair[1]) {
      case 0: x = 0, ++row; break;
      case 1: return 1;
      case 2: {
        uint8_t d[2];
        if (!picRead(in, d, 2)) return 0;
        x += d[0], row += d[1];
        if (row >= t.height || x > rowLimit) return 0;
        break;
      }
      default: {
        const uint32_t n = pair[1];
        const uint32_t bytes = t.nibbles ? (n + 1) / 2 : n;
        if (row >= t.height || x + int32_t(n) > rowLimit) return 0;
        uint8_t lit[256];
        if (!picRead(in, lit, bytes)) return 0;
        for (uint32_t i = 0; i < n; ++i)
          t.Put(x + int32_t(i), row, t.nibbles ? RunValue(t, lit[i / 2], i) : lit[i]);
        x += int32_t(n);
        if ((bytes & 1) && !Skip(in, 1)) return 0;  // absolute runs end on a word
        break;
      }
    }
  }
  return 1;  // the end of the file also ends the picture
}

}  // namespace

int picReadBmp(picInput* in, picImage* r, uint32_t size, uint32_t) {
  picClearError();
  uint8_t h[54];
  if (!r) return picRefuse("no picture record");
  if (!picRead(in, h, 54)) return picRefuse(size ? "truncated: shorter than a BMP header" : "empty file");
  // The information header is 40 bytes or a longer form (version 4: 108,
  // version 5: 124) whose extra fields follow the first 40 and do not matter
  // for the pictures read here. The 12-byte form of old has other fields;
  // no form comes near kMaxInfoSize.
  const uint32_t kMaxInfoSize = 4096;
  const uint32_t infoSize = vrLoad32LE(h + 14);
  if (infoSize < 40 || infoSize > kMaxInfoSize) return picRefuse("an information header of %u bytes", infoSize);
  if (!Skip(in, infoSize - 40)) return picRefuse("truncated: the file ends in its information header");
  const uint32_t paletteAt = 14 + infoSize;
  const uint32_t pixelsAt = vrLoad32LE(h + 10);
  r->fileType = PIC_FILE_BMP;
  if (vrLoad16LE(h + 6)) r->saveOption = 1;
  const int32_t width = int32_t(vrLoad32LE(h + 18)), height = int32_t(vrLoad32LE(h + 22));
  const uint16_t bits = vrLoad16LE(h + 28);
  const uint32_t compression = vrLoad32LE(h + 30);
  uint32_t colours = vrLoad32LE(h + 46);
  // Top-down (negative height) and empty bitmaps are refused.
  if (width == 0) return picRefuse("width 0");
  if (height == 0) return picRefuse("height 0");
  if (width < 0) return picRefuse("a negative width (%d)", int(width));
  if (height < 0) return picRefuse("rows stored top-down (negative height), which are not read");
  r->width = width;
  r->height = height;
  uint8_t* pal = picPalette();
  switch (bits) {
    case 4: r->format = PIC_FMT_PAL4; if (!colours) colours = 16; break;
    case 8: r->format = PIC_FMT_PAL8; if (!colours) colours = 256; break;
    case 24:
      if (compression) return picRefuse("compressed 24-bit pixels");
      r->format = PIC_FMT_RGB24;
      break;
    default: return picRefuse("pixels of %u bits", bits);
  }
  r->bytesPerPixel = bits == 24 ? 3 : 1;
  picSettings s;
  picGetSettings(&s);
  if (uint32_t(width) > s.width || uint32_t(height) > s.height || uint32_t(r->bytesPerPixel) > s.bytesPerPixel ||
      !picFits(width, height, 1, r->bytesPerPixel))
    return picRefuse("too large: %d x %d pixels", int(width), int(height));
  if (colours > 256) return picRefuse("a colour table of %u entries (256 at most)", colours);
  uint8_t* out = picWorkBuffer();
  r->pixels = out;
  r->palette = nullptr;
  // Pixels start where the file says, when that is past the information
  // header (a palette may be shorter than its colour count says, or be
  // followed by a gap); an offset before it (0 from some writers) means
  // right after the palette.
  const bool offsetKnown = pixelsAt >= paletteAt;
  uint32_t position = paletteAt;
  if (bits != 24) {
    if (offsetKnown && (pixelsAt - paletteAt) / 4 < colours) colours = (pixelsAt - paletteAt) / 4;
    std::memset(pal, 0, 768);
    const uint32_t keep = bits == 4 ? 16 : 256;
    position += colours * 4;
    for (uint32_t i = 0; i < colours; ++i) {
      uint8_t e[4];
      if (!picRead(in, e, 4)) return picRefuse("truncated: the file ends in the colour table");
      if (i < keep) pal[i * 3] = e[2], pal[i * 3 + 1] = e[1], pal[i * 3 + 2] = e[0];
    }
    r->palette = pal;
  }
  if (offsetKnown && !Skip(in, pixelsAt - position))  // bounded by the file
    return picRefuse("truncated: the pixels start past the end of the file");
  const size_t memRow = bits == 4 ? size_t((width + 1) / 2) : size_t(width) * r->bytesPerPixel;
  std::memset(out, 0, memRow * height);
  if (bits != 24 && compression)
    return ReadRle(in, RleTarget{out, width, height, bits == 4}) ? 1
                                                                    : picRefuse("damaged run-length pixels");
  const uint32_t stored = StoredRow(width, bits);
  std::vector<uint8_t> row(stored);
  for (int32_t y = height - 1; y >= 0; --y) {
    if (!picRead(in, row.data(), stored)) return picRefuse("truncated: the file ends in the pixels");
    std::memcpy(out + memRow * y, row.data(), memRow);
  }
  if (bits == 24)
    for (size_t i = 0, n = size_t(width) * height; i < n; ++i) {
      uint8_t t = out[i * 3];
      out[i * 3] = out[i * 3 + 2];
      out[i * 3 + 2] = t;
    }
  return 1;
}

namespace {

// Run-length coding of one 8-bit row.
void CodeRow8(const uint8_t* p, uint32_t n, std::vector<uint8_t>& o) {
  uint32_t i = 0;
  while (i < n) {
    uint32_t run = 1;
    while (i + run < n && run < 255 && p[i + run] == p[i]) ++run;
    if (run >= 3) {
      o.push_back(uint8_t(run)), o.push_back(p[i]);
      i += run;
      continue;
    }
    // A literal stretch runs up to the next run of three.
    uint32_t end = i;
    while (end < n && !(end + 2 < n && p[end] == p[end + 1] && p[end] == p[end + 2])) ++end;
    uint32_t len = end - i;
    while (len > 255) {
      o.push_back(0), o.push_back(255);
      o.insert(o.end(), p + i, p + i + 255);
      o.push_back(0);  // 255 bytes: pad to a word
      i += 255, len -= 255;
    }
    if (len & 1) o.push_back(1), o.push_back(p[i]), ++i, --len;
    if (len >= 3) {
      o.push_back(0), o.push_back(uint8_t(len));
      o.insert(o.end(), p + i, p + i + len);
      i += len;
    } else {
      for (; len; --len, ++i) o.push_back(1), o.push_back(p[i]);
    }
  }
  o.push_back(0), o.push_back(0);
}

// Run-length coding of one 4-bit row of `bytes` pixel pairs.
void CodeRow4(const uint8_t* p, uint32_t bytes, std::vector<uint8_t>& o) {
  uint32_t i = 0;
  while (i < bytes) {
    uint32_t run = 1;
    while (i + run < bytes && run < 127 && p[i + run] == p[i]) ++run;
    if (run > 1) {
      o.push_back(uint8_t(2 * run)), o.push_back(p[i]);
      i += run;
    } else {
      o.push_back(2), o.push_back(p[i]);
      ++i;
    }
  }
  o.push_back(0), o.push_back(0);
}

}  // namespace

int picSaveBmp(const char* path, picImage* r) {
  if (!r || !r->pixels || r->width < 1 || r->height < 1 || r->bytesPerPixel < 1) return picRefuse("no picture to write");
  const uint32_t f = r->format;
  int bits;
  uint32_t compression = 0;
  if (f == PIC_FMT_PAL4) bits = 4, compression = 2;
  else if (f == PIC_FMT_PAL8) bits = 8, compression = 1;
  else if (f == PIC_FMT_GREY8 || (r->palette && r->bytesPerPixel == 1)) bits = 8;
  else if (f == PIC_FMT_RGB24) bits = 24;
  else return picRefuse("a BMP file takes no pixels of format %u", f);
  const uint32_t paletteEntries = bits == 4 ? 16 : bits == 8 ? 256 : 0;
  errno = 0;
  vrHostFile* s = vrFileHostCreate(path);
  if (!s) return picRefuseCreate(path, errno);
  errno = 0;
  uint8_t h[54] = {};
  vrStore16LE(h, 0x4D42);
  vrStore16LE(h + 6, r->saveOption ? 1 : 0);
  vrStore32LE(h + 10, 54 + paletteEntries * 4);
  vrStore32LE(h + 14, 40);
  vrStore32LE(h + 18, uint32_t(r->width));
  vrStore32LE(h + 22, uint32_t(r->height));
  vrStore16LE(h + 26, 1);
  vrStore16LE(h + 28, uint32_t(bits));
  vrStore32LE(h + 30, compression);
  vrStore32LE(h + 38, 2880);
  vrStore32LE(h + 42, 2880);
  bool ok = vrFileHostWrite(h, 1, 54, s) == 54;
  if (paletteEntries) {
    uint8_t pal[1024] = {};
    for (uint32_t i = 0; i < paletteEntries; ++i) {
      const uint8_t* e = r->palette ? r->palette + i * 3 : nullptr;
      uint8_t grey = f == PIC_FMT_GREY8 ? uint8_t(i) : 0;
      pal[i * 4] = e ? e[2] : grey, pal[i * 4 + 1] = e ? e[1] : grey, pal[i * 4 + 2] = e ? e[0] : grey;
    }
    ok = ok && vrFileHostWrite(pal, 1, paletteEntries * 4, s) == paletteEntries * 4;
  }
  const uint32_t stored = StoredRow(r->width, bits);
  const size_t memRow = bits == 4 ? size_t((r->width + 1) / 2) : size_t(r->width) * (bits / 8);
  std::vector<uint8_t> row(stored, 0), coded;
  for (int32_t y = r->height - 1; y >= 0 && ok; --y) {
    const uint8_t* src = r->pixels + memRow * y;
    if (compression == 2) {
      coded.clear();
      CodeRow4(src, uint32_t(memRow), coded);
    } else if (compression == 1) {
      coded.clear();
      CodeRow8(src, uint32_t(memRow), coded);
    } else {
      if (bits == 24) {
        // Written as B, G, R; the picture keeps its own order.
        for (size_t i = 0; i < memRow; i += 3) row[i] = src[i + 2], row[i + 1] = src[i + 1], row[i + 2] = src[i];
      } else {
        std::memcpy(row.data(), src, memRow);
      }
      coded = row;
    }
    ok = vrFileHostWrite(coded.data(), 1, coded.size(), s) == coded.size();
  }
  if (ok) {
    // The file size goes into the header once the pixels are out.
    const uint32_t size = uint32_t(vrFileHostTell(s));
    vrStore32LE(h + 2, size);
    ok = !vrFileHostSeek(s, long(0), 0) && vrFileHostWrite(h, 1, 14, s) == 14 && !vrFileHostSeek(s, long(size), 0);
  }
  int error = errno;
  if (!ok) {
    vrFileHostDiscard(s);  // the file keeps its old bytes
  } else if (vrFileHostClose(s)) {
    ok = false;
    error = errno;
  }
  return ok ? 1 : picRefuse("cannot write %s: %s", path, error ? std::strerror(error) : "short write");
}
