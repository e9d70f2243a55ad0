// The engine allocator against the C runtime's malloc on the same mixed
// workload: a working set of small blocks (16 to 271 bytes) in which each step
// frees one block and takes a new one of another size.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "core/memory/allocator.h"
#include "core/memory/block_heap.h"

namespace {
constexpr int kLive = 1024;
constexpr int kSteps = 4096;

struct Workload {
  std::vector<uint16_t> slot, size;
  Workload() {
    uint32_t x = 12345;
    for (int i = 0; i < kSteps; ++i) {
      x = x * 1103515245u + 12345u;
      slot.push_back(static_cast<uint16_t>((x >> 16) % kLive));
      size.push_back(static_cast<uint16_t>(16 + (x >> 8) % 256));
    }
  }
};
const Workload& Steps() {
  static const Workload w;
  return w;
}

template <class Take, class Give>
void Run(benchmark::State& state, Take take, Give give) {
  const Workload& w = Steps();
  void* live[kLive];
  for (int i = 0; i < kLive; ++i) live[i] = take(16 + i % 256);
  for (auto _ : state) {
    for (int i = 0; i < kSteps; ++i) {
      give(live[w.slot[i]]);
      live[w.slot[i]] = take(w.size[i]);
    }
    benchmark::ClobberMemory();
  }
  for (void* p : live) give(p);
  state.SetItemsProcessed(state.iterations() * kSteps);
}

void BM_GlibcMalloc(benchmark::State& state) {
  Run(state, [](uint32_t n) { return std::malloc(n); }, [](void* p) { std::free(p); });
}

void BM_EngineAllocator(benchmark::State& state) {
  static char* arena = static_cast<char*>(std::malloc(64u << 20));
  core_MemInit(arena, arena + (64u << 20));
  Run(state, [](uint32_t n) { return core_MemAllocFromBottom(n); }, [](void* p) { core_MemFree(p); });
}

// Texts come from the top end while objects stay at the bottom.
void BM_EngineAllocatorTexts(benchmark::State& state) {
  static char* arena = static_cast<char*>(std::malloc(64u << 20));
  core_MemInit(arena, arena + (64u << 20));
  Run(state, [](uint32_t n) { return core_MemAllocFromTop(n); }, [](void* p) { core_MemFree(p); });
}
// The heap alone, without the engine allocator's lock: what the lock costs.
void BM_BlockHeapUnlocked(benchmark::State& state) {
  static char* arena = static_cast<char*>(std::malloc(64u << 20));
  static core_BlockHeap heap;
  core_BlockHeapFormat(&heap, arena, arena + (64u << 20));
  Run(state, [](uint32_t n) { return core_BlockHeapAllocBottom(&heap, n); },
      [](void* p) { core_BlockHeapFree(&heap, p); });
}
}  // namespace

BENCHMARK(BM_GlibcMalloc);
BENCHMARK(BM_BlockHeapUnlocked);
BENCHMARK(BM_EngineAllocator);
BENCHMARK(BM_EngineAllocatorTexts);
BENCHMARK_MAIN();
