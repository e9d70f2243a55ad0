// The "DirectSound Raw" driver on the substitute with a fake clock.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/sound/layer_fixture.h"

namespace {

class DsRaw : public SoundLayerFixture {
 protected:
  void SetUp() override {
    SoundLayerFixture::SetUp();
    vrDSoundSetDevicePresent(1);
  }
};

TEST_F(DsRaw, GameSettingsGiveTwentyMillisecondFragmentsAndSixteenOfThem) {
  ASSERT_EQ(StartAsTheGameDoes(), 1);
  EXPECT_STREQ(DriverName(), "DirectSound Raw");
  DsRawFigures f = drv_dsraw_Figures();
  EXPECT_EQ(f.fragment, 1764u);
  EXPECT_EQ(f.size, 28224u);
  EXPECT_EQ(f.half, 14112u);
  EXPECT_EQ(f.writePosition, f.half);  // play start filled the first half
  EXPECT_TRUE(f.playing);
  EXPECT_EQ(vrDSoundLiveBuffers(), 1);
}

TEST_F(DsRaw, LengthZeroAndNegativeGiveFortyTwo) {
  for (int length : {0, -1, -1000}) {
    drv_dsraw_SetBufferLength(length);
    EXPECT_EQ(drv_dsraw_BufferLength(), 42) << length;
  }
  drv_dsraw_SetBufferLength(7);
  EXPECT_EQ(drv_dsraw_BufferLength(), 7);
  ASSERT_EQ(Init(44100, 0, 1, 16, 0), 1);
  EXPECT_EQ(drv_dsraw_Figures().size, 42u * 1764);
}

TEST_F(DsRaw, EachUpdateWritesAtMostOneFragmentAndKeepsHalfTheBufferAhead) {
  ASSERT_EQ(StartAsTheGameDoes(), 1);
  const DsRawFigures start = drv_dsraw_Figures();
  uint64_t written = 0;
  const uint64_t startUs = nowUs_;
  uint32_t last = start.writePosition;
  // One second of frames at 60 Hz, four updates a frame.
  for (int frame = 0; frame < 60; ++frame) {
    for (int u = 0; u < 4; ++u) {
      AdvanceMs(1000.0 / 240);
      MikMod_Update();
      uint32_t now = drv_dsraw_Figures().writePosition;
      uint32_t step = (now + start.size - last) % start.size;
      ASSERT_TRUE(step == 0 || step == start.fragment) << step;
      ASSERT_EQ(now % start.fragment, 0u);
      written += step;
      last = now;
    }
  }
  // A second of sound written, give or take the fragment in hand.
  EXPECT_NEAR(static_cast<double>(written), 88200.0, 1764.0);
  // The cursor moved by the clock, in whole 16-bit frames, and the write
  // position leads it by about half the buffer.
  uint64_t played = (nowUs_ - startUs) * 88200 / 1000000;
  EXPECT_EQ(vrDSoundPlayedBytes(), played - played % 2);
  uint32_t play = vrDSoundPlayedBytes() % start.size;
  EXPECT_GE((last + start.size - play) % start.size, start.half - start.fragment);
}

TEST_F(DsRaw, AnOddLengthKeepsTheHalfOnTheFragmentGrid) {
  ASSERT_EQ(Init(44100, 0, 1, 16, 15), 1);
  DsRawFigures f = drv_dsraw_Figures();
  EXPECT_EQ(f.size, 16u * 1764);  // one fragment more
  EXPECT_EQ(f.half % f.fragment, 0u);
  for (int i = 0; i < 400; ++i) {
    AdvanceMs(5);
    MikMod_Update();
    f = drv_dsraw_Figures();
    ASSERT_EQ(f.writePosition % f.fragment, 0u);
    ASSERT_LE(f.writePosition + f.fragment, f.size);
  }
}

TEST_F(DsRaw, RestartWithANewLengthPlaysTheNewBuffer) {
  ASSERT_EQ(StartAsTheGameDoes(), 1);
  AdvanceMs(100);
  MikMod_Update();
  ASSERT_EQ(Vorozu_RestartDriver(8), 1);
  DsRawFigures f = drv_dsraw_Figures();
  EXPECT_EQ(f.size, 8u * 1764);
  EXPECT_EQ(f.writePosition, f.half);
  EXPECT_TRUE(f.playing);
  EXPECT_EQ(vrDSoundLiveBuffers(), 1);
  uint32_t before = vrDSoundPlayedBytes();
  for (int i = 0; i < 20; ++i) {
    AdvanceMs(5);
    MikMod_Update();
  }
  // The new buffer plays: its cursor moves and the updates keep writing.
  EXPECT_EQ(vrDSoundPlayedBytes() - before, 100u * 88200 / 1000);
  EXPECT_NE(drv_dsraw_Figures().writePosition, f.half);
}

TEST_F(DsRaw, AFailedRestartLeavesUpdatesWithNothingToWrite) {
  ASSERT_EQ(StartAsTheGameDoes(), 1);
  vrDSoundSetDevicePresent(0);
  EXPECT_EQ(Vorozu_RestartDriver(16), 0);
  EXPECT_EQ(vrDSoundLiveBuffers(), 0);
  for (int i = 0; i < 8; ++i) {
    AdvanceMs(5);
    MikMod_Update();  // must not write through the released buffer (ASan)
  }
  EXPECT_EQ(drv_dsraw_Figures().size, 0u);
  vrDSoundSetDevicePresent(1);
  EXPECT_EQ(Vorozu_RestartDriver(16), 1);
  EXPECT_TRUE(drv_dsraw_Figures().playing);
}

TEST_F(DsRaw, AFailedCursorQuerySkipsThatUpdate) {
  ASSERT_EQ(StartAsTheGameDoes(), 1);
  uint32_t wp = drv_dsraw_Figures().writePosition;
  vrDSoundFailPosition(1);
  AdvanceMs(5);
  MikMod_Update();
  EXPECT_EQ(drv_dsraw_Figures().writePosition, wp);
  MikMod_Update();
  EXPECT_EQ(drv_dsraw_Figures().writePosition, wp + 1764);
}

TEST_F(DsRaw, BufferFailuresFailTheStartAndLeaveNothingOpen) {
  // The primary buffer; the secondary one (both tries).
  for (int nth : {1, 2}) {
    vrDSoundFailCreateBuffer(nth);
    EXPECT_EQ(StartAsTheGameDoes(), 0) << nth;
    EXPECT_EQ(vrDSoundLiveBuffers(), 0) << nth;
    EXPECT_EQ(drv_dsraw_Figures().size, 0u) << nth;
    vrDSoundFailCreateBuffer(0);
  }
  EXPECT_EQ(StartAsTheGameDoes(), 1);
}

TEST_F(DsRaw, StopClearsTheBufferAndExitReleasesIt) {
  ASSERT_EQ(StartAsTheGameDoes(), 1);
  MikMod_DisableOutput();
  EXPECT_FALSE(drv_dsraw_Figures().playing);
  Vorozu_Exit();
  EXPECT_EQ(vrDSoundLiveBuffers(), 0);
  EXPECT_EQ(drv_dsraw_Figures().size, 0u);
}

}  // namespace
