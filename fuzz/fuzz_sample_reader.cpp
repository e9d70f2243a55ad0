// The sample reader's conversions and the IT 2.14 unpacker on arbitrary bytes,
// and stored ADPCM blocks of arbitrary content loaded and mixed.
// Input: byte 0 the input format bits, byte 1 the output format bits and the
// mode, bytes 2-4 the length (at most 70,000 samples, past two IT blocks),
// byte 5 the scale factor; the rest is the file's data. The length is also
// held to 8 samples a data byte (IT packing takes at least one bit a sample,
// the other forms a byte or more): past that every form has run out of data,
// and reading on would only spend the target's time.
#include <cstdint>
#include <cstring>
#include <vector>

#include "sound/mixer/mixer.h"
#include "sound/mikmod_internal.h"
#include "sound/pools/sound_pool.h"
#include "sound/reader/sample_reader.h"
#include "sound/sample_flags.h"

namespace {

struct BytesReader {
  MREADER base;
  const uint8_t* data;
  size_t size;
  size_t pos;
};

BytesReader* Of(MREADER* r) { return reinterpret_cast<BytesReader*>(r); }

void InitReader(BytesReader* r, const uint8_t* data, size_t size) {
  r->data = data;
  r->size = size;
  r->pos = 0;
  r->base.Seek = [](MREADER* m, long offset, int whence) -> int {
    BytesReader* b = Of(m);
    long to = whence == SEEK_SET ? offset : whence == SEEK_CUR ? static_cast<long>(b->pos) + offset : static_cast<long>(b->size) + offset;
    if (to < 0 || to > static_cast<long>(b->size)) return -1;
    b->pos = static_cast<size_t>(to);
    return 0;
  };
  r->base.Tell = [](MREADER* m) -> long { return static_cast<long>(Of(m)->pos); };
  r->base.Read = [](MREADER* m, void* out, size_t n) -> BOOL {
    BytesReader* b = Of(m);
    if (b->pos + n > b->size) return 0;
    std::memcpy(out, b->data + b->pos, n);
    b->pos += n;
    return 1;
  };
  r->base.Get = [](MREADER* m) -> int {
    BytesReader* b = Of(m);
    return b->pos < b->size ? b->data[b->pos++] : EOF;
  };
  r->base.Eof = [](MREADER* m) -> BOOL { return Of(m)->pos >= Of(m)->size; };
}

// Small pools: the mixed samples are at most 5,000 long.
alignas(16) uint8_t g_general[256 << 10];
alignas(16) uint8_t g_samples[1 << 20];

void SetUpSound() {
  std::memset(g_SoundPools, 0, sizeof(g_SoundPools));
  SoundPool_Init(&g_SoundPools[0], g_general, g_general + sizeof g_general);
  SoundPool_Init(&g_SoundPools[1], g_samples, g_samples + sizeof g_samples);
  SoundPool_Init(&g_SoundPools[2], SoundPool_StaticArea(), SoundPool_StaticArea() + kSoundPoolStaticSize);
  SoundPool_Select(0);
  md_mixfreq = 44100;
  md_mode = DMODE_16BITS | DMODE_STEREO | DMODE_INTERP | DMODE_SURROUND;
  md_softchn = 2;
  md_reverb = 0;
  VC1_Init();
  VC1_SetNumVoices();
  VC1_PlayStart();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = (SetUpSound(), true);
  (void)ready;
  if (size < 6) return 0;
  const UWORD infmt = data[0] & (SF_16BITS | SF_SIGNED | SF_BIG_ENDIAN | SF_DELTA | SF_ITPACKED);
  const UWORD outfmt = data[1] & (SF_16BITS | SF_SIGNED);
  const bool mix = (data[1] & 0x80) != 0;
  ULONG length = (data[2] | (data[3] << 8) | (data[4] << 16)) % 70001;
  const ULONG reachable = 8 * static_cast<ULONG>(size - 6) + 64;
  if (length > reachable) length = reachable;
  const int scale = data[5] % 4;
  BytesReader reader;
  InitReader(&reader, data + 6, size - 6);

  SAMPLE sample{};
  SAMPLOAD load{};
  load.sample = &sample;
  load.reader = &reader.base;
  load.length = sample.length = length;

  if (!mix) {
    load.infmt = infmt;
    load.outfmt = outfmt;
    sample.flags = infmt;
    if (scale) SL_HalveSample(&load, scale);
    std::vector<int16_t> out(length + 1);
    if (!SL_Init(&load)) return 0;
    SL_Load(out.data(), &load, sample.length);
    SL_Exit(&load);
    return 0;
  }

  // Stored ADPCM blocks as a ".tix" file holds them, then a short mix.
  length %= 5000;
  sample.length = load.length = length;
  sample.flags = SF_ADPCM_STORED | SF_ADPCM | SF_SIGNED | SF_16BITS | (data[0] & 0x80 ? SF_LOOP : 0) |
                 (data[0] & 0x40 ? SF_BIDI : 0);
  sample.loopstart = data[5] * 7u;
  sample.loopend = length - (length ? data[5] % length : 0);
  sample.susend = static_cast<ULONG>(size - 6);
  load.infmt = load.outfmt = sample.flags & kSampleFormatMask;
  VC_SetAdpcmStorage(data[1] & 0x40 ? 1 : 0);
  if (!SL_Init(&load)) return 0;
  SWORD handle = VC1_SampleLoad(&load, MD_SOFTWARE);
  SL_Exit(&load);
  VC_SetAdpcmStorage(0);
  if (handle < 0) return 0;
  sample.flags = static_cast<UWORD>((sample.flags & ~kSampleFormatMask) | load.outfmt);
  VC1_VoicePlay(0, handle, 0, sample.length, sample.loopstart, sample.loopend,
                static_cast<UWORD>(sample.flags | (data[1] & 0x20 ? SF_REVERSE : 0)));
  VC1_VoiceSetVolume(0, 256);
  VC1_VoiceSetPanning(0, data[1] & 0x10 ? PAN_SURROUND : data[2]);
  VC1_VoiceSetFrequency(0, 1000u + data[3] * 997u);
  static int16_t out[2 * 2048];
  VC1_WriteBytes(reinterpret_cast<SBYTE*>(out), sizeof out);
  VC1_VoiceStop(0);
  VC1_SampleUnload(handle);
  return 0;
}
