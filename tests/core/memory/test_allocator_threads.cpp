// Worker threads allocate through the engine heap at the same time as the main
// thread; the heap's lock keeps the chain whole.
#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "core/memory/allocator.h"
#include "core/memory/block_heap.h"
#include "platform/posix/host_library_thread.h"

namespace {
alignas(32) char g_Arena[1 << 20];
}

TEST(EngineAllocatorThreads, ConcurrentAllocationsKeepTheChainWhole) {
  core_MemInit(g_Arena, g_Arena + sizeof g_Arena);
  auto work = [](int seed) {
    void* held[16] = {};
    for (int i = 0; i < 4000; ++i) {
      int slot = (i * 7 + seed) % 16;
      if (held[slot]) {
        // Our bytes must still be ours: nobody else was handed this block.
        EXPECT_EQ(static_cast<unsigned char*>(held[slot])[0], static_cast<unsigned char>(seed));
        core_MemFree(held[slot]);
      }
      uint32_t size = static_cast<uint32_t>(16 + (i * 37 + seed * 11) % 300);
      held[slot] = (i & 1) ? core_MemAllocFromTop(size) : core_MemAllocFromBottom(size);
      std::memset(held[slot], seed, size);
    }
    for (void* p : held) core_MemFree(p);
  };
  std::vector<std::thread> threads;
  for (int t = 1; t <= 4; ++t) threads.emplace_back(work, t);
  for (auto& t : threads) t.join();
  bool whole = false;
  core_BlockHeapStats st = {0, 0, 0, 0, 0};
  core_MemVisit(
      [](core_BlockHeap* h, void* c) {
        *static_cast<bool*>(c) = core_BlockHeapWalk(h);
      },
      &whole);
  core_MemVisit([](core_BlockHeap* h, void* c) { *static_cast<core_BlockHeapStats*>(c) = core_BlockHeapGetStats(h); },
                &st);
  EXPECT_TRUE(whole);
  EXPECT_EQ(st.usedCount, 0u);
  EXPECT_EQ(st.freeCount, 1u);
}

// A thread marked as running a library's start-up takes from the C runtime,
// even with room in the heap: the heap's chain and counts stay as they were,
// and the blocks go back wherever they are freed.
TEST(EngineAllocatorThreads, ALibraryThreadTakesFromTheRuntimeAndItsBlocksFreeAnywhere) {
  core_MemInit(g_Arena, g_Arena + sizeof g_Arena);
  auto stats = [] {
    core_BlockHeapStats st = {0, 0, 0, 0, 0};
    core_MemVisit([](core_BlockHeap* h, void* c) { *static_cast<core_BlockHeapStats*>(c) = core_BlockHeapGetStats(h); },
                  &st);
    return st;
  };
  const core_BlockHeapStats before = stats();
  auto inArena = [](const void* p) {
    return static_cast<const char*>(p) >= g_Arena && static_cast<const char*>(p) < g_Arena + sizeof g_Arena;
  };
  void* fromLibrary[3] = {};
  void* fromPlain = nullptr;
  std::thread library([&] {
    host_MarkLibraryThread();
    fromLibrary[0] = core_MemAlloc(64);
    fromLibrary[1] = core_MemAllocFromTop(100);
    fromLibrary[2] = core_MemAllocOrNull(4u << 20);  // more than the arena holds
    core_MemFree(fromLibrary[1]);                    // freed on its own thread
  });
  library.join();
  std::thread plain([&] { fromPlain = core_MemAlloc(64); });
  plain.join();
  for (void* p : {fromLibrary[0], fromLibrary[2]}) {
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(inArena(p));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 32, 0u);
  }
  std::memset(fromLibrary[2], 0x5A, 4u << 20);
  EXPECT_TRUE(inArena(fromPlain));  // an unmarked thread still uses the heap
  EXPECT_EQ(stats().usedCount, before.usedCount + 1);
  // Freed on this thread: the runtime's blocks go back to it (ASan reports
  // them as leaks or bad frees otherwise), the heap's block to the heap.
  core_MemFree(fromLibrary[0]);
  core_MemFree(fromLibrary[2]);
  core_MemFree(fromPlain);
  const core_BlockHeapStats after = stats();
  EXPECT_EQ(after.usedCount, before.usedCount);
  EXPECT_EQ(after.freeCount, before.freeCount);
}
