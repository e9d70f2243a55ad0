// LZW decoder and encoder of GIF picture data.
#include "picture/lzw.h"

#include <cstring>

namespace {

// Decoder state: each code's suffix byte and prefix code, and the stack the
// strings are unwound into (a string is at most 4096 bytes long).
struct LzwDecoder {
  uint32_t codeSize, clear, end, nextFree;
  uint16_t prefix[PIC_LZW_MAX_CODES];
  uint8_t suffix[PIC_LZW_MAX_CODES];
  uint8_t stack[PIC_LZW_MAX_CODES + 1];
  // Bit source over the sub-blocks.
  uint8_t block[255];
  uint32_t blockLength, blockPos;
  uint32_t bits, bitCount;
  bool ended;  // the empty sub-block has been read
};

LzwDecoder s_decoder;

// Next code of `size` bits: -1 at the empty sub-block, -2 on a short read.
int NextCode(picInput* in, LzwDecoder& d, uint32_t size) {
  while (d.bitCount < size) {
    if (d.blockPos == d.blockLength) {
      uint8_t n;
      if (!picReadByte(in, &n)) return -2;
      if (n == 0) {
        d.ended = true;
        return -1;
      }
      if (!picRead(in, d.block, n)) return -2;
      d.blockLength = n;
      d.blockPos = 0;
    }
    d.bits |= uint32_t(d.block[d.blockPos++]) << d.bitCount;
    d.bitCount += 8;
  }
  const int code = int(d.bits & ((1u << size) - 1));
  d.bits >>= size;
  d.bitCount -= size;
  return code;
}

void ResetTable(LzwDecoder& d, uint32_t minCodeSize) {
  d.codeSize = minCodeSize + 1;
  d.nextFree = d.end + 1;
}

}  // namespace

int picLzwDecode(picInput* in, uint32_t minCodeSize, uint8_t* out, uint32_t count) {
  if (minCodeSize < 2 || minCodeSize > 9) return 0;
  LzwDecoder& d = s_decoder;
  d.clear = 1u << minCodeSize;
  d.end = d.clear + 1;
  for (uint32_t i = 0; i < d.clear; ++i) d.prefix[i] = 0, d.suffix[i] = uint8_t(i);
  ResetTable(d, minCodeSize);
  d.blockLength = d.blockPos = d.bits = d.bitCount = 0;
  d.ended = false;
  uint32_t written = 0;
  int prev = -1;
  uint8_t first = 0;  // first byte of the previous string
  for (;;) {
    const int code = NextCode(in, d, d.codeSize);
    if (code == -2) return 0;
    if (code == -1) return written == count;  // data ended without the end code
    const uint32_t c = uint32_t(code);
    if (c == d.clear) {
      ResetTable(d, minCodeSize);
      prev = -1;
      continue;
    }
    if (c == d.end) break;
    uint32_t depth = 0;
    if (prev < 0) {
      if (c >= d.clear) return 0;  // a string needs a previous code
      d.stack[depth++] = uint8_t(c);
    } else {
      if (c > d.nextFree) return 0;
      uint32_t walk = c;
      if (c == d.nextFree) {  // the previous string plus its own first byte
        d.stack[depth++] = first;
        walk = uint32_t(prev);
      }
      while (walk > d.end) {
        d.stack[depth++] = d.suffix[walk];
        walk = d.prefix[walk];
      }
      d.stack[depth++] = uint8_t(walk);
    }
    first = d.stack[depth - 1];
    while (depth && written < count) out[written++] = d.stack[--depth];
    if (prev >= 0 && d.nextFree < PIC_LZW_MAX_CODES) {
      d.prefix[d.nextFree] = uint16_t(prev);
      d.suffix[d.nextFree] = first;
      ++d.nextFree;
      if (d.nextFree == (1u << d.codeSize) && d.codeSize < PIC_LZW_MAX_BITS) ++d.codeSize;
    }
    prev = code;
  }
  if (written != count) return 0;
  if (d.ended) return 1;
  // Whatever is left of the last sub-block, then the empty one.
  uint8_t zero;
  return picReadByte(in, &zero) && zero == 0;
}

namespace {

// Encoder string table: (prefix code, suffix byte) pairs hashed into the
// first 512 entries, collisions chained into the entries from 512 up.
struct LzwEntry {
  uint16_t next;
  uint16_t code;
  uint16_t prefix;
  uint8_t suffix;
  uint8_t used;
};

enum { kHashSize = 512, kTableSize = 4608 };

struct LzwEncoder {
  LzwEntry table[kTableSize];
  uint32_t overflow;  // next free chain entry
  uint32_t codeSize, nextFree;
  uint64_t bits;
  uint32_t bitCount;
  uint8_t block[255];
  uint32_t blockLength;
  std::vector<uint8_t>* out;
};

LzwEncoder s_encoder;

const uint32_t kClear = 256, kEnd = 257;

void ResetTable(LzwEncoder& e) {
  std::memset(e.table, 0, sizeof e.table);
  e.overflow = kHashSize;
  e.codeSize = 9;
  e.nextFree = kEnd + 1;
}

int Find(const LzwEncoder& e, uint32_t prefix, uint32_t suffix) {
  uint32_t i = (prefix + suffix) & (kHashSize - 1);
  if (!e.table[i].used) return -1;
  for (;;) {
    const LzwEntry& t = e.table[i];
    if (t.prefix == prefix && t.suffix == suffix) return t.code;
    if (!t.next) return -1;
    i = t.next;
  }
}

void Add(LzwEncoder& e, uint32_t prefix, uint32_t suffix, uint32_t code) {
  const uint32_t head = (prefix + suffix) & (kHashSize - 1);
  uint32_t i = head;
  if (e.table[head].used) {
    i = e.overflow++;  // at most 3838 codes per table: never past the end
    e.table[i].next = e.table[head].next;
    e.table[head].next = uint16_t(i);
  }
  LzwEntry& t = e.table[i];
  t.code = uint16_t(code);
  t.prefix = uint16_t(prefix);
  t.suffix = uint8_t(suffix);
  t.used = 1;
}

void FlushBlock(LzwEncoder& e) {
  if (!e.blockLength) return;
  e.out->push_back(uint8_t(e.blockLength));
  e.out->insert(e.out->end(), e.block, e.block + e.blockLength);
  e.blockLength = 0;
}

void Put(LzwEncoder& e, uint32_t code) {
  e.bits |= uint64_t(code) << e.bitCount;
  e.bitCount += e.codeSize;
  while (e.bitCount >= 8) {
    e.block[e.blockLength++] = uint8_t(e.bits);
    e.bits >>= 8;
    e.bitCount -= 8;
    if (e.blockLength == sizeof e.block) FlushBlock(e);
  }
}

}  // namespace

void picLzwEncode(const uint8_t* src, uint32_t count, std::vector<uint8_t>* out) {
  LzwEncoder& e = s_encoder;
  e.out = out;
  e.bits = 0;
  e.bitCount = 0;
  e.blockLength = 0;
  ResetTable(e);
  Put(e, kClear);
  uint32_t sinceClear = 0;  // codes written since the last clear code
  if (count) {
    uint32_t prefix = src[0];
    for (uint32_t i = 1; i < count; ++i) {
      const uint32_t b = src[i];
      const int found = Find(e, prefix, b);
      if (found >= 0) {
        prefix = uint32_t(found);
        continue;
      }
      Put(e, prefix);
      ++sinceClear;
      Add(e, prefix, b, e.nextFree++);
      // The decoder adds each code one step later than this side, so the
      // size grows once the code 2^size itself has been given out.
      if (e.nextFree > (1u << e.codeSize) && e.codeSize < PIC_LZW_MAX_BITS) ++e.codeSize;
      if (e.nextFree == PIC_LZW_MAX_CODES) {
        Put(e, kClear);
        ResetTable(e);
        sinceClear = 0;
      }
      prefix = b;
    }
    Put(e, prefix);
    // The decoder adds one more code on reading that last string (unless it
    // came first after a clear) and may widen the end code.
    if (sinceClear && e.nextFree == (1u << e.codeSize) && e.codeSize < PIC_LZW_MAX_BITS) ++e.codeSize;
  }
  Put(e, kEnd);
  if (e.bitCount) e.block[e.blockLength++] = uint8_t(e.bits);
  if (e.blockLength == sizeof e.block) FlushBlock(e);
  FlushBlock(e);
  out->push_back(0);
}
