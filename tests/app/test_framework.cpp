// The framework's start-up pieces that need no window: the command line, the
// profile name, the memory budget with its bank pairing, and the library
// start-up keeping the input devices when a library fails, and the frame
// step running the renderer's test that start-up put off and leaving out the
// first frame's fixed sleep.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/framework.h"
#include "game/netsync/net_service.h"
#include "game/project/service_config.h"
#include "render/vadurov.h"
#include "app/static_archive.h"
#include "core/framework/frame_timer.h"
#include "core/framework/framework_input.h"
#include "core/memory/mem_banks.h"
#include "core/params/profile.h"
#include "tests/support/gl_fake.h"

namespace {
std::vector<std::string> Split(const char* line) {
  std::vector<char> text(line, line + std::strlen(line) + 1);
  char* list[DODIVIVIVIZ_MAX_ARGS] = {};
  int argc = vrSplitCommandLine(text.data(), list, DODIVIVIVIZ_MAX_ARGS);
  std::vector<std::string> words;
  for (int i = 1; i < argc; ++i) words.push_back(list[i]);
  return words;
}

TEST(CommandLine, BlanksSeparateWordsAndQuotesDoNot) {
  struct Case {
    const char* line;
    std::vector<std::string> words;
  } cases[] = {
      {"", {}},
      {"   ", {}},
      {"Demo", {"Demo"}},
      {"  a    b  ", {"a", "b"}},
      {"\"two words\" x", {"\"two", "words\"", "x"}},
      {"tab\tstays", {"tab\tstays"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Split(c.line), c.words) << "[" << c.line << "]";
}

TEST(CommandLine, AtMost255Arguments) {
  std::string line;
  for (int i = 0; i < 300; ++i) line += "w ";
  EXPECT_EQ(Split(line.c_str()).size(), 255u);
}

TEST(CommandLine, ProfileNameFromTheArguments) {
  struct Case {
    std::vector<std::string> args;
    const char* name;  // null: none
  } cases[] = {
      {{}, nullptr},
      {{"Demo"}, "Demo"},
      {{"C:\\games"}, nullptr},
      {{""}, nullptr},
      {{"First", "second"}, "First"},
      {{"", "second"}, nullptr},
      {{"a", "b", "c"}, nullptr},
  };
  for (const Case& c : cases) {
    std::vector<std::string> copy = c.args;
    std::vector<char*> argv = {const_cast<char*>("/prog/vivar")};
    for (std::string& a : copy) argv.push_back(&a[0]);
    const char* name = doDivivivizProfileNameFromArgs(static_cast<int>(argv.size()), argv.data());
    if (c.name)
      EXPECT_STREQ(name, c.name);
    else
      EXPECT_EQ(name, nullptr) << c.args.size();
  }
}

// The process's own arguments (each whole, as the shell gave them) through
// main's reading: our option taken first, so a blank in a host is refused,
// never cut; the rest joined into the engine's line and cut there on blanks.
TEST(CommandLine, OurOptionsComeFromTheArgumentVectorBeforeTheJoin) {
  unsetenv("VIVAR_SERVER");
  setenv("XDG_CONFIG_HOME", "/nonexistent-vivar-config", 1);
  struct Case {
    std::vector<std::string> args;
    bool taken;
    const char* host;                // the service host afterwards
    std::vector<std::string> words;  // what the engine's split gives
    const char* profile;             // null: none
  } cases[] = {
      {{}, true, "127.0.0.1", {}, nullptr},
      {{"--server", "10.0.0.7"}, true, "10.0.0.7", {}, nullptr},
      {{"Demo", "--server=play.example.org"}, true, "play.example.org", {"Demo"}, "Demo"},
      {{"--server", "bad host!"}, false, nullptr, {}, nullptr},
      {{"--server", "localhost extra"}, false, nullptr, {}, nullptr},
      {{"--server=localhost extra"}, false, nullptr, {}, nullptr},
      {{"--server", " localhost"}, false, nullptr, {}, nullptr},
      {{"--server", "\"localhost\""}, false, nullptr, {}, nullptr},
      {{"--server", "'localhost'"}, false, nullptr, {}, nullptr},
      {{"Demo", "--server", ""}, false, nullptr, {}, nullptr},
      // The engine's own arguments keep its rule: blanks cut, quotes are
      // letters like the others.
      {{"my profile", "--server", "h"}, true, "h", {"my", "profile"}, "my"},
      {{"\"Demo\""}, true, "127.0.0.1", {"\"Demo\""}, "\"Demo\""},
      {{"a b c"}, true, "127.0.0.1", {"a", "b", "c"}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    vivar_SetServiceHost("127.0.0.1");
    std::vector<std::string> copy = c.args;
    std::vector<char*> argv = {const_cast<char*>("/prog/vivar")};
    for (std::string& a : copy) argv.push_back(&a[0]);
    argv.push_back(nullptr);
    std::string line = "left over";
    ASSERT_EQ(vrProgramCommandLine(static_cast<int>(argv.size()) - 1, argv.data(), &line), c.taken);
    if (!c.taken) {
      EXPECT_STREQ(vivar_NetServiceHost(), "127.0.0.1");
      continue;
    }
    EXPECT_STREQ(vivar_NetServiceHost(), c.host);
    EXPECT_EQ(Split(line.c_str()), c.words) << line;
    std::vector<char> text(line.begin(), line.end());
    text.push_back(0);
    char* list[DODIVIVIVIZ_MAX_ARGS] = {const_cast<char*>("/prog/vivar")};
    const int argc = vrSplitCommandLine(text.data(), list, DODIVIVIVIZ_MAX_ARGS);
    const char* name = doDivivivizProfileNameFromArgs(argc, list);
    if (c.profile)
      EXPECT_STREQ(name, c.profile);
    else
      EXPECT_EQ(name, nullptr);
  }
}

void SetEntry(int i, const char* name, int type, uint32_t size, uint8_t containers) {
  core_cProfileMemEntry& e = g_Profile.m_MemEntries[i];
  std::snprintf(e.m_Name, sizeof e.m_Name, "%s", name);
  e.m_Type = type;
  e.m_Size = size;
  e.m_Containers = containers;
}

bool Inside(const void* p, int bank, uint32_t size) {
  const uint8_t* area = static_cast<const uint8_t*>(vrAllocGetBankArea(bank));
  const uint8_t* q = static_cast<const uint8_t*>(p);
  return area && q >= area && q < area + size;
}

// One process-wide start-up, as the program makes it: the budget moves the
// engine heap onto the largest bank, so it runs once here.
class LibraryStartup : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    g_Profile.m_MaxTextureSize = 64;
    g_Profile.m_MaxTextureBpp = 4;
    g_Profile.m_MaxTextureHandles = 8;
    g_Profile.m_MaxUvChannels = 2;
    g_Profile.m_MaxDisplayList = 4;
    g_Profile.m_MaxDisplayList2D = 4;
    g_Profile.m_ExtraTextureMemorySize = 4096;
    g_Profile.m_SoundSize = 65536;
    g_Profile.m_MusicSize = 16384;
    // Bank i goes with entry i, even past a VRam entry that makes no bank:
    // the renderer named by entry 1 gets its block from bank 1.
    g_Profile.m_MemEntryCount = 3;
    SetEntry(0, "Main", CORE_MEM_TYPE_NORMAL, 4u << 20, CORE_MEM_PICTURELIB | CORE_MEM_VOROZU);
    SetEntry(1, "Video", CORE_MEM_TYPE_VRAM, 8u << 20, CORE_MEM_RASTERISER);
    SetEntry(2, "Slow", CORE_MEM_TYPE_SLOW, 1u << 20, 0);
    testing::internal::CaptureStdout();
    needs_ = doDivivivizMemoryBudget();
    TARGET_configure();
    output_ = new std::string(testing::internal::GetCapturedStdout());
  }
  static void TearDownTestSuite() { delete output_; }
  static int needs_;
  static std::string* output_;
};
int LibraryStartup::needs_ = 0;
std::string* LibraryStartup::output_ = nullptr;

TEST_F(LibraryStartup, BudgetMakesOneBankPerNonVRamEntry) {
  EXPECT_EQ(g_doDivivivizBanks.count, 2u);
  EXPECT_EQ(g_doDivivivizBanks.size[0], 4u << 20);
  EXPECT_EQ(g_doDivivivizBanks.size[1], 1u << 20);
  EXPECT_EQ(g_doDivivivizLargestBank, 0u);
  EXPECT_EQ(g_doDivivivizLargestBankSize, 4u << 20);
  // The renderer's size query answers 1 and leaves the table total in the
  // record, to which start-up adds the extra texture memory.
  EXPECT_EQ(needs_, 1);
  EXPECT_EQ(g_doDivivivizRenderParams.memorySize, static_cast<uint32_t>(1180 * 8 + 20 * 4 + 20 * 4 + 80 * 2 + 16 + 4096));
}

TEST_F(LibraryStartup, BlocksComeFromThePairedBanks) {
  EXPECT_TRUE(g_doDivivivizLibraries.rasteriser);
  EXPECT_TRUE(Inside(g_doDivivivizRenderParams.memory, 1, 1u << 20));
  EXPECT_TRUE(g_doDivivivizLibraries.pictureLib);
  EXPECT_TRUE(Inside(g_doDivivivizPicSettings.memory, 0, 4u << 20));
}

TEST_F(LibraryStartup, SoundWithoutADeviceStartsSilentAndLeavesKeyboardAndMouse) {
  // No sound device here: the sound layer starts on the library's "nosound"
  // driver, so there is no failure text.
  EXPECT_TRUE(g_doDivivivizLibraries.vorozu);
  EXPECT_EQ(output_->find("failed Vorozu"), std::string::npos) << *output_;
  EXPECT_TRUE(g_doDivivivizLibraries.input);
  EXPECT_NE(core_InputKeyboard(), nullptr);
}

TEST_F(LibraryStartup, ASoundBudgetItsBankCannotHoldFailsOnlyTheSound) {
  // Sound "Size" above the 4 MB bank (the engine heap), a negative one, and
  // music larger than the whole: the sound layer fails, prints its text, and
  // the start-up goes on with the other libraries, the input and the system
  // information.
  const struct { int32_t sound, music; } cases[] = {{64 << 20, 16384}, {-1, 16384}, {8192, 16384}, {65536, -1}};
  const int32_t savedSound = g_Profile.m_SoundSize, savedMusic = g_Profile.m_MusicSize;
  for (const auto& c : cases) {
    core_InputShutdown();
    g_Profile.m_SoundSize = c.sound;
    g_Profile.m_MusicSize = c.music;
    g_doDivivivizLibraries = {0, 0, 0, 0};
    std::memset(&g_doDivivivizSystemInfo, 0, sizeof g_doDivivivizSystemInfo);
    testing::internal::CaptureStdout();
    TARGET_configure();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("\nfatal error: failed Vorozu initialisation!\n"), std::string::npos) << c.sound << out;
    EXPECT_EQ(out.find("Memory error"), std::string::npos) << c.sound << out;
    EXPECT_TRUE(g_doDivivivizLibraries.rasteriser) << c.sound;
    EXPECT_TRUE(g_doDivivivizLibraries.pictureLib) << c.sound;
    EXPECT_FALSE(g_doDivivivizLibraries.vorozu) << c.sound;
    EXPECT_TRUE(g_doDivivivizLibraries.input) << c.sound;
    EXPECT_NE(core_InputKeyboard(), nullptr) << c.sound;
    EXPECT_NE(g_doDivivivizSystemInfo.osKindName[0], 0) << c.sound;
  }
  g_Profile.m_SoundSize = savedSound;
  g_Profile.m_MusicSize = savedMusic;
}

TEST_F(LibraryStartup, FailedRendererSkipsTheOtherLibrariesButNotInput) {
  core_InputShutdown();
  // A renderer block larger than its bank.
  g_doDivivivizRenderParams.memorySize = 2u << 20;
  g_doDivivivizLibraries = {0, 0, 0, 0};
  testing::internal::CaptureStdout();
  TARGET_configure();
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("\nfatal error: failed Vadurov initialisation!\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("PictureLib"), std::string::npos);
  EXPECT_EQ(out.find("Vorozu"), std::string::npos);
  EXPECT_FALSE(g_doDivivivizLibraries.pictureLib);
  EXPECT_TRUE(g_doDivivivizLibraries.input);
  EXPECT_NE(core_InputKeyboard(), nullptr);
}

// Start-up puts the renderer's accumulation test off (it finds a context
// here: the fake's), and the frame step runs it once, right after the
// present of its second step, which shows the first frame the game drew.
// That present comes without the fixed sleep: the first step leaves it out,
// every later one takes it. No other test of this program steps frames.
std::vector<double> g_frameSleeps;
double g_frameClock = 0.0;

TEST_F(LibraryStartup, FirstDrawnFrameIsShownAtOnceThenTheAccumulationTestRuns) {
  static const vrFrameClock clock = {[] { return g_frameClock; },
                                     [](double s) {
                                       g_frameSleeps.push_back(s);
                                       g_frameClock += s;
                                     }};
  vrFrameTimerSetClock(&clock);
  struct ClockBack {
    ~ClockBack() { vrFrameTimerSetClock(nullptr); }
  } clockBack;
  const auto fixedSleeps = [] {
    int n = 0;
    for (double s : g_frameSleeps) n += s == 0.016;
    return n;
  };
  vrGLFake gl;
  core_InputShutdown();
  TARGET_GetLibraryNeeds();
  testing::internal::CaptureStdout();
  TARGET_configure();
  testing::internal::GetCapturedStdout();
  ASSERT_TRUE(g_doDivivivizLibraries.rasteriser);
  EXPECT_EQ(vadurov_CapsQueried(), 1);
  EXPECT_EQ(vadurov_AccumTestPending(), 1);
  EXPECT_TRUE(gl.callTexts("glAccum").empty());
  doDivivivizFrame();
  EXPECT_EQ(vadurov_AccumTestPending(), 1);
  EXPECT_TRUE(gl.callTexts("glAccum").empty());
  EXPECT_EQ(fixedSleeps(), 0);
  doDivivivizFrame();
  EXPECT_EQ(vadurov_AccumTestPending(), 0);
  EXPECT_EQ(gl.callTexts("glAccum").size(), 2u);
  EXPECT_EQ(fixedSleeps(), 1);
  doDivivivizFrame();
  EXPECT_EQ(gl.callTexts("glAccum").size(), 2u);
  EXPECT_EQ(fixedSleeps(), 2);
}
}  // namespace

namespace {
TEST(StaticArchive, HoldsTheProfile) {
  // The tests run away from the program's folder: the profile found here
  // comes from the archive in the program's data.
  ASSERT_EQ(vrFileExists("_Profile.bin"), 0);
  static uint8_t block[256 * 1024];
  vrBigFileSettings s = {};
  s.nameCapacity = 2048;
  s.archiveCount = 2;
  s.entryCapacity[0] = 300;
  s.entryCapacity[1] = 2048;
  s.nameSlotLength = 40;
  s.memory = block;
  ASSERT_TRUE(vrBigFileCheckSettings(&s));
  ASSERT_LE(s.memorySize, sizeof block);
  ASSERT_TRUE(vrBigFileInit(&s));
  ASSERT_GT(g_vivarStaticArchiveSize, 0u);
  EXPECT_TRUE(vrBigFileMountStatic(g_vivarStaticArchive, g_vivarStaticArchiveSize));
  EXPECT_NE(vrFileExists("_Profile.bin"), 0);
  vrBigFileUnmountAll();
}
}  // namespace
