// The software mixer: 16 looping voices at 44,100 Hz, 16-bit mono as the game
// runs it (and stereo with interpolation), samples held as PCM or as IMA
// ADPCM blocks. Reports mixed output frames per CPU second.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "sound/mikmod_internal.h"
#include "sound/mixer/mixer.h"
#include "sound/pools/sound_pool.h"
#include "sound/reader/sample_reader.h"

namespace {

// Each benchmark hands Mix a storage form and a mode. SetUp rebuilds the sound pools and the
// mixer, then synthesises, loads and starts one sample per voice, so synthesis and loading stay
// outside the timed loop. That loop only asks the mixer for blocks of output. The pools and mixer
// settings are globals shared by all four runs, so every run starts by setting them again.
constexpr int kVoices = 16;
constexpr int kRate = 44100;
constexpr int kFramesPerWrite = 4096;
constexpr ULONG kSampleLength = 44100;

alignas(16) uint8_t g_general[1 << 20];
alignas(16) uint8_t g_samples[8 << 20];

struct Reader {
  MREADER base;
  const uint8_t* data;
  size_t size;
  size_t pos;
};

// The pools must be ready before VC_Init and the loads, and the ADPCM switch must be set before
// the first VC_SampleLoad.
void SetUp(bool adpcm, UWORD mode) {
  std::memset(g_SoundPools, 0, sizeof(g_SoundPools));
  SoundPool_Init(&g_SoundPools[0], g_general, g_general + sizeof g_general);
  SoundPool_Init(&g_SoundPools[1], g_samples, g_samples + sizeof g_samples);
  SoundPool_Init(&g_SoundPools[2], SoundPool_StaticArea(), SoundPool_StaticArea() + kSoundPoolStaticSize);
  SoundPool_Select(0);
  VC1_Exit();
  md_mixfreq = kRate;
  md_mode = mode;
  md_softchn = kVoices;
  md_reverb = 0;
  VC_Init();
  VC_SetNumVoices();
  VC_PlayStart();
  VC_SetAdpcmStorage(adpcm ? 1 : 0);

  std::vector<uint8_t> bytes(kSampleLength * 2);
  for (int v = 0; v < kVoices; ++v) {
    for (ULONG i = 0; i < kSampleLength; ++i) {
      // The two sines peak at 8000 + 3000 = 11000 at most, so the cast to 16 bits cannot overflow.
      auto s = static_cast<int16_t>(8000 * std::sin(i * (0.01 + v * 0.003)) + 3000 * std::sin(i * 0.17));
      bytes[2 * i] = static_cast<uint8_t>(s);
      bytes[2 * i + 1] = static_cast<uint8_t>(static_cast<uint16_t>(s) >> 8);
    }
    Reader r{{}, bytes.data(), bytes.size(), 0};
    // The cast back to Reader works because base is its first member, so both share one address.
    r.base.Get = [](MREADER* m) -> int {
      auto* b = reinterpret_cast<Reader*>(m);
      return b->pos < b->size ? b->data[b->pos++] : EOF;
    };
    // Seeking moves nothing yet reports success, so the bytes come strictly in order from pos 0.
    r.base.Seek = [](MREADER*, long, int) -> int { return 0; };
    SAMPLE s{};
    s.flags = SF_16BITS | SF_SIGNED | SF_LOOP;
    s.length = kSampleLength;
    s.loopstart = 100;
    s.loopend = kSampleLength;
    SAMPLOAD l{};
    l.infmt = l.outfmt = SF_16BITS | SF_SIGNED;
    l.length = kSampleLength;
    l.sample = &s;
    l.reader = &r.base;
    // Pool 1 is current only during the load; as PCM, 16 samples of 88,200 bytes take about 1.4 MB
    // of its 8 MB.
    SoundPool_Select(1);
    SL_Init(&l);
    SWORD h = VC_SampleLoad(&l, MD_SOFTWARE);
    SL_Exit(&l);
    SoundPool_Select(0);
    UWORD flags = static_cast<UWORD>(s.flags | l.outfmt);
    VC_VoicePlay(static_cast<UBYTE>(v), h, 0, s.length, s.loopstart, s.loopend, flags);
    VC_VoiceSetVolume(static_cast<UBYTE>(v), 128);
    VC_VoiceSetPanning(static_cast<UBYTE>(v), static_cast<ULONG>(v * 16));
    VC_VoiceSetFrequency(static_cast<UBYTE>(v), static_cast<ULONG>(kRate / 2 + v * 4000));  // 0.5x .. 1.9x
  }
  VC_SetAdpcmStorage(0);
}

void Mix(benchmark::State& state, bool adpcm, UWORD mode) {
  SetUp(adpcm, mode);
  const int channels = (mode & DMODE_STEREO) ? 2 : 1;
  std::vector<int16_t> out(static_cast<size_t>(kFramesPerWrite) * channels);
  for (auto _ : state) {
    // The length is in bytes: 4096 frames make 8,192 in mono and 16,384 in stereo.
    VC_WriteBytes(reinterpret_cast<SBYTE*>(out.data()), static_cast<ULONG>(out.size() * 2));
    benchmark::DoNotOptimize(out.data());
  }
  // A stereo pair counts as one frame, so mono and stereo rates compare directly.
  state.counters["frames"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kFramesPerWrite, benchmark::Counter::kIsRate);
  VC1_Exit();
}

void BM_MixMonoPcm(benchmark::State& state) { Mix(state, false, DMODE_16BITS | DMODE_SOFT_SNDFX); }
void BM_MixMonoAdpcm(benchmark::State& state) { Mix(state, true, DMODE_16BITS | DMODE_SOFT_SNDFX); }
void BM_MixStereoInterpPcm(benchmark::State& state) {
  Mix(state, false, DMODE_16BITS | DMODE_STEREO | DMODE_INTERP | DMODE_SOFT_SNDFX);
}
void BM_MixStereoInterpAdpcm(benchmark::State& state) {
  Mix(state, true, DMODE_16BITS | DMODE_STEREO | DMODE_INTERP | DMODE_SOFT_SNDFX);
}

BENCHMARK(BM_MixMonoPcm);
BENCHMARK(BM_MixMonoAdpcm);
BENCHMARK(BM_MixStereoInterpPcm);
BENCHMARK(BM_MixStereoInterpAdpcm);

}  // namespace

BENCHMARK_MAIN();
