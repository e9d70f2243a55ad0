// The DirectSound substitute: no device by default, play cursors on a fake
// clock, the played stream and its WAV file.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/sound/dsound.h"

namespace {

// Drives the DirectSound substitute with a fake microsecond clock, so sound advances by exactly
// what a test adds to g_us. The fixture installs the clock, switches the device on and empties the
// played stream before it creates the device. Bytes written through a lock go through playback
// into the played stream, which is then compared directly or as a WAV file. The clock, the device
// switch and the injected faults are global, so teardown resets them for the next test.
uint64_t g_us = 0;
uint64_t FakeClock(void*) { return g_us; }

class DSoundSubstitute : public ::testing::Test {
 protected:
  void SetUp() override {
    g_us = 5000000;
    vrDSoundSetClock(FakeClock, nullptr);
    vrDSoundSetDevicePresent(1);
    vrDSoundClearPlayed();
    ASSERT_EQ(vrDirectSoundCreate(&device_), VR_DS_OK);
    // One 16-bit channel makes a 2-byte frame, and 44,100 frames a second make 88,200 bytes a
    // second.
    format_ = {VR_WAVE_FORMAT_PCM, 1, 44100, 88200, 2, 16, 0};
  }
  void TearDown() override {
    if (device_) device_->Release();
    // Tests leave their secondary buffers unreleased, so a count of 0 shows that releasing the
    // device freed them too.
    EXPECT_EQ(vrDSoundLiveBuffers(), 0);
    vrDSoundSetDevicePresent(0);
    vrDSoundSetClock(nullptr, nullptr);
    vrDSoundFailCreateBuffer(0);
    vrDSoundFailPosition(0);
  }
  vrDirectSoundBuffer* Secondary(uint32_t bytes) {
    vrDSBufferDesc desc{VR_DSBCAPS_GETCURRENTPOSITION2, bytes, &format_};
    vrDirectSoundBuffer* b = nullptr;
    EXPECT_EQ(device_->CreateSoundBuffer(&desc, &b), VR_DS_OK);
    return b;
  }
  vrDirectSound* device_ = nullptr;
  vrWaveFormat format_{};
};

TEST(DSoundDefault, ThereIsNoDeviceUntilSwitchedOn) {
  // A non-null start value proves that a failed create clears the pointer.
  vrDirectSound* d = reinterpret_cast<vrDirectSound*>(1);
  EXPECT_EQ(vrDirectSoundCreate(&d), VR_DSERR_NODRIVER);
  EXPECT_EQ(d, nullptr);
  EXPECT_EQ(vrDSoundWritePlayedWav("unused.wav"), 0);
}

TEST_F(DSoundSubstitute, ThePlayCursorFollowsTheClockInWholeFramesAndWraps) {
  // Four fragments of 20 ms: 882 frames of 2 bytes are 1,764 bytes, so the buffer lasts 80 ms.
  vrDirectSoundBuffer* b = Secondary(1764 * 4);
  uint32_t play = 1, write = 1;
  ASSERT_EQ(b->GetCurrentPosition(&play, &write), VR_DS_OK);
  EXPECT_EQ(play, 0u);
  EXPECT_EQ(write, 0u);
  g_us += 1000000;
  b->GetCurrentPosition(&play, &write);
  EXPECT_EQ(play, 0u) << "a stopped buffer does not move";
  ASSERT_EQ(b->Play(0, 0, VR_DSBPLAY_LOOPING), VR_DS_OK);
  g_us += 20000;  // 20 ms: one 1,764-byte fragment
  b->GetCurrentPosition(&play, &write);
  EXPECT_EQ(play, 1764u);
  EXPECT_EQ(write, 1764u + 882);  // 10 ms ahead
  g_us += 11;  // 0.485 frames: no whole frame yet
  b->GetCurrentPosition(&play, nullptr);
  EXPECT_EQ(play, 1764u);
  g_us += 80000 - 11;  // 100 ms in all: 8,820 bytes in a 7,056-byte buffer
  b->GetCurrentPosition(&play, &write);
  EXPECT_EQ(play, 8820u - 7056);
  // The wrapped cursor is at 1,764 again, as it was after 20 ms; only the running total shows that
  // it went round.
  EXPECT_EQ(vrDSoundPlayedBytes(), 8820u);
  ASSERT_EQ(b->SetCurrentPosition(100), VR_DS_OK);
  g_us += 1000;
  b->GetCurrentPosition(&play, nullptr);
  // 1 ms is 44.1 frames, cut to 44, which is 88 bytes past the new position.
  EXPECT_EQ(play, 100u + 88);
  // Offsets run from 0 to 7,055, so the size itself is refused.
  EXPECT_NE(b->SetCurrentPosition(7056), VR_DS_OK);
  b->Stop();
}

TEST_F(DSoundSubstitute, LockGivesTheBufferInOneOrTwoPartsAndThePlayedStreamIsItsBytes) {
  vrDirectSoundBuffer* b = Secondary(8);
  void *p1, *p2;
  uint32_t n1, n2;
  // Two bytes remain before the end of the buffer, and the other two come from its start.
  ASSERT_EQ(b->Lock(6, 4, &p1, &n1, &p2, &n2, 0), VR_DS_OK);
  EXPECT_EQ(n1, 2u);
  EXPECT_EQ(n2, 2u);
  ASSERT_EQ(b->Lock(0, 0, &p1, &n1, &p2, &n2, VR_DSBLOCK_ENTIREBUFFER), VR_DS_OK);
  ASSERT_EQ(n1, 8u);
  EXPECT_EQ(p2, nullptr);
  for (int i = 0; i < 8; ++i) static_cast<uint8_t*>(p1)[i] = static_cast<uint8_t>(i + 1);
  b->Unlock(p1, n1, p2, n2);
  EXPECT_NE(b->Lock(8, 1, &p1, &n1, &p2, &n2, 0), VR_DS_OK);
  b->Play(0, 0, VR_DSBPLAY_LOOPING);
  // The division gives 136 us, only 5.998 frames; the extra microsecond carries it past the sixth.
  g_us += 6 * 1000000 / 44100 + 1;  // six frames: 12 bytes, once round and half again
  b->Stop();
  // No cursor was read while playing, so the stream has to catch up without one.
  ASSERT_EQ(vrDSoundPlayedBytes(), 12u);
  const uint8_t expected[12] = {1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4};
  EXPECT_EQ(std::memcmp(vrDSoundPlayedData(), expected, 12), 0);

  std::string path = ::testing::TempDir() + "vivar_dsound_played.wav";
  ASSERT_EQ(vrDSoundWritePlayedWav(path.c_str()), 1);
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::remove(path.c_str());
  ASSERT_EQ(file.size(), 44u + 12);
  EXPECT_EQ(std::memcmp(file.data(), "RIFF", 4), 0);
  // The RIFF size leaves out its own 8-byte header: 56 - 8 = 48. Sizes are little-endian, and
  // these fit in the low byte.
  EXPECT_EQ(file[4], 36 + 12);
  EXPECT_EQ(std::memcmp(file.data() + 8, "WAVEfmt ", 8), 0);
  EXPECT_EQ(file[22], 1);     // channels
  EXPECT_EQ(file[24], 0x44);  // 44,100 = 0xAC44
  EXPECT_EQ(file[25], 0xAC);
  EXPECT_EQ(file[34], 16);  // bits
  EXPECT_EQ(std::memcmp(file.data() + 36, "data", 4), 0);
  EXPECT_EQ(file[40], 12);
  EXPECT_EQ(std::memcmp(file.data() + 44, expected, 12), 0);
  EXPECT_EQ(vrDSoundWritePlayedWav("/nonexistent-dir/x.wav"), 0);
}

TEST_F(DSoundSubstitute, BadRequestsAndFaultsFail) {
  vrDirectSoundBuffer* b = nullptr;
  vrWaveFormat stereo24 = format_;
  // Still one channel despite the name: only the sample size differs from the accepted format.
  stereo24.bitsPerSample = 24;
  const vrDSBufferDesc bad[] = {
      {VR_DSBCAPS_PRIMARYBUFFER, 16, nullptr},  // a primary buffer has no size
      {0, 0, &format_},                         // no frame
      {0, 64, nullptr},                         // no format
      {0, 64, &stereo24},
      {0, VR_DSBSIZE_MAX + 1u, &format_},
  };
  for (const auto& d : bad) EXPECT_EQ(device_->CreateSoundBuffer(&d, &b), VR_DSERR_INVALIDPARAM);
  vrDSBufferDesc primary{VR_DSBCAPS_PRIMARYBUFFER, 0, nullptr};
  ASSERT_EQ(device_->CreateSoundBuffer(&primary, &b), VR_DS_OK);
  EXPECT_EQ(b->SetFormat(&format_), VR_DS_OK);
  EXPECT_EQ(b->SetFormat(&stereo24), VR_DSERR_INVALIDPARAM);
  // A primary buffer gives no position, even with no fault set.
  EXPECT_NE(b->GetCurrentPosition(nullptr, nullptr), VR_DS_OK);
  b->Release();

  // Counts creations from here: the first works, the second and later ones fail until 0 lifts the
  // fault.
  vrDSoundFailCreateBuffer(2);
  vrDSBufferDesc ok{0, 64, &format_};
  EXPECT_EQ(device_->CreateSoundBuffer(&ok, &b), VR_DS_OK);
  EXPECT_NE(device_->CreateSoundBuffer(&ok, &b), VR_DS_OK);
  EXPECT_NE(device_->CreateSoundBuffer(&ok, &b), VR_DS_OK) << "stays failing";
  vrDSoundFailCreateBuffer(0);
  ASSERT_EQ(device_->CreateSoundBuffer(&ok, &b), VR_DS_OK);
  // Unlike the creation fault, this one is used up by a single failing call.
  vrDSoundFailPosition(1);
  EXPECT_NE(b->GetCurrentPosition(nullptr, nullptr), VR_DS_OK);
  EXPECT_EQ(b->GetCurrentPosition(nullptr, nullptr), VR_DS_OK);
}

}  // namespace
