// The file layer on disk files: reads through the block buffer, the end
// test, seeks, nesting and bad input.
#include <cstring>
#include <vector>

#include "core/files/file_layer.h"
#include "tests/core/files/file_test_util.h"

using filetest::Bytes;
using filetest::WriteFile;

class DiskFile : public filetest::ScratchTest {};

TEST_F(DiskFile, ReadsInAnyPieceSizesMatchTheFile) {
  const auto data = Bytes(100000, 1);
  WriteFile(Path("a.bin"), data);
  // The sizes are picked around the 32,768-byte block: small pieces inside a block, exactly one
  // block, pieces that span blocks, and the whole file at once.
  const uint32_t pieces[] = {1, 7, 32768, 40000, 3, 65536, 100000};
  for (uint32_t piece : pieces) {
    vrFile f = vrFileOpen(Path("a.bin").c_str());
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(vrFileSize(f), data.size());
    std::vector<uint8_t> got;
    std::vector<uint8_t> buf(piece);
    uint32_t left = static_cast<uint32_t>(data.size());
    while (left > 0) {
      // The last piece is cut to what is left, since a read past the end returns 0. With pieces of
      // 7, the last one is 5 bytes.
      uint32_t n = std::min(piece, left);
      ASSERT_EQ(vrFileRead(buf.data(), 1, n, f), n) << "piece " << piece;
      got.insert(got.end(), buf.begin(), buf.begin() + n);
      left -= n;
      // The position counts the bytes handed to the caller, not those already fetched into the
      // block buffer.
      EXPECT_EQ(vrFileTell(f), data.size() - left);
    }
    EXPECT_EQ(got, data) << "piece " << piece;
    EXPECT_EQ(vrFileClose(f), 0);
  }
}

TEST_F(DiskFile, EndTestAnswersOneUntilAReadRunsPastTheEnd) {
  const auto data = Bytes(100, 2);
  WriteFile(Path("e.bin"), data);
  vrFile f = vrFileOpen(Path("e.bin").c_str());
  ASSERT_NE(f, nullptr);
  uint8_t buf[200] = {};
  // The sense is the reverse of feof: 1 means that no read has run past the end yet, 0 that one
  // has.
  EXPECT_EQ(vrFileEof(f), 1);
  EXPECT_EQ(vrFileRead(buf, 1, 10, f), 10u);
  EXPECT_EQ(vrFileEof(f), 1);  // data remains, though the host stream hit its end
  // The result counts bytes, not items: 9 items of 10 bytes return 90.
  EXPECT_EQ(vrFileRead(buf + 10, 10, 9, f), 90u);  // exactly the rest
  EXPECT_EQ(vrFileEof(f), 1);
  EXPECT_EQ(0, std::memcmp(buf, data.data(), 100));
  // Asking for one byte more is what turns the end test to 0.
  EXPECT_EQ(vrFileRead(buf, 1, 1, f), 0u);
  EXPECT_EQ(vrFileEof(f), 0);
  EXPECT_EQ(vrFileGetc(f), -1);
  vrFileClose(f);

  // A read past the end delivers the bytes that exist and returns 0.
  f = vrFileOpen(Path("e.bin").c_str());
  std::memset(buf, 0xEE, sizeof buf);
  // 4 times 30 asks for 120 bytes of a 100-byte file. The result is 0 although 100 bytes arrive,
  // so a caller cannot learn the partial count from it.
  EXPECT_EQ(vrFileRead(buf, 4, 30, f), 0u);
  EXPECT_EQ(0, std::memcmp(buf, data.data(), 100));
  // The 0xEE fill shows that nothing was written after the last real byte.
  EXPECT_EQ(buf[100], 0xEE);
  EXPECT_EQ(vrFileTell(f), 100u);
  EXPECT_EQ(vrFileEof(f), 0);
  vrFileClose(f);
}

TEST_F(DiskFile, GetcGivesBytesAsUnsigned) {
  WriteFile(Path("g.bin"), {0x00, 0x80, 0xFF});
  vrFile f = vrFileOpen(Path("g.bin").c_str());
  EXPECT_EQ(vrFileGetc(f), 0x00);
  EXPECT_EQ(vrFileGetc(f), 0x80);
  // 0xFF comes back as 255 and so stays distinct from the -1 that marks the end.
  EXPECT_EQ(vrFileGetc(f), 0xFF);
  EXPECT_EQ(vrFileGetc(f), -1);
  vrFileClose(f);
}

TEST_F(DiskFile, SeeksFromStartCurrentAndEnd) {
  const auto data = Bytes(200000, 3);
  WriteFile(Path("s.bin"), data);
  vrFile f = vrFileOpen(Path("s.bin").c_str());
  ASSERT_NE(f, nullptr);
  // Origin 0 counts from the start, 1 from the current position, and 2 backward from the end, so
  // offset 1 with origin 2 is the last byte.
  struct Step { uint32_t offset; int origin; uint32_t expect; };
  // Forward within a block, far forward, backward, relative, from the end.
  const Step steps[] = {
      {10, 0, 10}, {32779, 0, 32779}, {150001, 0, 150001}, {5, 0, 5}, {100, 1, 106},
      {40000, 1, 40107}, {1, 2, 199999}, {200000, 2, 0}, {0, 2, 200000}, {65536, 0, 65536},
  };
  // The steps depend on each other, because the vrFileGetc after a seek moves on by one byte.
  // After the seek to 5 the position is 6, so a relative 100 lands on 106; one more read and
  // 40,000 give 40,107.
  for (const Step& s : steps) {
    ASSERT_EQ(vrFileSeek(&f, s.offset, s.origin), 0) << s.offset << "/" << s.origin;
    EXPECT_EQ(vrFileTell(f), s.expect);
    if (s.expect < data.size()) { EXPECT_EQ(vrFileGetc(f), data[s.expect]) << s.offset << "/" << s.origin; }
    else EXPECT_EQ(vrFileEof(f), 1);
  }
  vrFileClose(f);
}

TEST_F(DiskFile, BadSeeksFail) {
  WriteFile(Path("b.bin"), Bytes(1000, 4));
  vrFile f = vrFileOpen(Path("b.bin").c_str());
  // The file has 1,000 bytes, so 1,001 lies beyond the end from the start and before the start
  // from the end. Origins other than 0 to 2 fail as well.
  EXPECT_EQ(vrFileSeek(&f, 1001, 0), 1);
  EXPECT_EQ(vrFileSeek(&f, 1001, 2), 1);
  EXPECT_EQ(vrFileSeek(&f, 0, 3), 1);
  EXPECT_EQ(vrFileSeek(&f, 0, -1), 1);
  EXPECT_EQ(vrFileSeek(nullptr, 0, 0), 1);
  EXPECT_EQ(vrFileSeek(&f, 999, 0), 0);
  // From 999 a skip of 2 would reach 1,001. Unlike the refused absolute seeks, this one is
  // followed by a check that the end test has turned to 0.
  EXPECT_EQ(vrFileSeek(&f, 2, 1), 1);  // skipping past the end fails
  EXPECT_EQ(vrFileEof(f), 0);
  vrFileClose(f);
}

TEST_F(DiskFile, OpensNestElevenDeepAndOuterFilesReadOnAfterInnerOnesClose) {
  // Each file has its own seed, so data from the wrong level would show in the comparison.
  std::vector<std::vector<uint8_t>> data;
  for (int i = 0; i < 12; ++i) {
    data.push_back(Bytes(40000 + i, 10 + i));
    WriteFile(Path("n" + std::to_string(i)), data.back());
  }
  std::vector<vrFile> open;
  // 20,000 bytes are less than one block, so after the first read each file still has 12,768
  // unread bytes in its first block.
  std::vector<uint8_t> buf(20000);
  for (int i = 0; i < 11; ++i) {
    vrFile f = vrFileOpen(Path("n" + std::to_string(i)).c_str());
    ASSERT_NE(f, nullptr) << i;
    // Read part of each file so that its block buffer holds live data.
    ASSERT_EQ(vrFileRead(buf.data(), 1, 20000, f), 20000u);
    EXPECT_EQ(0, std::memcmp(buf.data(), data[i].data(), 20000));
    open.push_back(f);
  }
  // Eleven open files is the limit; the twelfth is refused and the depth stays at 11.
  EXPECT_EQ(vrFileOpen(Path("n11").c_str()), nullptr);
  EXPECT_EQ(vrFileLayerGetState().depth, 11);
  // Files must be closed innermost first. Each second read uses up the rest of the first block and
  // goes on into the next, so both the buffered data and the host position have to survive the
  // nesting.
  for (int i = 10; i >= 0; --i) {
    ASSERT_EQ(vrFileRead(buf.data(), 1, 20000, open[i]), 20000u);
    EXPECT_EQ(0, std::memcmp(buf.data(), data[i].data() + 20000, 20000)) << i;
    EXPECT_EQ(vrFileClose(open[i]), 0);
  }
}

TEST_F(DiskFile, OnlyTheInnermostFileIsReadOrClosed) {
  WriteFile(Path("outer"), Bytes(100, 5));
  WriteFile(Path("inner"), Bytes(100, 6));
  vrFile outer = vrFileOpen(Path("outer").c_str());
  vrFile inner = vrFileOpen(Path("inner").c_str());
  ASSERT_NE(outer, nullptr);
  ASSERT_NE(inner, nullptr);
  uint8_t b[4];
  // While inner is open, calls on outer are refused: close gives -1, read and size give 0.
  EXPECT_EQ(vrFileClose(outer), -1);
  EXPECT_EQ(vrFileRead(b, 1, 4, outer), 0u);
  EXPECT_EQ(vrFileSize(outer), 0u);
  EXPECT_EQ(vrFileRead(b, 1, 4, inner), 4u);
  EXPECT_EQ(vrFileClose(inner), 0);
  // The refused calls did not move outer, so its first read starts at byte 0.
  EXPECT_EQ(vrFileRead(b, 1, 4, outer), 4u);
  EXPECT_EQ(b[0], Bytes(100, 5)[0]);
  EXPECT_EQ(vrFileClose(outer), 0);
  EXPECT_EQ(vrFileClose(outer), -1);  // closed already
  // Closing null counts as success, unlike closing a file twice.
  EXPECT_EQ(vrFileClose(nullptr), 0);
}

TEST_F(DiskFile, BadNamesAreRefused) {
  std::filesystem::create_directories(Path("folder"));
  WriteFile(Path("sub/x.txt"), {1, 2, 3});
  const std::string longBase(95, 'n');
  WriteFile(Path(std::string(94, 'm')), {1});
  const std::string cases[] = {"", Path("folder"), Path("folder/"), Path("missing"), Path(longBase),
                               std::string(1100, 'a')};
  // The three entry points must agree on what counts as a file, folders and empty names included.
  for (const auto& name : cases) {
    EXPECT_EQ(vrFileOpen(name.c_str()), nullptr) << name;
    EXPECT_EQ(vrFileExists(name.c_str()), 0) << name;
    EXPECT_EQ(vrFileSizeByName(name.c_str()), 0u) << name;
  }
  EXPECT_EQ(vrFileOpen(nullptr), nullptr);
  // A refused open must not use up one of the nesting levels.
  EXPECT_EQ(vrFileLayerGetState().depth, 0);
  // A base name of 94 characters is the longest that works; a backslash
  // separates folders.
  vrFile f = vrFileOpen(Path(std::string(94, 'm')).c_str());
  EXPECT_NE(f, nullptr);
  vrFileClose(f);
  const std::string back = dir_ + "\\sub\\x.txt";
  f = vrFileOpen(back.c_str());
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(vrFileSize(f), 3u);
  EXPECT_EQ(vrFileSizeByName(back.c_str()), 3u);
  vrFileClose(f);
}

namespace {
std::vector<uint32_t> g_Blocks;
void CountBlock(uint32_t n) { g_Blocks.push_back(n); }
}  // namespace

TEST_F(DiskFile, ReadCallbackSeesEachBlock) {
  WriteFile(Path("c.bin"), Bytes(70000, 7));
  g_Blocks.clear();
  // The callback is set for the whole layer, not for one file, so it is removed again before the
  // test ends.
  vrFileSetReadCallback(CountBlock);
  vrFile f = vrFileOpen(Path("c.bin").c_str());
  std::vector<uint8_t> buf(70000);
  EXPECT_EQ(vrFileRead(buf.data(), 1, 70000, f), 70000u);
  vrFileClose(f);
  vrFileSetReadCallback(nullptr);
  // 70,000 bytes are two full blocks and 4,464 bytes more, yet the third call also reports the
  // full block size.
  EXPECT_EQ(g_Blocks, (std::vector<uint32_t>{32768, 32768, 32768}));
}

TEST_F(DiskFile, ByteSwapLeavesDataAloneOnThisHost) {
  WriteFile(Path("w.bin"), {1, 2, 3, 4});
  // The setting takes no file handle and would carry over into later tests, so it is switched back
  // below.
  vrFileSetByteSwap(1);
  vrFile f = vrFileOpen(Path("w.bin").c_str());
  uint8_t b[4];
  EXPECT_EQ(vrFileRead(b, 4, 1, f), 4u);
  vrFileClose(f);
  vrFileSetByteSwap(0);
  EXPECT_EQ(b[0], 1);
  EXPECT_EQ(b[3], 4);
}

TEST_F(DiskFile, AppendCopiesSourceOntoDestination) {
  WriteFile(Path("d"), {1, 2});
  WriteFile(Path("s"), {3, 4, 5});
  // The result is the number of bytes copied. A missing destination or a null source gives 0.
  EXPECT_EQ(vrFileAppend(Path("d").c_str(), Path("s").c_str()), 3u);
  EXPECT_EQ(filetest::ReadFile(Path("d")), (std::vector<uint8_t>{1, 2, 3, 4, 5}));
  EXPECT_EQ(vrFileAppend(Path("none").c_str(), Path("s").c_str()), 0u);
  EXPECT_EQ(vrFileAppend(Path("d").c_str(), nullptr), 0u);
}
