// The engine allocator against the C runtime's malloc on the same mixed
// workload (allocator_workload.h). This process runs one thread, so the
// engine allocator takes no lock, as malloc takes none (bench_allocator_threads
// times both with a second thread alive). After the table: each engine run
// over its malloc run, of the CPU time of the benchmark's thread (medians of
// five repetitions in turns by default). Run it pinned, e.g.
//   taskset -c 2 build/bench/bench_allocator
#include <benchmark/benchmark.h>

#include "bench/allocator_workload.h"
#include "bench/bench_ratio.h"
#include "core/memory/block_heap.h"

namespace {
using namespace allocbench;

void BM_GlibcMalloc(benchmark::State& state) { Run(state, Malloc, Free); }

void BM_EngineAllocator(benchmark::State& state) {
  FreshEngineHeap();
  Run(state, EngineBottom, EngineFree);
}

// Texts come from the top end while objects stay at the bottom.
void BM_EngineAllocatorTexts(benchmark::State& state) {
  FreshEngineHeap();
  Run(state, EngineTop, EngineFree);
}
// The heap alone, without the engine allocator's own steps (lock check, heap
// and range checks).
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
  Run(state, EngineBottom, EngineFree, true);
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
                           {"BM_BlockHeapUnlocked", "BM_GlibcMalloc", "mixed, the heap alone"},
                           {"BM_EngineAllocatorTexts", "BM_GlibcMalloc", "mixed, from the top"},
                           {"BM_EngineAllocatorHoles", "BM_GlibcMallocHoles", "mixed above 4096 holes"}},
                          {"--benchmark_repetitions=5", "--benchmark_enable_random_interleaving=true"});
}
