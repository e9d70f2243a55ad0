// Archives built from a folder, mounted and read back through the file layer.
#include <cstring>

#include "tests/core/files/archive_test_util.h"

using archivetest::Blocks;
using archivetest::Key;
using archivetest::Parse;
using filetest::Bytes;
using filetest::ReadFile;
using filetest::WriteFile;

class ArchiveRoundTrip : public archivetest::ArchiveTest {};

TEST_F(ArchiveRoundTrip, NewArchiveIsHeaderAndZeroEntries) {
  ASSERT_EQ(vrBigFileCreate(Path("new").c_str(), 3), 1);  // ".data" is added
  const auto bytes = ReadFile(Path("new.data"));
  const std::vector<uint8_t> header = {0xDF, 0xDF, 0xCF, 0xCF, 0xBF, 0xBF, 0x7A, 0x7A,
                                       0x03, 0x01, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00};
  // Three slots of 12 bytes follow the 16-byte header. In the header, bytes 03 01 00 00 are
  // version 0x103 and the next four are the count 3, both low byte first.
  ASSERT_EQ(bytes.size(), 16u + 36u);
  EXPECT_TRUE(std::equal(header.begin(), header.end(), bytes.begin()));
  for (size_t i = 16; i < bytes.size(); ++i) EXPECT_EQ(bytes[i], 0) << i;

  // A count of -1 asks for the largest table; 5000 below is cut to the same 2048.
  ASSERT_EQ(vrBigFileCreateStored(Path("st.data").c_str(), -1), 1);
  const auto st = Parse(ReadFile(Path("st.data")));
  EXPECT_EQ(st.header.version, 0x102u);
  EXPECT_EQ(st.header.count, 2048u);  // the name-list capacity
  ASSERT_EQ(vrBigFileCreate(Path("big.data").c_str(), 5000), 1);
  EXPECT_EQ(Parse(ReadFile(Path("big.data"))).header.count, 2048u);
  EXPECT_EQ(vrBigFileCreate(nullptr, 3), 0);
  EXPECT_EQ(vrBigFileCreate(Path("no/such/folder/a").c_str(), 3), 0);
}

TEST_F(ArchiveRoundTrip, StoredAndPackedArchivesGiveEveryFileBack) {
  const auto files = MakeSource(Path("src"));
  struct Variant { const char* name; int (*create)(const char*, int); int (*add)(const char*, const char*); };
  const Variant variants[] = {{"packed.data", vrBigFileCreate, vrBigFileAddDir},
                              {"stored.data", vrBigFileCreateStored, vrBigFileAddDirStored}};
  for (const Variant& v : variants) {
    const std::string archive = Path(v.name);
    ASSERT_EQ(v.create(archive.c_str(), 20), 1);
    EXPECT_EQ(v.add(Path("src").c_str(), archive.c_str()), static_cast<int>(files.size())) << v.name;
    const auto parsed = Parse(ReadFile(archive));
    int used = 0;
    // A zero key marks a free slot: of the 20 entries 7 are used and 13 stay zero.
    for (const auto& e : parsed.entries) used += e.key != 0;
    EXPECT_EQ(used, static_cast<int>(files.size()));

    ASSERT_EQ(vrBigFileMount(archive.c_str()), 1) << v.name;
    for (const auto& f : files) {
      // The folder part of the name plays no part in the lookup.
      const std::string name = "any/folder/" + f.first;
      EXPECT_EQ(vrFileExists(name.c_str()), 1) << f.first;
      EXPECT_EQ(vrFileSizeByName(name.c_str()), f.second.size()) << f.first;
      // One byte at a time visits every position, 1000 makes reads straddle blocks, 32768 matches
      // the block size, and a full read of 40000 needs more than one block.
      for (uint32_t piece : {1u, 1000u, 32768u, 40000u})
        EXPECT_EQ(ReadAll(name, piece), f.second) << v.name << " " << f.first << " piece " << piece;
    }
    EXPECT_EQ(vrFileExists("old.data"), 0);
    EXPECT_EQ(vrFileExists("inner.bin"), 0);
    // The first archive mounted wins, so the packed one must go before the stored one is tested.
    vrBigFileUnmountAll();
  }
}

TEST_F(ArchiveRoundTrip, PackedBlocksFollowTheBlockRules) {
  MakeSource(Path("src"));
  const std::string archive = Path("p.data");
  ASSERT_EQ(vrBigFileCreate(archive.c_str(), 20), 1);
  ASSERT_GT(vrBigFileAddDir(Path("src").c_str(), archive.c_str()), 0);
  const auto bytes = ReadFile(archive);
  const auto parsed = Parse(bytes);
  // Finds an entry by key. When none matches, the test is marked failed and a zero entry is
  // returned, for which Blocks gives an empty list, so the size checks on the other files stop the
  // test.
  auto entry = [&](const std::string& name) {
    for (const auto& e : parsed.entries)
      if (e.key == Key(name)) return e;
    ADD_FAILURE() << name;
    return vrBigFileEntry{};
  };
  EXPECT_TRUE(Blocks(bytes, entry("empty.txt")).empty());
  // 65536 is exactly two blocks, so no empty third one may follow.
  auto two = Blocks(bytes, entry("two_blocks.bin"));
  ASSERT_EQ(two.size(), 2u);
  EXPECT_LT(two[0].packedSize, 32768u);  // compressible data shrinks
  auto three = Blocks(bytes, entry("three.bin"));
  ASSERT_EQ(three.size(), 3u);
  EXPECT_EQ(three[2].unpackedSize, 1u);
  EXPECT_EQ(three[2].packedSize, 1u);  // a byte does not shrink: raw
  // 100000 bytes make three full blocks and one of 1696. Equal sizes mark a block kept raw, which
  // the reader copies without decompressing.
  auto noise = Blocks(bytes, entry("noise.bin"));
  ASSERT_EQ(noise.size(), 4u);
  for (const auto& b : noise) EXPECT_EQ(b.packedSize, b.unpackedSize);
  EXPECT_EQ(noise[0].packedSize, 32768u);
  EXPECT_EQ(noise[3].unpackedSize, 100000u - 3 * 32768u);
  // Entries sit in table order from the first slot, data follows the table.
  EXPECT_EQ(parsed.entries[0].offset, 16u + 20u * 12u);
}

TEST_F(ArchiveRoundTrip, AFolderWalkStopsCompressingAfterAnIncompressibleBlockButOneFileDoesNot) {
  // One noisy block, then two blocks that compress well.
  auto data = Bytes(32768, 8, false);
  auto tail = Bytes(65536, 9, true);
  data.insert(data.end(), tail.begin(), tail.end());
  WriteFile(Path("src/mixed.bin"), data);
  ASSERT_EQ(vrBigFileCreate(Path("dir.data").c_str(), 4), 1);
  ASSERT_EQ(vrBigFileAddDir(Path("src").c_str(), Path("dir.data").c_str()), 1);
  ASSERT_EQ(vrBigFileCreate(Path("one.data").c_str(), 4), 1);
  ASSERT_EQ(vrBigFileAddFile(Path("src/mixed.bin").c_str(), Path("one.data").c_str()), 1);
  const auto dirBytes = ReadFile(Path("dir.data"));
  const auto oneBytes = ReadFile(Path("one.data"));
  auto walk = Blocks(dirBytes, Parse(dirBytes).entries[0]);
  auto single = Blocks(oneBytes, Parse(oneBytes).entries[0]);
  ASSERT_EQ(walk.size(), 3u);
  ASSERT_EQ(single.size(), 3u);
  // In the folder walk block 0 did not shrink, so block 1 is kept raw although it would compress.
  // Adding the single file tries again for block 1.
  EXPECT_EQ(walk[1].packedSize, 32768u);
  EXPECT_LT(single[1].packedSize, 32768u);
  for (const char* name : {"dir.data", "one.data"}) {
    ASSERT_EQ(vrBigFileMount(Path(name).c_str()), 1);
    EXPECT_EQ(ReadAll("mixed.bin", 5000), data) << name;
    vrBigFileUnmountAll();
  }
}

TEST_F(ArchiveRoundTrip, AddingOneFileAndFullTables) {
  WriteFile(Path("src/a.bin"), {1});
  WriteFile(Path("src/b.bin"), {2});
  WriteFile(Path("src/c.bin"), {3});
  WriteFile(Path("src/d.bin"), {4});
  WriteFile(Path("src/x.data"), {5});
  const std::string archive = Path("t.data");
  ASSERT_EQ(vrBigFileCreate(archive.c_str(), 3), 1);
  // Takes the first of three slots. The refused calls after it must use none, or the folder walk
  // could not add two files.
  EXPECT_EQ(vrBigFileAdd(1, Path("src/a.bin").c_str(), archive.c_str()), 1);
  EXPECT_EQ(vrBigFileAdd(1, Path("src/x.data").c_str(), archive.c_str()), 0);
  EXPECT_EQ(vrBigFileAdd(1, Path("src/none").c_str(), archive.c_str()), 0);
  // The first argument picks the job: 1 adds one file, 0 a folder; 2 is refused.
  EXPECT_EQ(vrBigFileAdd(2, Path("src/a.bin").c_str(), archive.c_str()), 0);
  EXPECT_EQ(vrBigFileAdd(0, nullptr, archive.c_str()), 0);
  // Two slots left: the walk adds a.bin again and b.bin, then stops.
  EXPECT_EQ(vrBigFileAdd(0, Path("src").c_str(), archive.c_str()), 2);
  EXPECT_EQ(vrBigFileAddFile(Path("src/d.bin").c_str(), archive.c_str()), 0);  // full
  EXPECT_EQ(vrBigFileAddDir(Path("missing").c_str(), archive.c_str()), 0);
  EXPECT_EQ(vrBigFileAddDir(Path("src").c_str(), Path("none.data").c_str()), 0);
  // A file that is not an archive is left untouched.
  EXPECT_EQ(vrBigFileAddFile(Path("src/d.bin").c_str(), Path("src/c.bin").c_str()), 0);
  EXPECT_EQ(ReadFile(Path("src/c.bin")), std::vector<uint8_t>{3});

  ASSERT_EQ(vrBigFileMount(archive.c_str()), 1);
  EXPECT_EQ(ReadAll("a.bin", 1), std::vector<uint8_t>{1});
  EXPECT_EQ(ReadAll("b.bin", 1), std::vector<uint8_t>{2});
  // The slots went to a.bin, a.bin again and b.bin, so c.bin found none.
  EXPECT_EQ(vrFileExists("c.bin"), 0);
}

TEST_F(ArchiveRoundTrip, StoredFolderVariantTakesARelativeArchiveInsideTheFolder) {
  WriteFile(Path("src/a.bin"), {7, 7});
  ASSERT_EQ(vrBigFileCreateStored(Path("src/inside.data").c_str(), 4), 1);
  const std::string home = std::filesystem::current_path().string();
  // The working folder belongs to the whole process, so it is put back below. The checks in
  // between are EXPECT, not ASSERT: a failed ASSERT would return early and leave the process in a
  // folder that TearDown removes.
  std::filesystem::current_path(dir_);
  // The stored variant looks for inside.data in src, where it was created. The count is 1 because
  // the archive itself, a .data file, is not added.
  EXPECT_EQ(vrBigFileAddDirStored("src", "inside.data"), 1);
  EXPECT_EQ(vrBigFileAddDir("src", "inside.data"), 0);  // packed: relative to the working folder
  std::filesystem::current_path(home);
  ASSERT_EQ(vrBigFileMount(Path("src/inside.data").c_str()), 1);
  EXPECT_EQ(ReadAll("a.bin", 2), (std::vector<uint8_t>{7, 7}));
}

TEST_F(ArchiveRoundTrip, LongNamesAreCutByTheListingAndLeftOut) {
  // The fixture's name slots are 40 long with the terminating zero, so 45 letters cannot fit.
  const std::string longName(45, 'L');
  WriteFile(Path("src/" + longName), {1});
  WriteFile(Path("src/short.bin"), {2});
  ASSERT_EQ(vrBigFileCreate(Path("l.data").c_str(), 4), 1);
  // The listed name is cut to 39 characters, which names no file.
  EXPECT_EQ(vrBigFileAddDir(Path("src").c_str(), Path("l.data").c_str()), 1);
  ASSERT_EQ(vrBigFileMount(Path("l.data").c_str()), 1);
  EXPECT_EQ(vrFileExists(longName.substr(0, 39).c_str()), 0);
  EXPECT_EQ(ReadAll("short.bin", 1), std::vector<uint8_t>{2});
  // One file is keyed by its whole name, up to 94 characters.
  const std::string n94(94, 'k'), n95(95, 'k');
  WriteFile(Path("src/" + n94), {3});
  WriteFile(Path("src/" + n95), {4});
  // The archive is unmounted before it is written to, and mounted again below so that the added
  // entry is found.
  vrBigFileUnmountAll();
  EXPECT_EQ(vrBigFileAddFile(Path("src/" + n94).c_str(), Path("l.data").c_str()), 1);
  // Two of the four slots are used, so it is the length that refuses this name and not a full
  // table.
  EXPECT_EQ(vrBigFileAddFile(Path("src/" + n95).c_str(), Path("l.data").c_str()), 0);
  ASSERT_EQ(vrBigFileMount(Path("l.data").c_str()), 1);
  EXPECT_EQ(ReadAll("elsewhere/" + n94, 1), std::vector<uint8_t>{3});
  EXPECT_EQ(vrFileExists(n95.c_str()), 0);
  // This file is on disk, so the length limit also holds for opening by path.
  EXPECT_EQ(vrFileOpen(Path("src/" + n95).c_str()), nullptr);
}
