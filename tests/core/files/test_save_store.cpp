// The save store: file image layout, round trips, refusals and the
// replace-on-save that keeps the previous save when a save is cut short.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/codecs/crc.h"
#include "core/util/diagnostics.h"
#include "core/files/save_store.h"
#include "core/files/save_store_image.h"
#include "platform/posix/host_dirs.h"
#include "platform/posix/host_save_file.h"
#include "tests/core/files/file_test_util.h"

namespace fs = std::filesystem;

namespace {
int g_NullReports = 0;
void CountReports(const char* text) {
  if (!text) ++g_NullReports;
}

// A scratch folder under the program's folder; the store takes names relative to it.
class SaveStore : public ::testing::Test {
 protected:
  void SetUp() override {
    char dir[1024];
    ASSERT_EQ(vrGetProgramDir(dir), 1);
    folder_ = std::string("store_") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    abs_ = std::string(dir) + folder_;
    fs::remove_all(abs_);
    fs::create_directories(abs_);
    name_ = folder_ + "/vivar.bin";
    file_ = abs_ + "/vivar.bin";
    g_NullReports = 0;
    core_FileSetErrorHandler(CountReports);
  }
  void TearDown() override {
    vrMemcardShutdown();
    core_FileSetErrorHandler(nullptr);
    fs::remove_all(abs_);
  }
  // Sets the store up for size bytes over the record's own block.
  void Ready(uint32_t size) {
    record_ = {};
    record_.size = size;
    ASSERT_EQ(vrMemcardSetSize(&record_.size), 1);
    recordBlock_.assign(record_.size, 0x5A);
    record_.block = recordBlock_.data();
    ASSERT_EQ(vrMemcardInit(name_.c_str(), &record_), 1);
  }
  std::string folder_, abs_, name_, file_;
  vrMemcardRecord record_{};
  std::vector<uint8_t> recordBlock_;
};

std::vector<uint8_t> Pattern(size_t n, uint8_t seed) {
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(seed + i / 50);  // runs: packs well
  return v;
}

uint16_t Le16(const std::vector<uint8_t>& f, size_t at) { return static_cast<uint16_t>(f[at] | f[at + 1] << 8); }
}  // namespace

TEST_F(SaveStore, SizesRoundUpToThirtyTwoAndLargeSizesAreRefused) {
  const struct { uint32_t in, out; } table[] = {{7548, 7552}, {96, 96}, {90, 96}, {8192, 8192}, {0, 0}, {1, 32}};
  for (const auto& c : table) {
    uint32_t size = c.in;
    EXPECT_EQ(vrMemcardSetSize(&size), 1) << c.in;
    EXPECT_EQ(size, c.out) << c.in;
  }
  uint32_t big = 8193;
  EXPECT_EQ(vrMemcardSetSize(&big), 0);
  EXPECT_EQ(big, 8193u);
  EXPECT_EQ(vrMemcardSetSize(nullptr), 0);
}

TEST_F(SaveStore, InitNeedsTheMatchingSizeAndClearsTheRecordBlock) {
  uint32_t size = 96;
  ASSERT_EQ(vrMemcardSetSize(&size), 1);
  std::vector<uint8_t> block(96, 7);
  vrMemcardRecord rec{};
  rec.size = 64;
  rec.block = block.data();
  EXPECT_EQ(vrMemcardInit(name_.c_str(), &rec), 0);
  EXPECT_EQ(vrMemcardInit(name_.c_str(), nullptr), 0);
  rec.size = 96;
  rec.block = nullptr;
  EXPECT_EQ(vrMemcardInit(name_.c_str(), &rec), 0);
  EXPECT_EQ(vrMemcardLoad(block.data()), VR_MEMCARD_NOT_READY);
  rec.block = block.data();
  ASSERT_EQ(vrMemcardInit(nullptr, &rec), 1);
  EXPECT_EQ(block, std::vector<uint8_t>(96, 0));
  const std::string path = vrMemcardGetPath();
  EXPECT_EQ(path.substr(path.size() - 12), "/memcard.bin");
}

TEST_F(SaveStore, SaveWritesTheFixedImageAndLoadGivesTheBlockBack) {
  Ready(7548);
  const auto block = Pattern(7552, 3);
  ASSERT_EQ(vrMemcardSave(block.data()), VR_MEMCARD_OK);
  const auto f = filetest::ReadFile(file_);
  ASSERT_EQ(f.size(), 8198u);
  EXPECT_EQ(f[4], 0xE7);
  EXPECT_EQ(Le16(f, 0), vrChecksum16(8196, f.data() + 2));
  const uint16_t packed = Le16(f, 2);
  ASSERT_LT(packed, 8192u);
  for (size_t i = 5u + packed; i < 8197; ++i) ASSERT_EQ(f[i], 0xC0) << "filler at " << i;
  EXPECT_EQ(f[8197], 0);

  std::vector<uint8_t> back(7552, 0xEE);
  ASSERT_EQ(vrMemcardLoad(back.data()), VR_MEMCARD_OK);
  EXPECT_EQ(back, block);
}

TEST_F(SaveStore, ImageOfAnEmptyBlockUnpacksToXoredPadding) {
  // The image is the LZO1X-1 data of the block XORed with 0xC0, zero-padded to 8,192.
  std::vector<uint8_t> image(8198);
  const uint8_t block[32] = {1, 2, 3};
  ASSERT_EQ(vrMemcardPackImage(block, 32, image.data()), 1);
  std::vector<uint8_t> out(8192, 0xAA);
  ASSERT_EQ(vrMemcardUnpackImage(image.data(), out.data(), 8192), 1);
  EXPECT_EQ(out[0], 1);
  EXPECT_EQ(out[2], 3);
  EXPECT_EQ(std::vector<uint8_t>(out.begin() + 3, out.end()), std::vector<uint8_t>(8189, 0));
}

TEST_F(SaveStore, OneChangedByteFailsTheCheckAndLeavesTheBlockAlone) {
  Ready(256);
  const auto block = Pattern(256, 9);
  ASSERT_EQ(vrMemcardSave(block.data()), VR_MEMCARD_OK);
  const auto good = filetest::ReadFile(file_);
  const uint16_t packed = Le16(good, 2);
  for (size_t at : {size_t{0}, size_t{1}, size_t{2}, size_t{3}, size_t{5}, size_t{6}, size_t{5} + packed / 2,
                    size_t{5} + packed, size_t{4000}, size_t{8196}, size_t{8197}}) {
    auto bad = good;
    bad[at] ^= 0x01;
    filetest::WriteFile(file_, bad);
    std::vector<uint8_t> mine(256, 0x77);
    EXPECT_EQ(vrMemcardLoad(mine.data()), VR_MEMCARD_BAD_FILE) << "byte " << at;
    EXPECT_EQ(mine, std::vector<uint8_t>(256, 0x77)) << "byte " << at;
  }
  // The marker is set back before the check: the CRC alone decides.
  auto marker = good;
  marker[4] = 0x00;
  filetest::WriteFile(file_, marker);
  std::vector<uint8_t> mine(256);
  EXPECT_EQ(vrMemcardLoad(mine.data()), VR_MEMCARD_OK);
  EXPECT_EQ(mine, block);
}

TEST_F(SaveStore, WrongSizedMissingAndUnreadableFilesAreRefused) {
  Ready(64);
  std::vector<uint8_t> mine(64, 1);
  EXPECT_EQ(vrMemcardLoad(mine.data()), VR_MEMCARD_CANNOT_OPEN);
  const auto block = Pattern(64, 4);
  ASSERT_EQ(vrMemcardSave(block.data()), VR_MEMCARD_OK);
  const auto good = filetest::ReadFile(file_);
  const struct { const char* what; std::vector<uint8_t> bytes; } table[] = {
      {"empty", {}},
      {"8,197 bytes", std::vector<uint8_t>(good.begin(), good.end() - 1)},
      {"8,199 bytes", [&] { auto v = good; v.push_back(0); return v; }()},
      {"twice the size", [&] { auto v = good; v.insert(v.end(), good.begin(), good.end()); return v; }()},
  };
  for (const auto& c : table) {
    filetest::WriteFile(file_, c.bytes);
    EXPECT_EQ(vrMemcardLoad(mine.data()), VR_MEMCARD_BAD_FILE) << c.what;
    EXPECT_EQ(mine, std::vector<uint8_t>(64, 1)) << c.what;
  }
  // Loading into the block the store was set up over: it stays cleared.
  EXPECT_EQ(vrMemcardLoad(recordBlock_.data()), VR_MEMCARD_BAD_FILE);
  EXPECT_EQ(recordBlock_, std::vector<uint8_t>(64, 0));
  fs::remove(file_);
  fs::create_directories(file_);  // a folder where the file should be
  EXPECT_EQ(vrMemcardLoad(mine.data()), VR_MEMCARD_CANNOT_OPEN);
}

TEST_F(SaveStore, NullBlocksAndAStoreNotReadyGiveTheirCodes) {
  std::vector<uint8_t> mine(64);
  EXPECT_EQ(vrMemcardLoad(mine.data()), VR_MEMCARD_NOT_READY);
  EXPECT_EQ(vrMemcardSave(mine.data()), VR_MEMCARD_NOT_READY);
  Ready(64);
  EXPECT_EQ(vrMemcardSave(nullptr), VR_MEMCARD_NULL_BLOCK);
  EXPECT_EQ(vrMemcardLoad(nullptr), VR_MEMCARD_NULL_BLOCK);
  EXPECT_EQ(vrMemcardCommit(mine.data()), VR_MEMCARD_OK);
  EXPECT_EQ(fs::file_size(file_), 8198u);
}

// An image with a valid CRC but a packed length or data that cannot be right.
TEST_F(SaveStore, ForgedImagesWithAGoodCrcAreRefused) {
  std::vector<uint8_t> image(8198);
  const auto block = Pattern(128, 1);
  ASSERT_EQ(vrMemcardPackImage(block.data(), 128, image.data()), 1);
  auto Seal = [](std::vector<uint8_t>& v) {
    const uint16_t crc = vrChecksum16(8196, v.data() + 2);
    v[0] = static_cast<uint8_t>(crc);
    v[1] = static_cast<uint8_t>(crc >> 8);
  };
  const struct { const char* what; void (*change)(std::vector<uint8_t>&); } table[] = {
      {"length 0xFFFF", [](std::vector<uint8_t>& v) { v[2] = v[3] = 0xFF; }},
      {"length 8,194", [](std::vector<uint8_t>& v) { v[2] = 0x02; v[3] = 0x20; }},
      {"length 0", [](std::vector<uint8_t>& v) { v[2] = v[3] = 0; }},
      {"length one short", [](std::vector<uint8_t>& v) { --v[2]; }},
      {"garbage data", [](std::vector<uint8_t>& v) { std::memset(v.data() + 5, 0x11, 40); }},
  };
  for (const auto& c : table) {
    auto v = image;
    c.change(v);
    Seal(v);
    std::vector<uint8_t> out(128, 0x33);
    EXPECT_EQ(vrMemcardUnpackImage(v.data(), out.data(), 128), 0) << c.what;
    EXPECT_EQ(out, std::vector<uint8_t>(128, 0x33)) << c.what;
  }
}

TEST_F(SaveStore, ABlockThatDoesNotPackIsRefusedAndTheFileKept) {
  Ready(8192);
  const auto first = Pattern(8192, 2);
  ASSERT_EQ(vrMemcardSave(first.data()), VR_MEMCARD_OK);
  // Noise grows under LZO beyond the 8,193 bytes an image can hold.
  const auto noise = filetest::Bytes(8192, 77);
  EXPECT_EQ(vrMemcardSave(noise.data()), VR_MEMCARD_CANNOT_WRITE);
  std::vector<uint8_t> back(8192);
  ASSERT_EQ(vrMemcardLoad(back.data()), VR_MEMCARD_OK);
  EXPECT_EQ(back, first);
}

TEST_F(SaveStore, ASaveCutShortBeforeItsRenameKeepsThePreviousSave) {
  Ready(512);
  const auto first = Pattern(512, 10), second = Pattern(512, 20), third = Pattern(512, 30);
  ASSERT_EQ(vrMemcardSave(first.data()), VR_MEMCARD_OK);
  // A save that wrote its new image (here a half one) but never renamed it.
  std::vector<uint8_t> image(8198);
  ASSERT_EQ(vrMemcardPackImage(second.data(), 512, image.data()), 1);
  char temp[1024];
  ASSERT_EQ(host_SaveFileWriteTemp(file_.c_str(), image.data(), 4000, temp, sizeof temp), HOST_SAVE_OK);
  EXPECT_EQ(std::string(temp).rfind(file_ + ".tmp.", 0), 0u) << temp;
  std::vector<uint8_t> back(512);
  ASSERT_EQ(vrMemcardLoad(back.data()), VR_MEMCARD_OK);
  EXPECT_EQ(back, first);
  // The next save does not trip over the leftover.
  ASSERT_EQ(vrMemcardSave(third.data()), VR_MEMCARD_OK);
  ASSERT_EQ(vrMemcardLoad(back.data()), VR_MEMCARD_OK);
  EXPECT_EQ(back, third);
  // Only the leftover of the cut-short save lies beside the file and its
  // previous generation (the first save): the completed save left no
  // temporary file behind.
  int temps = 0;
  for (const auto& e : fs::directory_iterator(abs_))
    temps += e.path().filename() != "vivar.bin" && e.path().filename() != "vivar.bin.prev";
  EXPECT_EQ(temps, 1);
  std::vector<uint8_t> previous = filetest::ReadFile(file_ + ".prev"), plain(512);
  ASSERT_EQ(previous.size(), 8198u);
  ASSERT_EQ(vrMemcardUnpackImage(previous.data(), plain.data(), 512), 1);
  EXPECT_EQ(plain, first);
  // Committing a temporary file that is gone fails and changes nothing.
  fs::remove(temp);
  EXPECT_EQ(host_SaveFileCommit(temp, file_.c_str()), HOST_SAVE_WRITE_FAILED);
  ASSERT_EQ(vrMemcardLoad(back.data()), VR_MEMCARD_OK);
  EXPECT_EQ(back, third);
}

TEST_F(SaveStore, ASaveThatCannotMakeItsTemporaryFileFailsAndChangesNothing) {
  // A file where the folder should be: nothing can be made inside it.
  std::vector<uint8_t> image(8198, 7);
  const std::string blocked = abs_ + "/not_a_folder";
  filetest::WriteFile(blocked, {1, 2, 3});
  EXPECT_EQ(host_SaveFileReplace((blocked + "/vivar.bin").c_str(), image.data(), image.size()),
            HOST_SAVE_CANNOT_CREATE);
  EXPECT_EQ(filetest::ReadFile(blocked), (std::vector<uint8_t>{1, 2, 3}));
  // A temporary name too long for the caller's buffer is refused up front.
  char small[8];
  EXPECT_EQ(host_SaveFileWriteTemp(file_.c_str(), image.data(), image.size(), small, sizeof small),
            HOST_SAVE_CANNOT_CREATE);
  EXPECT_FALSE(fs::exists(file_));
}

TEST_F(SaveStore, OpenLoadsTheCallersBlockWithoutTouchingBytesPastIt) {
  // 7,548 bytes round up to 7,552: the four bytes after the caller's block
  // must be neither read by the save nor written by the load.
  std::vector<uint8_t> context(7548 + 4, 0x99);
  uint8_t* block = context.data();
  EXPECT_EQ(vrMemcardOpen(name_.c_str(), block, 7548, nullptr, 0), VR_MEMCARD_CANNOT_OPEN);
  EXPECT_EQ(g_NullReports, 1);
  EXPECT_EQ(context, std::vector<uint8_t>(7552, 0x99));  // a failed load leaves it alone

  const auto saved = Pattern(7548, 5);
  std::memcpy(block, saved.data(), saved.size());
  ASSERT_EQ(vrMemcardSave(block), VR_MEMCARD_OK);
  std::vector<uint8_t> image = filetest::ReadFile(file_), plain(8192);
  ASSERT_EQ(vrMemcardUnpackImage(image.data(), plain.data(), 8192), 1);
  EXPECT_EQ(std::vector<uint8_t>(plain.begin() + 7548, plain.end()), std::vector<uint8_t>(644, 0));

  std::memset(block, 0, 7548);
  EXPECT_EQ(vrMemcardOpen(name_.c_str(), block, 7548, "Anne", 0), VR_MEMCARD_OK);
  EXPECT_EQ(std::vector<uint8_t>(context.begin(), context.begin() + 7548), saved);
  EXPECT_EQ(std::vector<uint8_t>(context.begin() + 7548, context.end()), std::vector<uint8_t>(4, 0x99));
  EXPECT_EQ(g_NullReports, 1);
}

TEST_F(SaveStore, OpenRefusesBlocksLargerThanTheImage) {
  std::vector<uint8_t> block(9000, 1);
  EXPECT_EQ(vrMemcardOpen(name_.c_str(), block.data(), 9000, "x", 0), VR_MEMCARD_NOT_READY);
  EXPECT_EQ(g_NullReports, 2);
  EXPECT_EQ(vrMemcardSave(block.data()), VR_MEMCARD_NOT_READY);
  EXPECT_FALSE(fs::exists(file_));
}
