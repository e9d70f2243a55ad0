// The allocator benchmarks' workload, the same for the engine allocator and
// the C runtime's malloc: a working set of small blocks (16 to 271 bytes) in
// which each step frees one block and takes a new one of another size. With
// `holes`, the runs first leave 4096 free 32-byte holes at the bottom, which
// no request of the workload (then 48 to 303 bytes) fits: a first-fit search
// that walked the free blocks would pay for every hole.
#pragma once
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/memory/allocator.h"

namespace allocbench {
constexpr int kLive = 1024;
constexpr int kSteps = 4096;
constexpr int kHoles = 4096;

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
inline const Workload& Steps() {
  static const Workload w;
  return w;
}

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

inline void* Malloc(uint32_t n) { return std::malloc(n); }
inline void Free(void* p) { std::free(p); }

// A fresh engine heap over the same 64 MiB for each run.
inline void FreshEngineHeap() {
  static char* arena = static_cast<char*>(std::malloc(64u << 20));
  core_MemInit(arena, arena + (64u << 20));
}
inline void* EngineBottom(uint32_t n) { return core_MemAllocFromBottom(n); }
inline void* EngineTop(uint32_t n) { return core_MemAllocFromTop(n); }
inline void EngineFree(void* p) { core_MemFree(p); }
}  // namespace allocbench
