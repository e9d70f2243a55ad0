// Loading sample data into a handle: 16-bit PCM with unclick padding, or
// IMA ADPCM blocks (read as stored, or encoded while read).
#include <cstring>

#include "sound/codec/adpcm.h"
#include "sound/mikmod_internal.h"
#include "sound/mixer/mixer_internal.h"
#include "sound/pools/sound_memory.h"
#include "sound/reader/sample_reader.h"
#include "sound/sample_flags.h"

namespace {

constexpr int kUnclickSamples = 16;
// Sizes are computed in 64 bits from the file's lengths; a block beyond what
// a pool can hold is refused instead of wrapping around.
constexpr uint64_t kMaxSampleBytes = 0xFFFFFF00u;

void* AllocSample(uint64_t bytes) {
  if (bytes > kMaxSampleBytes) return nullptr;
  return _mm_malloc_sample(static_cast<size_t>(bytes));
}

int ByteFrom(MREADER* reader) {
  if (!reader) return 0;
  int b = reader->Get(reader);
  return b < 0 ? 0 : b;
}

// The file's nibbles and block-state table as they are stored.
void ReadStoredAdpcm(SAMPLOAD* load, uint8_t* data, ULONG length) {
  uint64_t nibbleBytes = Adpcm_NibbleBytes(length);
  for (uint64_t i = 0; i < nibbleBytes; ++i) data[i] = static_cast<uint8_t>(ByteFrom(load->reader));
  uint8_t* table = data + nibbleBytes;
  bool bigEndian = (load->infmt & SF_BIG_ENDIAN) != 0;
  for (uint64_t e = 0; e < Adpcm_TableEntries(length); ++e) {
    int16_t w[2];
    for (int16_t& word : w) {
      int a = ByteFrom(load->reader);
      int b = ByteFrom(load->reader);
      word = static_cast<int16_t>(bigEndian ? (a << 8) | b : a | (b << 8));
    }
    Adpcm_SetTableEntry(table, static_cast<uint32_t>(e), AdpcmState{w[1], w[0]});
  }
}

// Encodes the sample while it is read, from its first source sample on, then
// builds the block-state table over the whole nibble area.
bool EncodeWhileReading(SAMPLOAD* load, uint8_t* data, ULONG length) {
  uint8_t* table = data + Adpcm_NibbleBytes(length);
  Adpcm_ResetState();
  Adpcm_EncodeBegin(data, table);
  int16_t chunk[512];
  uint8_t* out = data;
  const uint8_t* memory = static_cast<const uint8_t*>(g_Mixer.memoryPointer);
  ULONG memorySamples = memory ? length / 2 : 0;  // the memory source holds length bytes
  for (ULONG done = 0; done < length;) {
    ULONG n = length - done < 512 ? length - done : 512;
    if (g_Mixer.memorySource) {
      for (ULONG i = 0; i < n; ++i) {
        ULONG k = done + i;
        chunk[i] = k < memorySamples ? static_cast<int16_t>(memory[2 * k] | (memory[2 * k + 1] << 8)) : 0;
      }
    } else if (SL_Load(chunk, load, n)) {
      return false;
    }
    for (ULONG i = 0; i < n; ++i) out += Adpcm_EncodeNext(out, chunk[i]);
    done += n;
  }
  // Whole bytes of the nibble area: its tail past the samples is zero.
  Adpcm_BuildStateTable(data, static_cast<uint32_t>(Adpcm_NibbleBytes(length) * 2), table);
  return true;
}

SWORD LoadCompressed(SAMPLOAD* load, SAMPLE* s, int handle) {
  ULONG length = s->length;
  uint64_t bytes = (static_cast<uint64_t>(length) / kAdpcmBlockSamples) * 8 + 8 + Adpcm_NibbleBytes(length);
  auto* data = static_cast<uint8_t*>(AllocSample(bytes));
  if (!data) {
    MikMod_errno = MMERR_SAMPLE_TOO_BIG;
    return -1;
  }
  if (s->flags & SF_ADPCM_STORED) {
    ReadStoredAdpcm(load, data, length);
  } else if (!EncodeWhileReading(load, data, length)) {
    _mm_free_sample(data);
    return -1;
  }
  load->outfmt |= SF_ADPCM;
  s->flags |= SF_ADPCM;
  g_Mixer.samples[handle] = data;
  g_Mixer.lengths[handle] = length;
  return static_cast<SWORD>(handle);
}

void Unclick(int16_t* data, const SAMPLE* s) {
  ULONG length = s->length;
  if (s->flags & SF_LOOP) {
    ULONG loopStart = s->loopstart;
    ULONG loopEnd = s->loopend;
    for (ULONG t = 0; t < kUnclickSamples; ++t) {
      if (s->flags & SF_BIDI) {
        // Mirrored around the loop end, never before the loop's start.
        int64_t from = static_cast<int64_t>(loopEnd) - t - 1;
        if (from < static_cast<int64_t>(loopStart)) from = loopStart;
        data[loopEnd + t] = data[from];
      } else {
        data[loopEnd + t] = data[loopStart + t];
      }
    }
  } else {
    for (ULONG t = 0; t < kUnclickSamples; ++t) data[length + t] = 0;
  }
}

SWORD LoadPcm(SAMPLOAD* load, SAMPLE* s, int handle) {
  ULONG length = s->length;
  if (s->flags & SF_ADPCM_STORED) {
    // The stored size comes from the file: the block is never smaller than
    // the layout the decoder reads for this length.
    uint64_t stored = s->susend;
    uint64_t layout = Adpcm_NibbleBytes(length) + Adpcm_TableEntries(length) * kAdpcmTableEntryBytes;
    uint64_t bytes = (stored > layout ? stored : layout) + 32;
    auto* data = static_cast<uint8_t*>(AllocSample(bytes));
    if (!data) {
      MikMod_errno = MMERR_SAMPLE_TOO_BIG;
      return -1;
    }
    if (SL_Load(data, load, static_cast<ULONG>(stored / 2))) {
      _mm_free_sample(data);
      return -1;
    }
    // Held compressed: the zeros after the stored bytes are the only padding.
    load->outfmt |= SF_ADPCM;
    s->flags |= SF_ADPCM;
    g_Mixer.samples[handle] = data;
    g_Mixer.lengths[handle] = length;
    return static_cast<SWORD>(handle);
  }

  auto* data = static_cast<int16_t*>(AllocSample(static_cast<uint64_t>(length) * 2 + 40));
  if (!data) {
    MikMod_errno = MMERR_SAMPLE_TOO_BIG;
    return -1;
  }
  if (g_Mixer.memorySource) {
    if (g_Mixer.memoryPointer) std::memcpy(data, g_Mixer.memoryPointer, length);
  } else if (SL_Load(data, load, length)) {
    _mm_free_sample(data);
    return -1;
  }
  Unclick(data, s);
  g_Mixer.samples[handle] = data;
  g_Mixer.lengths[handle] = length;
  return static_cast<SWORD>(handle);
}

}  // namespace

extern "C" SWORD VC1_SampleLoad(struct SAMPLOAD* load, int type) {
  if (type == MD_HARDWARE || !load || !load->sample) return -1;
  if (!g_Mixer.samples) {
    MikMod_errno = MMERR_INITIALIZING_MIXER;
    return -1;
  }
  int handle = 0;
  while (handle < kMixerSampleHandles && g_Mixer.samples[handle]) ++handle;
  if (handle == kMixerSampleHandles) {
    MikMod_errno = MMERR_OUT_OF_HANDLES;
    return -1;
  }
  SAMPLE* s = load->sample;
  if (s->loopend > s->length) s->loopend = s->length;
  if (s->loopstart >= s->loopend) s->flags &= ~SF_LOOP;
  SL_SampleSigned(load);
  SL_Sample8to16(load);
  return g_Mixer.adpcmStorage ? LoadCompressed(load, s, handle) : LoadPcm(load, s, handle);
}
