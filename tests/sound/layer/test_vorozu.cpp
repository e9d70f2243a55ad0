// The sound layer: memory, start, effects from files with their loops, and
// voices.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "sound/sample_flags.h"
#include "tests/sound/layer_fixture.h"
#include "tests/sound/sound_files.h"

extern "C" {
// Drives the layer's public calls from memory setup through start, loading and playing to
// stopping, and reads the results back from the library's globals, the pools and the voices.
// Effects are built in memory as WAV or TIX bytes, loaded into the pool of samples and freed by
// the test that loaded them. Pools, volumes and mode are global state shared by the tests, so a
// test that moves them puts back what the next steps rely on. A voice takes up its sample at a
// mix, hence the MikMod_Update after a play and before its position is read.
extern UBYTE md_sngchn, md_sfxchn;
}

namespace {

using namespace soundfiles;

class Vorozu : public SoundLayerFixture {
 protected:
  // The fixture's load; the layer leaves the general pool selected after it.
  SAMPLE* LoadFile(const std::vector<uint8_t>& bytes) {
    SAMPLE* s = SoundLayerFixture::LoadFile(bytes);
    // This holds for failed loads too, where s is null. A mismatch is reported without leaving the
    // function, so the caller still gets the pointer to free.
    EXPECT_EQ(SoundPool_Selected(), 0);
    return s;
  }
};

TEST_F(Vorozu, SetupMemoryCarvesThePoolsFromTheBlock) {
  EXPECT_EQ(Vorozu_SetupMemory(nullptr), 0);
  VorozuMemory empty{16, 16, 32, nullptr};
  EXPECT_EQ(Vorozu_SetupMemory(&empty), 0);
  alignas(8) static uint8_t block[4096];
  // The first two sizes lay the pools end to end: pool 0 takes bytes 0 to 1,024 and pool 1 the
  // next 2,048, ending at 3,072. Pool 2 takes nothing from the block and lies in the static area.
  VorozuMemory m{1024, 2048, 3072, block};
  ASSERT_EQ(Vorozu_SetupMemory(&m), 1);
  EXPECT_EQ(g_SoundPools[0].start, block);
  EXPECT_EQ(g_SoundPools[1].start, block + 1024);
  EXPECT_EQ(g_SoundPools[1].end, reinterpret_cast<uint64_t>(block + 3072));
  EXPECT_EQ(g_SoundPools[2].start, SoundPool_StaticArea());
  EXPECT_EQ(SoundPool_Selected(), 0);
  SetUp();  // back to the fixture's pools
}

TEST_F(Vorozu, InitSetsRateModeAndVoiceCaps) {
  // A rate of 0 selects the default of 22,050 Hz.
  ASSERT_EQ(Init(0, 0, 1, 16, 16), 1);
  EXPECT_EQ(md_mixfreq, 22050);
  EXPECT_EQ(md_mode, DMODE_SOFT_SNDFX | DMODE_SOFT_MUSIC | DMODE_16BITS);
  EXPECT_EQ(md_sfxchn, 16);
  EXPECT_STREQ(DriverName(), "No Sound");
  EXPECT_EQ(g_VorozuMusicVoice, -1);
  Vorozu_Exit();
  md_device = 0;
  // The flags after the rate are stereo on, 16-bit off and interpolation on, which the mode below
  // mirrors. The voice counts 100 and 200 are both cut to 64.
  ASSERT_EQ(Vorozu_Init(44100, 1, 0, 1, 100, 200, 16), 1);
  EXPECT_EQ(md_mixfreq, 44100);
  EXPECT_EQ(md_mode, DMODE_SOFT_SNDFX | DMODE_SOFT_MUSIC | DMODE_STEREO | DMODE_INTERP);
  EXPECT_EQ(md_sngchn, 64);
  EXPECT_EQ(md_sfxchn, 64);
  // Music and effect caps add up to 128: stopping them all stays inside the
  // 64-entry table.
  Vorozu_StopAllVoices();
}

TEST_F(Vorozu, AccessorsSetTheLibraryGlobals) {
  Vorozu_SetVolume(255);
  EXPECT_EQ(md_volume, 255);
  EXPECT_EQ(Vorozu_GetVolume(), 255);
  Vorozu_SetMusicVolume(12);
  EXPECT_EQ(Vorozu_GetMusicVolume(), 12);
  Vorozu_SetEffectsVolume(99);
  EXPECT_EQ(md_sndfxvolume, 99);
  Vorozu_SetReverb(7);
  EXPECT_EQ(Vorozu_GetReverb(), 7);
  Vorozu_SetPanSeparation(64);
  EXPECT_EQ(md_pansep, 64);
  Vorozu_SetDevice(2);
  EXPECT_EQ(Vorozu_GetDevice(), 2);
  Vorozu_SetMixRate(11025);
  EXPECT_EQ(Vorozu_GetMixRate(), 11025);
  Vorozu_SetMode(3);
  EXPECT_EQ(Vorozu_GetMode(), 3);
  MikMod_errno = 6;
  EXPECT_EQ(Vorozu_GetError(), 6);
  // Takes the main volume back down from 255, since the global outlives this test.
  md_volume = 128;
}

TEST_F(Vorozu, SmplLoopTypesGiveTheirFlags) {
  ASSERT_EQ(StartAsTheGameDoes(), 1);
  const struct {
    // Types 0, 1 and 2 loop forward, ping-pong and in reverse; type 3 or an end of 0 sets no loop
    // flag but keeps the points as read. For a loop, the end is first cut to the length, then a
    // start not below the end becomes 0: 5000 to 6000 on 1,000 samples gives 0 to 1000, and 300 to
    // 300 gives 0 to 300.
    int type;
    uint32_t start, end;
    UWORD flags;
    uint32_t loopStart, loopEnd;
  } cases[] = {
      {0, 100, 800, SF_LOOP, 100, 800},
      {1, 100, 800, SF_LOOP | SF_BIDI, 100, 800},
      {2, 100, 800, SF_LOOP | SF_REVERSE, 100, 800},
      {0, 100, 0, 0, 100, 0},
      {3, 100, 800, 0, 100, 800},
      {0, 5000, 6000, SF_LOOP, 0, 1000},  // both beyond the 1,000 samples
      {0, 900, 300, SF_LOOP, 0, 300},     // a loop ending before its start
      {1, 300, 300, SF_LOOP | SF_BIDI, 0, 300},
      {0, 5000, 600, SF_LOOP, 0, 600},
      {-1, 0, 0, 0, 0, 1000},             // no "smpl": no loop, the end at the length
  };
  for (const auto& c : cases) {
    SAMPLE* s = LoadFile(Wav16(Ramp(1000), 22050, c.type, c.start, c.end));
    ASSERT_NE(s, nullptr) << c.type;
    EXPECT_EQ(s->flags & kVorozuLoopFlags, c.flags) << c.type << " " << c.end;
    EXPECT_EQ(s->loopstart, c.loopStart) << c.type;
    EXPECT_EQ(s->loopend, c.loopEnd) << c.type;
    Sample_Free(s);
  }
  // With each sample freed, an empty pool shows that the loads left no working blocks behind.
  EXPECT_EQ(SoundPool_UsedBlocks(&g_SoundPools[1]), 0);
}

TEST_F(Vorozu, LoadedDataGoesToThePoolOfSamples) {
  ASSERT_EQ(StartAsTheGameDoes(), 1);
  // Measured after the start, so that what the start itself allocated doesn't count against the
  // load.
  size_t general = SoundPool_UsedBytes(&g_SoundPools[0]);
  SAMPLE* s = LoadFile(Wav16(Ramp(20000)));
  ASSERT_NE(s, nullptr);
  // 20,000 samples of 2 bytes make 40,000; the pool may use more for its own bookkeeping.
  EXPECT_GE(SoundPool_UsedBytes(&g_SoundPools[1]), 40000u);
  EXPECT_EQ(SoundPool_UsedBytes(&g_SoundPools[0]), general);
  EXPECT_TRUE(SoundPool_Owns(&g_SoundPools[1], s));
  Sample_Free(s);
}

TEST_F(Vorozu, ASmplChunkAfterAWrappingChunkIsNotLookedForForever) {
  ASSERT_EQ(StartAsTheGameDoes(), 1);
  std::vector<uint8_t> wav = Wav16(Ramp(100));
  Put32(&wav, 0x4B4E554A);  // "JUNK" whose size takes a 32-bit walk back to the start
  // The size is worked out before its own 4 bytes are appended, hence the extra 4. With the size
  // field at offset 248, say, the chunk's data begins at 252 and the size is 2^32 - 252, so the
  // next chunk would be at 0 again in 32 bits. The search has to end without finding a "smpl"
  // chunk.
  Put32(&wav, static_cast<uint32_t>(0 - wav.size() - 4));
  SAMPLE* s = LoadFile(wav);
  ASSERT_NE(s, nullptr);
  EXPECT_FALSE(s->flags & SF_LOOP);
  Sample_Free(s);
}

TEST_F(Vorozu, TixWithoutLoopStartGetsItsEndAtTheLength) {
  ASSERT_EQ(StartAsTheGameDoes(), 1);
  // The file's loop end of 300 gives way to the length, 640, because its loop start is 0. The
  // second file starts its loop at 10 and keeps 300.
  SAMPLE* s = LoadFile(Tix(640, 1, 22050, 1, 0, 300));
  ASSERT_NE(s, nullptr) << MikMod_errno;
  EXPECT_EQ(s->loopend, 640u);
  EXPECT_TRUE(s->flags & SF_LOOP);
  Sample_Free(s);
  SAMPLE* kept = LoadFile(Tix(640, 1, 22050, 1, 10, 300));
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->loopend, 300u);
  Sample_Free(kept);
}

TEST_F(Vorozu, UnreadableFilesGiveNullAndPoolZero) {
  ASSERT_EQ(StartAsTheGameDoes(), 1);
  EXPECT_EQ(Vorozu_LoadWav(nullptr), nullptr);
  EXPECT_EQ(SoundPool_Selected(), 0);
  EXPECT_EQ(LoadFile(std::vector<uint8_t>(100, 'z')), nullptr);
  EXPECT_EQ(Vorozu_GetError(), MMERR_UNKNOWN_WAVE_TYPE);
}

TEST_F(Vorozu, PlaySampleSetsLoopBitsFromTheFlagsArgument) {
  ASSERT_EQ(StartAsTheGameDoes(), 1);
  SAMPLE* s = LoadFile(Wav16(Ramp(4000), 22050, 2, 500, 3000));  // reverse loop
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(Vorozu_PlaySample(nullptr, -1, 128, 255, 0), -1);

  // A voice starts at the next mix ("nosound" mixes on each update).
  int v = Vorozu_PlaySample(s, kVorozuPlayLoop, 128, 255, 0);
  ASSERT_GE(v, 0);
  MikMod_Update();
  // The play call rewrites the loop bits in the sample itself, not in a copy for the voice: the
  // reverse loop set by the loader is gone now.
  EXPECT_EQ(s->flags & kVorozuLoopFlags, SF_LOOP);  // forward from 0 and looping
  SLONG forward = Voice_GetPosition(static_cast<SBYTE>(v));
  EXPECT_GT(forward, 0);
  EXPECT_LT(forward, 2000);
  EXPECT_EQ(Vorozu_VoiceSample(v), s);
  EXPECT_EQ(Voice_GetVolume(static_cast<SBYTE>(v)), 255);
  EXPECT_EQ(Voice_GetPanning(static_cast<SBYTE>(v)), 128u);
  // The rate of 0 passed above means the sample's own, 22,050 Hz; the next play passes 30000 and
  // gets that instead.
  EXPECT_EQ(Voice_GetFrequency(static_cast<SBYTE>(v)), 22050u);
  EXPECT_FALSE(Vorozu_VoiceStopped(v));

  // A reverse play begins at the loop end, 3000, and moves down. After one update the position
  // must be below that, yet still far above where a voice started from 0 would just have begun.
  int r = Vorozu_PlaySample(s, SF_LOOP | SF_REVERSE, 0, 100, 30000);
  ASSERT_GE(r, 0);
  EXPECT_NE(r, v);
  MikMod_Update();
  SLONG backward = Voice_GetPosition(static_cast<SBYTE>(r));  // from the loop end, backwards
  EXPECT_LT(backward, 3000);
  EXPECT_GT(backward, 1000);
  EXPECT_EQ(Voice_GetFrequency(static_cast<SBYTE>(r)), 30000u);

  // Set by hand so that the bits differ from the last play's; keeping the flags must leave
  // forward-and-back looping in place.
  s->flags = SF_16BITS | SF_SIGNED | SF_LOOP | SF_BIDI;
  int k = Vorozu_PlaySample(s, kVorozuPlayKeepFlags, 128, 255, 0);
  ASSERT_GE(k, 0);
  MikMod_Update();
  EXPECT_FALSE(Vorozu_VoiceStopped(k));
  EXPECT_EQ(s->flags & kVorozuLoopFlags, SF_LOOP | SF_BIDI);

  Vorozu_StopVoice(v);
  EXPECT_EQ(Vorozu_VoiceSample(v), nullptr);
  EXPECT_TRUE(Vorozu_VoiceStopped(v));
  // -1 is what a failed play returns, so stopping or querying it has to be harmless.
  Vorozu_StopVoice(-1);
  EXPECT_EQ(Vorozu_VoiceSample(-1), nullptr);
  Vorozu_StopAllVoices();
  EXPECT_EQ(Vorozu_VoiceSample(r), nullptr);
  EXPECT_TRUE(Vorozu_VoiceStopped(k));
  // Clears the whole word, the 16-bit and signed marks included, so it comes after the last play
  // of this sample.
  Vorozu_ClearSampleFlags(s);
  EXPECT_EQ(s->flags, 0);
  Vorozu_ClearSampleFlags(nullptr);
  Sample_Free(s);
}

TEST_F(Vorozu, NoFreeVoiceGivesMinusOne) {
  ASSERT_EQ(Init(44100, 0, 1, 4, 16), 1);
  SAMPLE* s = LoadFile(Wav16(Ramp(4000)));
  ASSERT_NE(s, nullptr);
  for (int i = 0; i < 4; ++i) {
    // Looping voices don't run out, so all four allowed by Init stay taken when the fifth is asked
    // for.
    EXPECT_GE(Vorozu_PlaySample(s, kVorozuPlayLoop, 128, 255, 0), 0);
    MikMod_Update();  // the voice is playing from here on
  }
  EXPECT_EQ(Vorozu_PlaySample(s, kVorozuPlayLoop, 128, 255, 0), -1);
  Vorozu_StopAllVoices();
  Sample_Free(s);
}

TEST_F(Vorozu, RestartOnlyAppliesToTheDirectSoundDriver) {
  ASSERT_EQ(StartAsTheGameDoes(), 1);
  EXPECT_EQ(Vorozu_RestartDriver(8), 0);  // "nosound"
}

TEST_F(Vorozu, SampleFromMemoryNeedsTheMemorySource) {
  ASSERT_EQ(StartAsTheGameDoes(), 1);
  std::vector<int16_t> pcm = Ramp(512);
  // The length is in bytes and the loop start in samples: 1,024 bytes are 512 samples, which
  // becomes the loop end. With the memory source off the same kind of call gives null.
  EXPECT_EQ(Vorozu_SampleFromMemory(pcm.data(), 1024, 0, 22050), nullptr);
  VC_SetMemorySource(1);
  SAMPLE* s = Vorozu_SampleFromMemory(pcm.data(), 1024, 16, 22050);
  // The switch is global, so it goes off before the ASSERT, which could leave the test early.
  VC_SetMemorySource(0);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->loopend, 512u);
  EXPECT_EQ(s->loopstart, 16u);
  EXPECT_TRUE(s->flags & SF_LOOP);
  Sample_Free(s);
}

}  // namespace
