// A Google Benchmark main for programs that time our code beside a reference:
// after the usual table it prints, for each pair, ours / reference of the
// real times (the median when --benchmark_repetitions is given), so one run
// shows the ratio. A pair with either side filtered out or skipped is left out.
#pragma once
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace benchratio {

struct Pair {
  const char* ours;       // benchmark names as registered
  const char* reference;
  const char* label;
};

// Keeps each benchmark's real time in seconds while the console prints as usual.
class Recorder : public benchmark::ConsoleReporter {
 public:
  Recorder() : ConsoleReporter(isatty(1) ? OO_ColorTabular : OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.error_occurred) continue;
      const std::string base = r.run_name.str();
      const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
      if (r.run_type == Run::RT_Iteration && !medians_.count(base)) times_[base] = Seconds(r);
      if (median) {
        medians_[base] = true;
        times_[base] = Seconds(r);
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  bool Find(const char* name, double* t) const {
    auto i = times_.find(name);
    if (i == times_.end()) return false;
    *t = i->second;
    return true;
  }

 private:
  static double Seconds(const Run& r) {
    return r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
  }
  std::map<std::string, double> times_;
  std::map<std::string, bool> medians_;
};

// defaults: flags given before the command line's own, which override them.
inline int Main(int argc, char** argv, const std::vector<Pair>& pairs,
                const std::vector<const char*>& defaults = {}) {
  std::vector<char*> args(argv, argv + argc);
  args.insert(args.begin() + (argc > 0 ? 1 : 0), defaults.size(), nullptr);
  for (size_t i = 0; i < defaults.size(); ++i) args[(argc > 0 ? 1 : 0) + i] = const_cast<char*>(defaults[i]);
  argc = static_cast<int>(args.size());
  args.push_back(nullptr);
  argv = args.data();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  Recorder recorder;
  benchmark::RunSpecifiedBenchmarks(&recorder);
  for (const Pair& p : pairs) {
    double ours = 0, reference = 0;
    if (recorder.Find(p.ours, &ours) && recorder.Find(p.reference, &reference) && reference > 0)
      std::printf("%s: %s / %s = %.2fx\n", p.label, p.ours, p.reference, ours / reference);
  }
  benchmark::Shutdown();
  return 0;
}

}  // namespace benchratio
