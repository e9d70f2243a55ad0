// The sound layer over test-owned memory, with the DirectSound substitute on
// a fake clock (no device unless a test switches it on) and no OpenAL
// unless a test installs the fake one. The library is stopped after each
// test.
#pragma once
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gl/al_loader.h"
#include "platform/sound/dsound.h"
#include "sound/drivers/drv_dsraw.h"
#include "sound/drivers/drv_openal_stream.h"
#include "sound/layer/vorozu.h"
#include "sound/mixer/mixer.h"
#include "sound/pools/sound_pool.h"

class SoundLayerFixture : public ::testing::Test {
 protected:
  static constexpr uint32_t kMusicBytes = 1 << 20;
  static constexpr uint32_t kSampleBytes = 4 << 20;

  void SetUp() override {
    block_.assign((kMusicBytes + kSampleBytes) / 8, 0);
    VorozuMemory memory{kMusicBytes, kSampleBytes, kMusicBytes + kSampleBytes, block_.data()};
    ASSERT_EQ(Vorozu_SetupMemory(&memory), 1);
    vrDSoundSetDevicePresent(0);
    vrDSoundSetClock(&SoundLayerFixture::Clock, this);
    vrDSoundClearPlayed();
    vrDSoundFailCreateBuffer(0);
    vrDSoundFailPosition(0);
    vrAL = vrALEntryPoints();
    drv_openal_SetLoader([] { return 0; });
    md_device = 0;
    md_volume = md_musicvolume = md_sndfxvolume = 128;
    md_reverb = 0;
    md_pansep = 128;
    MikMod_errno = 0;
    VC_SetAdpcmStorage(0);
  }
  void TearDown() override {
    for (const std::string& p : files_) std::remove(p.c_str());
    if (Vorozu_Started()) Vorozu_Exit();
    drv_openal_SetLoader(nullptr);
    vrAL = vrALEntryPoints();
    vrDSoundSetClock(nullptr, nullptr);
    vrDSoundSetDevicePresent(0);
    VC_SetAdpcmStorage(0);
    std::memset(g_SoundPools, 0, sizeof g_SoundPools);
  }
  // The start-up's call: 44,100 Hz mono 16-bit, 16 effect voices, length 16.
  // The library keeps the driver it found in md_device: 0 looks again.
  int StartAsTheGameDoes() { return Init(44100, 0, 1, 16, 16); }
  int Init(uint16_t rate, int stereo, int sixteen, int effects, int length) {
    md_device = 0;
    return Vorozu_Init(rate, stereo, sixteen, 0, 0, effects, length);
  }
  // Writes the bytes to a file of this test's own and loads it through the
  // layer (null when it is no sound).
  SAMPLE* LoadFile(const std::vector<uint8_t>& bytes) {
    const std::string path = ::testing::TempDir() + "vivar_sound_" + std::to_string(getpid()) + "_" +
                             std::to_string(files_.size()) + ".wav";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return nullptr;
    files_.push_back(path);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    vrFile file = vrFileOpen(path.c_str());
    if (!file) return nullptr;
    SAMPLE* s = Vorozu_LoadWav(file);
    vrFileClose(file);
    return s;
  }
  void AdvanceMs(double ms) { nowUs_ += static_cast<uint64_t>(ms * 1000); }
  const char* DriverName() const { return md_driver ? md_driver->Name : ""; }

  uint64_t nowUs_ = 1000000;

 private:
  std::vector<std::string> files_;
  static uint64_t Clock(void* self) { return static_cast<SoundLayerFixture*>(self)->nowUs_; }
  std::vector<uint64_t> block_;
};
