// Deals per second of four robots playing on one core, invariants checked.
#include <benchmark/benchmark.h>

#include "tools/selfplay/selfplay.h"

static void BM_SelfPlayDeals(benchmark::State& state) {
  uint32_t seed = 1;
  uint64_t deals = 0;
  for (auto _ : state) {
    SelfPlayStats s = SelfPlayRun(seed++, static_cast<uint64_t>(state.range(0)));
    if (s.failures) state.SkipWithError(s.firstFailure.c_str());
    deals += s.deals;
  }
  state.counters["deals/s"] = benchmark::Counter(static_cast<double>(deals), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SelfPlayDeals)->Arg(1000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
