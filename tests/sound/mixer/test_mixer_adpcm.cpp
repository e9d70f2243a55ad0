// Samples held as IMA ADPCM blocks mix exactly as their decoded PCM, in
// pieces that fit the decode scratch at any speed; stored blocks load as
// they are; sizes from untrusted lengths are checked in 64 bits.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "sound/codec/adpcm.h"
#include "tests/sound/mixer/mixer_test_fixture.h"

namespace {

class MixerAdpcmTest : public MixerFixture {
 protected:
  static std::vector<int16_t> Tone(int n) {
    std::vector<int16_t> v(n);
    for (int i = 0; i < n; ++i)
      v[i] = static_cast<int16_t>(9000 * std::sin(i * 0.013) + 4000 * std::sin(i * 0.21 + 1.0));
    return v;
  }

  // The compressed sample decoded back to PCM.
  static std::vector<int16_t> Decoded(SWORD handle, ULONG length) {
    const auto* data = static_cast<const uint8_t*>(Mixer_SampleData(handle));
    std::vector<int16_t> pcm(length);
    Adpcm_DecodeBlock(pcm.data(), data, 0, length, data + Adpcm_NibbleBytes(length));
    return pcm;
  }

  std::vector<int16_t> MixAlone(const SAMPLE& s, UWORD flags, ULONG frequency, ULONG start, int frames) {
    Play(0, s, start, static_cast<UWORD>((s.flags & ~(SF_LOOP | SF_BIDI | SF_REVERSE)) | flags));
    VC_VoiceSetFrequency(0, frequency);
    std::vector<int16_t> out = Mix16(frames);
    VC_VoiceStop(0);
    return out;
  }
};

constexpr ULONG kLength = 20000;

TEST_F(MixerAdpcmTest, HeldSampleMixesAsItsDecodedPcm) {
  struct Case {
    const char* name;
    UWORD mixRate;
    UWORD flags;
    double speed;  // sample frequency / mix rate
    ULONG start;
  };
  // A pass is 8,192 frames: at 2.5x it spans 20,480 source samples, twenty
  // times the 1,024-sample scratch; above about 51 kHz a pass at 1x does too.
  const Case cases[] = {
      {"forward 1x", 44100, 0, 1.0, 0},
      {"forward 2.5x", 44100, 0, 2.5, 0},
      {"forward 0.3x", 44100, 0, 0.3, 0},
      {"64 kHz mix 1.7x", 64000, 0, 1.7, 0},
      {"forward loop 3x", 44100, SF_LOOP, 3.0, 0},
      {"ping-pong loop 4x", 48000, SF_LOOP | SF_BIDI, 4.0, 0},
      {"reverse 2x", 44100, SF_REVERSE, 2.0, kLength - 1},
      {"reverse loop 1x", 44100, SF_REVERSE | SF_LOOP, 1.0, 15000},
  };
  const std::vector<int16_t> tone = Tone(kLength);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Start(c.mixRate, DMODE_16BITS | DMODE_SOFT_SNDFX, 2);
    VC_SetAdpcmStorage(1);
    SWORD held = Load(tone, SF_16BITS | SF_SIGNED, 1000, 15000);
    ASSERT_GE(held, 0);
    SAMPLE heldSample = Last();
    EXPECT_TRUE(heldSample.flags & SF_ADPCM);
    VC_SetAdpcmStorage(0);
    SWORD plain = Load(Decoded(held, kLength), SF_16BITS | SF_SIGNED, 1000, 15000);
    ASSERT_GE(plain, 0);
    SAMPLE plainSample = Last();
    EXPECT_FALSE(plainSample.flags & SF_ADPCM);

    const ULONG frequency = static_cast<ULONG>(c.mixRate * c.speed);
    std::vector<int16_t> a = MixAlone(heldSample, c.flags, frequency, c.start, 3 * 8192);
    std::vector<int16_t> b = MixAlone(plainSample, c.flags, frequency, c.start, 3 * 8192);
    ASSERT_EQ(a.size(), b.size());
    size_t differ = 0;
    for (size_t i = 0; i < a.size(); ++i) differ += a[i] != b[i];
    EXPECT_EQ(differ, 0u);
    int loud = 0;
    for (int16_t v : a) loud = std::max(loud, std::abs(static_cast<int>(v)));
    EXPECT_GT(loud, 4000);  // the tone is heard, not silence compared with silence
    TearDown();
  }
}

TEST_F(MixerAdpcmTest, EncodedSampleBeginsWithItsFirstSourceSample) {
  VC_SetAdpcmStorage(1);
  std::vector<int16_t> steps(300, 0);
  for (int i = 0; i < 300; ++i) steps[i] = static_cast<int16_t>(i < 100 ? 0 : 3000);
  SWORD h = Load(steps);
  ASSERT_GE(h, 0);
  std::vector<int16_t> pcm = Decoded(h, 300);
  EXPECT_EQ(pcm[0], 0);
  EXPECT_EQ(pcm[99], 0);   // the rise is not moved two samples early
  EXPECT_GT(pcm[100], 0);
  EXPECT_NEAR(pcm[299], 3000, 200);
}

TEST_F(MixerAdpcmTest, StoredBlocksLoadAsTheyAreWithEitherStorage) {
  const std::vector<int16_t> tone = Tone(5000);
  VC_SetAdpcmStorage(1);
  SWORD encoded = Load(tone);
  ASSERT_GE(encoded, 0);
  SAMPLE reference = Last();
  // The file form: the nibble area, then the state table as 16-bit words.
  const auto* data = static_cast<const uint8_t*>(Mixer_SampleData(encoded));
  const size_t storedSize = Adpcm_NibbleBytes(5000) + Adpcm_TableEntries(5000) * 4;
  std::vector<uint8_t> file(data, data + storedSize);
  const std::vector<int16_t> expected = MixAlone(reference, 0, 44100, 0, 6000);

  const UWORD tixFlags = SF_ADPCM_STORED | SF_ADPCM | SF_SIGNED | SF_16BITS;
  for (int storage = 0; storage < 2; ++storage) {
    SCOPED_TRACE(storage);
    VC_SetAdpcmStorage(storage);
    SWORD h = LoadBytes(file, tixFlags, 5000, 0, 0, static_cast<ULONG>(storedSize));
    ASSERT_GE(h, 0);
    EXPECT_TRUE(Last().flags & SF_ADPCM);
    EXPECT_EQ(MixAlone(Last(), 0, 44100, 0, 6000), expected);
  }
  // A stored size smaller than the layout still gets a block the decoder can
  // read whole.
  VC_SetAdpcmStorage(0);
  SWORD small = LoadBytes(std::vector<uint8_t>(file.begin(), file.begin() + 10), tixFlags, 5000, 0, 0, 10);
  ASSERT_GE(small, 0);
  EXPECT_GE(SoundPool_BlockSize(Mixer_SampleData(small)), storedSize);
  MixAlone(Last(), 0, 44100, 0, 6000);
}

TEST_F(MixerAdpcmTest, SizesBeyondThePoolsAreRefusedNotWrapped) {
  // 0x80000000 x 2 + 40 is 40 in 32 bits.
  for (int storage = 0; storage < 2; ++storage) {
    SCOPED_TRACE(storage);
    VC_SetAdpcmStorage(storage);
    MikMod_errno = 0;
    EXPECT_EQ(LoadBytes({1, 2, 3, 4}, SF_16BITS | SF_SIGNED, 0x80000000u), -1);
    EXPECT_EQ(MikMod_errno, MMERR_SAMPLE_TOO_BIG);
  }
  VC_SetAdpcmStorage(0);
  EXPECT_EQ(LoadBytes({}, SF_ADPCM_STORED | SF_ADPCM | SF_16BITS | SF_SIGNED, 100, 0, 0, 0xFFFFFFF0u), -1);
  EXPECT_EQ(MikMod_errno, MMERR_SAMPLE_TOO_BIG);
  EXPECT_EQ(SoundPool_UsedBlocks(&g_SoundPools[0]), 0);
}

TEST_F(MixerAdpcmTest, RealVolumeOfAHeldSample) {
  std::vector<int16_t> data(200, 0);
  for (int i = 0; i < 64; ++i) data[i] = static_cast<int16_t>(i % 2 ? 2000 : -2000);
  VC_SetAdpcmStorage(1);
  ASSERT_GE(Load(data), 0);
  Play(0, Last());
  Mix16(40);
  ULONG v = VC_VoiceRealVolume(0);
  EXPECT_GT(v, 2000u);
  EXPECT_LT(v, 4500u);
}

}  // namespace
