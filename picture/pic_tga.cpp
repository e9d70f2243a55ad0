// Truevision TGA pictures: reader (types 1, 2, 3 and their run-length forms
// 9, 10, 11) and uncompressed writer of formats 2 to 7.
#include <cerrno>
#include <cstring>
#include <vector>

#include "core/util/little_endian.h"
#include "picture/pic_formats.h"
#include "platform/posix/host_files.h"

namespace {

// Holds the longest identification, 255 bytes, plus its terminating zero. A later read replaces
// it.
char s_identification[256];

// Decoded copy of the 18 header bytes. Parse loads each field by its offset, since the file packs
// 16-bit values at odd offsets such as 3, where this struct has padding.
struct TgaHeader {
  uint8_t idLength, mapType, imageType;
  uint16_t mapFirst, mapLength;
  uint8_t mapEntryBits;
  uint16_t xOrigin, yOrigin, width, height;
  uint8_t pixelBits, descriptor;
};

TgaHeader Parse(const uint8_t* b) {
  return TgaHeader{b[0], b[1], b[2], vrLoad16LE(b + 3), vrLoad16LE(b + 5), b[7],
                   vrLoad16LE(b + 8), vrLoad16LE(b + 10), vrLoad16LE(b + 12), vrLoad16LE(b + 14), b[16], b[17]};
}

// Colour map into the library palette (entries of 15/16, 24 or 32 bits; the
// entry size 0 is taken as 24). Maps of more than 256 entries are refused.
int ReadColourMap(picInput* in, const TgaHeader& h, bool keep) {
  uint8_t* pal = picPalette();
  // Clearing first leaves the entries beyond a short map black.
  if (keep) std::memset(pal, 0, 768);
  if (!h.mapLength) return 1;
  if (keep && h.mapLength > 256) return picRefuse("a colour map of %u entries (256 at most)", h.mapLength);
  const uint32_t entry = h.mapEntryBits == 0 ? 3 : (h.mapEntryBits + 7u) / 8u;
  if (entry < 2 || entry > 4) return picRefuse("colour map entries of %u bits", h.mapEntryBits);
  for (uint32_t i = 0; i < h.mapLength; ++i) {
    uint8_t e[4];
    // The read happens even when the map is not kept, because the pixels follow it in the stream.
    if (!picRead(in, e, entry)) return picRefuse("truncated: the file ends in the colour map");
    if (!keep) continue;  // true-colour files: the map is only skipped
    uint8_t* d = pal + i * 3;
    if (entry == 2) {
      uint32_t w = vrLoad16LE(e);
      d[0] = uint8_t(((w >> 10) & 31) << 3), d[1] = uint8_t(((w >> 5) & 31) << 3), d[2] = uint8_t((w & 31) << 3);
    } else {
      // Entries are stored as B, G, R and the palette holds R, G, B; a fourth byte is dropped.
      d[0] = e[2], d[1] = e[1], d[2] = e[0];
    }
  }
  return 1;
}

// Expands packets until the whole picture is filled, so a packet may run on across row ends.
// Returns 0 when the input ends early.
int ReadRunLength(picInput* in, uint8_t* out, uint32_t pixels, uint32_t bpp) {
  uint32_t done = 0;
  uint8_t pixel[4];
  while (done < pixels) {
    uint8_t head;
    if (!picReadByte(in, &head)) return 0;
    // The head 0x83 is one pixel repeated 4 times, and 0x03 is 4 separate pixels. A packet longer
    // than the space left is cut by keep: with 2 pixels left and a packet of 5, only 2 are stored.
    uint32_t count = (head & 0x7F) + 1u;
    uint32_t keep = count < pixels - done ? count : pixels - done;
    if (head & 0x80) {
      if (!picRead(in, pixel, bpp)) return 0;
      for (uint32_t i = 0; i < keep; ++i) std::memcpy(out + size_t(done + i) * bpp, pixel, bpp);
    } else {
      if (!picRead(in, out + size_t(done) * bpp, keep * bpp)) return 0;
      for (uint32_t i = keep; i < count; ++i)  // never written past the picture
        if (!picRead(in, pixel, bpp)) return 0;
    }
    done += keep;
  }
  return 1;
}

}  // namespace

const char* picTgaIdentification() { return s_identification; }

// Reads in file order (header, identification, colour map, pixels), then puts rows and bytes into
// the library's order. The record is filled along the way, so a refusal can leave it partly
// changed. Pixels and palette end up in the shared buffers.
int picReadTga(picInput* in, picImage* r, uint32_t size, uint32_t) {
  picClearError();
  uint8_t raw[18];
  if (!r) return picRefuse("no picture record");
  if (!picRead(in, raw, 18)) return picRefuse(size ? "truncated: shorter than a TGA header" : "empty file");
  const TgaHeader h = Parse(raw);
  r->saveOption = (h.descriptor >> 4) & 1;
  if (h.idLength) {
    if (!picRead(in, s_identification, h.idLength)) return picRefuse("truncated: the file ends in its identification");
    s_identification[h.idLength] = 0;
  } else {
    std::strcpy(s_identification, "No Image Identification");
  }
  r->fileType = PIC_FILE_TGA;
  r->width = h.width;
  r->height = h.height;
  // The format comes from the pixel size alone here; 8-bit pictures start as indices and become
  // grey levels below when the image type says so.
  switch (h.pixelBits) {
    case 8: r->format = PIC_FMT_PAL8, r->bytesPerPixel = 1; break;
    case 15:
    case 16: r->format = PIC_FMT_RGB1555, r->bytesPerPixel = 2; break;
    case 24: r->format = PIC_FMT_RGB24, r->bytesPerPixel = 3; break;
    case 32: r->format = PIC_FMT_ARGB32, r->bytesPerPixel = 4; break;
    default: return picRefuse("pixels of %u bits", h.pixelBits);
  }
  if (r->width < 1) return picRefuse("width 0");
  if (r->height < 1) return picRefuse("height 0");
  // Must pass before pixels are read into the work buffer. It also bounds count * bpp, which is
  // computed in 32 bits.
  if (!picFits(r->width, r->height, 1, r->bytesPerPixel))
    return picRefuse("too large: %d x %d pixels", r->width, r->height);
  const uint32_t bpp = uint32_t(r->bytesPerPixel);
  const uint32_t count = uint32_t(r->width) * uint32_t(r->height);
  uint8_t* out = picWorkBuffer();
  r->pixels = out;
  const bool mapped = h.imageType == 1 || h.imageType == 9;
  const bool grey = h.imageType == 3 || h.imageType == 11;
  const bool rle = h.imageType >= 9;
  if (mapped || grey) {
    if (bpp != 1) return picRefuse("colour indices or grey levels of %u bits", h.pixelBits);  // they are bytes
    if (!ReadColourMap(in, h, true)) return 0;
    if (grey) {
      r->format = PIC_FMT_GREY8;
      // Has to follow ReadColourMap, which clears the palette.
      if (!h.mapLength)  // no map: a grey picture shows its levels
        for (int k = 0; k < 256; ++k) picPalette()[k * 3] = picPalette()[k * 3 + 1] = picPalette()[k * 3 + 2] = uint8_t(k);
    }
    r->palette = picPalette();
  } else if (h.imageType == 2 || h.imageType == 10) {
    if (bpp == 1) return picRefuse("true-colour pixels of 8 bits");
    if (h.mapType && !ReadColourMap(in, h, false)) return 0;
    r->palette = nullptr;
  } else {
    return picRefuse("image type %u", h.imageType);
  }
  // Other image types were refused above, so rle now means 9, 10 or 11.
  if (rle) {
    if (!ReadRunLength(in, out, count, bpp)) return picRefuse("truncated: the file ends in the pixels");
  } else if (!picRead(in, out, count * bpp)) {
    return picRefuse("truncated: the file ends in the pixels");
  }
  if (!(h.descriptor & 0x20)) {
    // Stored bottom row first: reverse the rows through the second buffer.
    const size_t row = size_t(r->width) * bpp;
    uint8_t* tmp = picSecondBuffer();
    // Stops at half the height: with 5 rows, 0 and 4 and then 1 and 3 change places, and row 2
    // stays.
    for (int y = 0; y < r->height / 2; ++y) {
      uint8_t* a = out + row * y;
      uint8_t* b = out + row * (r->height - 1 - y);
      std::memcpy(tmp, a, row);
      std::memcpy(a, b, row);
      std::memcpy(b, tmp, row);
    }
  }
  // Turns the file's B, G, R into R, G, B. The 32-bit format keeps B, G, R, A in memory, so it
  // needs no exchange.
  if (bpp == 3)
    for (uint32_t i = 0; i < count; ++i) {
      uint8_t t = out[i * 3];
      out[i * 3] = out[i * 3 + 2];
      out[i * 3 + 2] = t;
    }
  return 1;
}

// Writes header, map and pixels in that order and leaves the stream open for the caller, whatever
// the result. A short write returns 0 without setting an error text.
int picWriteTga(vrHostFile* stream, picImage* r) {
  if (!stream || !r || !r->pixels || r->width < 1 || r->height < 1 || r->bytesPerPixel < 1)
    return picRefuse("no picture to write");
  if (r->format < PIC_FMT_PAL8 || r->format > PIC_FMT_ARGB32) return picRefuse("a TGA file takes no pixels of format %u", r->format);
  if (r->width > 0xFFFF || r->height > 0xFFFF) return picRefuse("too large for a TGA file: %d x %d pixels", r->width, r->height);
  const bool paletted = r->format == PIC_FMT_PAL8 || r->format == PIC_FMT_GREY8;
  static const uint8_t kBits[8] = {0, 0, 8, 8, 16, 16, 24, 32};
  const uint32_t bpp = kBits[r->format] / 8;
  uint8_t h[18] = {};
  h[1] = paletted ? 1 : 0;
  h[2] = r->format == PIC_FMT_PAL8 ? 1 : r->format == PIC_FMT_GREY8 ? 3 : 2;
  vrStore16LE(h + 5, paletted ? 256 : 0);
  h[7] = paletted ? 24 : 0;
  vrStore16LE(h + 12, uint32_t(r->width));
  vrStore16LE(h + 14, uint32_t(r->height));
  h[16] = kBits[r->format];
  const uint8_t alphaBits = r->format == PIC_FMT_ARGB32 ? 8 : r->format == PIC_FMT_RGB1555 ? 1 : 0;
  // Alpha bit count in the low bits, saveOption in bit 4, and bit 5 for the top row first: a
  // 32-bit picture with saveOption 0 gives 0x28.
  h[17] = uint8_t(alphaBits | ((r->saveOption & 1) << 4) | 0x20);
  if (vrFileHostWrite(h, 1, 18, stream) != 18) return 0;
  if (paletted) {
    uint8_t map[768];
    for (int i = 0; i < 256; ++i) {
      // Without a palette, grey pictures get the ramp 0 to 255 and indexed ones an all-black map.
      const uint8_t* e = r->palette ? r->palette + i * 3 : nullptr;
      uint8_t grey = r->format == PIC_FMT_GREY8 ? uint8_t(i) : 0;
      map[i * 3] = e ? e[2] : grey, map[i * 3 + 1] = e ? e[1] : grey, map[i * 3 + 2] = e ? e[0] : grey;
    }
    if (vrFileHostWrite(map, 1, 768, stream) != 768) return 0;
  }
  const size_t rowBytes = size_t(r->width) * bpp;
  if (r->format != PIC_FMT_RGB24) {
    const uint64_t total = uint64_t(rowBytes) * r->height;
    return vrFileHostWrite(r->pixels, 1, uint32_t(total), stream) == total;
  }
  // 24-bit rows go out as B, G, R; the picture itself keeps R, G, B.
  std::vector<uint8_t> row(rowBytes);
  for (int y = 0; y < r->height; ++y) {
    const uint8_t* s = r->pixels + rowBytes * y;
    for (size_t i = 0; i < rowBytes; i += 3) row[i] = s[i + 2], row[i + 1] = s[i + 1], row[i + 2] = s[i];
    if (vrFileHostWrite(row.data(), 1, uint32_t(rowBytes), stream) != rowBytes) return 0;
  }
  return 1;
}

int picSaveTga(const char* path, picImage* r) {
  // Tested before the file is created, so a record without a picture never touches the path.
  if (!r || !r->pixels || r->width < 1 || r->height < 1 || r->bytesPerPixel < 1) return picRefuse("no picture to write");
  errno = 0;
  vrHostFile* s = vrFileHostCreate(path);
  if (!s) return picRefuseCreate(path, errno);
  // Cleared again so that a value left by the creation is not taken for the cause of a failed
  // write.
  errno = 0;
  if (!picWriteTga(s, r)) {
    if (!picErrorText()[0]) picRefuse("cannot write %s: %s", path, errno ? std::strerror(errno) : "short write");
    vrFileHostDiscard(s);  // the file keeps its old bytes
    return 0;
  }
  // Closing can fail after every write succeeded, so success is reported only once it returns 0.
  if (vrFileHostClose(s)) return picRefuse("cannot write %s: %s", path, std::strerror(errno));
  return 1;
}
