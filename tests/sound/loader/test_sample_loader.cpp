// The sound-effect loader: the three forms, their faults and their frees.
#include <gtest/gtest.h>

#include <cstring>

#include "sound/loader/sample_loader.h"
#include "sound/sample_flags.h"
#include "tests/sound/layer_fixture.h"
#include "tests/sound/sound_files.h"

namespace {

using namespace soundfiles;

// Feeds sound files built in memory through the layer's loader and checks what comes out: the
// SAMPLE's fields, the bytes the mixer stored, the error left in MikMod_errno and the blocks used
// in the pools. The layer is started before each test with no device present, so loaded data lands
// in the software mixer and can be read back by handle. A test frees the samples it loads while
// the library is still running, because the base fixture shuts it down and clears the pools
// afterwards.
class Loader : public SoundLayerFixture {
 protected:
  void SetUp() override {
    // The base must run first: it hands the layer its memory and clears the driver state that the
    // start-up call depends on.
    SoundLayerFixture::SetUp();
    ASSERT_EQ(StartAsTheGameDoes(), 1);  // "nosound": the mixer takes the samples
  }
  // One entry serves the RIFF, raw and Tix forms; no format is passed, so the loader has to tell
  // them apart from the bytes.
  SAMPLE* Load(const std::vector<uint8_t>& bytes) {
    return Sample_LoadMem(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()));
  }
};

TEST_F(Loader, Wav16IsSignedSixteenBitWithItsRateAndData) {
  std::vector<int16_t> pcm = Ramp(1000);
  SAMPLE* s = Load(Wav16(pcm, 11025));
  ASSERT_NE(s, nullptr) << MikMod_errno;
  EXPECT_EQ(s->flags & kSampleFormatMask, SF_16BITS | SF_SIGNED);
  EXPECT_EQ(s->length, 1000u);
  EXPECT_EQ(s->speed, 11025u);
  EXPECT_EQ(s->volume, 64);
  // Fatal on failure, since the handle is used next to look up the stored data that memcmp reads.
  ASSERT_GE(s->handle, 0);
  EXPECT_EQ(std::memcmp(Mixer_SampleData(s->handle), pcm.data(), pcm.size() * 2), 0);
  Sample_Free(s);
}

TEST_F(Loader, Wav8IsUnsignedAndSkipsChunksBeforeTheFormat) {
  Fmt f;
  f.blockAlign = 1;
  f.bits = 8;
  std::vector<uint8_t> data(300, 0x90);
  // The 10-byte LIST chunk puts the format away from its usual offset, so only a real chunk walk
  // finds it.
  SAMPLE* s = Load(Riff({{"LIST", std::vector<uint8_t>(10, 'x')}, {"fmt ", FmtBody(f)}, {"data", data}}));
  ASSERT_NE(s, nullptr) << MikMod_errno;
  EXPECT_EQ(s->length, 300u);
  EXPECT_EQ(s->inflags & (SF_16BITS | SF_SIGNED), 0);
  Sample_Free(s);
}

TEST_F(Loader, AdpcmStorageAddsTheFlag) {
  // Must be set before the load. The fixture resets it around each test, so it does not carry
  // over.
  VC_SetAdpcmStorage(1);
  SAMPLE* s = Load(Wav16(Ramp(640)));
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(s->flags & SF_ADPCM);
  Sample_Free(s);
}

TEST_F(Loader, BadWavesAreUnknownWaveTypes) {
  Fmt stereo, none, adpcm, bits24;
  stereo.channels = 2;
  none.channels = 0;  // would divide the speed by zero
  adpcm.tag = 2;
  bits24.bits = 24;
  bits24.blockAlign = 3;
  std::vector<uint8_t> shortFmt = FmtBody(Fmt());
  // Twelve bytes end just before the block alignment and the bits per sample.
  shortFmt.resize(12);
  std::vector<uint8_t> notWave = Wav16(Ramp(10));
  // Bytes 8 to 11 of a RIFF header hold the form type, "WAVE" in a good file.
  std::memcpy(notWave.data() + 8, "AVI ", 4);
  std::vector<uint8_t> wrapping = Riff({{"fmt ", FmtBody(Fmt())}});
  // A chunk whose size takes the walk's 32-bit position back to its start.
  Put32(&wrapping, 0x4B4E554A);  // "JUNK"
  // The 8-byte chunk header plus 0xFFFFFFF8 is 2^32, which is 0 in 32 bits; a walk that trusted it
  // would read this chunk forever.
  Put32(&wrapping, 0xFFFFFFF8u);
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"not RIFF", std::vector<uint8_t>(64, 'A')},
      {"not WAVE", notWave},
      {"data before fmt", Riff({{"data", Pcm16(Ramp(10))}, {"fmt ", FmtBody(Fmt())}})},
      {"two fmt chunks", Riff({{"fmt ", FmtBody(Fmt())}, {"fmt ", FmtBody(Fmt())}, {"data", Pcm16(Ramp(10))}})},
      {"stereo", Riff({{"fmt ", FmtBody(stereo)}, {"data", Pcm16(Ramp(10))}})},
      {"no channels", Riff({{"fmt ", FmtBody(none)}, {"data", Pcm16(Ramp(10))}})},
      {"not PCM", Riff({{"fmt ", FmtBody(adpcm)}, {"data", Pcm16(Ramp(10))}})},
      {"24 bits", Riff({{"fmt ", FmtBody(bits24)}, {"data", Pcm16(Ramp(10))}})},
      {"short fmt", Riff({{"fmt ", shortFmt}, {"data", Pcm16(Ramp(10))}})},
      {"no data", Riff({{"fmt ", FmtBody(Fmt())}})},
      {"wrapping chunk size", wrapping},
      {"eight bytes", {'R', 'I', 'F', 'F', 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    // Cleared for each case, or the previous refusal's code would satisfy the check below.
    MikMod_errno = 0;
    EXPECT_EQ(Load(c.bytes), nullptr) << c.what;
    EXPECT_EQ(MikMod_errno, MMERR_UNKNOWN_WAVE_TYPE) << c.what;
  }
  EXPECT_EQ(SoundPool_UsedBlocks(&g_SoundPools[1]), 0);
}

TEST_F(Loader, DataPastTheFileEndIsCutToWhatIsThere) {
  std::vector<uint8_t> wav = Wav16(Ramp(500));
  wav.resize(wav.size() - 200);  // the data chunk still says 1,000 bytes
  SAMPLE* s = Load(wav);
  ASSERT_NE(s, nullptr);
  // 1,000 bytes less the 200 cut off leave 800, or 400 samples of two bytes.
  EXPECT_EQ(s->length, 400u);
  Sample_Free(s);
  // The header claims 5,000 bytes but 1,200 follow; at one byte per sample the length becomes
  // 1,200.
  SAMPLE* raw = Load(Raw8(5000, 1200));
  ASSERT_NE(raw, nullptr);
  EXPECT_EQ(raw->length, 1200u);
  Sample_Free(raw);
}

TEST_F(Loader, RawEightBitFormIsSignedAt8192WithoutLoop) {
  SAMPLE* s = Load(Raw8(700, 700));
  ASSERT_NE(s, nullptr) << MikMod_errno;
  EXPECT_EQ(s->speed, 8192u);
  EXPECT_EQ(s->length, 700u);
  // The loop end is set to the full length even though the loop flag stays off.
  EXPECT_EQ(s->loopend, 700u);
  EXPECT_EQ(s->loopstart, 0u);
  EXPECT_EQ(s->inflags & kSampleFormatMask, SF_SIGNED);
  EXPECT_FALSE(s->flags & SF_LOOP);
  Sample_Free(s);
}

TEST_F(Loader, TixKeepsItsStoredBlocksAndLoop) {
  SAMPLE* s = Load(Tix(1000, 1, 44100, 2, 100, 900));
  ASSERT_NE(s, nullptr) << MikMod_errno;
  EXPECT_EQ(s->flags & ~SF_LOOP, kTixFlags);
  EXPECT_TRUE(s->flags & SF_LOOP);
  // The stored speed is divided by the divisor: 44100 / 2 = 22050.
  EXPECT_EQ(s->speed, 22050u);
  EXPECT_EQ(s->length, 1000u);
  // susend carries the stored size in bytes: 1020 / 2 = 510, plus 16 blocks x 4 = 64, gives 574.
  EXPECT_EQ(s->susend, (1000u + 20) / 2 + (1000 / 64 + 1) * 4);
  EXPECT_EQ(s->loopstart, 100u);
  EXPECT_EQ(s->loopend, 900u);
  // The stored bytes are the sample's data as they stand in the file.
  const auto* data = static_cast<const uint8_t*>(Mixer_SampleData(s->handle));
  for (int i = 0; i < 40; ++i) ASSERT_EQ(data[i], static_cast<uint8_t>(i * 7)) << i;
  Sample_Free(s);

  // The loop end of 5,000 lies past the 1,000 samples and must be cut back even with looping off.
  SAMPLE* noLoop = Load(Tix(1000, 0, 8000, 1, 0, 5000));
  ASSERT_NE(noLoop, nullptr);
  EXPECT_FALSE(noLoop->flags & SF_LOOP);
  EXPECT_EQ(noLoop->loopend, 1000u);  // kept inside the sample
  Sample_Free(noLoop);
}

TEST_F(Loader, BadTixFilesAreRefused) {
  // 574 bytes, the least that 1,000 samples need. The cases go one byte short of it in the file,
  // four below it in the declared size, and close enough to 2^32 that adding 16 wraps to 0.
  uint32_t layout = (1000 + 20) / 2 + (1000 / 64 + 1) * 4;
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
    int error;
  } cases[] = {
      {"zero speed divisor", Tix(1000, 0, 22050, 0, 0, 0), MMERR_UNKNOWN_WAVE_TYPE},
      {"stored size past the file", Tix(1000, 0, 22050, 1, 0, 0, layout, layout - 1), MMERR_LOADING_SAMPLEINFO},
      {"huge stored size", Tix(1000, 0, 22050, 1, 0, 0, 0xFFFFFFF0u, layout), MMERR_LOADING_SAMPLEINFO},
      {"stored size below the layout", Tix(1000, 0, 22050, 1, 0, 0, layout - 4), MMERR_LOADING_SAMPLEINFO},
      {"header cut", std::vector<uint8_t>{1, 1, 1, 1, 0, 0, 0, 0, 9}, MMERR_UNKNOWN_WAVE_TYPE},
  };
  for (const auto& c : cases) {
    MikMod_errno = 0;
    EXPECT_EQ(Load(c.bytes), nullptr) << c.what;
    EXPECT_EQ(MikMod_errno, c.error) << c.what;
  }
}

TEST_F(Loader, FreeGivesTheDataBackAndCallsTheHook) {
  // The data is taken from the pool selected during the load. Going back to pool 0 makes the free
  // find the owning pool by itself.
  SoundPool_Select(1);
  SAMPLE* s = Load(Wav16(Ramp(2000)));
  SoundPool_Select(0);
  ASSERT_NE(s, nullptr);
  EXPECT_GT(SoundPool_UsedBlocks(&g_SoundPools[1]), 0);
  // Static, so that the lambda can reach it without a capture and still convert to a plain
  // function pointer.
  static int hookCalls = 0;
  s->onfree = [](void*) { ++hookCalls; };
  Sample_Free(s);
  // A null sample is accepted and must not run the hook again.
  Sample_Free(nullptr);
  EXPECT_EQ(hookCalls, 1);
  EXPECT_EQ(SoundPool_UsedBlocks(&g_SoundPools[1]), 0);
}

TEST_F(Loader, RawCallsTakeTheWholeStreamAsData) {
  std::vector<uint8_t> bytes = Pcm16(Ramp(600));
  // There is no header to read, so rate and format come from the caller and the length from the
  // size: 1,200 bytes / 2 = 600 samples.
  SAMPLE* s = Sample_LoadRawMem(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()), 16000,
                                0, SF_16BITS | SF_SIGNED);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->length, 600u);
  EXPECT_EQ(s->speed, 16000u);
  EXPECT_EQ(std::memcmp(Mixer_SampleData(s->handle), bytes.data(), bytes.size()), 0);
  Sample_Free(s);
  EXPECT_EQ(Sample_LoadMem(nullptr, 10), nullptr);
  EXPECT_EQ(Sample_Load("/nonexistent/sound.wav"), nullptr);
}

TEST_F(Loader, FilesLoadFromDiskThroughTheLibrarysFileReader) {
  std::string path = ::testing::TempDir() + "vivar_loader_test.wav";
  std::vector<uint8_t> wav = Wav16(Ramp(300));
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(wav.data(), 1, wav.size(), f);
  // Closing flushes the buffered bytes to disk before the loader opens the file by its path.
  std::fclose(f);
  SAMPLE* s = Sample_Load(path.c_str());
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->length, 300u);
  Sample_Free(s);
  std::remove(path.c_str());
}

}  // namespace
