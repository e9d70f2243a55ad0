/*
 * Checks that global new and delete work on the arena given to core_MemInit, and that delete finds
 * a block's owner by its address. The tests share one heap for the life of the process, so they
 * compare counts before and after a step instead of expecting fixed totals. g_Early has to be
 * allocated during static initialization, ahead of the first EnsureHeap.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/memory/allocator.h"
#include "core/memory/block_heap.h"

namespace {
alignas(32) char g_Arena[8 << 20];
// Taken before the heap exists: a block of the C runtime heap.
int* g_Early = new int(7);

void EnsureHeap() {
  // Formatting the arena a second time would lay a new heap over blocks still in use.
  if (core_MemHeapStart() == nullptr) core_MemInit(g_Arena, g_Arena + sizeof g_Arena);
}
core_BlockHeapStats Stats() {
  core_BlockHeapStats st = {0, 0, 0, 0, 0};
  core_MemVisit([](core_BlockHeap* h, void* c) { *static_cast<core_BlockHeapStats*>(c) = core_BlockHeapGetStats(h); },
                &st);
  return st;
}
bool InArena(const void* p) {
  return static_cast<const char*>(p) >= g_Arena && static_cast<const char*>(p) < g_Arena + sizeof g_Arena;
}
}  // namespace

TEST(MemOperators, NewBeforeTheHeapFallsBackAndIsFreedByAddress) {
  EXPECT_FALSE(InArena(g_Early));
  EXPECT_EQ(*g_Early, 7);
  EnsureHeap();
  core_BlockHeapStats before = Stats();
  delete g_Early;  // goes back to the C runtime heap, not into the arena
  g_Early = nullptr;
  core_BlockHeapStats after = Stats();
  EXPECT_EQ(after.usedCount, before.usedCount);
  EXPECT_EQ(after.freeSize, before.freeSize);
}

TEST(MemOperators, NewAndDeleteGoThroughTheEngineHeap) {
  EnsureHeap();
  auto v = std::make_unique<std::vector<int>>(1000, 3);
  EXPECT_TRUE(InArena(v.get()));
  EXPECT_TRUE(InArena(v->data()));
  EXPECT_EQ(reinterpret_cast<uintptr_t>(v->data()) % 32, 0u);
  EXPECT_EQ(core_MemBlockSize(v->data()), 4000u);
  std::string* s = new std::string(200, 'x');
  char* text = &(*s)[0];
  EXPECT_TRUE(InArena(text));
  uint32_t used = Stats().usedCount;
  delete s;  // the string object and its text
  // 200 characters don't fit inside the string object, so it owns a second block.
  EXPECT_EQ(Stats().usedCount, used - 2);
}

TEST(MemOperators, ExhaustionStopsWithTheMessage) {
  // This style starts the binary afresh for the child, so the statement must set up the heap
  // itself.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        EnsureHeap();
        std::vector<char> big(9 << 20);
      },
      ::testing::ExitedWithCode(70), "Memory error, impossible d'allouer 9437184 bytes");
}
