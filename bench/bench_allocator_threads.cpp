// The allocator workload of bench_allocator with a second thread alive (as in
// the game, whose network and lobby threads allocate too): the engine
// allocator then takes its lock on every call, malloc serves the thread from
// its own cache as before. The second thread only waits.
#include <benchmark/benchmark.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "bench/allocator_workload.h"
#include "bench/bench_ratio.h"

namespace {
using namespace allocbench;

void BM_GlibcMallocThreads(benchmark::State& state) { Run(state, Malloc, Free); }
void BM_EngineAllocatorThreads(benchmark::State& state) {
  FreshEngineHeap();
  Run(state, EngineBottom, EngineFree);
}
}  // namespace

BENCHMARK(BM_GlibcMallocThreads);
BENCHMARK(BM_EngineAllocatorThreads);
int main(int argc, char** argv) {
  std::mutex m;
  std::condition_variable cv;
  bool done = false;
  std::thread idle([&] {
    std::unique_lock<std::mutex> lock(m);
    cv.wait(lock, [&] { return done; });
  });
  const int result = benchratio::Main(
      argc, argv, {{"BM_EngineAllocatorThreads", "BM_GlibcMallocThreads", "mixed, a second thread alive"}},
      {"--benchmark_repetitions=5", "--benchmark_enable_random_interleaving=true"});
  {
    std::lock_guard<std::mutex> lock(m);
    done = true;
  }
  cv.notify_one();
  idle.join();
  return result;
}
