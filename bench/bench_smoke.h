// The smoke run's switch: tools/run-tests.sh runs every benchmark once with
// VIVAR_BENCH_SMOKE=1 to show that it still runs to its end without an
// error, not to time anything. A benchmark whose fixed iteration counts or
// sizes would make that run long takes its smallest size through
// bench_SmokeSize; the figures of such a run mean nothing.
#pragma once
#include <cstdlib>
#include <cstring>

// True when the smoke run asks (VIVAR_BENCH_SMOKE set and not "0").
inline bool bench_Smoke() {
  const char* v = std::getenv("VIVAR_BENCH_SMOKE");
  return v && *v && std::strcmp(v, "0") != 0;
}

// full for a measuring run, smallest for the smoke run.
inline int bench_SmokeSize(int full, int smallest) { return bench_Smoke() ? smallest : full; }
