// A Google Benchmark main for programs that time our code beside a reference:
// after the usual table it prints, for each pair, ours / reference of the
// CPU times (the medians when --benchmark_repetitions is given), so one run
// shows the ratio, and says which time it divided. Real (wall) time on a
// shared machine counts the waits for a core, so it is never the one used:
//   - a benchmark timed by hand (UseManualTime) sets its own time, which the
//     pair's `manual` text names (the main thread's CPU per frame, a
//     child's CPU, ...);
//   - one that measures the process (MeasureProcessCPUTime) gives the CPU
//     time of all its threads;
//   - any other gives the CPU time of the thread that ran it (the work of a
//     one-thread benchmark, none of another thread's).
// A pair with either side filtered out or skipped is left out.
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
  // What a benchmark timed by hand measures ("the main thread's CPU"); null
  // for pairs timed by the library.
  const char* manual = nullptr;
};

// Which time a benchmark's figure is.
enum class Clock { kThreadCpu, kProcessCpu, kManual };

inline const char* ClockText(Clock c) {
  switch (c) {
    case Clock::kThreadCpu: return "CPU time of the benchmark's thread";
    case Clock::kProcessCpu: return "CPU time of the whole process";
    case Clock::kManual: return "its own time";
  }
  return "";
}

struct Figure {
  double seconds = 0;
  Clock clock = Clock::kThreadCpu;
  int64_t repetitions = 1;  // the number of runs the median is of (1: a single run)
};

// Keeps each benchmark's CPU (or own) time in seconds while the console
// prints as usual.
class Recorder : public benchmark::ConsoleReporter {
 public:
  Recorder() : ConsoleReporter(isatty(1) ? OO_ColorTabular : OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.error_occurred) continue;
      const std::string base = r.run_name.str();
      const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
      if (r.run_type == Run::RT_Iteration && !medians_.count(base)) figures_[base] = Take(r, 1);
      if (median) {
        medians_[base] = true;
        figures_[base] = Take(r, r.repetitions);
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  bool Find(const char* name, Figure* f) const {
    auto i = figures_.find(name);
    if (i == figures_.end()) return false;
    *f = i->second;
    return true;
  }

 private:
  static Figure Take(const Run& r, int64_t repetitions) {
    Figure f;
    const std::string& type = r.run_name.time_type;
    f.clock = type.find("manual_time") != std::string::npos    ? Clock::kManual
              : type.find("process_time") != std::string::npos ? Clock::kProcessCpu
                                                                : Clock::kThreadCpu;
    // A manual time is reported as the real time; the CPU column is then
    // the benchmark's own thread, which only waited or measured.
    const double t = f.clock == Clock::kManual ? r.GetAdjustedRealTime() : r.GetAdjustedCPUTime();
    f.seconds = t / benchmark::GetTimeUnitMultiplier(r.time_unit);
    f.repetitions = repetitions;
    return f;
  }
  std::map<std::string, Figure> figures_;
  std::map<std::string, bool> medians_;
};

// The words after a ratio: which time, and of how many runs.
inline std::string Which(const Pair& p, const Figure& ours, const Figure& reference) {
  std::string text;
  if (ours.clock == reference.clock)
    text = ours.clock == Clock::kManual && p.manual ? p.manual : ClockText(ours.clock);
  else
    text = std::string(ClockText(ours.clock)) + " over " + ClockText(reference.clock);
  const int64_t runs = ours.repetitions < reference.repetitions ? ours.repetitions : reference.repetitions;
  if (runs > 1) text += ", medians of " + std::to_string(runs) + " runs";
  else text += ", one run each";
  return text;
}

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
    Figure ours, reference;
    if (recorder.Find(p.ours, &ours) && recorder.Find(p.reference, &reference) && reference.seconds > 0)
      std::printf("%s: %s / %s = %.2fx (%s)\n", p.label, p.ours, p.reference, ours.seconds / reference.seconds,
                  Which(p, ours, reference).c_str());
  }
  benchmark::Shutdown();
  return 0;
}

}  // namespace benchratio
