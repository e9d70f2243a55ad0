// Reading sample data: chunks of raw or IT-packed input turned into the
// mixer's form.
#include "sound/reader/it_unpack.h"
#include "sound/reader/sample_reader.h"
#include "sound/reader/sample_reader_internal.h"

namespace {

// Turns sample input into the output format, at most one chunk at a time. SL_Load checks the load
// and starts the shared state when no buffer is held, then Read fills that buffer with raw or
// unpacked IT data, both as 16-bit values. Delta decoding, sign change, averaging and narrowing
// follow in that order. The predictor and IT state live in g_SampleReader, so a later call goes on
// where the last one stopped.
int ByteOf(MREADER* reader) {
  int b = reader->Get(reader);
  return b < 0 ? 0 : b;  // past the end: silence
}

void ReadRaw(MREADER* reader, UWORD infmt, int16_t* out, int count) {
  if (infmt & SF_16BITS) {
    for (int i = 0; i < count; ++i) {
      int a = ByteOf(reader);
      int b = ByteOf(reader);
      // Bytes 0x12, 0x34 give 0x1234 when big-endian, else 0x3412.
      uint16_t w = (infmt & SF_BIG_ENDIAN) ? static_cast<uint16_t>((a << 8) | b) : static_cast<uint16_t>(a | (b << 8));
      out[i] = static_cast<int16_t>(w);
    }
  } else {
    // An 8-bit sample goes into the high byte (0x80 becomes -32768), so the later steps handle one
    // width.
    for (int i = 0; i < count; ++i) out[i] = static_cast<int16_t>(static_cast<int8_t>(ByteOf(reader)) * 256);
  }
}

BOOL Read(void* buffer, SAMPLOAD* s, ULONG length) {
  auto* bytes = static_cast<int8_t*>(buffer);
  auto* words = static_cast<int16_t*>(buffer);
  int16_t* chunk = g_SampleReader.buffer;
  const bool sixteen = (s->infmt & SF_16BITS) != 0;
  ItUnpackState& it = g_SampleReader.it;
  uint32_t& blockLeft = g_SampleReader.itBlockLeft;

  // With a scale factor n, length counts output values: a chunk reads whole
  // groups of n inputs for them.
  const int group = s->scalefactor > 0 ? s->scalefactor : 1;
  // A factor of 3 gives 2048 - 2 = 2046 inputs, 682 whole groups, so no average is split between
  // chunks.
  const int chunkInputs = group <= kSampleReaderChunk ? kSampleReaderChunk - kSampleReaderChunk % group : kSampleReaderChunk;
  while (length) {
    uint64_t wanted = static_cast<uint64_t>(length) * group;
    int todo = wanted < static_cast<uint64_t>(chunkInputs) ? static_cast<int>(wanted) : chunkInputs;
    if (s->infmt & SF_ITPACKED) {
      // The sample count does not tell the packed size, so zero keeps SL_Exit from seeking by it.
      g_SampleReader.remaining = 0;
      if (blockLeft == 0) {
        ItUnpack_BeginBlock(&it, sixteen, s->reader);
        blockLeft = sixteen ? kItBlockSamples16 : kItBlockSamples8;
        if (s->infmt & SF_DELTA) g_SampleReader.predictor = 0;
      }
      int got = ItUnpack_Decode(&it, sixteen, s->reader, chunk, todo);
      if (got == 0) return 1;
      if (got != todo) {
        MikMod_errno = MMERR_ITPACK_INVALID_DATA;
        return 1;
      }
      blockLeft = blockLeft > static_cast<uint32_t>(todo) ? blockLeft - todo : 0;
    } else {
      ReadRaw(s->reader, s->infmt, chunk, todo);
      g_SampleReader.remaining -= todo;
    }

    if (s->infmt & SF_DELTA) {
      for (int t = 0; t < todo; ++t) {
        // The sum wraps at 16 bits: 0x7F00 + 0x0100 becomes -32768, as 127 + 1 becomes -128 in 8
        // bits.
        chunk[t] = static_cast<int16_t>(chunk[t] + g_SampleReader.predictor);
        g_SampleReader.predictor = chunk[t];
      }
    }
    if ((s->infmt ^ s->outfmt) & SF_SIGNED) {
      // An unsigned midpoint byte 0x80 arrives here as 0x8000 and becomes 0.
      for (int t = 0; t < todo; ++t) chunk[t] = static_cast<int16_t>(chunk[t] ^ 0x8000);
    }
    if (s->scalefactor > 0) {
      int out = 0;
      int t = 0;
      while (t < todo && length) {
        int32_t sum = 0;
        int n = 0;
        for (; n < s->scalefactor && t < todo; ++n, ++t) sum += chunk[t];
        // Dividing by n averages a short last group over what it holds; out stays behind t, so
        // only consumed inputs are overwritten.
        chunk[out++] = static_cast<int16_t>(sum / n);
        --length;
      }
      todo = out;
    } else {
      length -= todo;
    }
    if (s->outfmt & SF_16BITS) {
      for (int t = 0; t < todo; ++t) *words++ = chunk[t];
    } else {
      for (int t = 0; t < todo; ++t) *bytes++ = static_cast<int8_t>(chunk[t] >> 8);
    }
  }
  return 0;
}

}  // namespace

extern "C" BOOL SL_Load(void* buffer, SAMPLOAD* load, ULONG length) {
  if (!load) return 1;
  // The effect path reads nothing without a reader (the data stays as the
  // mixer allocated it: silence); the music path needs one.
  if (!load->reader) return g_SampleReader.path == MD_MUSIC ? 1 : 0;
  if (!g_SampleReader.buffer && !SL_Init(load)) return 1;
  return Read(buffer, load, length);
}
