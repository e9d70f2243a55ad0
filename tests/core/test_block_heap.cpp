// The block heap shared by the engine allocator and the memory banks.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/block_heap.h"

namespace {
// The fixture formats a fresh heap over its own arena before each test; a failed ASSERT in SetUp
// keeps the test body from running on an unformatted heap.
class BlockHeap : public ::testing::Test {
 protected:
  // Every header takes 32 bytes, so the first and the end header leave 4096 - 64 = 4032 data
  // bytes. The sizes below are built on this.
  static constexpr uint32_t kLength = 4096;
  void SetUp() override { ASSERT_TRUE(core_BlockHeapFormat(&heap, arena, arena + kLength)); }
  core_MemBlockHeader* First() { return heap.start; }
  // The alignment matters: Format trims its range to 32 bytes at both ends, and a misaligned arena
  // would make the heap shorter than kLength.
  alignas(32) char arena[kLength];
  core_BlockHeap heap;
};

// Reads the rounded size from the block's header, which can differ from the size asked for.
uint32_t Size(void* p) { return core_BlockHeader(p)->size; }
}  // namespace

TEST_F(BlockHeap, FreshHeapIsOneFreeBlockAndAnEndBlock) {
  EXPECT_EQ(First()->mark, 0x2AAAAAAu);
  EXPECT_EQ(First()->size, kLength - 64);
  EXPECT_EQ(heap.end->mark, 0x4AAAAAAu);
  EXPECT_EQ(heap.end->size, 0u);
  EXPECT_EQ(reinterpret_cast<char*>(heap.end), arena + kLength - 32);
  EXPECT_EQ(First()->next, heap.end);
  EXPECT_EQ(heap.end->prev, First());
  EXPECT_EQ(First()->prev, nullptr);
  EXPECT_EQ(heap.rover, First());
  EXPECT_TRUE(core_BlockHeapWalk(&heap));
}

// A size already on a multiple of 32 stays as it is, and one byte more moves to the next step, as
// 33 gives 64. Rounding 0xFFFFFFFF up would give 2^32, so Need answers 0 instead of a wrapped
// size.
TEST_F(BlockHeap, RequestsAreRoundedUpTo32) {
  const struct { uint32_t ask, size; } cases[] = {{1, 32}, {32, 32}, {33, 64}, {64, 64}, {100, 128}};
  for (auto c : cases) {
    void* p = core_BlockHeapAllocBottom(&heap, c.ask);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(Size(p), c.size) << c.ask;
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 32, 0u);
  }
  EXPECT_EQ(core_BlockHeapNeed(0xFFFFFFFFull), 0u);  // cannot fit 32 bits
}

TEST_F(BlockHeap, BottomUpBlocksFollowEachOtherAndTopDownEndAtTheTop) {
  char* a = static_cast<char*>(core_BlockHeapAllocBottom(&heap, 40));
  char* b = static_cast<char*>(core_BlockHeapAllocBottom(&heap, 10));
  EXPECT_EQ(a, arena + 32);
  // 40 is rounded to 64 data bytes, and b's own 32-byte header lies between that data and b.
  EXPECT_EQ(b, a + 64 + 32);
  char* t = static_cast<char*>(core_BlockHeapAllocTop(&heap, 50));
  // The top block's data ends where the end block begins.
  EXPECT_EQ(t + 64, reinterpret_cast<char*>(heap.end));
  EXPECT_TRUE(core_BlockUsed(core_BlockHeader(t)));
  EXPECT_TRUE(core_BlockHeapWalk(&heap));
}

TEST_F(BlockHeap, FreeBlockOfExactlyNeedPlus32IsTakenWhole) {
  // Leave a free block of 96 bytes between two used ones.
  void* a = core_BlockHeapAllocBottom(&heap, 96);
  // Without a used neighbour the freed block would merge with the rest of the heap and no longer
  // be 96 bytes long.
  void* guard = core_BlockHeapAllocBottom(&heap, 32);
  core_BlockHeapFree(&heap, a);
  ASSERT_EQ(Size(a), 96u);
  // Splitting would leave 32 bytes, enough for a header but for no data. The block therefore keeps
  // all 96 bytes and stays linked straight to guard.
  void* again = core_BlockHeapAllocBottom(&heap, 64);  // 96 = 64 + 32: no split
  EXPECT_EQ(again, a);
  EXPECT_EQ(Size(again), 96u);
  EXPECT_EQ(core_BlockHeader(again)->next, core_BlockHeader(guard));
}

// A block must merge with free neighbours on both sides. In the order 0, 2, 1 the middle one goes
// last and has to join the two at once. The rounds share one heap, so each also starts from what
// the previous one merged.
TEST_F(BlockHeap, FreeingEverythingMergesBackToOneBlock) {
  // Each order of freeing three neighbours ends with one free block.
  const int orders[][3] = {{0, 1, 2}, {2, 1, 0}, {1, 0, 2}, {0, 2, 1}};
  for (auto& order : orders) {
    void* p[3];
    for (auto& q : p) q = core_BlockHeapAllocBottom(&heap, 100);
    for (int i : order) core_BlockHeapFree(&heap, p[i]);
    EXPECT_EQ(First()->next, heap.end);
    EXPECT_EQ(First()->size, kLength - 64);
    EXPECT_FALSE(core_BlockUsed(First()));
    EXPECT_EQ(heap.rover, First());
    EXPECT_TRUE(core_BlockHeapWalk(&heap));
  }
}

TEST_F(BlockHeap, FreedDataIsFilledWithDD) {
  auto* p = static_cast<void**>(core_BlockHeapAllocBottom(&heap, 64));
  void* keep = core_BlockHeapAllocBottom(&heap, 32);
  // A known value goes in first, so that the pattern read later must come from the free. Reading p
  // afterwards is valid here because the memory belongs to the arena.
  p[0] = &heap;
  core_BlockHeapFree(&heap, p);
  uintptr_t dd;
  std::memset(&dd, 0xDD, sizeof dd);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(p[0]), dd);  // a pointer-width 0xDD pattern
  (void)keep;
}

TEST_F(BlockHeap, FreeIgnoresForeignAndAlreadyFreedPointers) {
  void* a = core_BlockHeapAllocBottom(&heap, 64);
  void* b = core_BlockHeapAllocBottom(&heap, 64);
  core_BlockHeapFree(&heap, a);
  core_BlockHeapFree(&heap, a);  // twice: left alone
  int outside;
  core_BlockHeapFree(&heap, &outside);
  core_BlockHeapFree(&heap, nullptr);
  EXPECT_TRUE(core_BlockUsed(core_BlockHeader(b)));
  // The block of a is the first one, so b still linking back to it shows that the second free did
  // not disturb the list.
  EXPECT_EQ(core_BlockHeader(b)->prev, First());
  EXPECT_TRUE(core_BlockHeapWalk(&heap));
}

TEST_F(BlockHeap, RoverSkipsUsedBlocksAndComesBackOnFree) {
  void* a = core_BlockHeapAllocBottom(&heap, 32);
  void* b = core_BlockHeapAllocBottom(&heap, 32);
  // With both blocks used, the rover stands on the free rest behind b. Freeing a moves it back, so
  // the next fitting request takes the lower address again.
  EXPECT_EQ(heap.rover, core_BlockHeader(b)->next);
  core_BlockHeapFree(&heap, a);
  EXPECT_EQ(heap.rover, core_BlockHeader(a));
  EXPECT_EQ(core_BlockHeapAllocBottom(&heap, 32), a);
}

TEST_F(BlockHeap, ExhaustionGivesNullInBothDirections) {
  EXPECT_EQ(core_BlockHeapAllocBottom(&heap, kLength), nullptr);
  EXPECT_EQ(core_BlockHeapAllocTop(&heap, kLength), nullptr);
  // 4032 is the largest request a fresh heap can meet. It takes the only data block, after which
  // even one byte is refused from either end.
  void* all = core_BlockHeapAllocBottom(&heap, kLength - 64);
  ASSERT_NE(all, nullptr);
  EXPECT_EQ(core_BlockHeapAllocBottom(&heap, 1), nullptr);
  EXPECT_EQ(core_BlockHeapAllocTop(&heap, 1), nullptr);
}

TEST_F(BlockHeap, ShrinkMakesTheTailAFreeBlock) {
  void* p = core_BlockHeapAllocBottom(&heap, 256);
  void* after = core_BlockHeapAllocBottom(&heap, 32);
  EXPECT_FALSE(core_BlockHeapShrink(&heap, p, 250));  // tail of 0 bytes
  // 200 rounds to 224, which leaves 256 - 224 = 32 bytes, just a header. At 100 the block keeps
  // 128, and the other 128 become a header and 96 data bytes.
  EXPECT_FALSE(core_BlockHeapShrink(&heap, p, 200));  // tail without 32 data bytes
  ASSERT_TRUE(core_BlockHeapShrink(&heap, p, 100));
  EXPECT_EQ(Size(p), 128u);
  core_MemBlockHeader* tail = core_BlockHeader(p)->next;
  EXPECT_FALSE(core_BlockUsed(tail));
  EXPECT_EQ(tail->size, 256u - 128 - 32);
  EXPECT_EQ(tail->next, core_BlockHeader(after));
  // The tail lies before the free rest of the heap, so the rover has to move back to it.
  EXPECT_EQ(heap.rover, tail);
  EXPECT_TRUE(core_BlockHeapWalk(&heap));
}

TEST_F(BlockHeap, StatsCountUsedAndFreeBlocks) {
  void* a = core_BlockHeapAllocBottom(&heap, 64);
  core_BlockHeapAllocBottom(&heap, 32);
  core_BlockHeapAllocTop(&heap, 128);
  core_BlockHeapFree(&heap, a);
  core_BlockHeapStats st = core_BlockHeapGetStats(&heap);
  EXPECT_EQ(st.usedCount, 2u);
  EXPECT_EQ(st.usedSize, 160u);
  EXPECT_EQ(st.freeCount, 2u);
  // Four data blocks remain: the freed one, the used 32, the free middle and the used 128 at the
  // top. That is three headers more than a fresh heap has, so 4096 - 64 - 160 - 96 = 3776 bytes
  // are free. The middle block has all of them but the 64 of a.
  EXPECT_EQ(st.freeSize, kLength - 64 - 160 - 3 * 32);
  EXPECT_EQ(st.largestFree, kLength - 64 - 160 - 3 * 32 - 64);
}

TEST(BlockHeapFormat, RefusesNullAndTooSmallRanges) {
  alignas(32) static char small[192];
  core_BlockHeap h;
  EXPECT_FALSE(core_BlockHeapFormat(&h, nullptr, small + 128));
  EXPECT_FALSE(core_BlockHeapFormat(&h, small, nullptr));
  EXPECT_FALSE(core_BlockHeapFormat(&h, small + 64, small));
  EXPECT_FALSE(core_BlockHeapFormat(&h, small, small + 64));  // no room for a data block
  // A refused Format leaves start null, and allocating from such a heap gives null.
  EXPECT_EQ(h.start, nullptr);
  EXPECT_EQ(core_BlockHeapAllocBottom(&h, 1), nullptr);
  // An unaligned range is trimmed to 32 bytes at both ends.
  ASSERT_TRUE(core_BlockHeapFormat(&h, small + 1, small + 191));
  // The start goes up from 1 to 32 and the end down from 191 to 160. That leaves 128 bytes, 64 of
  // them data after the two headers.
  EXPECT_EQ(reinterpret_cast<char*>(h.start), small + 32);
  EXPECT_EQ(h.length, 128u);
  EXPECT_EQ(h.start->size, 64u);
}
