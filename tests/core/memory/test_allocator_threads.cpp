// Worker threads allocate through the engine heap at the same time as the main
// thread; the heap's lock keeps the chain whole.
#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "core/memory/allocator.h"
#include "core/memory/block_heap.h"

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
