// Damaged archives are refused cleanly: the mount fails, the open fails or a
// read returns 0; nothing is read outside the archive or the block buffers.
// The whole-file check of start-up refuses them up front; a read that fails
// inside an archive file notes the entry as damaged.
#include <functional>
#include <set>
#include <string>

#include "core/files/archive_damage.h"
#include "tests/core/files/archive_test_util.h"

using archivetest::Blocks;
using archivetest::Parse;
using filetest::Bytes;
using filetest::ReadFile;
using filetest::WriteFile;

namespace {
enum Outcome { kMountFails, kOpenFails, kReadFails };

struct Corruption {
  const char* what;
  bool packed;
  std::function<void(std::vector<uint8_t>&, const vrBigFileEntry&, size_t firstBlock, size_t lastBlock)> change;
  Outcome outcome;
};

void Put(std::vector<uint8_t>& b, size_t at, uint32_t v) { vrStore32LE(b.data() + at, v); }
}  // namespace

class ArchiveCorruption : public archivetest::ArchiveTest {};

TEST_F(ArchiveCorruption, DamagedArchivesAreRefused) {
  // 70000 bytes: two full compressed blocks and a last one of 4464.
  const auto data = Bytes(70000, 31, true);
  WriteFile(Path("src/data.bin"), data);
  for (bool packed : {true, false}) {
    const std::string name = Path(packed ? "p.data" : "s.data");
    ASSERT_EQ((packed ? vrBigFileCreate : vrBigFileCreateStored)(name.c_str(), 4), 1);
    ASSERT_EQ((packed ? vrBigFileAddDir : vrBigFileAddDirStored)(Path("src").c_str(), name.c_str()), 1);
  }
  const auto packedBytes = ReadFile(Path("p.data"));
  const auto storedBytes = ReadFile(Path("s.data"));
  const vrBigFileEntry pe = Parse(packedBytes).entries[0];
  const auto blocks = Blocks(packedBytes, pe);
  ASSERT_EQ(blocks.size(), 3u);
  const size_t first = pe.offset;
  const size_t last = first + 16 + blocks[0].packedSize + blocks[1].packedSize;

  using V = std::vector<uint8_t>;
  using E = const vrBigFileEntry&;
  const Corruption table[] = {
      {"header cut", true, [](V& b, E, size_t, size_t) { b.resize(10); }, kMountFails},
      {"table cut", true, [](V& b, E, size_t, size_t) { b.resize(16 + 20); }, kMountFails},
      {"bad magic", true, [](V& b, E, size_t, size_t) { b[7] = 0; }, kMountFails},
      {"bad version", true, [](V& b, E, size_t, size_t) { Put(b, 8, 0x104); }, kMountFails},
      {"count above capacity", true, [](V& b, E, size_t, size_t) { Put(b, 12, 301); }, kMountFails},
      {"huge count", true, [](V& b, E, size_t, size_t) { Put(b, 12, 0xFFFFFFFFu); }, kMountFails},
      {"offset past end", true, [](V& b, E, size_t, size_t) { Put(b, 24, static_cast<uint32_t>(b.size()) + 1); }, kOpenFails},
      {"offset far past end", true, [](V& b, E, size_t, size_t) { Put(b, 24, 0xFFFFFFF0u); }, kOpenFails},
      {"cut in a block header", true, [](V& b, E, size_t f, size_t) { b.resize(f + 5); }, kReadFails},
      {"cut in a payload", true, [](V& b, E, size_t f, size_t) { b.resize(f + 100); }, kReadFails},
      {"last block missing", true, [](V& b, E, size_t, size_t l) { b.resize(l); }, kReadFails},
      {"packed size over 32768", true, [](V& b, E, size_t f, size_t) { Put(b, f, 40000); }, kReadFails},
      {"unpacked size over 32768", true, [](V& b, E, size_t f, size_t) { Put(b, f + 4, 40000); }, kReadFails},
      {"zero sizes", true, [](V& b, E, size_t f, size_t) { Put(b, f, 0); Put(b, f + 4, 0); }, kReadFails},
      {"unpacked size too small", true, [](V& b, E, size_t f, size_t) { Put(b, f + 4, 100); }, kReadFails},
      {"unpacked size too large", true, [](V& b, E, size_t, size_t l) { Put(b, l + 4, 32768); }, kReadFails},
      {"packed size past the end", true, [](V& b, E, size_t, size_t l) { Put(b, l, 30000); }, kReadFails},
      {"payload garbage", true, [](V& b, E, size_t f, size_t) { for (size_t i = f + 8; i < f + 60; ++i) b[i] = 0xFF; }, kReadFails},
      {"entry larger than its blocks", true, [](V& b, E, size_t, size_t) { Put(b, 20, 200000); }, kReadFails},
      {"stored entry past the end", false, [](V& b, E, size_t, size_t) { Put(b, 20, 70001); }, kOpenFails},
      {"stored archive cut", false, [](V& b, E, size_t, size_t) { b.resize(b.size() - 1); }, kOpenFails},
      {"stored offset past end", false, [](V& b, E, size_t, size_t) { Put(b, 24, 0xFFFFFFF0u); }, kOpenFails},
  };
  // The start-up's whole-file check passes the sound archives and refuses
  // every damage but those only the data's own decoding can see.
  char why[64];
  EXPECT_EQ(vrBigFileCheckFile(Path("p.data").c_str(), why, sizeof why), 1) << why;
  EXPECT_EQ(vrBigFileCheckFile(Path("s.data").c_str(), why, sizeof why), 1) << why;
  EXPECT_EQ(vrBigFileCheckBlocks(Path("p.data").c_str(), why, sizeof why), 1) << why;
  EXPECT_EQ(vrBigFileCheckBlocks(Path("s.data").c_str(), why, sizeof why), 1) << why;
  EXPECT_EQ(vrBigFileCheckFile(Path("none.data").c_str(), why, sizeof why), 0);
  EXPECT_STREQ(why, "missing or unreadable");
  // A packed payload whose LZO stream fails shows only when it is unpacked.
  const std::set<std::string> onlyTheDataShows = {"count above capacity"};
  const std::set<std::string> onlyUnpackingShows = {"payload garbage"};
  for (const Corruption& c : table) {
    for (bool inMemory : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (inMemory ? " (in memory)" : " (file)"));
      V bytes = c.packed ? packedBytes : storedBytes;
      c.change(bytes, pe, first, last);
      WriteFile(Path("bad.data"), bytes);
      if (!inMemory && !onlyTheDataShows.count(c.what)) {
        EXPECT_EQ(vrBigFileCheckFile(Path("bad.data").c_str(), why, sizeof why), !!onlyUnpackingShows.count(c.what));
        EXPECT_EQ(vrBigFileCheckBlocks(Path("bad.data").c_str(), why, sizeof why), 0);
      }
      const int mounted = inMemory ? vrBigFileMountStatic(bytes.data(), static_cast<uint32_t>(bytes.size()))
                                   : vrBigFileMount(Path("bad.data").c_str());
      if (c.outcome == kMountFails) {
        EXPECT_EQ(mounted, 0);
        vrBigFileUnmountAll();
        continue;
      }
      ASSERT_EQ(mounted, 1);
      testing::internal::CaptureStdout();
      vrFile f = vrFileOpen("data.bin");
      if (c.outcome == kOpenFails) {
        EXPECT_EQ(f, nullptr);
      } else {
        ASSERT_NE(f, nullptr);
        std::vector<uint8_t> buf(1000);
        bool failed = false;
        for (uint32_t at = 0; at < vrFileSize(f) && !failed; at += 1000)
          failed = vrFileRead(buf.data(), 1, 1000, f) == 0;
        EXPECT_TRUE(failed);
        EXPECT_EQ(vrFileClose(f), 0);
      }
      testing::internal::GetCapturedStdout();
      // A read that failed inside an archive file marks its entry damaged;
      // the program's own archive (in memory) is never noted.
      EXPECT_STREQ(vrArchiveFirstUnreadable(), c.outcome == kReadFails && !inMemory ? "data.bin" : "");
      vrArchiveForgetUnreadable();
      vrBigFileUnmountAll();
    }
  }
}

// Loaders note a name that did not decode: kept only when an archive file
// holds it (the first one stays), never for a file on disk, a name no
// archive holds or an entry of the program's own archive in memory.
TEST_F(ArchiveCorruption, OnlyEntriesOfArchiveFilesAreNotedDamaged) {
  WriteFile(Path("src/first.png"), Bytes(5000, 7, true));
  WriteFile(Path("src/second.png"), Bytes(5000, 8, true));
  WriteFile(Path("mem/inner.png"), Bytes(100, 9, true));
  WriteFile(Path("disk.png"), Bytes(100, 10, true));
  ASSERT_EQ(vrBigFileCreate(Path("a.data").c_str(), 4), 1);
  ASSERT_EQ(vrBigFileAddDir(Path("src").c_str(), Path("a.data").c_str()), 2);
  ASSERT_EQ(vrBigFileCreate(Path("m.data").c_str(), 4), 1);
  ASSERT_EQ(vrBigFileAddDir(Path("mem").c_str(), Path("m.data").c_str()), 1);
  const auto memory = ReadFile(Path("m.data"));
  ASSERT_EQ(vrBigFileMountStatic(memory.data(), static_cast<uint32_t>(memory.size())), 1);
  ASSERT_EQ(vrBigFileMount(Path("a.data").c_str()), 1);
  vrArchiveForgetUnreadable();
  const std::string disk = Path("disk.png");
  const struct {
    const char* name;
    int noted;
    const char* first;
  } steps[] = {
      {nullptr, 0, ""},
      {disk.c_str(), 0, ""},
      {"absent.png", 0, ""},
      {"inner.png", 0, ""},
      {"some/folder/second.png", 1, "second.png"},
      {"first.png", 1, "second.png"},
  };
  for (const auto& k : steps) {
    EXPECT_EQ(vrArchiveNoteUnreadable(k.name), k.noted) << (k.name ? k.name : "null");
    EXPECT_STREQ(vrArchiveFirstUnreadable(), k.first) << (k.name ? k.name : "null");
  }
  vrArchiveForgetUnreadable();
  EXPECT_STREQ(vrArchiveFirstUnreadable(), "");
  vrBigFileUnmountAll();
}

// The check lists the entries whose data is damaged: the first few keys in
// directory order and how many in all, each kind of check the damage it can
// see; none when the damage is not in an entry's data.
TEST_F(ArchiveCorruption, TheCheckListsTheDamagedEntries) {
  for (int i = 0; i < 7; ++i) WriteFile(Path("src/f" + std::to_string(i) + ".bin"), Bytes(5000, 40 + i, true));
  ASSERT_EQ(vrBigFileCreate(Path("l.data").c_str(), 8), 1);
  ASSERT_EQ(vrBigFileAddDir(Path("src").c_str(), Path("l.data").c_str()), 7);
  const auto good = ReadFile(Path("l.data"));
  const auto parsed = Parse(good);
  // Payloads garbled (found only by unpacking) in directory places 1 to 5,
  // and place 6's offset past the end (found by both checks).
  std::vector<uint8_t> bad = good;
  std::vector<uint32_t> garbled, all;
  for (size_t i = 0; i < parsed.entries.size(); ++i) {
    const vrBigFileEntry& e = parsed.entries[i];
    if (e.key == 0) continue;
    const size_t place = all.size();
    all.push_back(e.key);
    if (place >= 1 && place <= 5) {
      for (size_t k = e.offset + 8; k < e.offset + 40; ++k) bad[k] = 0xFF;
      garbled.push_back(e.key);
    }
    if (place == 6) vrStore32LE(bad.data() + VR_BIGFILE_HEADER_SIZE + i * VR_BIGFILE_ENTRY_SIZE + 8, 0xFFFFFF00u);
  }
  ASSERT_EQ(all.size(), 7u);
  WriteFile(Path("bad.data"), bad);
  char why[64];
  vrBigFileDamage damage;
  EXPECT_EQ(vrBigFileCheckBlocks(Path("bad.data").c_str(), why, sizeof why, &damage), 0);
  EXPECT_STREQ(why, "truncated or damaged data");
  EXPECT_EQ(damage.count, 6u);
  EXPECT_EQ(std::vector<uint32_t>(damage.keys, damage.keys + VR_BIGFILE_DAMAGE_KEYS),
            std::vector<uint32_t>(garbled.begin(), garbled.begin() + VR_BIGFILE_DAMAGE_KEYS));
  EXPECT_EQ(vrBigFileCheckFile(Path("bad.data").c_str(), why, sizeof why, &damage), 0);
  EXPECT_EQ(damage.count, 1u);
  EXPECT_EQ(damage.keys[0], all[6]);
  // A sound archive, and a damaged header: nothing listed.
  EXPECT_EQ(vrBigFileCheckBlocks(Path("l.data").c_str(), why, sizeof why, &damage), 1);
  EXPECT_EQ(damage.count, 0u);
  bad[8] ^= 0x40;
  WriteFile(Path("bad.data"), bad);
  EXPECT_EQ(vrBigFileCheckBlocks(Path("bad.data").c_str(), why, sizeof why, &damage), 0);
  EXPECT_STREQ(why, "damaged header");
  EXPECT_EQ(damage.count, 0u);
}
