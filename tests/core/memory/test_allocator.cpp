// The engine allocator: the one heap behind the global allocation operators.
// This binary keeps the C runtime's operators, so only the calls below touch it.
#include <gtest/gtest.h>

#include <cstring>

#include "core/memory/allocator.h"
#include "core/memory/block_heap.h"
#include "core/util/diagnostics.h"

namespace {
alignas(32) char g_ArenaA[65536];
alignas(32) char g_ArenaB[65536];

// A lambda without captures can be passed as a plain function pointer, so the result travels
// through the context pointer.
core_BlockHeapStats EngineStats() {
  core_BlockHeapStats st = {0, 0, 0, 0, 0};
  core_MemVisit([](core_BlockHeap* h, void* c) { *static_cast<core_BlockHeapStats*>(c) = core_BlockHeapGetStats(h); },
                &st);
  return st;
}
}  // namespace

TEST(EngineAllocator, DirectionsAndRounding) {
  core_MemInit(g_ArenaA, g_ArenaA + sizeof g_ArenaA);
  ASSERT_EQ(core_MemHeapStart(), g_ArenaA);
  char* low = static_cast<char*>(core_MemAllocFromBottom(1));
  char* high = static_cast<char*>(core_MemAllocFromTop(33));
  // Each block's data follows a 32-byte header, so the first data starts 32 bytes into the arena.
  EXPECT_EQ(low, g_ArenaA + 32);
  EXPECT_EQ(core_MemBlockSize(low), 32u);
  EXPECT_EQ(core_MemBlockSize(high), 64u);
  EXPECT_EQ(high + 64, g_ArenaA + sizeof g_ArenaA - 32);  // just under the end block
  // The switch picks the direction of core_MemAlloc for this thread only.
  core_MemSetAllocFromTop(1);
  char* high2 = static_cast<char*>(core_MemAlloc(10));
  core_MemSetAllocFromTop(0);
  char* low2 = static_cast<char*>(core_MemAlloc(10));
  // high2's 32 data bytes and then high's 32-byte header lie between the two pointers.
  EXPECT_EQ(high2 + 32 + 32, high);
  // Likewise low's 32 data bytes and low2's own header make 64.
  EXPECT_EQ(low2, low + 64);
  for (void* p : {low, high, high2, low2}) core_MemFree(p);
  core_BlockHeapStats st = EngineStats();
  EXPECT_EQ(st.usedCount, 0u);
  EXPECT_EQ(st.freeCount, 1u);
  // All four blocks have merged back into one; only its header and the end block, 32 bytes each,
  // are not free space: 65536 - 64 = 65472.
  EXPECT_EQ(st.freeSize, sizeof g_ArenaA - 64);
}

TEST(EngineAllocator, BlocksOfARetiredArenaStayOutOfTheNewHeap) {
  core_MemInit(g_ArenaA, g_ArenaA + sizeof g_ArenaA);
  void* old = core_MemAllocFromBottom(100);
  core_MemInit(g_ArenaB, g_ArenaB + sizeof g_ArenaB);
  core_BlockHeapStats before = EngineStats();
  core_MemFree(old);  // must neither enter the new chain nor touch the old arena
  core_BlockHeapStats after = EngineStats();
  EXPECT_EQ(after.freeCount, before.freeCount);
  EXPECT_EQ(after.freeSize, before.freeSize);
  // The header still says used, which shows that the free wrote nothing into the retired arena.
  EXPECT_TRUE(core_BlockUsed(core_BlockHeader(old)));
  void* fresh = core_MemAllocFromBottom(100);
  EXPECT_EQ(fresh, g_ArenaB + 32);
  core_MemFree(fresh);
}

TEST(EngineAllocator, UnusableRangeKeepsTheHeapInService) {
  core_MemInit(g_ArenaA, g_ArenaA + sizeof g_ArenaA);
  core_FileErrorHandler previous = core_FileGetErrorHandler();
  core_FileSetErrorHandler([](const char*) {});
  core_MemInit(nullptr, nullptr);
  // 40 bytes can't even hold the first header and the end block, which need 64 before any data.
  core_MemInit(g_ArenaB, g_ArenaB + 40);
  core_FileSetErrorHandler(previous);
  EXPECT_EQ(core_MemHeapStart(), g_ArenaA);
  void* p = core_MemAllocFromBottom(8);
  // The first block lands at the front of arena A, so neither refused range replaced or disturbed
  // the heap.
  EXPECT_EQ(p, g_ArenaA + 32);
  core_MemFree(p);
}

TEST(EngineAllocator, FreedDataReadsAsDDPointers) {
  core_MemInit(g_ArenaA, g_ArenaA + sizeof g_ArenaA);
  auto* link = static_cast<void**>(core_MemAllocFromBottom(sizeof(void*) * 4));
  // A used block behind link keeps it from merging with the free space that follows.
  void* keep = core_MemAllocFromBottom(32);
  link[1] = link;
  core_MemFree(link);
  uintptr_t dd;
  std::memset(&dd, 0xDD, sizeof dd);
  // Reading after the free is possible because the arena is a static array that stays mapped. The
  // stored pointer must be gone, each of its bytes now 0xDD.
  EXPECT_EQ(reinterpret_cast<uintptr_t>(link[1]), dd);
  core_MemFree(keep);
}

TEST(EngineAllocator, EveryRequestSizeIsRoundedUpTo32InBothDirections) {
  core_MemInit(g_ArenaA, g_ArenaA + sizeof g_ArenaA);
  // A request for 0 still gets a real 32-byte block. 1025 is one byte past 32 * 32, so it takes 33
  // units, 1056 bytes.
  const struct { uint32_t ask, size; } cases[] = {{0, 32}, {1, 32}, {31, 32}, {32, 32}, {33, 64}, {1024, 1024}, {1025, 1056}};
  for (auto c : cases) {
    void* low = core_MemAllocFromBottom(c.ask);
    void* high = core_MemAllocFromTop(c.ask);
    EXPECT_EQ(core_MemBlockSize(low), c.size) << c.ask;
    EXPECT_EQ(core_MemBlockSize(high), c.size) << c.ask;
    core_MemFree(low);
    core_MemFree(high);
  }
  // Any block not merged back after its free would leave more than one free block here.
  EXPECT_EQ(EngineStats().freeCount, 1u);
}

TEST(EngineAllocator, AnAllocationThatMayFailGivesNullAndLeavesTheHeapWhole) {
  core_MemInit(g_ArenaA, g_ArenaA + sizeof g_ArenaA);
  const core_BlockHeapStats before = EngineStats();
  // Past 0xFFFFFFE0 the rounded size no longer fits 32 bits: none of these may
  // wrap round to a small block.
  for (uint32_t size : {1000000u, 70000u, 0xFFFFFFE0u, 0xFFFFFFE1u, 0xFFFFFFFFu})
    EXPECT_EQ(core_MemAllocOrNull(size), nullptr) << size;
  // 0xFFFFFFE1 would round up to 2^32, which is 0 in 32 bits; had such a request been granted a
  // small block, the free size would have dropped.
  EXPECT_EQ(EngineStats().freeSize, before.freeSize);
  void* p = core_MemAllocOrNull(1000);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(core_MemBlockSize(p), 1024u);
  core_MemFree(p);
  EXPECT_EQ(EngineStats().freeSize, before.freeSize);
}

using EngineAllocatorDeath = ::testing::Test;

TEST(EngineAllocatorDeath, ExhaustionIsAFatalStopWithTheMessage) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        core_MemInit(g_ArenaA, g_ArenaA + sizeof g_ArenaA);
        core_MemAllocFromBottom(1000000);
      },
      ::testing::ExitedWithCode(70), "Memory error, impossible d'allouer 1000000 bytes");
  // The message gives the rounded size: 70000 becomes 2188 * 32 = 70016. The 1000000 above is
  // already a multiple of 32 and appears unchanged.
  EXPECT_EXIT(
      {
        core_MemInit(g_ArenaA, g_ArenaA + sizeof g_ArenaA);
        core_MemAllocFromTop(70000);
      },
      ::testing::ExitedWithCode(70), "impossible d'allouer 70016 bytes");
}
