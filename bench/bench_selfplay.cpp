// Self-play of four robots on one core, every invariant checked: deals per
// second, with the deals shuffled ahead in batches (as the tool runs) beside
// the same deals shuffled one deck at a time as they are dealt (as the game
// deals). Beside them the shuffle, which takes some 15,000 draws of the
// engine's generator: the plain shuffle as the rules state it (a float draw
// per card position, on the global generator) is the reference for the same
// one deck at a time from the inline draw, and for 64 decks shuffled together
// in 8 or 16 vector lanes that skip the passes seen before, as self-play
// deals them (a lane width the processor lacks is named and left out). After
// the table, each pair's ratio of CPU times (medians of five repetitions in
// turns).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "bench/bench_ratio.h"
#include "core/util/random.h"
#include "game/rules/deal_shuffle.h"
#include "game/rules/hand_rating.h"
#include "tests/game/rules/plain_shuffle.h"
#include "tools/selfplay/selfplay.h"

namespace {

void RunDeals(benchmark::State& state, bool oneByOne) {
  uint32_t seed = 1;
  uint64_t deals = 0;
  for (auto _ : state) {
    SelfPlayStats s = SelfPlayRun(seed++, static_cast<uint64_t>(state.range(0)), nullptr, oneByOne);
    if (s.failures) state.SkipWithError(s.firstFailure.c_str());
    deals += s.deals;
  }
  state.counters["deals/s"] = benchmark::Counter(static_cast<double>(deals), benchmark::Counter::kIsRate);
}
void BM_SelfPlayDeals(benchmark::State& state) { RunDeals(state, false); }
void BM_SelfPlayDealsOneByOne(benchmark::State& state) { RunDeals(state, true); }

constexpr int kDecks = 64;
std::vector<uint32_t> States(uint32_t first) {
  std::vector<uint32_t> s(kDecks);
  for (uint32_t& v : s) v = (first = first * 2654435761u + 12345u) & 0x7FFFFFFF;
  return s;
}

template <class Shuffle>
void RunShuffles(benchmark::State& state, Shuffle shuffle) {
  uint32_t round = 1;
  std::vector<uint8_t> decks(78 * kDecks);
  std::vector<uint32_t> after(kDecks);
  for (auto _ : state) {
    std::vector<uint32_t> states = States(round++);
    shuffle(states, decks, after);
    benchmark::DoNotOptimize(after.data());
  }
  state.counters["shuffles/s"] =
      benchmark::Counter(static_cast<double>(state.iterations() * kDecks), benchmark::Counter::kIsRate);
}

void BM_ShufflePlain(benchmark::State& state) {
  RunShuffles(state, [](const std::vector<uint32_t>& s, std::vector<uint8_t>& d, std::vector<uint32_t>& a) {
    for (int i = 0; i < kDecks; ++i) a[i] = PlainShuffle(s[i], &d[78 * i]);
  });
}
void BM_ShuffleOneByOne(benchmark::State& state) {
  RunShuffles(state, [](const std::vector<uint32_t>& s, std::vector<uint8_t>& d, std::vector<uint32_t>& a) {
    for (int i = 0; i < kDecks; ++i) a[i] = VivarShuffleDeck(s[i], &d[78 * i]);
  });
}

// Whether this processor runs the lanes: with no deck to shuffle the call only
// says so, and leaves the tables of passes seen as they are.
bool ProcessorRuns(VivarShuffleLanes lanes) {
  uint32_t state = 1, after = 0;
  uint8_t deck[1][78];
  return VivarShuffleDecksWith(lanes, &state, 0, deck, &after);
}

void BM_ShuffleTogether(benchmark::State& state) {
  const auto lanes = static_cast<VivarShuffleLanes>(state.range(0));
  RunShuffles(state, [lanes](const std::vector<uint32_t>& s, std::vector<uint8_t>& d, std::vector<uint32_t>& a) {
    VivarShuffleDecksWith(lanes, s.data(), kDecks, reinterpret_cast<uint8_t(*)[78]>(d.data()), a.data());
  });
}

// The lane cases this processor runs are timed; one it lacks is named and
// left out (with its ratio), so that the run goes on to its end on any x86-64.
void RegisterShuffleTogether() {
  const struct {
    VivarShuffleLanes lanes;
    const char* what;
  } kCases[] = {{VivarLanes8, "8 lanes (AVX2)"}, {VivarLanes16, "16 lanes (AVX-512)"}};
  for (const auto& c : kCases) {
    if (ProcessorRuns(c.lanes)) {
      benchmark::RegisterBenchmark("BM_ShuffleTogether", BM_ShuffleTogether)
          ->Arg(c.lanes)
          ->Unit(benchmark::kMillisecond);
    } else {
      std::printf("BM_ShuffleTogether/%d left out: this processor lacks %s\n", int(c.lanes), c.what);
    }
  }
}
}  // namespace

// Runs of 20,000 deals: the table of passes seen fills over the first
// thousands of deals, as in any long run.
BENCHMARK(BM_SelfPlayDeals)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelfPlayDealsOneByOne)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShufflePlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShuffleOneByOne)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  RegisterShuffleTogether();
  return benchratio::Main(
      argc, argv,
      {{"BM_SelfPlayDeals/20000", "BM_SelfPlayDealsOneByOne/20000", "self-play, batched beside one deck at a time"},
       {"BM_ShuffleOneByOne", "BM_ShufflePlain", "one deck beside the plain shuffle"},
       {"BM_ShuffleTogether/2", "BM_ShufflePlain", "64 decks in 16 lanes beside the plain shuffle"},
       {"BM_ShuffleTogether/1", "BM_ShufflePlain", "64 decks in 8 lanes beside the plain shuffle"}},
      {"--benchmark_repetitions=5", "--benchmark_enable_random_interleaving=true"});
}
