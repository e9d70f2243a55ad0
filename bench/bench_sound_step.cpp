// The per-frame sound step (core_SoundFadeUpdate: four library updates)
// with 16 looping effects playing, through each output driver: the
// DirectSound substitute (its clock moved one 60 Hz frame per step), OpenAL
// Soft on its "null" back end (paced in real time), and the library's
// "nosound" (which asks for a fixed 16,384 frames per update, over a quiet
// mixer: the voices move on, nothing is mixed). Reports steps per CPU second
// of the stepping thread and output frames mixed per step.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/gl/al_loader.h"
#include "platform/sound/dsound.h"
#include "sound/drivers/drv_dsraw.h"
#include "sound/drivers/drv_openal_stream.h"
#include "scene/sound/sound_samples.h"
#include "sound/layer/vorozu.h"
#include "sound/loader/sample_loader.h"

namespace {

constexpr int kEffects = 16;
alignas(16) uint8_t g_memory[(1 << 20) + (8 << 20)];
uint64_t g_us = 0;
uint64_t Clock(void*) { return g_us; }
uint64_t g_mixedFrames = 0;
void CountMixed(unsigned char*, unsigned long frames) { g_mixedFrames += frames; }

std::vector<uint8_t> Wav(int period) {
  std::vector<uint8_t> pcm;
  for (int i = 0; i < 22050; ++i) {
    int phase = i % period;
    int16_t s = static_cast<int16_t>((phase < period / 2 ? phase : period - phase) * 16000 / period - 4000);
    pcm.push_back(static_cast<uint8_t>(s));
    pcm.push_back(static_cast<uint8_t>(static_cast<uint16_t>(s) >> 8));
  }
  auto u32 = [](std::vector<uint8_t>* v, uint32_t x) {
    for (int i = 0; i < 4; ++i) v->push_back(static_cast<uint8_t>(x >> (8 * i)));
  };
  std::vector<uint8_t> out = {'R', 'I', 'F', 'F'};
  u32(&out, static_cast<uint32_t>(36 + pcm.size()));
  const uint8_t fmt[] = {'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0, 1, 0, 1, 0,
                         0x22, 0x56, 0, 0, 0x44, 0xAC, 0, 0, 2, 0, 16, 0, 'd', 'a', 't', 'a'};
  out.insert(out.end(), fmt, fmt + sizeof fmt);
  u32(&out, static_cast<uint32_t>(pcm.size()));
  out.insert(out.end(), pcm.begin(), pcm.end());
  return out;
}

enum Driver { kDirectSound, kOpenAL, kNoSound };

void SoundStep(benchmark::State& state) {
  const Driver driver = static_cast<Driver>(state.range(0));
  VorozuMemory memory{1 << 20, 8 << 20, sizeof g_memory, g_memory};
  Vorozu_SetupMemory(&memory);
  vrDSoundSetClock(Clock, nullptr);
  vrDSoundSetDevicePresent(driver == kDirectSound);
  std::string conf = "/tmp/vivar_bench_alsoft.conf";
  if (driver == kOpenAL) {
    std::ofstream(conf) << "[general]\ndrivers = null\nchannels = mono\nfrequency = 44100\n";
    setenv("ALSOFT_CONF", conf.c_str(), 1);
    drv_openal_SetLoader(nullptr);
  } else {
    drv_openal_SetLoader([] { return 0; });
  }
  md_device = 0;
  if (Vorozu_Init(44100, 0, 1, 0, 0, kEffects, 16) != 1) {
    state.SkipWithError("the sound layer did not start");
    return;
  }
  const char* expected[] = {"DirectSound Raw", "OpenAL", "No Sound"};
  if (std::string(md_driver->Name) != expected[driver]) {
    Vorozu_Exit();
    state.SkipWithError((std::string(expected[driver]) + " is not available").c_str());
    return;
  }
  std::vector<SAMPLE*> samples;
  for (int i = 0; i < kEffects; ++i) {
    std::vector<uint8_t> wav = Wav(40 + 7 * i);
    SAMPLE* s = Sample_LoadMem(reinterpret_cast<const char*>(wav.data()), static_cast<int>(wav.size()));
    if (!s) {
      state.SkipWithError("an effect did not load");
      return;
    }
    s->loopend = s->length;  // the whole sample loops
    samples.push_back(s);
    Vorozu_PlaySample(s, kVorozuPlayLoop, 128, 255, 0);
  }
  g_mixedFrames = 0;
  VC_SetCallback(CountMixed);
  const bool paced = state.range(1) != 0;
  for (auto _ : state) {
    g_us += 16667;
    core_SoundFadeUpdate();
    if (paced) {
      // Real time at 60 Hz, as in the game: OpenAL's refills fall due as it
      // plays (the wait is not timed; caches go cold across it).
      state.PauseTiming();
      std::this_thread::sleep_for(std::chrono::microseconds(16667));
      state.ResumeTiming();
    }
  }
  VC_SetCallback(nullptr);
  int playing = 0;
  for (int v = 0; v < kEffects; ++v) playing += !Vorozu_VoiceStopped(v);
  state.counters["voices"] = playing;
  state.SetItemsProcessed(state.iterations());
  // Output frames mixed per step (735 at 44,100 Hz keeps pace with 60 Hz).
  state.counters["frames/step"] = static_cast<double>(g_mixedFrames) / static_cast<double>(state.iterations());
  Vorozu_StopAllVoices();
  for (SAMPLE* s : samples) Sample_Free(s);
  Vorozu_Exit();
  vrDSoundSetDevicePresent(0);
  if (driver == kOpenAL) {
    vrUnloadOpenAL();
    unsetenv("ALSOFT_CONF");
    std::remove(conf.c_str());
  }
}

}  // namespace

// Unpaced: the substitute on its fake clock and "nosound".
BENCHMARK(SoundStep)->Args({kDirectSound, 0})->Args({kNoSound, 0})->ArgNames({"driver", "paced"});
// Paced at 60 Hz for 3 s: OpenAL (which plays in real time), and the
// substitute again as the reference for the same pacing.
BENCHMARK(SoundStep)->Args({kOpenAL, 1})->Args({kDirectSound, 1})->ArgNames({"driver", "paced"})->Iterations(180);
BENCHMARK_MAIN();
