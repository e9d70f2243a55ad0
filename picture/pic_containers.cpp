// Containers of compressed texture data: DDS (DXT1, DXT3, DXT5), KTX (ETC1),
// PVR (PVRTC, header versions 2 and 3) and XBX ("XPR0" resources holding
// DXT1). The blocks are copied as they are; only one mip level is kept.
#include <cstring>
#include <vector>

#include "core/util/little_endian.h"
#include "picture/pic_formats.h"
#include "platform/posix/host_files.h"

namespace {

// Sizes kept within what the converters can index.
bool SaneSize(uint32_t width, uint32_t height) {
  // The upper limit keeps the later casts to int32_t positive and the product of the two sides
  // below 2^48, so it cannot overflow in 64 bits.
  return width >= 1 && height >= 1 && width <= 0xFFFFFF && height <= 0xFFFFFF;
}

// The data of a texture: refused above the work size or when the file ends
// before it.
int ReadData(picInput* in, picImage* r, uint64_t bytes) {
  // `bytes` stays 64 bits wide up to this test, so an oversized product is refused before the
  // narrowing cast below.
  if (bytes > picWorkSize()) return 0;
  r->pixels = picWorkBuffer();
  r->palette = nullptr;
  r->bytesPerPixel = 1;
  r->depth = 1;
  return picRead(in, r->pixels, uint32_t(bytes));
}

int Skip(picInput* in, uint32_t n) {
  uint8_t junk[256];
  // Reads and drops pieces of at most 256 bytes: n = 600 goes as 256, 256 and 88. A zero count
  // succeeds without touching the input.
  while (n) {
    const uint32_t k = n < sizeof junk ? n : uint32_t(sizeof junk);
    if (!picRead(in, junk, k)) return 0;
    n -= k;
  }
  return 1;
}

int WriteFile(const char* path, const std::vector<uint8_t>& bytes) {
  vrHostFile* s = vrFileHostCreate(path);
  if (!s) return 0;
  int ok = vrFileHostWrite(bytes.data(), 1, bytes.size(), s) == bytes.size();
  // Output that was counted in full can still be lost when the stream is closed, so a nonzero
  // close result fails the save as well.
  if (vrFileHostClose(s)) ok = 0;
  return ok;
}

bool Writable(const picImage* r, uint32_t format) {
  return r && r->pixels && r->format == format && r->width >= 1 && r->height >= 1;
}

const uint8_t kKtxIdentifier[12] = {0xAB, 'K', 'T', 'X', ' ', '1', '1', 0xBB, 0x0D, 0x0A, 0x1A, 0x0A};

}  // namespace

int picReadDds(picInput* in, picImage* r, uint32_t, uint32_t) {
  static const char kMagic[4] = {'D', 'D', 'S', ' '};
  if (!r) return 0;
  for (char m : kMagic) {
    uint8_t b;
    if (!picReadByte(in, &b) || b != uint8_t(m)) return 0;
  }
  uint8_t h[124];
  if (!picRead(in, h, 124)) return 0;
  // Offsets in h are four less than in the file, because the magic was read apart: the height at h
  // + 8 is what picSaveDds stores at byte 12.
  const uint32_t height = vrLoad32LE(h + 8), width = vrLoad32LE(h + 12), mips = vrLoad32LE(h + 24);
  // Counts 0 and 1 both pass; with more levels the size worked out below would cover only the
  // first.
  if (mips > 1) return 0;
  uint32_t blockBytes;
  // The format is set before the size checks, so a refusal further down can leave the record
  // partly changed.
  if (std::memcmp(h + 80, "DXT1", 4) == 0) r->format = PIC_FMT_DXT1, blockBytes = 8;
  else if (std::memcmp(h + 80, "DXT3", 4) == 0) r->format = PIC_FMT_DXT3, blockBytes = 16;
  else if (std::memcmp(h + 80, "DXT5", 4) == 0) r->format = PIC_FMT_DXT5, blockBytes = 16;
  else return 0;
  if (!SaneSize(width, height) || uint64_t(width) * height > picWorkSize()) return 0;
  r->fileType = PIC_FILE_DDS;
  r->width = int32_t(width);
  r->height = int32_t(height);
  // Counted in whole 4 x 4 blocks: a 64 x 32 DXT5 picture takes 16 * 8 * 16 = 2048 bytes.
  return ReadData(in, r, uint64_t(width / 4) * (height / 4) * blockBytes);
}

int picSaveDds(const char* path, picImage* r) {
  if (!Writable(r, PIC_FMT_DXT1)) return 0;
  const uint32_t data = uint32_t(r->width / 4) * uint32_t(r->height / 4) * 8;
  std::vector<uint8_t> out(128, 0);
  std::memcpy(out.data(), "DDS ", 4);
  vrStore32LE(&out[4], 124);
  vrStore32LE(&out[12], uint32_t(r->height));
  vrStore32LE(&out[16], uint32_t(r->width));
  vrStore32LE(&out[20], data);
  vrStore32LE(&out[28], 1);
  std::memcpy(&out[84], "DXT1", 4);
  out.insert(out.end(), r->pixels, r->pixels + data);
  return WriteFile(path, out);
}

int picReadKtx(picInput* in, picImage* r, uint32_t, uint32_t) {
  uint8_t h[64];
  if (!r || !picRead(in, h, 64)) return 0;
  // The word reads as 0x04030201 only in a little-endian file, which is the order vrLoad32LE
  // assumes for the other fields.
  if (vrLoad32LE(h + 12) != 0x04030201u) return 0;
  const uint32_t width = vrLoad32LE(h + 36), height = vrLoad32LE(h + 40);
  if (!SaneSize(width, height)) return 0;
  uint8_t size[4];
  // Offset 60 holds the length of the key and value data that lies between the header and the byte
  // count of the level; it has to be passed before that count can be read.
  if (!Skip(in, vrLoad32LE(h + 60)) || !picRead(in, size, 4)) return 0;
  r->fileType = PIC_FILE_KTX;
  r->format = PIC_FMT_ETC1;
  r->width = int32_t(width);
  r->height = int32_t(height);
  // The byte count travels with the picture so that it can be saved again.
  r->dataSize = vrLoad32LE(size);
  return ReadData(in, r, r->dataSize);
}

int picSaveKtx(const char* path, picImage* r) {
  if (!Writable(r, PIC_FMT_ETC1) || r->dataSize > picWorkSize()) return 0;
  // 64 header bytes and four for the byte count. The length at offset 60 stays zero, so picReadKtx
  // has nothing to skip.
  std::vector<uint8_t> out(68, 0);
  std::memcpy(out.data(), kKtxIdentifier, 12);
  vrStore32LE(&out[12], 0x04030201u);
  vrStore32LE(&out[20], 1);
  vrStore32LE(&out[28], 0x8D64);
  vrStore32LE(&out[32], 0x1907);
  vrStore32LE(&out[36], uint32_t(r->width));
  vrStore32LE(&out[40], uint32_t(r->height));
  vrStore32LE(&out[52], 1);
  vrStore32LE(&out[56], 1);
  vrStore32LE(&out[64], r->dataSize);
  out.insert(out.end(), r->pixels, r->pixels + r->dataSize);
  return WriteFile(path, out);
}

int picReadPvr(picInput* in, picImage* r, uint32_t, uint32_t) {
  uint8_t h[52];
  if (!r || !picRead(in, h, 52)) return 0;
  uint32_t width, height;
  if (std::memcmp(h + 44, "PVR", 3) == 0) {  // version 2: magic word "PVR!"
    height = vrLoad32LE(h + 4);
    width = vrLoad32LE(h + 8);
    const uint8_t type = h[16];
    r->format = (type == 13 || type == 25) ? PIC_FMT_PVRTC4 : PIC_FMT_PVRTC2;
  } else if (std::memcmp(h, "PVR", 3) == 0) {  // version 3
    height = vrLoad32LE(h + 24);
    width = vrLoad32LE(h + 28);
    const uint32_t low = vrLoad32LE(h + 8), high = vrLoad32LE(h + 12);
    // Values 0 and 1 are the 2-bit kinds, 2 and 3 the 4-bit ones; a nonzero upper half is some
    // other format and is refused.
    if (high == 0 && low <= 1) r->format = PIC_FMT_PVRTC2;
    else if (high == 0 && (low == 2 || low == 3)) r->format = PIC_FMT_PVRTC4;
    else return 0;  // not a PVRTC kind this library decodes
  } else {
    return 0;
  }
  if (!SaneSize(width, height)) return 0;
  r->fileType = PIC_FILE_PVR;
  r->width = int32_t(width);
  r->height = int32_t(height);
  // Blocks are 4 pixels high, and 4 wide at 4 bits or 8 wide at 2 bits per pixel, with at least
  // two each way. An 8 x 4 PVRTC2 picture counts as 1 x 1, is raised to 2 x 2 and so reads 32
  // bytes.
  const uint64_t across = r->format == PIC_FMT_PVRTC4 ? width / 4 : width / 8;
  const uint64_t down = height / 4;
  return ReadData(in, r, (across < 2 ? 2 : across) * (down < 2 ? 2 : down) * 8);
}

int picSavePvr(const char* path, picImage*) {
  // No PVR writer: a new name gets an empty file, a file there stays whole.
  if (vrFileHostExists(path)) return 0;
  if (vrHostFile* s = vrFileHostCreate(path)) vrFileHostClose(s);
  return 0;
}

int picReadXbx(picInput* in, picImage* r, uint32_t, uint32_t) {
  uint8_t h[32];
  if (!r || !picRead(in, h, 32) || std::memcmp(h, "XPR0", 4) != 0) return 0;
  const uint32_t total = vrLoad32LE(h + 4), header = vrLoad32LE(h + 8);
  const uint32_t formatWord = vrLoad32LE(h + 24), sizeWord = vrLoad32LE(h + 28);
  // 32 bytes are already consumed, so a smaller header length would wrap in `header - 32`; the
  // second test keeps `total - header` from wrapping.
  if (header < 32 || total < header) return 0;
  uint32_t width, height;
  // A nonzero word holds both sides less one, 12 bits each: 0x1DF27F gives 640 x 480. Otherwise
  // the sides are powers of two, with their exponents in bits 20 to 23 and 24 to 27 of the format
  // word. Either way they stay between 1 and 32768.
  if (sizeWord) {
    width = (sizeWord & 0xFFF) + 1;
    height = ((sizeWord >> 12) & 0xFFF) + 1;
  } else {
    width = 1u << ((formatWord >> 20) & 15);
    height = 1u << ((formatWord >> 24) & 15);
  }
  const uint32_t kind = (formatWord >> 8) & 0xFF;
  if (!Skip(in, header - 32)) return 0;
  r->fileType = PIC_FILE_XBX;
  r->format = PIC_FMT_DXT1;
  r->width = int32_t(width);
  r->height = int32_t(height);
  if (!ReadData(in, r, total - header)) return 0;
  // Has to follow ReadData, which sets bytesPerPixel to 1.
  r->bytesPerPixel = (kind == 6 || kind == 15 || kind == 18) ? 4 : (kind == 11 || kind == 12 || kind == 14) ? 1 : 0;
  return 1;
}

namespace {

uint32_t HighestBit(uint32_t v) {
  uint32_t n = 0;
  while (v >>= 1) ++n;
  return n;
}

}  // namespace

int picSaveXbx(const char* path, picImage* r) {
  if (!Writable(r, PIC_FMT_DXT1)) return 0;
  const uint32_t data = uint32_t(r->width) * uint32_t(r->height) / 2;
  if (data > picWorkSize()) return 0;
  std::vector<uint8_t> out(2048, 0xAD);
  std::memcpy(out.data(), "XPR0", 4);
  vrStore32LE(&out[4], data + 2048);
  vrStore32LE(&out[8], 2048);
  vrStore32LE(&out[12], 0x00040001u);
  vrStore32LE(&out[16], 0);
  vrStore32LE(&out[20], 0);
  // For 256 x 128 the exponents are 8 and 7 and the word is 0x07800C00. Its second byte, 12, is a
  // kind for which picReadXbx sets bytesPerPixel to 1.
  vrStore32LE(&out[24], 0x0C00u | ((HighestBit(uint32_t(r->width)) & 15) << 20) |
                      ((HighestBit(uint32_t(r->height)) & 15) << 24));
  // Zero makes picReadXbx take the sides from the exponents above.
  vrStore32LE(&out[28], 0);
  out.insert(out.end(), r->pixels, r->pixels + data);
  return WriteFile(path, out);
}
