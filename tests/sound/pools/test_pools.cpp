// Sound pools: splitting and merging, the cursor, the edge cases of the block
// list, frees into the owning pool and the library's memory entry points.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "sound/pools/sound_memory.h"
#include "sound/pools/sound_pool.h"
#include "tests/sound/sound_test_support.h"

namespace {

// Checks the pool allocator over a private byte buffer, then the library's memory calls over the
// global pools. Make lays a pool inside area_; the PoolTest cases then compare block sizes, free
// totals and the cursor with hand-computed values, while PoolIsConsistent checks the block list as
// a whole. The sums rest on a 16-byte header before each payload, payloads rounded up to 8 bytes
// and a closing sentinel header, so an empty pool offers its usable size less 32. The
// SoundMemoryTest cases share g_SoundPools, the selected pool and MikMod_errno.
class PoolTest : public ::testing::Test {
 protected:
  // A pool over `bytes` bytes of an 8-aligned area (plus canaries around it).
  void Make(size_t bytes, size_t misalign = 0) {
    // The 64 spare bytes are 16 ahead of the pool and up to 48 behind it. The 0xCD fill makes a
    // stray write visible to a test that scans the buffer.
    area_.assign(bytes + 64, 0xCD);
    SoundPool_Init(&pool_, area_.data() + 16 + misalign, area_.data() + 16 + misalign + bytes);
  }
  // Valid only for a payload pointer: the header sits in the 16 bytes directly before it.
  SoundPoolHeader* HeaderOf(void* p) { return reinterpret_cast<SoundPoolHeader*>(static_cast<uint8_t*>(p) - 16); }

  alignas(8) SoundPool pool_{};
  // pool_ holds pointers into this buffer, so whatever refills or resizes it must initialise the
  // pool again, as Make does.
  std::vector<uint8_t> area_;
};

TEST_F(PoolTest, FreshPoolHasTwoHeadersWithOffsetLinks) {
  Make(1024);
  ASSERT_NE(pool_.first, nullptr);
  EXPECT_EQ(pool_.usable, 1024u);
  EXPECT_EQ(pool_.first->flags, 0x2AAAAAAu);
  EXPECT_EQ(pool_.first->size, 1024u - 32);
  EXPECT_EQ(pool_.first->prev, kSoundPoolNone);
  EXPECT_EQ(pool_.first->next, 1024u - 16);  // an offset from the first header
  EXPECT_EQ(pool_.sentinel->flags, 0x4AAAAAAu);
  EXPECT_EQ(pool_.sentinel->prev, 0u);  // offset 0 is the first header, not null
  EXPECT_EQ(pool_.cursor, pool_.first);
  EXPECT_TRUE(PoolIsConsistent(pool_));
}

// With the buffer itself 8-aligned, the area runs from offset 19 to 1043. The start rounds up to
// 24 and the end down to 1040, which leaves 1016 usable bytes.
TEST_F(PoolTest, MisalignedAreaStartsAndEndsOnEightBytes) {
  Make(1024, 3);
  ASSERT_NE(pool_.first, nullptr);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(pool_.first) % 8, 0u);
  EXPECT_EQ(pool_.usable, 1016u);  // 5 bytes lost at the front, 3 at the back
  void* p = SoundPool_Alloc(&pool_, 3);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 8, 0u);
  EXPECT_TRUE(PoolIsConsistent(pool_));
}

// The request rounds up to 8 and the rest is split off behind a new 16-byte header: 1024 - 32 - 8
// - 16 = 968 bytes stay free. The cursor moves to that remainder, whose header starts right after
// the 8-byte payload.
TEST_F(PoolTest, OneByteTakesAnEightBytePayloadAndSplits) {
  Make(1024);
  void* p = SoundPool_Alloc(&pool_, 1);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(SoundPool_BlockSize(p), 8u);
  EXPECT_EQ(SoundPool_UsedBlocks(&pool_), 1);
  EXPECT_EQ(SoundPool_FreeBytes(&pool_), 1024u - 32 - 8 - 16);
  EXPECT_EQ(pool_.cursor, reinterpret_cast<SoundPoolHeader*>(static_cast<uint8_t*>(p) + 8));
  EXPECT_TRUE(PoolIsConsistent(pool_));
}

// Splitting 40 bytes for a request of 24 would leave 16, just a header with no payload, so the
// caller gets all 40 and the pool is full.
TEST_F(PoolTest, BlockOfNeedPlusHeaderIsTakenWhole) {
  Make(32 + 40);  // first payload 40 = 24 + 16
  void* p = SoundPool_Alloc(&pool_, 24);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(SoundPool_BlockSize(p), 40u);
  EXPECT_EQ(SoundPool_FreeBlocks(&pool_), 0);
  EXPECT_EQ(SoundPool_Alloc(&pool_, 1), nullptr);
  EXPECT_TRUE(PoolIsConsistent(pool_));
}

// Freeing b joins it with both neighbours, and the two headers that vanish become payload: 64 +
// 128 + 256 + 32 = 480. Block d stays in use, so the tail remains a separate free block.
TEST_F(PoolTest, FreeBetweenTwoFreeBlocksMergesThreePayloadsPlus32) {
  Make(4096);
  void* a = SoundPool_Alloc(&pool_, 64);
  void* b = SoundPool_Alloc(&pool_, 128);
  void* c = SoundPool_Alloc(&pool_, 256);
  void* d = SoundPool_Alloc(&pool_, 8);  // keeps c's free block from the tail
  ASSERT_TRUE(a && b && c && d);
  SoundPool_Free(&pool_, a);
  SoundPool_Free(&pool_, c);
  EXPECT_TRUE(PoolIsConsistent(pool_));
  EXPECT_EQ(SoundPool_FreeBlocks(&pool_), 3);  // a, c and the tail
  SoundPool_Free(&pool_, b);
  EXPECT_TRUE(PoolIsConsistent(pool_));
  EXPECT_EQ(SoundPool_FreeBlocks(&pool_), 2);
  EXPECT_EQ(SoundPool_BlockSize(a), 64u + 128 + 256 + 32);
  EXPECT_EQ(pool_.cursor, HeaderOf(a));
}

// The whole buffer and the pool struct are compared before and after, so even a changed link or
// cursor would show.
TEST_F(PoolTest, DoubleFreeChangesNothing) {
  Make(2048);
  void* a = SoundPool_Alloc(&pool_, 40);
  void* b = SoundPool_Alloc(&pool_, 40);
  ASSERT_TRUE(a && b);
  SoundPool_Free(&pool_, a);
  std::vector<uint8_t> before(area_);
  SoundPool before_pool = pool_;
  SoundPool_Free(&pool_, a);
  EXPECT_EQ(area_, before);
  EXPECT_EQ(std::memcmp(&before_pool, &pool_, sizeof(pool_)), 0);
  // This free merges b with a in front and the tail behind, so the second call gets a pointer
  // whose old header now lies inside a larger free block. It must still leave one block of 2016
  // bytes.
  SoundPool_Free(&pool_, b);
  SoundPool_Free(&pool_, b);
  EXPECT_EQ(SoundPool_FreeBlocks(&pool_), 1);
  EXPECT_EQ(SoundPool_LargestFree(&pool_), 2048u - 32);
  EXPECT_TRUE(PoolIsConsistent(pool_));
}

// 32 bytes hold exactly the two headers, giving a first block with an empty payload. Below that
// the pool must stay unset, and later calls on it must do nothing.
TEST_F(PoolTest, UsableSize32GivesNullAndSmallerAreasStayEmpty) {
  Make(32);
  ASSERT_NE(pool_.first, nullptr);
  EXPECT_EQ(pool_.first->size, 0u);
  EXPECT_EQ(SoundPool_Alloc(&pool_, 1), nullptr);
  EXPECT_TRUE(PoolIsConsistent(pool_));

  for (size_t bytes : {24u, 8u, 1u}) {
    SCOPED_TRACE(bytes);
    Make(bytes);
    EXPECT_EQ(pool_.first, nullptr);  // no headers written: "usable - 32" would wrap
    EXPECT_EQ(SoundPool_Alloc(&pool_, 1), nullptr);
    // The pointer lies within the test buffer, but the pool has no blocks; the scan below proves
    // that neither set-up, allocation nor free wrote a byte.
    SoundPool_Free(&pool_, area_.data() + 32);
    for (uint8_t v : area_) ASSERT_EQ(v, 0xCD);
  }
  SoundPool empty{};
  SoundPool_Init(&empty, area_.data(), area_.data());
  EXPECT_EQ(empty.first, nullptr);
  EXPECT_EQ(SoundPool_Alloc(&empty, 8), nullptr);
}

// The cursor marks where the search starts, at the first free block. Freeing an earlier block has
// to pull it back, or that space would be passed over by later requests.
TEST_F(PoolTest, CursorSkipsTheUsedFrontAndReturnsOnFree) {
  Make(4096);
  void* a = SoundPool_Alloc(&pool_, 16);
  void* b = SoundPool_Alloc(&pool_, 16);
  void* c = SoundPool_Alloc(&pool_, 16);
  EXPECT_EQ(pool_.cursor, reinterpret_cast<SoundPoolHeader*>(static_cast<uint8_t*>(c) + 16));
  SoundPool_Free(&pool_, b);
  EXPECT_EQ(pool_.cursor, HeaderOf(b));
  // A larger request passes the small free block; the cursor stays on it.
  void* big = SoundPool_Alloc(&pool_, 100);
  // b offers 16 bytes and the request needs 104, so the block comes from the tail behind c.
  EXPECT_GT(big, c);
  EXPECT_EQ(pool_.cursor, HeaderOf(b));
  void* again = SoundPool_Alloc(&pool_, 16);
  EXPECT_EQ(again, b);
  EXPECT_TRUE(PoolIsConsistent(pool_));
  (void)a;
}

// With nothing free, the cursor stays on the last real block and does not step onto the sentinel,
// which has no payload to hand out.
TEST_F(PoolTest, FullPoolCursorRestsBeforeTheSentinel) {
  Make(32 + 24);
  void* p = SoundPool_Alloc(&pool_, 24);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(pool_.cursor, HeaderOf(p));
  EXPECT_EQ(SoundPool_Alloc(&pool_, 8), nullptr);
  EXPECT_TRUE(PoolIsConsistent(pool_));
}

// With direction 1 the free block keeps its header and low end, and the new block is cut from its
// top: 1024 - 32 - 24 - 16 = 952 bytes remain in front. Freeing merges the two back to 992.
TEST_F(PoolTest, AllocationFromTheBackTakesTheTopOfTheFreeBlock) {
  Make(1024);
  pool_.direction = 1;
  void* p = SoundPool_Alloc(&pool_, 24);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(static_cast<uint8_t*>(p) + 24, reinterpret_cast<uint8_t*>(pool_.sentinel));
  EXPECT_EQ(pool_.first->size, 1024u - 32 - 24 - 16);
  EXPECT_TRUE(PoolIsConsistent(pool_));
  SoundPool_Free(&pool_, p);
  EXPECT_EQ(pool_.first->size, 1024u - 32);
  EXPECT_TRUE(PoolIsConsistent(pool_));
}

// 50 rounds up to 56, and the cut needs a header of its own, so it becomes a free block of 200 -
// 56 - 16 = 128 bytes. Shrink does not join it to the free tail, so two free blocks lie next to
// each other here.
TEST_F(PoolTest, ShrinkLeavesAnUnmergedFreeBlock) {
  Make(1024);
  void* p = SoundPool_Alloc(&pool_, 200);
  ASSERT_NE(p, nullptr);
  SoundPool_Shrink(&pool_, p, 50);
  EXPECT_EQ(SoundPool_BlockSize(p), 56u);
  EXPECT_EQ(SoundPool_FreeBlocks(&pool_), 2);  // the cut and the old tail, side by side
  EXPECT_TRUE(PoolIsConsistent(pool_, true));
  SoundPool_Shrink(&pool_, p, 48);  // 48 + 16 > 56: refused
  EXPECT_EQ(SoundPool_BlockSize(p), 56u);
  SoundPool_Free(&pool_, p);  // merges with the cut
  EXPECT_TRUE(PoolIsConsistent(pool_, true));
}

// Reset zeroes old payloads as well as rebuilding the headers, so pointers handed out before it no
// longer name live blocks.
TEST_F(PoolTest, ResetClearsTheAreaAndStartsAgain) {
  Make(512);
  void* p = SoundPool_Alloc(&pool_, 100);
  std::memset(p, 0x55, 100);
  SoundPool_Reset(&pool_);
  EXPECT_EQ(SoundPool_UsedBlocks(&pool_), 0);
  EXPECT_EQ(SoundPool_FreeBytes(&pool_), 512u - 32);
  EXPECT_EQ(static_cast<uint8_t*>(p)[50], 0);
  EXPECT_TRUE(PoolIsConsistent(pool_));
}

// A size of 2^33 would become 0 if cut to 32 bits, so it has to be refused at full width. Frees of
// a pointer outside the area, or of one 5 bytes into the first payload, must leave the list alone.
TEST_F(PoolTest, ForeignAndOversizedRequestsAreRefused) {
  Make(1024);
  EXPECT_EQ(SoundPool_Alloc(&pool_, size_t(1) << 33), nullptr);
  int outside = 0;
  SoundPool_Free(&pool_, &outside);
  SoundPool_Free(&pool_, static_cast<uint8_t*>(static_cast<void*>(pool_.first)) + 21);  // not a payload
  EXPECT_EQ(SoundPool_FreeBlocks(&pool_), 1);
  EXPECT_TRUE(PoolIsConsistent(pool_));
}

using SoundMemoryTest = SoundPoolsFixture;

// Free finds the pool from the address, not from the current selection. The freed block pulls pool
// 1's cursor back to its header, so a request of 4000 fits there and returns the same address.
TEST_F(SoundMemoryTest, FreesGoToTheOwningPoolWhicheverIsSelected) {
  const size_t freeBefore = SoundPool_FreeBytes(&g_SoundPools[1]);
  SoundPool_Select(1);
  void* sample = MikMod_malloc(5000);
  void* other = MikMod_malloc(64);
  ASSERT_TRUE(SoundPool_Owns(&g_SoundPools[1], sample));
  SoundPool_Select(0);
  MikMod_free(sample);  // pool 1's block, pool 0 selected
  EXPECT_EQ(g_SoundPools[1].cursor, reinterpret_cast<SoundPoolHeader*>(static_cast<uint8_t*>(sample) - 16));
  EXPECT_EQ(SoundPool_UsedBlocks(&g_SoundPools[0]), 0);
  SoundPool_Select(1);
  EXPECT_EQ(MikMod_malloc(4000), sample);  // found again from the front
  MikMod_free(sample);
  MikMod_free(other);
  EXPECT_EQ(SoundPool_FreeBytes(&g_SoundPools[1]), freeBefore);
  for (const SoundPool& pool : g_SoundPools) EXPECT_TRUE(PoolIsConsistent(pool));
}

// Memory must come back zeroed even when a block is reused, which is why the first block is filled
// with 7 before it is freed. The zero block counts at the end also show that realloc released the
// old block.
TEST_F(SoundMemoryTest, EntryPointsZeroCopyAndUseTheirPools) {
  auto* a = static_cast<uint8_t*>(MikMod_malloc(100));
  ASSERT_NE(a, nullptr);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(a[i], 0);
  std::memset(a, 7, 100);
  MikMod_free(a);
  auto* b = static_cast<uint8_t*>(MikMod_calloc(10, 10));
  EXPECT_EQ(b, a);  // same block, cleared again
  for (int i = 0; i < 100; ++i) ASSERT_EQ(b[i], 0);
  std::memcpy(b, "0123456789", 10);
  auto* c = static_cast<uint8_t*>(MikMod_realloc(b, 300));
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(std::memcmp(c, "0123456789", 10), 0);
  EXPECT_EQ(c[200], 0);
  CHAR* text = MikMod_strdup("DirectSound Raw");
  EXPECT_STREQ(text, "DirectSound Raw");
  EXPECT_EQ(MikMod_strdup(nullptr), nullptr);
  void* fixed = _mm_calloc_static(4, 8);
  EXPECT_TRUE(SoundPool_Owns(&g_SoundPools[2], fixed));
  _mm_free_static(fixed);
  MikMod_free(text);
  MikMod_free(c);
  MikMod_free(nullptr);
  EXPECT_EQ(SoundPool_UsedBlocks(&g_SoundPools[0]), 0);
  EXPECT_EQ(SoundPool_UsedBlocks(&g_SoundPools[2]), 0);
}

int g_handlerCalls = 0;

// A failed request returns null, sets the error and calls the handler once. The calloc product is
// 2^32 + 65,536, which would look like a modest 65,536 bytes if it wrapped.
TEST_F(SoundMemoryTest, RunningOutSetsError2AndCallsTheHandler) {
  g_handlerCalls = 0;
  MikMod_RegisterErrorHandler([] { ++g_handlerCalls; });
  EXPECT_EQ(MikMod_malloc(kGeneralBytes), nullptr);
  EXPECT_EQ(MikMod_errno, MMERR_OUT_OF_MEMORY);
  EXPECT_EQ(g_handlerCalls, 1);
  MikMod_errno = 0;
  // count x size is computed in 64 bits: a product that wraps in 32 is refused.
  EXPECT_EQ(MikMod_calloc(0x10000, 0x10001), nullptr);
  EXPECT_EQ(MikMod_errno, MMERR_OUT_OF_MEMORY);
  void* keep = MikMod_malloc(16);
  // A failed realloc neither frees nor moves its block, so the caller still owns keep and must
  // free it.
  EXPECT_EQ(MikMod_realloc(keep, kGeneralBytes), nullptr);
  EXPECT_EQ(SoundPool_BlockSize(keep), 16u);  // the old block stays
  MikMod_free(keep);
  MikMod_RegisterErrorHandler(nullptr);
  // Zeroed pool structs stand for a library that was never initialised; allocation must return
  // null instead of following null block pointers.
  std::memset(g_SoundPools, 0, sizeof(g_SoundPools));
  EXPECT_EQ(MikMod_malloc(8), nullptr);  // never set up
}

}  // namespace
