// The game context: its stored layout, the round trip through the save
// store, the cases that give the defaults, and the start language rule.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/files/save_store.h"
#include "game/context/vivar_context.h"
#include "game/context/vivar_language.h"
#include "platform/posix/host_dirs.h"

namespace {
// Each fixture test works on this one file name, so a test must start and end with no trace of it
// on disk; kDevice is the identity that the loads in these tests ask for.
const char kStore[] = "vivar_test_context.bin";
const char kDevice[] = "LINUX01:02:03:04:05:06";

// The top byte is cast before its shift because a uint8_t promotes to int, where 0xEE << 24 would
// run into the sign bit. Bytes 04 03 02 01 give 0x01020304.
uint32_t Le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }

std::string StorePath() {
  char dir[1024];
  // With no program directory the path falls back to the bare file name, relative to the working
  // directory. The name is appended with no separator, so a directory returned here has to end in
  // one.
  if (!vrGetProgramDir(dir)) dir[0] = 0;
  return std::string(dir) + kStore;
}

class ContextStore : public testing::Test {
 protected:
  // The previous generation goes as well as the store: a leftover of either could keep the first
  // load from answering VivarContextMissing, which Store() asserts.
  void SetUp() override {
    std::remove(StorePath().c_str());
    std::remove((StorePath() + ".prev").c_str());
  }
  void TearDown() override {
    // The store is shut down before its files are deleted, so that nothing stays open on them when
    // the next test begins.
    vrMemcardShutdown();
    // What a damaged store was moved aside to.
    const std::filesystem::path store(StorePath());
    for (const auto& e : std::filesystem::directory_iterator(store.parent_path()))
      if (e.path().filename().string().rfind(store.filename().string() + ".damaged-", 0) == 0)
        std::filesystem::remove_all(e.path());
    std::remove(StorePath().c_str());
    std::remove((StorePath() + ".prev").c_str());
  }
  // A stored context made on a device, with its fields changed by edit.
  template <class Edit>
  void Store(const char* device, Edit edit) {
    // The load does two jobs: it fills g_VivarContext with the defaults for the given device, and
    // it names the store that vivar_SaveContext, which takes no name, then writes. It must find no
    // store, so a caller that stores twice has to remove the files in between.
    ASSERT_EQ(VivarContextMissing, vivar_LoadContext(kStore, device, "tests", 0));
    edit(g_VivarContext);
    ASSERT_EQ(VR_MEMCARD_OK, vivar_SaveContext());
  }
};

TEST(ContextLayout, FieldsAtTheirOffsetsLittleEndianReservedZero) {
  VivarContext c;
  vivar_ContextSetDefaults(&c, kDevice);
  // Four different bytes, so that a swapped byte order shows: 0x04 must come first, at 1046, and
  // 0x01 last, at 1049.
  c.score = 0x01020304;
  c.levelShown = 2;
  c.level = 3;
  c.rankPosition = 17;
  std::strcpy(c.networkGameId, "0xabc");
  c.rankTop[1].score = 5000;
  std::strcpy(c.rankTop[1].name, "Alice");
  c.rankTop[1].platform = 'W';
  c.rankTop[1].rowIndex = 9;
  c.rankNext.score = 77;
  c.landscape = 1;
  c.robotDelay = 4;
  c.language = 3;
  c.backdrop = 2;
  c.blinkHeld = 1;
  c.savedGame[4] = 4;
  c.savedGame[VivarRecordSize - 1] = 0xAB;
  // One byte more than the context needs, filled with 0xEE, catches a write past the end.
  std::vector<uint8_t> b(VivarContextSize + 1, 0xEE);
  vivar_ContextToBytes(c, b.data());
  EXPECT_EQ(0xEE, b[VivarContextSize]) << "writes exactly 7,548 bytes";
  EXPECT_EQ(0xEEFEFDFCu, Le32(&b[0]));
  EXPECT_EQ(531u, Le32(&b[4]));
  // The texts have fixed widths: the id runs from 8 to 1031, 1023 bytes with its terminator, and
  // the nickname from 1031 to 1046, 15 bytes. The numbers after them are therefore not aligned and
  // are read byte by byte.
  EXPECT_STREQ(kDevice, reinterpret_cast<const char*>(&b[8]));
  EXPECT_STREQ("______________", reinterpret_cast<const char*>(&b[1031]));
  EXPECT_EQ(0x04, b[1046]);
  EXPECT_EQ(0x01, b[1049]);
  EXPECT_EQ(2u, Le32(&b[1050]));
  EXPECT_EQ(3u, Le32(&b[1054]));
  EXPECT_EQ(17u, Le32(&b[1058]));
  EXPECT_STREQ("0xabc", reinterpret_cast<const char*>(&b[1082]));
  // A rank entry takes 24 bytes: score at 0, name at 4 (15 bytes), platform at 19 and rowIndex at
  // 20. Three top entries from 2105 end at 2177, where rankPrev lies, which puts rankNext at 2201.
  EXPECT_EQ(5000u, Le32(&b[2105 + 24]));
  EXPECT_STREQ("Alice", reinterpret_cast<const char*>(&b[2105 + 24 + 4]));
  EXPECT_EQ('W', b[2105 + 24 + 19]);
  EXPECT_EQ(9u, Le32(&b[2105 + 24 + 20]));
  EXPECT_EQ(77u, Le32(&b[2201]));
  EXPECT_EQ(1u, Le32(&b[2225]));
  EXPECT_EQ(4u, Le32(&b[2237]));
  EXPECT_EQ(1, b[2241]);
  EXPECT_EQ(3u, Le32(&b[2242]));
  EXPECT_EQ(2u, Le32(&b[2246]));
  EXPECT_EQ(1u, Le32(&b[2254]));
  // The saved game starts at 2258, so its byte 4 is at 2262 and its last byte at 7336.
  EXPECT_EQ(4u, Le32(&b[2262]));
  EXPECT_EQ(0xAB, b[7336]);
  // Half-open ranges: from is checked, to is already the next field or the end of the context.
  struct Range {
    size_t from, to;
  } reserved[] = {{1062, 1082}, {2229, 2237}, {2250, 2254}, {7337, 7548}};
  for (const Range& r : reserved)
    for (size_t i = r.from; i < r.to; ++i) ASSERT_EQ(0, b[i]) << "reserved byte " << i;

  VivarContext back;
  // The target is filled with 0x55 first, so that a field the reading leaves untouched differs
  // when it is written out again.
  std::memset(&back, 0x55, sizeof back);
  vivar_ContextFromBytes(&back, b.data());
  std::vector<uint8_t> again(VivarContextSize);
  vivar_ContextToBytes(back, again.data());
  EXPECT_EQ(0, std::memcmp(b.data(), again.data(), VivarContextSize));
  EXPECT_EQ(4u, vivar_ContextSavedGameCount(back));
}

TEST(ContextLayout, UnterminatedTextsAreCutInsideTheirField) {
  // No byte is zero, so no text has a terminator of its own. Each must lose its last character to
  // one: 15 bytes give 14 characters, 1023 give 1022.
  std::vector<uint8_t> b(VivarContextSize, 'x');
  VivarContext c;
  vivar_ContextFromBytes(&c, b.data());
  EXPECT_EQ(14u, std::strlen(c.nickname));
  EXPECT_EQ(1022u, std::strlen(c.playerId));
  EXPECT_EQ(14u, std::strlen(c.rankPrev.name));
}

TEST_F(ContextStore, RoundTripKeepsEveryField) {
  Store(kDevice, [](VivarContext& c) {
    std::strcpy(c.nickname, "Bob___________");
    c.score = 123456;
    c.language = 2;
    c.rankTop[0].score = 99;
    std::strcpy(c.rankTop[0].name, "Zed");
    c.savedGame[4] = 4;
  });
  std::vector<uint8_t> saved(VivarContextSize);
  vivar_ContextToBytes(g_VivarContext, saved.data());
  // Shutting down and clearing the global context makes the next load prove itself: what matches
  // afterwards can only have come from the stored file, not from memory left by Store().
  vrMemcardShutdown();
  std::memset(&g_VivarContext, 0, sizeof g_VivarContext);
  ASSERT_EQ(VivarContextLoaded, vivar_LoadContext(kStore, kDevice, "tests", 0));
  std::vector<uint8_t> loaded(VivarContextSize);
  vivar_ContextToBytes(g_VivarContext, loaded.data());
  EXPECT_EQ(0, std::memcmp(saved.data(), loaded.data(), VivarContextSize));
  EXPECT_STREQ("Bob___________", g_VivarContext.nickname);
  EXPECT_EQ(4u, vivar_ContextSavedGameCount(g_VivarContext));
}

// A store that loads but fails a check: defaults with the five rank names
// unset and their numbers 0; the saved game is gone.
TEST_F(ContextStore, ForeignIdentityOrOtherVersionGivesDefaultsWithUnsetRankNames) {
  // Each case spoils one thing only, the identity, the version or the magic, so a rejection can be
  // put down to that check.
  struct Case {
    const char* what;
    const char* storedBy;
    uint32_t version;
    uint32_t magic;
  } cases[] = {{"another machine", "WIN3200:11:22:33:44:55", 531, VivarContextMagic},
               {"version 530", kDevice, 530, VivarContextMagic},
               {"version 532", kDevice, 532, VivarContextMagic},
               {"another magic", kDevice, 531, 0x12345678}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    std::remove(StorePath().c_str());
    std::remove((StorePath() + ".prev").c_str());
    // The values set here differ from the defaults expected below (score 500 against 0, soundOn 0
    // against 1), so a rejected context that leaked through would show.
    Store(k.storedBy, [&](VivarContext& c) {
      c.version = k.version;
      c.magic = k.magic;
      c.score = 500;
      c.rankTop[2].score = 8;
      c.rankNext.rowIndex = 3;
      c.savedGame[4] = 4;
      c.soundOn = 0;
    });
    vrMemcardShutdown();
    EXPECT_EQ(VivarContextRejected, vivar_LoadContext(kStore, kDevice, "tests", 0));
    const VivarContext& c = g_VivarContext;
    EXPECT_EQ(VivarContextMagic, c.magic);
    EXPECT_EQ(531u, c.version);
    EXPECT_STREQ(kDevice, c.playerId);
    EXPECT_EQ(0, c.score);
    EXPECT_EQ(1, c.soundOn);
    EXPECT_EQ(0u, vivar_ContextSavedGameCount(c));
    const VivarRankEntry* entries[] = {&c.rankTop[0], &c.rankTop[1], &c.rankTop[2], &c.rankPrev, &c.rankNext};
    for (const VivarRankEntry* e : entries) {
      EXPECT_STREQ("______________", e->name);
      EXPECT_EQ(0, e->score);
      EXPECT_EQ(0, e->rowIndex);
      EXPECT_EQ(0, e->platform);
    }
    // Closed again so that the next case can remove the files and have Store() find none.
    vrMemcardShutdown();
  }
}

// A missing or damaged store is never loaded: the defaults keep empty rank
// names (unlike a rejected one). A damaged one with no previous generation
// is told to the player.
TEST_F(ContextStore, MissingOrDamagedStoreGivesDefaultsWithEmptyRankNames) {
  EXPECT_EQ(VivarContextMissing, vivar_LoadContext(kStore, kDevice, "tests", 0));
  EXPECT_STREQ("", g_VivarContext.rankTop[0].name);
  EXPECT_STREQ("______________", g_VivarContext.nickname);

  // This is the only save since SetUp removed both files, so there is no earlier generation for
  // the load to fall back on.
  Store(kDevice, [](VivarContext& c) { c.score = 42; });
  vrMemcardShutdown();
  // "r+b" changes bytes in place and keeps the file's length, where "wb" would empty it.
  FILE* f = std::fopen(StorePath().c_str(), "r+b");
  ASSERT_NE(nullptr, f);
  std::fseek(f, 100, SEEK_SET);
  std::fputc(0x5A ^ 0xFF, f);
  std::fseek(f, 101, SEEK_SET);
  std::fputc(0x33, f);
  std::fclose(f);
  EXPECT_EQ(VivarContextUnreadable, vivar_LoadContext(kStore, kDevice, "tests", 0));
  EXPECT_EQ(0, g_VivarContext.score);
  EXPECT_STREQ("", g_VivarContext.rankPrev.name);
  EXPECT_EQ(1, g_VivarContext.soundOn);
}

TEST(ContextLanguage, StoredChoiceWinsElseSystemLanguageUnknownIsEnglish) {
  VivarContext c;
  vivar_ContextSetDefaults(&c, kDevice);
  c.language = 3;
  // The stored language counts from 1 and the returned index from 0, so 3 gives 2. French from the
  // system would have given 0, which shows that the stored choice won.
  EXPECT_EQ(2, vivar_ChooseDicoLanguage(&c, vivar_SystemLanguageFromLocale("fr_FR.UTF-8")));
  EXPECT_EQ(3, c.language);

  struct Case {
    const char* locale;
    int dico;
  } cases[] = {{"fr_FR.UTF-8", 0}, {"en_GB", 1}, {"de_DE", 5}, {"it_IT", 2}, {"es_ES", 3}, {"nl_NL", 9},
               {"ja_JP", 1},       {"pt_BR", 1}, {"C", 1},     {"", 1},      {"POSIX", 1}, {"xx", 1}};
  for (const Case& k : cases) {
    // Zero stands for no choice yet. It is set again for each locale because the call before
    // stored its own result, which would otherwise win.
    c.language = 0;
    EXPECT_EQ(k.dico, vivar_ChooseDicoLanguage(&c, vivar_SystemLanguageFromLocale(k.locale))) << k.locale;
    EXPECT_EQ(k.dico + 1, c.language) << "the choice is stored";
  }
  // A damaged field (outside 1..10) is chosen again from the system.
  for (int32_t stored : {11, -1, INT32_MIN, INT32_MAX}) {
    c.language = stored;
    EXPECT_EQ(5, vivar_ChooseDicoLanguage(&c, vivar_SystemLanguageFromLocale("de_DE"))) << stored;
    EXPECT_EQ(6, c.language) << stored;
  }
  // The upper end of the range still counts as a choice: 10 gives 9, not the 5 that the German
  // locale would give.
  c.language = 10;
  EXPECT_EQ(9, vivar_ChooseDicoLanguage(&c, vivar_SystemLanguageFromLocale("de_DE")));
}
}  // namespace
