// IT 2.14 unpacking: variable-width deltas with in-band width changes.
#include "sound/reader/it_unpack.h"

namespace {

// Unpacks a block of samples stored as deltas whose bit width changes on codes mixed in with the
// data. ItUnpack_BeginBlock must run first for each block; ItUnpack_Decode then pulls codes
// through TakeBits, which joins bits across bytes, and adds each delta to the running value.
// Width, leftover bits and last value live in the state, so a block can be decoded over several
// calls. Exhausted input reads as zero bits.
uint32_t TakeBits(ItUnpackState* s, MREADER* reader, int need) {
  uint32_t v = 0;
  int have = 0;
  while (need > 0) {
    if (s->bufferBits == 0) {
      int byte = 0;
      if (s->bytesLeft > 0) {
        --s->bytesLeft;
        byte = reader->Get(reader);
        if (byte < 0) byte = 0;
      }
      s->buffer = static_cast<uint32_t>(byte) & 0xFF;
      s->bufferBits = 8;
    }
    int take = need < s->bufferBits ? need : s->bufferBits;
    v |= (s->buffer & ((1u << take) - 1)) << have;
    s->buffer >>= take;
    s->bufferBits -= take;
    need -= take;
    have += take;
  }
  return v;
}

}  // namespace

void ItUnpack_BeginBlock(ItUnpackState* state, bool sixteenBits, MREADER* reader) {
  state->bits = sixteenBits ? 17 : 9;
  state->buffer = 0;
  state->bufferBits = 0;
  state->last = 0;
  int lo = reader->Get(reader);
  int hi = reader->Get(reader);
  state->bytesLeft = static_cast<uint32_t>((lo < 0 ? 0 : lo) | ((hi < 0 ? 0 : hi) << 8));
}

int ItUnpack_Decode(ItUnpackState* s, bool sixteenBits, MREADER* reader, int16_t* out, int count) {
  const int valueBits = sixteenBits ? 16 : 8;
  const int escapeBits = sixteenBits ? 4 : 3;
  const int widest = valueBits + 1;
  // A local is enough: the loop ends normally only after a sample is stored, so no escape is
  // pending between calls.
  bool escaped = false;
  int done = 0;
  while (done < count) {
    if (s->bits > widest || s->bits < 1) {  // no such width: checked before reading it
      MikMod_errno = MMERR_ITPACK_INVALID_DATA;
      return 0;
    }
    uint32_t v = TakeBits(s, reader, escaped ? escapeBits : s->bits);
    if (escaped) {
      escaped = false;
      int width = static_cast<int>(v) + 1;
      // The current width is skipped as pointless: at width 4, a code of 2 gives 3 and a code of 3
      // gives 5.
      s->bits = width < s->bits ? width : width + 1;
      continue;
    }
    if (s->bits < 7) {
      if (v == (1u << (s->bits - 1))) {
        escaped = true;
        continue;
      }
    } else if (s->bits < widest) {
      // For 8-bit data at width 7, b is 63 - 4 = 59, so values 60 to 67 change the width and the
      // others are deltas.
      uint32_t b = (((sixteenBits ? 0xFFFFu : 0xFFu) >> (widest - s->bits)) - (sixteenBits ? 8 : 4));
      uint32_t span = sixteenBits ? 16 : 8;
      if (v > b && v <= b + span) {
        int width = static_cast<int>(v - b);
        s->bits = width < s->bits ? width : width + 1;
        continue;
      }
    } else {
      uint32_t top = 1u << valueBits;
      if (v >= top) {
        // In 8-bit data 260 selects width 5, while 300 gives 45, which the check at the loop's top
        // refuses.
        s->bits = static_cast<int>(v - top) + 1;
        continue;
      }
    }
    int32_t delta = static_cast<int32_t>(v);
    // At width 4, 13 becomes -3. Wider codes need no extension because the narrowing casts below
    // wrap them.
    if (s->bits < valueBits) {  // sign-extend from the width
      int shift = 32 - s->bits;
      delta = static_cast<int32_t>(static_cast<uint32_t>(delta) << shift) >> shift;
    }
    if (sixteenBits) {
      s->last = static_cast<int16_t>(static_cast<uint16_t>(s->last + delta));
      out[done++] = static_cast<int16_t>(s->last);
    } else {
      s->last = static_cast<int8_t>(static_cast<uint8_t>(s->last + delta));
      out[done++] = static_cast<int16_t>(s->last * 256);
    }
  }
  return done;
}
