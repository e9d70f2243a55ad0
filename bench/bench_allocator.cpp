// The engine allocator against the C runtime's malloc on the same mixed
// workload: a working set of small blocks (16 to 271 bytes) in which each step
// frees one block and takes a new one of another size. The "Holes" runs first
// leave 4096 free 32-byte holes at the bottom, which no request of the
// workload (then 48 to 303 bytes) fits: a first-fit search that walks the
// free blocks pays for every hole. After the table: each engine run over its
// malloc run (medians of five repetitions in turns by default).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "bench/bench_ratio.h"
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

constexpr int kHoles = 4096;

template <class Take, class Give>
void Run(benchmark::State& state, Take take, Give give, bool holes = false) {
  const Workload& w = Steps();
  std::vector<void*> guards;
  if (holes) {
    std::vector<void*> hole;
    for (int i = 0; i < kHoles; ++i) {
      hole.push_back(take(32));
      guards.push_back(take(32));
    }
    for (void* p : hole) give(p);
  }
  const uint32_t extra = holes ? 32 : 0;
  void* live[kLive];
  for (int i = 0; i < kLive; ++i) live[i] = take(16 + i % 256 + extra);
  for (auto _ : state) {
    for (int i = 0; i < kSteps; ++i) {
      give(live[w.slot[i]]);
      live[w.slot[i]] = take(w.size[i] + extra);
    }
    benchmark::ClobberMemory();
  }
  for (void* p : live) give(p);
  for (void* p : guards) give(p);
  state.SetItemsProcessed(state.iterations() * kSteps);
}

void* Malloc(uint32_t n) { return std::malloc(n); }
void Free(void* p) { std::free(p); }

void BM_GlibcMalloc(benchmark::State& state) { Run(state, Malloc, Free); }

// A fresh engine heap over the same 64 MiB for each run.
void FreshEngineHeap() {
  static char* arena = static_cast<char*>(std::malloc(64u << 20));
  core_MemInit(arena, arena + (64u << 20));
}

void BM_EngineAllocator(benchmark::State& state) {
  FreshEngineHeap();
  Run(state, [](uint32_t n) { return core_MemAllocFromBottom(n); }, [](void* p) { core_MemFree(p); });
}

// Texts come from the top end while objects stay at the bottom.
void BM_EngineAllocatorTexts(benchmark::State& state) {
  FreshEngineHeap();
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

void BM_GlibcMallocHoles(benchmark::State& state) { Run(state, Malloc, Free, true); }
void BM_EngineAllocatorHoles(benchmark::State& state) {
  FreshEngineHeap();
  Run(state, [](uint32_t n) { return core_MemAllocFromBottom(n); }, [](void* p) { core_MemFree(p); }, true);
}
}  // namespace

BENCHMARK(BM_GlibcMalloc);
BENCHMARK(BM_BlockHeapUnlocked);
BENCHMARK(BM_EngineAllocator);
BENCHMARK(BM_EngineAllocatorTexts);
BENCHMARK(BM_GlibcMallocHoles);
BENCHMARK(BM_EngineAllocatorHoles);
int main(int argc, char** argv) {
  return benchratio::Main(argc, argv,
                          {{"BM_EngineAllocator", "BM_GlibcMalloc", "mixed small blocks"},
                           {"BM_BlockHeapUnlocked", "BM_GlibcMalloc", "mixed, heap without the lock"},
                           {"BM_EngineAllocatorTexts", "BM_GlibcMalloc", "mixed, from the top"},
                           {"BM_EngineAllocatorHoles", "BM_GlibcMallocHoles", "mixed above 4096 holes"}},
                          {"--benchmark_repetitions=5", "--benchmark_enable_random_interleaving=true"});
}
