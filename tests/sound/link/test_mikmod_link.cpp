// The music library linked with our mixer, sample reader and memory entry
// points: its own mixers, reader, allocator and WAV loader objects never come
// into the link (our objects define every symbol of them), and the library
// runs on ours end to end through its "nosound" driver.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "sound/mixer/mixer.h"
#include "sound/mikmod_internal.h"
#include "sound/reader/sample_reader.h"
#include "tests/sound/sound_test_support.h"

namespace {

std::set<std::string> LinkedLibraryMembers() {
  std::ifstream in(VIVAR_LINK_MAP);
  std::stringstream text;
  text << in.rdbuf();
  std::set<std::string> members;
  const std::string map = text.str();
  static const std::regex member(R"(libmikmod\.a\(([^)]+)\))");
  for (auto it = std::sregex_iterator(map.begin(), map.end(), member); it != std::sregex_iterator(); ++it)
    members.insert((*it)[1]);
  return members;
}

TEST(MikmodLink, TheLibrarysMixerReaderAndAllocatorAreNotLinked) {
  const std::set<std::string> members = LinkedLibraryMembers();
  ASSERT_FALSE(members.empty()) << "no libmikmod.a member in " << VIVAR_LINK_MAP;
  // The library is really there: its driver layer and the nosound driver.
  EXPECT_TRUE(members.count("mdriver.o"));
  EXPECT_TRUE(members.count("drv_nos.o"));
  EXPECT_TRUE(members.count("mmerror.o"));  // MikMod_errno stays the library's
  for (const char* ours : {"virtch.o", "virtch2.o", "virtch_common.o", "sloader.o", "mmalloc.o", "mwav.o"})
    EXPECT_FALSE(members.count(ours)) << ours << " was linked from libmikmod.a";
}

// Every symbol the library's virtch_common, sloader and mmalloc objects
// define, referenced here: each resolves to our objects (linked before the
// archive), so none of those members is pulled in (checked above).
TEST(MikmodLink, OurObjectsDefineEverySymbolOfTheReplacedMembers) {
  const void* const symbols[] = {
      reinterpret_cast<const void*>(&VC_Init), reinterpret_cast<const void*>(&VC_Exit),
      reinterpret_cast<const void*>(&VC_SetNumVoices), reinterpret_cast<const void*>(&VC_SampleSpace),
      reinterpret_cast<const void*>(&VC_SampleLength), reinterpret_cast<const void*>(&VC_PlayStart),
      reinterpret_cast<const void*>(&VC_PlayStop), reinterpret_cast<const void*>(&VC_SampleLoad),
      reinterpret_cast<const void*>(&VC_SampleUnload), reinterpret_cast<const void*>(&VC_WriteBytes),
      reinterpret_cast<const void*>(&VC_SilenceBytes), reinterpret_cast<const void*>(&VC_VoiceSetVolume),
      reinterpret_cast<const void*>(&VC_VoiceGetVolume), reinterpret_cast<const void*>(&VC_VoiceSetFrequency),
      reinterpret_cast<const void*>(&VC_VoiceGetFrequency), reinterpret_cast<const void*>(&VC_VoiceSetPanning),
      reinterpret_cast<const void*>(&VC_VoiceGetPanning), reinterpret_cast<const void*>(&VC_VoicePlay),
      reinterpret_cast<const void*>(&VC_VoiceStop), reinterpret_cast<const void*>(&VC_VoiceStopped),
      reinterpret_cast<const void*>(&VC_VoiceGetPosition), reinterpret_cast<const void*>(&VC_VoiceRealVolume),
      reinterpret_cast<const void*>(&VC_SetupPointers),
      reinterpret_cast<const void*>(&SL_RegisterSample), reinterpret_cast<const void*>(&SL_LoadSamples),
      reinterpret_cast<const void*>(&SL_Init), reinterpret_cast<const void*>(&SL_Exit),
      reinterpret_cast<const void*>(&SL_Load), reinterpret_cast<const void*>(&SL_Sample16to8),
      reinterpret_cast<const void*>(&SL_Sample8to16), reinterpret_cast<const void*>(&SL_SampleSigned),
      reinterpret_cast<const void*>(&SL_SampleUnsigned), reinterpret_cast<const void*>(&SL_HalveSample),
      reinterpret_cast<const void*>(&MikMod_malloc), reinterpret_cast<const void*>(&MikMod_calloc),
      reinterpret_cast<const void*>(&MikMod_realloc), reinterpret_cast<const void*>(&MikMod_strdup),
      reinterpret_cast<const void*>(&MikMod_free)};
  for (const void* s : symbols) EXPECT_NE(s, nullptr);
}

using MikmodRun = SoundPoolsFixture;

TEST_F(MikmodRun, LibraryPlaysAnEffectThroughOurMixer) {
  MikMod_RegisterDriver(&drv_nos);
  md_mode = DMODE_16BITS | DMODE_SOFT_SNDFX;
  md_mixfreq = 44100;
  md_device = 0;
  ASSERT_EQ(MikMod_Init(""), 0) << MikMod_strerror(MikMod_errno);
  ASSERT_EQ(MikMod_SetNumVoices(-1, 4), 0);
  ASSERT_EQ(MikMod_EnableOutput(), 0);
  EXPECT_GT(SoundPool_UsedBlocks(&g_SoundPools[2]), 0);  // the mixer's tables

  std::vector<int16_t> pcm(30000);
  for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<int16_t>((i % 200) * 100 - 10000);
  MemReader reader(LittleEndianWords(pcm));
  SAMPLE sample{};
  sample.flags = sample.inflags = SF_16BITS | SF_SIGNED;
  sample.length = static_cast<ULONG>(pcm.size());
  sample.loopend = sample.length;
  sample.speed = 44100;
  sample.volume = 64;
  sample.panning = PAN_CENTER;
  SoundPool_Select(1);
  ASSERT_NE(SL_RegisterSample(&sample, MD_SNDFX, reader.reader()), nullptr);
  ASSERT_EQ(SL_LoadSamples(), 0);
  SoundPool_Select(0);
  ASSERT_GE(sample.handle, 0);
  EXPECT_TRUE(SoundPool_Owns(&g_SoundPools[1], Mixer_SampleData(sample.handle)));
  EXPECT_EQ(reader.pos, pcm.size() * 2);

  SBYTE voice = Sample_Play(&sample, 0, SFX_CRITICAL);
  ASSERT_GE(voice, 0);
  MikMod_Update();  // the nosound driver mixes a buffer through VC_WriteBytes
  EXPECT_FALSE(Voice_Stopped(voice));
  EXPECT_GT(Voice_GetPosition(voice), 0);
  EXPECT_GT(Voice_RealVolume(voice), 0u);

  Voice_Stop(voice);
  MD_SampleUnload(sample.handle);  // the data goes back to pool 1, pool 0 selected
  EXPECT_EQ(SoundPool_UsedBlocks(&g_SoundPools[1]), 0);
  MikMod_Exit();
  EXPECT_EQ(SoundPool_UsedBlocks(&g_SoundPools[2]), 0);
  EXPECT_TRUE(PoolIsConsistent(g_SoundPools[0]));
}

}  // namespace
