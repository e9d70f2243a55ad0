// One scenario of effects (forward, ping-pong and reverse loops, volume
// changes, a stop) through both output paths: the DirectSound substitute's
// played stream and OpenAL Soft's wave-file back end each hold the mixer's
// own output, sample for sample. The events run from the mixer's tick hook,
// so they fall on the same output samples whatever the drivers' timing.
// Writes sound_scenario_openal.wav and sound_scenario_dsound.wav beside the
// test for listening.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "sound/loader/sample_loader.h"
#include "tests/sound/layer_fixture.h"
#include "tests/sound/sound_files.h"

extern "C" {
void Voice_Play_internal(SBYTE voice, SAMPLE* sample, ULONG start);
void Voice_SetVolume_internal(SBYTE voice, UWORD volume);
void Voice_SetPanning_internal(SBYTE voice, ULONG panning);
void Voice_Stop_internal(SBYTE voice);
}

namespace {

using namespace soundfiles;

constexpr int kScenarioTicks = 60;  // 882 frames each at 44,100 Hz: 1.2 s

struct Scenario {
  SAMPLE* forward = nullptr;
  SAMPLE* pingpong = nullptr;
  SAMPLE* reverse = nullptr;
  SAMPLE* once = nullptr;
  bool armed = false;
  int tick = 0;
  std::vector<int16_t> direct;  // everything the mixer wrote, in order
  std::vector<long> voices;     // at each tick, each event voice's position (-1: stopped)
};
Scenario g_scene;

// The tick hook: the events, on voices of their own.
void ScenarioTick() {
  if (!g_scene.armed || g_scene.tick > kScenarioTicks) return;
  for (UBYTE v = 0; v < 4; ++v) g_scene.voices.push_back(VC1_VoiceStopped(v) ? -1 : VC1_VoiceGetPosition(v));
  switch (g_scene.tick++) {
    case 0: Voice_Play_internal(0, g_scene.forward, 0); Voice_SetVolume_internal(0, 255); break;
    case 4: Voice_Play_internal(1, g_scene.pingpong, 0); Voice_SetVolume_internal(1, 200); break;
    case 9: Voice_Play_internal(2, g_scene.reverse, g_scene.reverse->loopend); Voice_SetVolume_internal(2, 160); break;
    case 15: Voice_SetVolume_internal(0, 60); break;
    case 22: Voice_Stop_internal(1); break;
    case 30: Voice_Play_internal(3, g_scene.once, 0); Voice_SetVolume_internal(3, 255); break;
    case 38: Voice_SetVolume_internal(2, 255); break;
    case 50: for (SBYTE v = 0; v < 4; ++v) Voice_Stop_internal(v); break;
    default: break;
  }
}

void DirectOutput(unsigned char* data, unsigned long frames) {
  const auto* s = reinterpret_cast<const int16_t*>(data);
  g_scene.direct.insert(g_scene.direct.end(), s, s + frames);
}

SAMPLE* Looped(const std::vector<int16_t>& pcm, UWORD loopFlags, ULONG start, ULONG end) {
  std::vector<uint8_t> wav = Wav16(pcm, 22050);
  SAMPLE* s = Sample_LoadMem(reinterpret_cast<const char*>(wav.data()), static_cast<int>(wav.size()));
  if (!s) return nullptr;
  s->flags = static_cast<UWORD>((s->flags & ~kVorozuLoopFlags) | loopFlags);
  s->loopstart = start;
  s->loopend = end;
  return s;
}

std::vector<int16_t> Tone(size_t n, int period, int amplitude) {
  std::vector<int16_t> v(n);
  for (size_t i = 0; i < n; ++i) {
    int phase = static_cast<int>(i % period);
    v[i] = static_cast<int16_t>((phase < period / 2 ? phase : period - phase) * 4 * amplitude / period - amplitude);
  }
  return v;
}

class SoundScenario : public SoundLayerFixture {
 protected:
  void SetUp() override {
    SoundLayerFixture::SetUp();
    g_scene = Scenario();
    oldPlayer_ = MikMod_RegisterPlayer(ScenarioTick);
  }
  void TearDown() override {
    VC_SetCallback(nullptr);
    SoundLayerFixture::TearDown();
    MikMod_RegisterPlayer(oldPlayer_);
  }
  // Loads the effects, then lets the scenario run from the next tick.
  void Arm() {
    g_scene.forward = Looped(Tone(6000, 100, 9000), SF_LOOP, 1000, 5000);
    g_scene.pingpong = Looped(Tone(5000, 37, 7000), SF_LOOP | SF_BIDI, 500, 4000);
    g_scene.reverse = Looped(Tone(7000, 250, 8000), SF_LOOP | SF_REVERSE, 2000, 6000);
    g_scene.once = Looped(Tone(9000, 60, 12000), 0, 0, 9000);
    ASSERT_TRUE(g_scene.forward && g_scene.pingpong && g_scene.reverse && g_scene.once);
    VC_SetCallback(DirectOutput);
    g_scene.armed = true;
  }
  void Free() {
    for (SAMPLE* s : {g_scene.forward, g_scene.pingpong, g_scene.reverse, g_scene.once}) Sample_Free(s);
  }
  MikMod_player_t oldPlayer_ = nullptr;
};

// The loud part of the direct output must be there, and be heard.
void ExpectScenarioRan(const std::vector<int16_t>& direct) {
  int loud = 0;
  for (int16_t s : direct) loud += s > 1000 || s < -1000;
  EXPECT_GT(loud, 10000);
}

TEST_F(SoundScenario, TheSubstitutesPlayedStreamIsTheMixersOutput) {
  vrDSoundSetDevicePresent(1);
  ASSERT_EQ(StartAsTheGameDoes(), 1);
  ASSERT_STREQ(DriverName(), "DirectSound Raw");
  // Play start mixed half the buffer before the callback was set: that
  // part is silence, and the direct output starts after it.
  const uint32_t before = drv_dsraw_Figures().half;
  Arm();
  while (g_scene.tick <= kScenarioTicks) {
    AdvanceMs(1000.0 / 240);
    MikMod_Update();
  }
  for (int i = 0; i < 200; ++i) {  // let the cursor pass everything written
    AdvanceMs(5);
    MikMod_Update();
  }
  const auto* played = reinterpret_cast<const int16_t*>(vrDSoundPlayedData());
  const size_t playedFrames = vrDSoundPlayedBytes() / 2;
  ASSERT_GT(playedFrames, before / 2 + g_scene.direct.size() / 2);
  for (size_t i = 0; i < before / 2; ++i) ASSERT_EQ(played[i], 0) << i;
  size_t compared = 0;
  for (size_t i = 0; i < g_scene.direct.size() && before / 2 + i < playedFrames; ++i, ++compared)
    ASSERT_EQ(played[before / 2 + i], g_scene.direct[i]) << "frame " << i;
  EXPECT_GT(compared, static_cast<size_t>(kScenarioTicks) * 882);
  ExpectScenarioRan(g_scene.direct);
  EXPECT_EQ(vrDSoundWritePlayedWav("sound_scenario_dsound.wav"), 1);
  Free();
}

TEST_F(SoundScenario, OpenALSoftsWaveOutputIsTheMixersOutput) {
  // Named for this process: another run of the test at the same time (a
  // second build tree) writes files of its own.
  const std::string tag = std::to_string(getpid());
  const std::string wave = ::testing::TempDir() + "vivar_scenario_openal_" + tag + ".wav";
  const std::string conf = ::testing::TempDir() + "vivar_alsoft_" + tag + ".conf";
  {
    std::ofstream c(conf);
    c << "[general]\ndrivers = wave\nchannels = mono\nsample-type = int16\nfrequency = 44100\n"
         "output-limiter = false\ndither = false\n[wave]\nfile = "
      << wave << "\n";
  }
  setenv("ALSOFT_CONF", conf.c_str(), 1);
  std::remove(wave.c_str());
  drv_openal_SetLoader(nullptr);  // the real library
  if (!vrLoadOpenAL()) GTEST_SKIP() << "OpenAL Soft is not installed";
  ASSERT_EQ(StartAsTheGameDoes(), 1);
  ASSERT_STREQ(DriverName(), "OpenAL");
  Arm();
  // Real time: the wave back end writes as it plays; updates every 5 ms
  // keep its four 50 ms buffers queued.
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  int after = 0;
  while (after < 80 && std::chrono::steady_clock::now() < until) {
    MikMod_Update();
    if (g_scene.tick > kScenarioTicks) ++after;  // then 400 ms more to play it out
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_GT(g_scene.tick, kScenarioTicks);
  Vorozu_Exit();  // closes the device: the back end finishes its file
  vrUnloadOpenAL();
  unsetenv("ALSOFT_CONF");

  std::ifstream in(wave, std::ios::binary);
  std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(file.size(), 44u) << "no wave file from OpenAL Soft";
  EXPECT_EQ(file[22], 1);   // mono
  EXPECT_EQ(file[34], 16);  // 16-bit
  // The back end may write an extended format chunk: find "data".
  size_t at = 12, data = 0, bytes = 0;
  while (at + 8 <= file.size()) {
    size_t len = file[at + 4] | (file[at + 5] << 8) | (file[at + 6] << 16) | (static_cast<size_t>(file[at + 7]) << 24);
    if (std::memcmp(file.data() + at, "data", 4) == 0) {
      data = at + 8;
      bytes = std::min(len, file.size() - data);
      break;
    }
    at += 8 + len;
  }
  ASSERT_NE(data, 0u);
  std::vector<int16_t> out(bytes / 2);
  std::memcpy(out.data(), file.data() + data, out.size() * 2);

  // The direct output starts with the silence mixed before the first event;
  // line the first sound of both up.
  const std::vector<int16_t>& direct = g_scene.direct;
  size_t d = 0, w = 0;
  while (d < direct.size() && direct[d] == 0) ++d;
  while (w < out.size() && out[w] == 0) ++w;
  ASSERT_LT(d, direct.size());
  ASSERT_LT(w, out.size());
  ASSERT_GE(w, d);
  size_t j = w - d, inserted = 0, compared = 0;
  for (size_t i = 0; i < direct.size() && j < out.size(); ++i, ++j, ++compared) {
    // A late update would leave the source short: the back end plays
    // silence between two buffers (the driver restarts the source). Such
    // gaps may only fall on buffer boundaries.
    while (out[j] != direct[i] && i % kOpenALFramesPerBuffer == 0 && out[j] == 0 && j + 1 < out.size()) {
      ++j;
      ++inserted;
    }
    ASSERT_EQ(out[j], direct[i]) << "frame " << i << " of the mixer's output";
  }
  EXPECT_GT(compared, static_cast<size_t>(kScenarioTicks) * 882);
  // A loaded machine may stall the updates past the queue's 200 ms: the
  // gaps are reported, every mixed sample still came out, in order.
  RecordProperty("silent_frames_inserted", static_cast<int>(inserted));
  if (inserted) std::printf("underruns: %zu silent frames between buffers\n", inserted);
  ExpectScenarioRan(direct);
  std::ofstream("sound_scenario_openal.wav", std::ios::binary)
      .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  std::remove(wave.c_str());
  std::remove(conf.c_str());
  Free();
}

// With no sound device the library's silent driver still asks for output at
// every update: the mixer moves the voices on as mixing would (the same
// positions at every tick, the same voices ended) and mixes nothing.
TEST_F(SoundScenario, WithNoDeviceTheVoicesMoveOnAndNothingIsMixed) {
  std::vector<long> mixed;
  for (bool quiet : {false, true}) {
    SCOPED_TRACE(quiet ? "quiet" : "mixing");
    g_scene = Scenario();
    ASSERT_EQ(StartAsTheGameDoes(), 1);
    ASSERT_STREQ(DriverName(), "No Sound");
    EXPECT_EQ(VC_Quiet(), 1) << "the sound layer's start with no device";
    VC_SetQuiet(quiet);  // the mixing run is the yardstick
    Arm();
    for (int update = 0; g_scene.tick <= kScenarioTicks && update < 1000; ++update) MikMod_Update();
    ASSERT_GT(g_scene.tick, kScenarioTicks);
    if (quiet) {
      EXPECT_TRUE(g_scene.direct.empty()) << "nothing mixed";
      EXPECT_EQ(g_scene.voices, mixed);
    } else {
      ExpectScenarioRan(g_scene.direct);
      mixed = g_scene.voices;
    }
    Free();
    Vorozu_Exit();
    EXPECT_EQ(VC_Quiet(), 0) << "the next start begins unquiet";
  }
  // The yardstick saw the voices move: the first one at every tick before
  // its loop's end, the second stopped at tick 22, all of them at tick 50.
  ASSERT_EQ(mixed.size(), (kScenarioTicks + 1) * 4u);
  for (int t = 2; t <= 10; ++t) EXPECT_GT(mixed[4 * t], mixed[4 * (t - 1)]) << "tick " << t;
  EXPECT_GT(mixed[4 * 20 + 1], 0);
  EXPECT_EQ(mixed[4 * 25 + 1], -1);
  for (int v = 0; v < 4; ++v) EXPECT_EQ(mixed[4 * 55 + v], -1) << "voice " << v;
}

// A device mixes whatever the volume: Mute turns the volume down, and the
// output still comes from the mixer.
TEST_F(SoundScenario, WithADeviceEveryVolumeIsMixed) {
  for (int volume : {128, 0}) {
    SCOPED_TRACE(volume);
    g_scene = Scenario();
    vrDSoundSetDevicePresent(1);
    ASSERT_EQ(StartAsTheGameDoes(), 1);
    ASSERT_STREQ(DriverName(), "DirectSound Raw");
    EXPECT_EQ(VC_Quiet(), 0);
    md_volume = static_cast<UBYTE>(volume);
    Arm();
    for (int update = 0; g_scene.tick <= kScenarioTicks && update < 2000; ++update) {
      AdvanceMs(1000.0 / 240);
      MikMod_Update();
    }
    ASSERT_GT(g_scene.tick, kScenarioTicks);
    EXPECT_GE(g_scene.direct.size(), static_cast<size_t>(kScenarioTicks) * 882);
    if (volume) ExpectScenarioRan(g_scene.direct);
    Free();
    Vorozu_Exit();
  }
}

}  // namespace
