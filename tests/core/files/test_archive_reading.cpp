// Reading mounted archives: lookup order, nesting, seeks, archives held in
// memory and archives that follow other data.
#include <cstring>

#include "core/files/archive_format.h"
#include "tests/core/files/archive_test_util.h"

using archivetest::Key;
using filetest::Bytes;
using filetest::ReadFile;
using filetest::WriteFile;

namespace {
// A hand-made archive: one entry per file, blocks given as they are stored.
struct Block { uint32_t packed, unpacked; std::vector<uint8_t> payload; };
// Header and zeroed table come first; then each file's data is appended and its entry filled in.
// One file with two packed blocks of 5 bytes starts at 16 + 12 = 28, has size 10 and makes an
// archive of 28 + 2 x 13 = 54 bytes.
std::vector<uint8_t> Craft(uint32_t version, const std::vector<std::pair<std::string, std::vector<Block>>>& files) {
  std::vector<uint8_t> out(16 + 12 * files.size());
  vrBigFileHeader h = {VR_BIGFILE_MAGIC1, VR_BIGFILE_MAGIC2, version, static_cast<uint32_t>(files.size())};
  vrBigFileHeaderWrite(&h, out.data());
  for (size_t i = 0; i < files.size(); ++i) {
    uint32_t size = 0;
    // Taken before the blocks are appended, so it is where the first one will start.
    const uint32_t offset = static_cast<uint32_t>(out.size());
    for (const Block& b : files[i].second) {
      // Only packed archives put sizes before each block, packed then unpacked; stored ones hold
      // the payloads alone.
      if (version == VR_BIGFILE_PACKED) {
        uint8_t bh[8];
        vrStore32LE(bh, b.packed);
        vrStore32LE(bh + 4, b.unpacked);
        out.insert(out.end(), bh, bh + 8);
      }
      out.insert(out.end(), b.payload.begin(), b.payload.end());
      size += b.unpacked;
    }
    vrBigFileEntry e = {Key(files[i].first), size, offset};
    // Appending may have moved the vector's storage, so the table address is worked out afresh for
    // each entry.
    vrBigFileEntryWrite(&e, out.data() + 16 + 12 * i);
  }
  return out;
}
}  // namespace

class ArchiveReading : public archivetest::ArchiveTest {
 protected:
  // A packed archive of the source folder; returns its files.
  std::map<std::string, std::vector<uint8_t>> BuildPacked(const std::string& archive) {
    auto files = MakeSource(Path("src"));
    EXPECT_EQ(vrBigFileCreate(archive.c_str(), 20), 1);
    EXPECT_EQ(vrBigFileAddDir(Path("src").c_str(), archive.c_str()), static_cast<int>(files.size()));
    return files;
  }
};

TEST_F(ArchiveReading, ArchivesComeBeforeDiskAndTheFirstMountWins) {
  WriteFile(Path("a/shared.txt"), {1, 1});
  WriteFile(Path("b/shared.txt"), {2, 2, 2});
  WriteFile(Path("disk/shared.txt"), {3});
  ASSERT_EQ(vrBigFileCreate(Path("a.data").c_str(), 2), 1);
  ASSERT_EQ(vrBigFileAddDir(Path("a").c_str(), Path("a.data").c_str()), 1);
  ASSERT_EQ(vrBigFileCreateStored(Path("b.data").c_str(), 2), 1);
  ASSERT_EQ(vrBigFileAddDirStored(Path("b").c_str(), Path("b.data").c_str()), 1);
  // The three copies have 2, 3 and 1 bytes, so each result shows its source. This path gives the
  // disk copy now and a's copy once that is mounted.
  EXPECT_EQ(ReadAll(Path("disk/shared.txt"), 1), std::vector<uint8_t>{3});
  ASSERT_EQ(vrBigFileMount(Path("a.data").c_str()), 1);
  ASSERT_EQ(vrBigFileMount(Path("b.data").c_str()), 1);
  EXPECT_EQ(vrBigFileMount(Path("b.data").c_str()), 0);  // two archives at most
  EXPECT_EQ(ReadAll(Path("disk/shared.txt"), 1), (std::vector<uint8_t>{1, 1}));
  EXPECT_EQ(vrFileSizeByName("shared.txt"), 2u);
}

TEST_F(ArchiveReading, EntriesOfOneArchiveNestElevenDeep) {
  std::vector<std::vector<uint8_t>> data;
  for (int i = 0; i < 12; ++i) {
    data.push_back(Bytes(50000 + i * 1000, 20 + i, i % 2 == 0));
    WriteFile(Path("src/f" + std::to_string(i)), data.back());
  }
  WriteFile(Path("disk/host.bin"), Bytes(50000, 99));
  for (bool packed : {true, false}) {
    const std::string archive = Path(packed ? "p.data" : "s.data");
    ASSERT_EQ((packed ? vrBigFileCreate : vrBigFileCreateStored)(archive.c_str(), 16), 1);
    ASSERT_EQ((packed ? vrBigFileAddDir : vrBigFileAddDirStored)(Path("src").c_str(), archive.c_str()), 12);
    ASSERT_EQ(vrBigFileMount(archive.c_str()), 1);
    std::vector<vrFile> open;
    std::vector<uint8_t> buf(25000);
    for (int i = 0; i < 11; ++i) {
      // A host file in the middle of the nest.
      const std::string name = i == 5 ? Path("disk/host.bin") : "f" + std::to_string(i);
      const auto& want = i == 5 ? Bytes(50000, 99) : data[i];
      vrFile f = vrFileOpen(name.c_str());
      ASSERT_NE(f, nullptr) << i;
      ASSERT_EQ(vrFileRead(buf.data(), 1, 25000, f), 25000u) << i;
      EXPECT_EQ(0, std::memcmp(buf.data(), want.data(), 25000)) << i;
      open.push_back(f);
    }
    // Eleven files are open, the host file included. f11 is in the archive, so it is the nesting
    // limit that refuses it.
    EXPECT_EQ(vrFileOpen("f11"), nullptr);
    for (int i = 10; i >= 0; --i) {
      const auto& want = i == 5 ? Bytes(50000, 99) : data[i];
      // The first read stopped inside block 0; this one runs from 25000 to 50000, across the block
      // boundary at 32768. It needs each outer file's place to survive the files opened after it.
      ASSERT_EQ(vrFileRead(buf.data(), 1, 25000, open[i]), 25000u) << i;
      EXPECT_EQ(0, std::memcmp(buf.data(), want.data() + 25000, 25000)) << (packed ? "packed " : "stored ") << i;
      // Only the innermost file can be closed. The refused close must leave the outer file open,
      // since the next round reads its second half.
      if (i > 0) { EXPECT_EQ(vrFileClose(open[i - 1]), -1) << "out of order"; }
      EXPECT_EQ(vrFileClose(open[i]), 0);
    }
    // Without this the packed archive, mounted first, would also answer the lookups of the stored
    // round.
    vrBigFileUnmountAll();
  }
}

TEST_F(ArchiveReading, SeeksWithinEntries) {
  const auto files = BuildPacked(Path("p.data"));
  ASSERT_EQ(vrBigFileMount(Path("p.data").c_str()), 1);
  const auto& data = files.at("noise.bin");
  vrFile f = vrFileOpen("noise.bin");
  ASSERT_NE(f, nullptr);
  struct Step { uint32_t offset; int origin; uint32_t expect; };
  // Origin 0 counts from the start, 1 from the current position and 2 backwards from the end, so
  // {1, 2} is 100000 - 1 = 99999. The read after a step moves on by one: from 10 to 11, and 11 +
  // 40000 gives 40011.
  const Step steps[] = {{70000, 0, 70000}, {10, 0, 10}, {40000, 1, 40011}, {1, 2, 99999},
                        {100000, 2, 0}, {65536, 0, 65536}, {0, 2, 100000}};
  for (const Step& s : steps) {
    ASSERT_EQ(vrFileSeek(&f, s.offset, s.origin), 0) << s.offset << "/" << s.origin;
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(vrFileTell(f), s.expect);
    if (s.expect < data.size()) { EXPECT_EQ(vrFileGetc(f), data[s.expect]); }
  }
  // At the end: the size is the position, the end test still answers 1.
  EXPECT_EQ(vrFileTell(f), vrFileSize(f));
  // The end test answers 1 at the end until a read has failed there, then 0.
  EXPECT_EQ(vrFileEof(f), 1);
  EXPECT_EQ(vrFileGetc(f), -1);
  EXPECT_EQ(vrFileEof(f), 0);
  // One byte more than the size is refused from either end.
  EXPECT_EQ(vrFileSeek(&f, 100001, 2), 1);
  EXPECT_EQ(vrFileSeek(&f, 100001, 0), 1);
  EXPECT_EQ(vrFileClose(f), 0);
}

TEST_F(ArchiveReading, ArchiveHeldInMemory) {
  const auto files = BuildPacked(Path("p.data"));
  const auto bytes = ReadFile(Path("p.data"));
  ASSERT_EQ(vrBigFileMountStatic(bytes.data(), static_cast<uint32_t>(bytes.size())), 1);
  testing::internal::CaptureStdout();
  for (const auto& f : files) EXPECT_EQ(ReadAll(f.first, 7000), f.second) << f.first;
  vrFile f = vrFileOpen("three.bin");
  // The last of 65537 bytes, alone in the third block.
  EXPECT_EQ(vrFileSeek(&f, 65536, 0), 0);
  EXPECT_EQ(vrFileGetc(f), files.at("three.bin")[65536]);
  vrFileClose(f);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("\nOpening:three.bin"), std::string::npos);
  EXPECT_EQ(vrBigFileMountStatic(nullptr, 0), 0);
}

TEST_F(ArchiveReading, BlockWithEqualSizesIsCopiedAsItIs) {
  // The payload is not LZO data: decompressing it would fail.
  std::vector<uint8_t> raw = {0xFF, 0xFF, 0xFF, 0x00, 0x11};
  auto bytes = Craft(VR_BIGFILE_PACKED, {{"raw.bin", {{5, 5, raw}, {5, 5, raw}}}});
  ASSERT_EQ(vrBigFileMountStatic(bytes.data(), static_cast<uint32_t>(bytes.size())), 1);
  testing::internal::CaptureStdout();
  // Pieces of 3 make the second read take bytes 3 and 4 from the first block and byte 5 from the
  // second.
  auto got = ReadAll("raw.bin", 3);
  testing::internal::GetCapturedStdout();
  std::vector<uint8_t> want = raw;
  want.insert(want.end(), raw.begin(), raw.end());
  EXPECT_EQ(got, want);
}

TEST_F(ArchiveReading, ArchiveAfterOtherDataIsFound) {
  const auto files = BuildPacked(Path("p.data"));
  auto bytes = ReadFile(Path("p.data"));
  // The prefix ends in a partial match of the magic bytes.
  std::vector<uint8_t> prefix = {'M', 'Z', 0xDF, 0x00, 0xDF, 0xDF, 0xCF, 0xDF};
  // The prefix's last 0xDF and the archive's own two make three in a row, so the search must slide
  // on by one byte and not drop the whole partial match. The table's offsets are left as they
  // were, counted from the archive's start, not the file's.
  bytes.insert(bytes.begin(), prefix.begin(), prefix.end());
  WriteFile(Path("joined.bin"), bytes);
  ASSERT_EQ(vrBigFileMount(Path("joined.bin").c_str()), 1);
  for (const auto& f : files) EXPECT_EQ(ReadAll(f.first, 32768), f.second) << f.first;
}

TEST_F(ArchiveReading, MountNeedsInitAndRoom) {
  ASSERT_EQ(vrBigFileCreate(Path("e.data").c_str(), 301), 1);
  // Archive 1 holds at most 300 entries.
  EXPECT_EQ(vrBigFileMount(Path("e.data").c_str()), 0);
  // The refused mount took no place: f.data still becomes archive 1, and e.data then fits archive
  // 2.
  ASSERT_EQ(vrBigFileCreate(Path("f.data").c_str(), 300), 1);
  EXPECT_EQ(vrBigFileMount(Path("f.data").c_str()), 1);
  EXPECT_EQ(vrBigFileMount(Path("e.data").c_str()), 1);  // archive 2 holds 2048
  EXPECT_EQ(vrBigFileMount(nullptr), 0);
  vrBigFileSettings got;
  vrBigFileGetSettings(&got);
  EXPECT_EQ(got.nameCapacity, 2048u);
  EXPECT_EQ(got.nameSlotLength, 40u);
  // 2048 x 40 + 2048 x 13 + (300 + 2048) x 12 + 2 x 48
  EXPECT_EQ(got.memorySize, 2048u * 40 + 2048u * 13 + 2348u * 12 + 96);
  // The sum above is 136816 bytes; a block one byte shorter is refused.
  vrBigFileSettings small = got;
  small.memorySize = got.memorySize - 1;
  EXPECT_EQ(vrBigFileInit(&small), 0);
  EXPECT_EQ(vrBigFileInit(nullptr), 0);
}
