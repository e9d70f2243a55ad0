// PNG front end against ImageMagick's pixels, save-and-load round trips, and
// the arena pools.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>

#include "picture/pic_pool.h"
#include "tests/picture/picture_test_support.h"

using namespace pictest;

namespace {

// Covers PNG loading and saving, then the arena pools that PNG decoding draws on. The PNG tests
// load fixtures as 32-bit pictures, compare them with reference pixels and send pictures through
// picSave and back. The pool tests lay a pool over memory they own, allocate and free, and compare
// addresses and statistics with sums worked out from 16-byte headers. A pool keeps pointing at its
// range until it is set up again, so it is detached before that memory goes away.
class PngTest : public PictureTest {};

TEST_F(PngTest, EveryColourTypeLoadsAsThirtyTwoBits) {
  for (const char* f : {"rgb_13x7.png", "rgba_9x6.png", "pal_11x9.png", "grey_10x4.png"}) {
    SCOPED_TRACE(f);
    picImage r = Blank();
    ASSERT_EQ(LoadBytes(f, Fixture(f), &r), 1);
    EXPECT_EQ(r.fileType, PIC_FILE_PNG);
    EXPECT_EQ(r.format, PIC_FMT_ARGB32);
    EXPECT_EQ(r.bytesPerPixel, 4);
    // Paletted and grey files are expanded too, so no palette remains attached.
    EXPECT_EQ(r.palette, nullptr);
    EXPECT_EQ(MaxDifference(r, ReadPnm(FixturePath(std::string(f) + ".pam"))), 0);
  }
}

TEST_F(PngTest, RefusesLargeTruncatedAndForeignFiles) {
  picImage r = Blank();
  // The 13-pixel width exceeds a limit of 8. The larger limits have to be back before the next
  // checks, or those files would be refused for their size instead of their content.
  InitLibrary(8, 8, 4);
  EXPECT_EQ(LoadBytes("big.png", Fixture("rgb_13x7.png"), &r), 0);
  InitLibrary(64, 64, 4);
  std::vector<uint8_t> b = Fixture("rgba_9x6.png");
  // An end chunk is 12 bytes long (length, type and checksum, 4 each). Stopping below size - 12
  // means that each cut also loses at least one byte in front of it.
  for (size_t n = 0; n < b.size() - 12; n += 9) {  // the end chunk may go
    std::vector<uint8_t> cut(b.begin(), b.begin() + n);
    EXPECT_EQ(LoadBytes("cut.png", cut, &r), 0) << n;
  }
  EXPECT_EQ(LoadBytes("tga.png", Fixture("rgb24_13x7.tga"), &r), 0);
}

TEST_F(PngTest, SaveAndLoadKeepsEveryPixel) {
  // From 32 bits with alpha, and from 24 and 8 bits (converted to 32 first).
  picImage r = Blank();
  ASSERT_EQ(LoadBytes("rgba_9x6.png", Fixture("rgba_9x6.png"), &r), 1);
  const std::string path = TempPath("rt.png");
  ASSERT_EQ(picSave(path.c_str(), &r, 0, 0, 0), 1);
  picImage back = Blank();
  ASSERT_EQ(LoadBytes("rt.png", ReadBytes(path), &back), 1);
  EXPECT_EQ(MaxDifference(back, ReadPnm(FixturePath("rgba_9x6.png.pam"))), 0);

  for (const char* f : {"rgb24_13x7.tga", "pal8_11x9.tga"}) {
    SCOPED_TRACE(f);
    ASSERT_EQ(LoadBytes(f, Fixture(f), &r), 1);
    ASSERT_EQ(picSave(path.c_str(), &r, 0, PIC_FILE_PNG, 0), 1);
    // Copied after picSave, which has left r with 4 bytes per pixel, and before the next load,
    // which may reuse the buffer behind r.pixels.
    std::vector<uint8_t> saved(r.pixels, r.pixels + r.width * r.height * 4);
    ASSERT_EQ(LoadBytes("rt.png", ReadBytes(path), &back), 1);
    EXPECT_EQ(std::memcmp(back.pixels, saved.data(), saved.size()), 0);
  }
}

class PoolTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(picPoolSetup(1, arena_, arena_ + sizeof arena_), 1); }
  // arena_ is a member of the fixture and dies with it, so pool 1 must let go of it after each
  // test.
  void TearDown() override { picPoolSetup(1, nullptr, nullptr); }
  picPoolStats Stats() {
    picPoolStats s{};
    EXPECT_EQ(picPoolGetStats(1, &s), 1);
    return s;
  }
  alignas(16) uint8_t arena_[4096];
};

TEST_F(PoolTest, LayoutAllocationAndMerging) {
  picPoolStats s = Stats();
  EXPECT_EQ(s.freeBlocks, 1u);
  // A fresh pool spends 32 bytes: 16 for the header of its one free block and 16 for the end
  // marker.
  EXPECT_EQ(s.freeBytes, 4096u - 32);
  void* a = picPoolAlloc(1, 1);
  void* b = picPoolAlloc(1, 100);
  void* c = picPoolAlloc(1, 40);
  ASSERT_TRUE(a && b && c);
  EXPECT_EQ(static_cast<uint8_t*>(b) - static_cast<uint8_t*>(a), 4 + 16);  // 1 byte takes 4
  s = Stats();
  EXPECT_EQ(s.usedBlocks, 3u);
  EXPECT_EQ(s.usedBytes, 4u + 100 + 40);
  picPoolFree(1, a);
  picPoolFree(1, b);  // merges with a: 4 + 100 + 16
  s = Stats();
  // The merged block and the untouched tail; c still lies in use between them and keeps them
  // apart.
  EXPECT_EQ(s.freeBlocks, 2u);
  // 4064 - 20 - 116 - 56 = 3872 bytes remain in the tail. With the merged 120 the free total is
  // 3992.
  EXPECT_EQ(s.largestFree, 4096u - 32 - (4 + 16) - (100 + 16) - (40 + 16));
  EXPECT_EQ(s.freeBytes, s.largestFree + 4 + 100 + 16);
  void* d = picPoolAlloc(1, 120);
  EXPECT_EQ(d, a) << "the merged block of 120 bytes is reused first";
  // c joins the free tail: 40 + 16 + 3872 = 3928. Freeing d then joins the rest: 120 + 16 + 3928 =
  // 4064, the size at the start.
  picPoolFree(1, c);
  picPoolFree(1, d);
  s = Stats();
  EXPECT_EQ(s.freeBlocks, 1u);
  EXPECT_EQ(s.freeBytes, 4096u - 32);
  EXPECT_EQ(picPoolAlloc(1, 5000), nullptr);
}

TEST_F(PoolTest, HighPlacementCarvesFromTheTop) {
  picPoolSetMode(1, 1);
  uint8_t* a = static_cast<uint8_t*>(picPoolAlloc(1, 64));
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a + 64 + 16, arena_ + sizeof arena_) << "ends where the end marker starts";
  picPoolFree(1, a);
  EXPECT_EQ(Stats().freeBlocks, 1u);
}

TEST_F(PoolTest, PoolZeroHelpers) {
  ASSERT_EQ(picPoolSetup(0, arena_, arena_ + sizeof arena_), 1);
  std::memset(arena_ + 64, 0x77, 512);
  uint8_t* p = static_cast<uint8_t*>(picPoolCalloc(32));
  ASSERT_NE(p, nullptr);
  for (int i = 0; i < 32; ++i) EXPECT_EQ(p[i], 0);
  std::memset(p, 5, 32);
  // Growing keeps the old 32 bytes and clears the added ones, hence 5 at index 31 and 0 at index
  // 32.
  uint8_t* q = static_cast<uint8_t*>(picPoolRealloc(p, 64));
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(q[31], 5);
  EXPECT_EQ(q[32], 0);
  picPoolFreeDefault(q);
  picPoolFreeDefault(nullptr);
  ASSERT_EQ(picPoolReset(0), 1);
  picPoolStats s{};
  ASSERT_EQ(picPoolGetStats(0, &s), 1);
  EXPECT_EQ(s.usedBlocks, 0u);
  // One header and the end marker already take 32 bytes. After the refusal pool 0 hands out
  // nothing, as the next line checks.
  EXPECT_EQ(picPoolSetup(0, arena_, arena_ + 16), 0) << "too small for a block";
  EXPECT_EQ(picPoolAlloc(0, 4), nullptr);
}

// A reset clears the pool's range without writing it (pool 0 spans both
// work buffers before every PNG decode): its whole pages leave memory, the
// range reads as zero but for the laid-out headers at its two ends, and the
// bytes around it are untouched.
TEST(PoolReset, ClearsTheRangeWithoutWritingItsPages) {
  const size_t page = size_t(sysconf(_SC_PAGESIZE)), size = 64 * page;
  void* map = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(map, MAP_FAILED);
  uint8_t* base = static_cast<uint8_t*>(map);
  // Touches each page, so that all 64 are in memory before the reset.
  std::memset(base, 0x5A, size);
  // Starts and ends 100 bytes inside the mapping, so pages 0 and 63 are covered in part and have
  // to keep their outer bytes, while pages 1 to 62 lie wholly inside.
  ASSERT_EQ(picPoolSetup(2, base + 100, base + size - 100), 1);
  ASSERT_EQ(picPoolReset(2), 1);
  std::vector<unsigned char> resident(64);
  // Has to come before the byte checks below: reading a dropped page brings it back into memory
  // and would spoil the result.
  ASSERT_EQ(mincore(base, size, resident.data()), 0);
  for (size_t i = 1; i < 63; ++i) EXPECT_FALSE(resident[i] & 1) << "page " << i;
  EXPECT_TRUE(std::all_of(base, base + 100, [](uint8_t b) { return b == 0x5A; }));
  EXPECT_TRUE(std::all_of(base + size - 100, base + size, [](uint8_t b) { return b == 0x5A; }));
  EXPECT_TRUE(std::all_of(base + page, base + size - page, [](uint8_t b) { return b == 0; }));
  picPoolStats s{};
  ASSERT_EQ(picPoolGetStats(2, &s), 1);
  EXPECT_EQ(s.freeBlocks, 1u);
  EXPECT_NE(picPoolAlloc(2, uint32_t(size / 2)), nullptr) << "laid out again over the whole range";
  // Detached before munmap, so the pool holds no pointers into unmapped memory.
  picPoolSetup(2, nullptr, nullptr);
  munmap(map, size);
}

}  // namespace
