// Software mixer against tables of literal samples: loops, ramps, panning and
// surround, 8- and 16-bit output, reverb, the handle table and the loads.
#include <gtest/gtest.h>

#include <vector>

#include "sound/mixer/mixer_internal.h"
#include "tests/sound/mixer/mixer_test_fixture.h"

namespace {

using MixerTest = MixerFixture;

const std::vector<int16_t> kRamp8 = {1000, 1100, 1200, 1300, 1400, 1500, 1600, 1700};

TEST_F(MixerTest, PlaysLoopsAsTheirTablesSay) {
  struct Case {
    const char* name;
    UWORD flags;
    ULONG start;
    std::vector<int> indices;  // sample played at each frame, -1 silence
  };
  const UWORD pcm = SF_16BITS | SF_SIGNED;
  const std::vector<Case> cases = {
      {"forward, no loop", pcm, 0, {0, 1, 2, 3, 4, 5, 6, 7, -1, -1, -1, -1}},
      {"forward loop 2..6", pcm | SF_LOOP, 0, {0, 1, 2, 3, 4, 5, 2, 3, 4, 5, 2, 3}},
      {"ping-pong loop 2..6", pcm | SF_LOOP | SF_BIDI, 0, {0, 1, 2, 3, 4, 5, 5, 4, 3, 2, 2, 3, 4, 5, 5, 4}},
      {"reverse, no loop", pcm | SF_REVERSE, 7, {7, 6, 5, 4, 3, 2, 1, 0, -1, -1}},
      // Started at the loop end, the first frame reads the unclick padding
      // there (the loop's first sample). The loop end index is loop end x
      // 2048 - 1: a wrap lands a fraction short, so the first wrap skips one.
      {"reverse loop 2..6", pcm | SF_LOOP | SF_REVERSE, 6, {2, 5, 4, 3, 2, 4, 3, 2, 5, 4, 3, 2, 5, 4, 3, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    ASSERT_GE(Load(kRamp8, c.flags, 2, 6), 0);
    Play(0, Last(), c.start);
    std::vector<int16_t> out = Mix16(static_cast<int>(c.indices.size()));
    for (size_t f = 0; f < c.indices.size(); ++f) {
      SCOPED_TRACE(f);
      EXPECT_EQ(out[f], c.indices[f] < 0 ? 0 : kRamp8[c.indices[f]]);
    }
    EXPECT_EQ(VC_VoiceStopped(0), c.flags & SF_LOOP ? 0 : 1);
    TearDown();
  }
}

TEST_F(MixerTest, LoopStartEqualToItsEndPlaysOnce) {
  ASSERT_GE(Load(kRamp8, SF_16BITS | SF_SIGNED | SF_LOOP, 4, 4), 0);
  EXPECT_FALSE(Last().flags & SF_LOOP);
  Play(0, Last());
  std::vector<int16_t> out = Mix16(10);
  EXPECT_EQ(out, (std::vector<int16_t>{1000, 1100, 1200, 1300, 1400, 1500, 1600, 1700, 0, 0}));
  EXPECT_TRUE(VC_VoiceStopped(0));
}

TEST_F(MixerTest, HalfSpeedPlaysEachSampleTwiceAndPositionsFollow) {
  ASSERT_GE(Load(kRamp8), 0);
  Play(0, Last());
  VC_VoiceSetFrequency(0, 22050);
  EXPECT_EQ(Mix16(6), (std::vector<int16_t>{1000, 1000, 1100, 1100, 1200, 1200}));
  EXPECT_EQ(VC_VoiceGetPosition(0), 3);
  EXPECT_EQ(VC_VoiceGetFrequency(0), 22050u);
  VC_VoiceSetFrequency(0, 0);
  EXPECT_EQ(Mix16(2), (std::vector<int16_t>{0, 0}));
  EXPECT_TRUE(VC_VoiceStopped(0));
}

TEST_F(MixerTest, StereoPanningAndSurround) {
  struct Case {
    ULONG panning;
    bool surround;
    int16_t left;
    int16_t right;
  };
  // volume 256, sample 1000: factors (255 - pan) x 256 >> 8 and pan x 256 >> 8,
  // 128 each for surround; output = factor x 1000 >> 9.
  const Case cases[] = {{0, false, 498, 0},      {255, false, 0, 498},   {128, false, 248, 250},
                        {512, false, 250, 250},  {512, true, 250, -250}, {128, true, 248, 250}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.panning << (c.surround ? " surround" : ""));
    SetUp();
    Start(44100, DMODE_16BITS | DMODE_STEREO | (c.surround ? DMODE_SURROUND : 0), 4);
    ASSERT_GE(Load(std::vector<int16_t>(32, 1000)), 0);
    Play(0, Last());
    VC_VoiceSetVolume(0, 256);
    VC_VoiceSetPanning(0, c.panning);
    std::vector<int16_t> out = Mix16(4);
    EXPECT_EQ(out[2], c.left);
    EXPECT_EQ(out[3], c.right);
    TearDown();
  }
}

TEST_F(MixerTest, SurroundSubtractsTheLargerFactorFromTheOtherSide) {
  Start(44100, DMODE_16BITS | DMODE_STEREO | DMODE_SURROUND, 4);
  ASSERT_GE(Load(std::vector<int16_t>(32, 1000)), 0);
  Play(0, Last());
  VC_VoiceSetPanning(0, 512);
  EXPECT_EQ(Mix16(1), (std::vector<int16_t>{500, -500}));  // volume 512: factors 256
}

TEST_F(MixerTest, EightAndSixteenBitOutputConvertAndClamp) {
  Start(44100, DMODE_SOFT_SNDFX, 4);  // 8-bit mono
  ASSERT_GE(Load({0x4000, -0x4000, 32767, -32768}), 0);
  Play(0, Last());
  VC_VoiceSetVolume(0, 256);
  EXPECT_EQ(Mix8(5), (std::vector<uint8_t>{160, 96, 191, 64, 128}));
  // Two full-scale voices at volume 512 pass the range: clamped.
  for (int bits16 = 0; bits16 < 2; ++bits16) {
    SetUp();
    Start(44100, bits16 ? DMODE_16BITS : 0, 4);
    ASSERT_GE(Load({32767, -32768}), 0);
    Play(0, Last());
    Play(1, Last());
    VC_VoiceSetPanning(1, 255);
    if (bits16) {
      EXPECT_EQ(Mix16(2), (std::vector<int16_t>{32767, -32768}));
    } else {
      EXPECT_EQ(Mix8(2), (std::vector<uint8_t>{255, 0}));
    }
    TearDown();
  }
}

TEST_F(MixerTest, SilenceAndNoVoices) {
  std::vector<uint8_t> buffer(8, 0x11);
  EXPECT_EQ(VC_SilenceBytes(reinterpret_cast<SBYTE*>(buffer.data()), 8), 8u);
  EXPECT_EQ(buffer, std::vector<uint8_t>(8, 0));
  Start(44100, 0, 0);  // 8-bit, no voices
  EXPECT_EQ(VC_WriteBytes(reinterpret_cast<SBYTE*>(buffer.data()), 8), 8u);
  EXPECT_EQ(buffer, std::vector<uint8_t>(8, 0x80));
}

TEST_F(MixerTest, VolumeChangeOf33RampsOver64FramesAnd32DoesNot) {
  Start(44100, DMODE_16BITS | DMODE_INTERP, 4);
  ASSERT_GE(Load(std::vector<int16_t>(8, 1000), SF_16BITS | SF_SIGNED | SF_LOOP, 0, 8), 0);
  Play(0, Last());  // volume 0 -> 512: ramps
  std::vector<int16_t> out = Mix16(100);
  // factor (512 x 64 + (0 - 512) x (64 - f)) / 64, output factor x 1000 >> 9
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(out[1], 15);
  EXPECT_EQ(out[32], 500);
  EXPECT_EQ(out[63], 984);
  EXPECT_EQ(out[64], 1000);
  EXPECT_EQ(out[99], 1000);
  VC_VoiceSetVolume(0, 480);  // change of 32
  EXPECT_EQ(Mix16(1)[0], 937);
  VC_VoiceSetVolume(0, 447);  // change of 33
  out = Mix16(100);
  EXPECT_EQ(out[0], 937);
  EXPECT_EQ(out[32], (((447 * 64 + 33 * 32) / 64) * 1000) >> 9);
  EXPECT_EQ(out[64], 873);
  EXPECT_EQ(VC_VoiceGetVolume(0), 447);
}

TEST_F(MixerTest, PanningChangeOf49RampsAnd48DoesNot) {
  Start(44100, DMODE_16BITS | DMODE_STEREO | DMODE_INTERP, 4);
  ASSERT_GE(Load(std::vector<int16_t>(8, 1000), SF_16BITS | SF_SIGNED | SF_LOOP, 0, 8), 0);
  Play(0, Last());
  VC_VoiceSetVolume(0, 256);
  Mix16(100);  // the volume ramp ends; voice 0 starts at panning 255
  VC_VoiceSetPanning(0, 128);
  std::vector<int16_t> out = Mix16(100);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(out[1], 498);
  EXPECT_EQ(out[64], 123);  // frame 32: left factor 63, right 191
  EXPECT_EQ(out[65], 373);
  EXPECT_EQ(out[128], 248);
  EXPECT_EQ(out[129], 250);
  VC_VoiceSetPanning(0, 176);  // change of 48
  out = Mix16(1);
  EXPECT_EQ(out[0], 154);
  EXPECT_EQ(out[1], 343);
  EXPECT_EQ(VC_VoiceGetPanning(0), 176u);
}

TEST_F(MixerTest, InterpolationBlendsNeighbours) {
  Start(44100, DMODE_16BITS | DMODE_INTERP, 4);
  ASSERT_GE(Load({0, 1024, 2048, 4096}), 0);
  Play(0, Last());
  Mix16(70);  // through the volume ramp and back to the start
  Play(0, Last());
  VC_VoiceSetFrequency(0, 11025);  // quarter steps
  std::vector<int16_t> out = Mix16(8);
  EXPECT_EQ(out, (std::vector<int16_t>{0, 256, 512, 768, 1024, 1280, 1536, 1792}));
}

TEST_F(MixerTest, ReverbLinesAreSizedForTheMixRate) {
  md_reverb = 1;
  ASSERT_GE(Load({16384}), 0);
  Play(0, Last());
  std::vector<int16_t> out = Mix16(2100);
  // Line 1 holds 5000 x 44100 / 110000 = 2004 entries, line 2 2035: the
  // impulse comes back at frames 2003 (added) and 2034 (subtracted).
  EXPECT_EQ(out[0], 16384);
  for (int f = 1; f < 2003; ++f) ASSERT_EQ(out[f], 0) << f;
  EXPECT_EQ(out[2003], 2048);  // (512 x 16384 >> 3) >> 9
  for (int f = 2004; f < 2034; ++f) ASSERT_EQ(out[f], 0) << f;
  EXPECT_EQ(out[2034], -2048);

  // At the highest mix rate the longest line holds 8828 x 65535 / 110000 =
  // 5259 entries: a run past them stays inside the lines (checked under ASan)
  // and the first echo keeps its time, 5000 x 65535 / 110000 = 2978 entries.
  SetUp();
  Start(65535, DMODE_16BITS | DMODE_STEREO, 4);
  md_reverb = 1;
  ASSERT_GE(Load({16384}), 0);
  Play(0, Last());
  out = Mix16(6000);
  EXPECT_NE(out[2 * 2977 + 1], 0);  // voice 0 starts panned right
  for (int f = 1; f < 2977; ++f) ASSERT_EQ(out[2 * f + 1], 0) << f;
}

TEST_F(MixerTest, Reverb20IsTreatedAs15) {
  std::vector<int16_t> outputs[2];
  const UBYTE amounts[2] = {20, 15};
  for (int i = 0; i < 2; ++i) {
    SetUp();
    md_reverb = amounts[i];
    ASSERT_GE(Load(std::vector<int16_t>(3000, 3000)), 0);
    Play(0, Last());
    outputs[i] = Mix16(12000);
    EXPECT_EQ(md_reverb, 15);
    TearDown();
  }
  EXPECT_EQ(outputs[0], outputs[1]);
  md_reverb = 0;
}

TEST_F(MixerTest, The385thLoadFailsWithError5) {
  for (int i = 0; i < kMixerSampleHandles; ++i) ASSERT_EQ(Load({1}), i);
  EXPECT_EQ(Load({1}), -1);
  EXPECT_EQ(MikMod_errno, MMERR_OUT_OF_HANDLES);
  VC_SampleUnload(17);
  EXPECT_EQ(Load({1}), 17);
}

TEST_F(MixerTest, UnloadReturnsDataToItsPoolWhicheverIsSelected) {
  const size_t before = SoundPool_FreeBytes(&g_SoundPools[1]);
  SoundPool_Select(1);
  SWORD h = Load(kRamp8);
  SoundPool_Select(0);
  ASSERT_GE(h, 0);
  EXPECT_LT(SoundPool_FreeBytes(&g_SoundPools[1]), before);
  VC_SampleUnload(h);
  EXPECT_EQ(SoundPool_FreeBytes(&g_SoundPools[1]), before);
  EXPECT_EQ(Mixer_SampleData(h), nullptr);
  VC_SampleUnload(-1);
  VC_SampleUnload(kMixerSampleHandles);
}

TEST_F(MixerTest, UnloadedHandleStopsItsVoice) {
  ASSERT_GE(Load(kRamp8), 0);
  Play(0, Last());
  Mix16(2);
  VC_SampleUnload(Last().handle);
  EXPECT_EQ(Mix16(2), (std::vector<int16_t>{0, 0}));
  EXPECT_TRUE(VC_VoiceStopped(0));
}

TEST_F(MixerTest, UnclickPaddingFollowsTheLoop) {
  struct Case {
    UWORD loopFlags;
    ULONG loopStart, loopEnd;
    std::vector<int16_t> after;  // the first samples after the loop end (or the data)
  };
  const std::vector<int16_t> data = {10, 20, 30, 40, 50, 60};
  const Case cases[] = {
      {0, 0, 0, {0, 0, 0}},
      {SF_LOOP, 1, 4, {20, 30, 40}},
      {SF_LOOP | SF_BIDI, 1, 4, {40, 30, 20}},
      {SF_LOOP | SF_BIDI, 1, 3, {30, 20, 20}},  // a short loop: never mirrored past its start
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.loopFlags);
    SWORD h = Load(data, SF_16BITS | SF_SIGNED | c.loopFlags, c.loopStart, c.loopEnd);
    ASSERT_GE(h, 0);
    const auto* pcm = static_cast<const int16_t*>(Mixer_SampleData(h));
    ULONG from = c.loopFlags ? c.loopEnd : 6;
    EXPECT_EQ(std::vector<int16_t>(pcm + from, pcm + from + 3), c.after);
    ULONG last = c.loopFlags ? c.loopEnd + 15 : 6 + 15;
    EXPECT_EQ(pcm[last], c.loopFlags & SF_BIDI ? pcm[c.loopStart] : c.loopFlags ? pcm[c.loopStart + 15] : 0);
  }
}

TEST_F(MixerTest, MemorySourceCopiesTheSampleLengthInBytes) {
  const std::vector<int16_t> words = {111, 222, 333, 444};
  VC_SetMemorySource(1);
  VC_SetMemorySourcePointer(words.data());
  ASSERT_GE(LoadBytes({}, SF_16BITS | SF_SIGNED, 8, 0, 0, 0, false), 0);
  VC_SetMemorySource(0);
  Play(0, Last());
  EXPECT_EQ(Mix16(6), (std::vector<int16_t>{111, 222, 333, 444, 0, 0}));
}

TEST_F(MixerTest, EffectWithoutReaderLoadsAsSilence) {
  SAMPLE s{};
  SL_RegisterSample(&s, 7, nullptr);  // refused, but the reading path is the effect path now
  ASSERT_GE(LoadBytes({}, SF_16BITS | SF_SIGNED, 4, 0, 0, 0, false), 0);
  const auto* pcm = static_cast<const int16_t*>(Mixer_SampleData(Last().handle));
  EXPECT_EQ(std::vector<int16_t>(pcm, pcm + 4), std::vector<int16_t>(4, 0));
}

TEST_F(MixerTest, RealVolumeSpansTheLast64Samples) {
  std::vector<int16_t> data(200, 0);
  data[10] = 1000;
  data[20] = -500;
  data[149] = 300;  // the window ends just before the current sample
  ASSERT_GE(Load(data), 0);
  EXPECT_EQ(VC_VoiceRealVolume(0), 0u);  // inactive
  Play(0, Last());
  Mix16(50);
  EXPECT_EQ(VC_VoiceRealVolume(0), 1500u);
  Mix16(100);
  EXPECT_EQ(VC_VoiceRealVolume(0), 300u);
}

TEST_F(MixerTest, SampleLengthAndSpace) {
  SAMPLE s{};
  s.length = 100;
  EXPECT_EQ(VC_SampleLength(MD_SNDFX, &s), 116u);
  s.flags = SF_16BITS;
  EXPECT_EQ(VC_SampleLength(MD_SNDFX, &s), 216u);
  EXPECT_EQ(VC_SampleLength(MD_SNDFX, nullptr), 0u);
  EXPECT_EQ(VC_SampleSpace(MD_SNDFX), 0u);
  SAMPLOAD l{};
  l.sample = &s;
  EXPECT_EQ(VC_SampleLoad(&l, MD_HARDWARE), -1);
}

TEST_F(MixerTest, VoiceCountsAndExit) {
  Start(44100, DMODE_16BITS | DMODE_STEREO, 5);
  EXPECT_EQ(VC_VoiceGetPanning(0), 255u);
  EXPECT_EQ(VC_VoiceGetPanning(1), 0u);
  EXPECT_EQ(VC_VoiceGetFrequency(4), 10000u);
  EXPECT_EQ(VC_VoiceGetFrequency(5), 0u);  // past the voice count: nothing
  VC_VoiceSetVolume(200, 5);
  EXPECT_TRUE(VC_VoiceStopped(200));
  const size_t used = SoundPool_UsedBytes(&g_SoundPools[2]);
  EXPECT_GT(used, 0u);
  VC_Exit();
  EXPECT_EQ(SoundPool_UsedBlocks(&g_SoundPools[2]), 0);
  EXPECT_TRUE(PoolIsConsistent(g_SoundPools[2]));
}

TEST_F(MixerTest, TablesForTheMostVoicesFitPool2) {
  // 384 handles, the tick buffer and 255 voice records of 72 bytes (64-bit
  // positions) in the 64 KB static pool.
  Start(44100, DMODE_16BITS | DMODE_STEREO, 255);
  EXPECT_EQ(sizeof(VINFO), 72u);
  EXPECT_GT(SoundPool_LargestFree(&g_SoundPools[2]), 8000u);
  EXPECT_TRUE(PoolIsConsistent(g_SoundPools[2]));
}

TEST_F(MixerTest, FloatOutputIsRefused) {
  md_mode = DMODE_FLOAT | DMODE_STEREO;
  EXPECT_EQ(VC_Init(), 1);
  EXPECT_EQ(MikMod_errno, MMERR_NO_FLOAT32);
}

}  // namespace
