// The block heap shared by the engine allocator and the memory banks.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/memory/block_heap.h"

namespace {
class BlockHeap : public ::testing::Test {
 protected:
  static constexpr uint32_t kLength = 4096;
  void SetUp() override { ASSERT_TRUE(core_BlockHeapFormat(&heap, arena, arena + kLength)); }
  core_MemBlockHeader* First() { return heap.start; }
  alignas(32) char arena[kLength];
  core_BlockHeap heap;
};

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
  void* guard = core_BlockHeapAllocBottom(&heap, 32);
  core_BlockHeapFree(&heap, a);
  ASSERT_EQ(Size(a), 96u);
  void* again = core_BlockHeapAllocBottom(&heap, 64);  // 96 = 64 + 32: no split
  EXPECT_EQ(again, a);
  EXPECT_EQ(Size(again), 96u);
  EXPECT_EQ(core_BlockHeader(again)->next, core_BlockHeader(guard));
}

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
  p[0] = &heap;
  core_BlockHeapFree(&heap, p);
  uintptr_t dd;
  std::memset(&dd, 0xDD, sizeof dd);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(p[0]), dd);  // a pointer-width 0xDD pattern
  (void)keep;
}

// Counts the bytes of [p, p + n) that do not read 0xDD.
size_t NotDD(const void* p, size_t n) {
  size_t bad = 0;
  for (size_t i = 0; i < n; ++i) bad += static_cast<const unsigned char*>(p)[i] != 0xDD;
  return bad;
}

TEST(BlockHeapFill, EveryFreedByteReadsDDWhateverTheSizeAndAfterMerges) {
  constexpr uint32_t kLength = 1 << 16;
  alignas(32) static char arena[kLength];
  core_BlockHeap heap;
  // Between used blocks, so nothing merges: every size the short fills
  // cover (to 512 bytes) and past them, with each build of the steps the
  // processor has. A free block of more than 1024 bytes keeps its index
  // word in its last four bytes, nowhere else.
  struct Case {
    uint32_t size, indexBytes;
  };
  std::vector<Case> cases;
  for (uint32_t size = 32; size <= 576; size += 32) cases.push_back({size, 0});
  cases.push_back({1024, 0});
  cases.push_back({2048, 4});
  for (bool wide : {false, true}) {
    if (core_BlockHeapSetWideSearch(wide) != wide) continue;
    ASSERT_TRUE(core_BlockHeapFormat(&heap, arena, arena + kLength));
    for (auto c : cases) {
      char* p = static_cast<char*>(core_BlockHeapAllocBottom(&heap, c.size));
      void* guard = core_BlockHeapAllocBottom(&heap, 32);
      std::memset(p, 0x11, c.size);
      core_BlockHeapFree(&heap, p);
      EXPECT_EQ(NotDD(p, c.size - c.indexBytes), 0u) << c.size << " wide " << wide;
      EXPECT_TRUE(core_BlockUsed(core_BlockHeader(guard))) << c.size;
      EXPECT_TRUE(core_BlockHeapWalk(&heap)) << c.size;  // no store past the block
    }
  }
  core_BlockHeapSetWideSearch(true);
  // A large free block that grows by a freed neighbour: its old index word
  // and the neighbour's header read 0xDD too.
  ASSERT_TRUE(core_BlockHeapFormat(&heap, arena, arena + kLength));
  char* a = static_cast<char*>(core_BlockHeapAllocBottom(&heap, 2048));
  char* b = static_cast<char*>(core_BlockHeapAllocBottom(&heap, 64));
  core_BlockHeapAllocBottom(&heap, 32);
  core_BlockHeapFree(&heap, a);
  core_BlockHeapFree(&heap, b);
  ASSERT_EQ(core_BlockHeader(a)->size, 2048u + 32 + 64);
  EXPECT_EQ(NotDD(a, 2048 + 32 + 64 - 4), 0u);
  EXPECT_TRUE(core_BlockHeapWalk(&heap));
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
  EXPECT_EQ(core_BlockHeader(b)->prev, First());
  EXPECT_TRUE(core_BlockHeapWalk(&heap));
}

TEST_F(BlockHeap, RoverSkipsUsedBlocksAndComesBackOnFree) {
  void* a = core_BlockHeapAllocBottom(&heap, 32);
  void* b = core_BlockHeapAllocBottom(&heap, 32);
  EXPECT_EQ(heap.rover, core_BlockHeader(b)->next);
  core_BlockHeapFree(&heap, a);
  EXPECT_EQ(heap.rover, core_BlockHeader(a));
  EXPECT_EQ(core_BlockHeapAllocBottom(&heap, 32), a);
}

TEST_F(BlockHeap, ExhaustionGivesNullInBothDirections) {
  EXPECT_EQ(core_BlockHeapAllocBottom(&heap, kLength), nullptr);
  EXPECT_EQ(core_BlockHeapAllocTop(&heap, kLength), nullptr);
  void* all = core_BlockHeapAllocBottom(&heap, kLength - 64);
  ASSERT_NE(all, nullptr);
  EXPECT_EQ(core_BlockHeapAllocBottom(&heap, 1), nullptr);
  EXPECT_EQ(core_BlockHeapAllocTop(&heap, 1), nullptr);
}

TEST_F(BlockHeap, ShrinkMakesTheTailAFreeBlock) {
  void* p = core_BlockHeapAllocBottom(&heap, 256);
  void* after = core_BlockHeapAllocBottom(&heap, 32);
  EXPECT_FALSE(core_BlockHeapShrink(&heap, p, 250));  // tail of 0 bytes
  EXPECT_FALSE(core_BlockHeapShrink(&heap, p, 200));  // tail without 32 data bytes
  ASSERT_TRUE(core_BlockHeapShrink(&heap, p, 100));
  EXPECT_EQ(Size(p), 128u);
  core_MemBlockHeader* tail = core_BlockHeader(p)->next;
  EXPECT_FALSE(core_BlockUsed(tail));
  EXPECT_EQ(tail->size, 256u - 128 - 32);
  EXPECT_EQ(tail->next, core_BlockHeader(after));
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
  EXPECT_EQ(h.start, nullptr);
  EXPECT_EQ(core_BlockHeapAllocBottom(&h, 1), nullptr);
  // An unaligned range is trimmed to 32 bytes at both ends.
  ASSERT_TRUE(core_BlockHeapFormat(&h, small + 1, small + 191));
  EXPECT_EQ(reinterpret_cast<char*>(h.start), small + 32);
  EXPECT_EQ(h.length, 128u);
  EXPECT_EQ(h.start->size, 64u);
}

// A plain model of the heap that walks the whole chain for every search, as
// the first-fit rules state them. The heap must place every block exactly where
// the model does, whatever it keeps beside the chain to search faster.
namespace {
struct ModelBlock {
  uint32_t off, size;  // header offset from the first block, data bytes
  bool used;
};

class ChainModel {
 public:
  explicit ChainModel(uint32_t length) : chain{{0, length - 64, false}}, rover(0) {}

  int64_t AllocBottom(uint32_t need) {
    size_t i = Index(rover);
    while (chain[i].used || chain[i].size < need) {
      if (i + 1 == chain.size()) return -1;
      ++i;
    }
    chain[i].used = true;
    if (chain[i].size > need + 32) {
      chain.insert(chain.begin() + i + 1, ModelBlock{chain[i].off + 32 + need, chain[i].size - need - 32, false});
      chain[i].size = need;
    }
    Advance(i);
    return chain[i].off;
  }

  int64_t AllocTop(uint32_t need) {
    size_t i = chain.size();
    while (i > 0 && (chain[i - 1].used || chain[i - 1].size < need)) --i;
    if (i == 0) return -1;
    size_t b = i - 1, taken = b;
    if (chain[b].size > need + 32) {
      chain.insert(chain.begin() + b + 1, ModelBlock{chain[b].off + chain[b].size - need, need, true});
      chain[b].size -= need + 32;
      taken = b + 1;
    }
    chain[taken].used = true;
    Advance(taken);
    return chain[taken].off;
  }

  void Free(uint32_t off) {
    size_t i = Index(off);
    chain[i].used = false;
    if (off < rover) rover = off;
    if (i + 1 < chain.size() && !chain[i + 1].used) {
      chain[i].size += chain[i + 1].size + 32;
      if (rover == chain[i + 1].off) rover = off;
      chain.erase(chain.begin() + i + 1);
    }
    if (i > 0 && !chain[i - 1].used) {
      chain[i - 1].size += chain[i].size + 32;
      if (rover == chain[i].off || chain[i - 1].off < rover) rover = chain[i - 1].off;
      chain.erase(chain.begin() + i);
    }
  }

  bool Shrink(uint32_t off, uint32_t keep) {
    size_t i = Index(off);
    if (chain[i].size < keep + 64) return false;
    ModelBlock tail{off + 32 + keep, chain[i].size - 32 - keep, false};
    chain[i].size = keep;
    chain.insert(chain.begin() + i + 1, tail);
    if (tail.off < rover) rover = tail.off;
    return true;
  }

  std::vector<ModelBlock> chain;  // without the end block
  uint32_t rover;

 private:
  size_t Index(uint32_t off) const {
    for (size_t i = 0; i < chain.size(); ++i)
      if (chain[i].off == off) return i;
    ADD_FAILURE() << "no block at " << off;
    return 0;
  }
  void Advance(size_t taken) {
    if (rover != chain[taken].off) return;
    size_t j = taken + 1;
    while (j < chain.size() && chain[j].used) ++j;
    rover = j == chain.size() ? chain.back().off : chain[j].off;
  }
};
}  // namespace

// Runs `steps` random steps of requests up to maxAsk bytes on a heap of
// kLength bytes, checking every block against the model after each step.
// With `holes`, the heap starts with that many free 32-byte blocks between
// used ones (more than a size class keeps in its bin).
void RunAgainstModel(uint32_t seed, int steps, uint32_t maxAsk, int holes = 0) {
  constexpr uint32_t kLength = 65536;  // room for some hundred blocks: many free blocks
  alignas(32) static char arena[kLength];
  core_BlockHeap heap;
  ASSERT_TRUE(core_BlockHeapFormat(&heap, arena, arena + kLength));
  ChainModel model(kLength);
  std::vector<uint32_t> live;
  auto off = [&](void* p) { return static_cast<uint32_t>(static_cast<char*>(p) - 32 - arena); };
  for (int i = 0; i < 2 * holes; ++i) {
    void* p = core_BlockHeapAllocBottom(&heap, 32);
    ASSERT_EQ(p ? int64_t(off(p)) : -1, model.AllocBottom(32));
    live.push_back(off(p));
  }
  for (int i = 0; i < holes; ++i) {  // every other one: no two holes touch
    core_BlockHeapFree(&heap, arena + live[2 * i] + 32);
    model.Free(live[2 * i]);
    live[i] = live[2 * i + 1];
  }
  if (holes) live.resize(holes);
  uint32_t x = seed;
  for (int step = 0; step < steps; ++step) {
    x = x * 1103515245u + 12345u;
    uint32_t r = x >> 8;
    uint32_t ask = 1 + r % maxAsk;
    uint32_t need = core_BlockHeapNeed(ask);
    switch (r % 7) {
      case 0: case 1: case 2: {  // bottom-up
        void* p = core_BlockHeapAllocBottom(&heap, ask);
        int64_t m = model.AllocBottom(need);
        ASSERT_EQ(p ? int64_t(off(p)) : -1, m) << step;
        if (p) live.push_back(off(p));
        break;
      }
      case 3: {  // top-down
        void* p = core_BlockHeapAllocTop(&heap, ask);
        int64_t m = model.AllocTop(need);
        ASSERT_EQ(p ? int64_t(off(p)) : -1, m) << step;
        if (p) live.push_back(off(p));
        break;
      }
      case 4: {  // shrink
        if (live.empty()) break;
        uint32_t o = live[r % live.size()];
        bool done = core_BlockHeapShrink(&heap, arena + o + 32, ask);
        ASSERT_EQ(done, model.Shrink(o, need)) << step;
        break;
      }
      default: {  // free
        if (live.empty()) break;
        size_t k = r % live.size();
        core_BlockHeapFree(&heap, arena + live[k] + 32);
        model.Free(live[k]);
        live[k] = live.back();
        live.pop_back();
      }
    }
    ASSERT_TRUE(core_BlockHeapWalk(&heap)) << step;
    ASSERT_EQ(off(reinterpret_cast<char*>(heap.rover) + 32), model.rover) << step;
    size_t i = 0;
    for (core_MemBlockHeader* b = heap.start; b != heap.end; b = b->next, ++i) {
      ASSERT_LT(i, model.chain.size()) << step;
      ASSERT_EQ(off(reinterpret_cast<char*>(b) + 32), model.chain[i].off) << step;
      ASSERT_EQ(b->size, model.chain[i].size) << step;
      ASSERT_EQ(core_BlockUsed(b), model.chain[i].used) << step;
    }
    ASSERT_EQ(i, model.chain.size()) << step;
  }
}

TEST(BlockHeapModel, PlacesEveryBlockWhereTheChainWalkWould) {
  // Small blocks (the sized classes), then requests past 1024 bytes that
  // search the large blocks' tree; with each of the searches' passes the
  // processor has.
  for (bool wide : {false, true}) {
    if (core_BlockHeapSetWideSearch(wide) != wide) continue;
    RunAgainstModel(2024, 20000, 700);
    RunAgainstModel(77, 10000, 3000);
    RunAgainstModel(5, 20000, 200, 160);  // full bins, trees behind them
  }
  core_BlockHeapSetWideSearch(true);
}

TEST(BlockHeapIndex, WalkFindsABrokenIndex) {
  // A full bin's worth of free 32-byte holes and 8 more between used blocks:
  // the class of 32 bytes holds its lowest in the bin and the 8 others in its tree.
  constexpr int kHoles = core_BlockHeapBinSize + 8;
  constexpr uint32_t kLength = kHoles * 128 + 128;
  alignas(32) static char arena[kLength];
  core_BlockHeap heap;
  ASSERT_TRUE(core_BlockHeapFormat(&heap, arena, arena + kLength));
  std::vector<void*> holes, guards;
  for (int i = 0; i < kHoles; ++i) {
    holes.push_back(core_BlockHeapAllocBottom(&heap, 32));
    guards.push_back(core_BlockHeapAllocBottom(&heap, 32));
  }
  for (void* p : holes) core_BlockHeapFree(&heap, p);
  ASSERT_TRUE(core_BlockHeapWalk(&heap));
  ASSERT_EQ(heap.binCount[1], core_BlockHeapBinSize);
  ASSERT_NE(heap.freeRoot[1], 0xFFFFFFFFu);
  auto offset = [&](void* p) {
    return static_cast<uint32_t>(reinterpret_cast<char*>(core_BlockHeader(p)) - reinterpret_cast<char*>(heap.start));
  };
  // A tree link to a used block, then one that leaves the range.
  core_MemBlockHeader* node =
      reinterpret_cast<core_MemBlockHeader*>(reinterpret_cast<char*>(heap.start) + heap.freeRoot[1]);
  uint32_t saved = node->freePrev;
  node->freePrev = offset(guards[0]);
  EXPECT_FALSE(core_BlockHeapWalk(&heap));
  node->freePrev = 0x7FFFFFE0u;
  EXPECT_FALSE(core_BlockHeapWalk(&heap));
  node->freePrev = saved;
  ASSERT_TRUE(core_BlockHeapWalk(&heap));
  // A bin entry on a used block, and a class's lowest block lost.
  uint32_t entry = heap.bin[1][5];
  heap.bin[1][5] = offset(guards[5]);
  EXPECT_FALSE(core_BlockHeapWalk(&heap));
  heap.bin[1][5] = entry;
  uint32_t lowest = heap.freeLowest[1];
  heap.freeLowest[1] = 0xFFFFFFFFu;
  EXPECT_FALSE(core_BlockHeapWalk(&heap));
  heap.freeLowest[1] = lowest;
  EXPECT_TRUE(core_BlockHeapWalk(&heap));
  // Every hole is still found first, lowest first, by 32-byte requests.
  for (void* p : holes) EXPECT_EQ(core_BlockHeapAllocBottom(&heap, 20), p);
  EXPECT_TRUE(core_BlockHeapWalk(&heap));
}
