#!/usr/bin/env bash
# Builds and runs every test. Stages (VIVAR_STAGES picks some, in this order):
#   layers  the layer check (tools/check-layers.sh)
#   asan    one clang tree under AddressSanitizer + UndefinedBehaviorSanitizer
#           (build-asan/) builds every test and runs all of them: unit, net
#           (loopback servers the tests start), threads, and x11 under Xvfb;
#           those labelled idle (they mostly wait) beside the others
#   tsan    the thread tests under ThreadSanitizer (build-tsan/)
#   fuzz    every fuzz target from the ASan tree, the fuzzing time split
#           across the targets within a fixed total (VIVAR_FUZZ_TOTAL wall
#           seconds, default 150; at least 5 s a target)
#   release the optimised tree (build/): the program the README starts, the
#           tools, the data and the benchmarks, compiled (no tests); then
#           every benchmark run once at its smallest size (a smoke run: it
#           fails on an error, never on a figure)
# Every stage runs even when one before it failed, so that one failure hides
# neither the others nor their times; each stage that ran prints its wall
# time whatever its outcome, the failed stages are named last, and the exit
# status is then non-zero.
set -euo pipefail
cd "$(dirname "$0")/.."
[ "${VIVAR_SKIP_DEPS:-0}" = 1 ] || bash tools/install-deps.sh
jobs=$(nproc)
stages=${VIVAR_STAGES:-"layers asan tsan fuzz release"}
fuzz_total=${VIVAR_FUZZ_TOTAL:-150}
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.ccache}
# Leaks are checked by the tests' own settings (tests/CMakeLists.txt), in all
# but the display tests; the fuzz targets and display tests run without.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
# The shared display never resets when its last client leaves: a server
# resetting drops the connection of a client that arrives meanwhile (a test
# opening its display just as the one before closed its own).
xvfb() { xvfb-run -a -s "-screen 0 1280x1200x24 -noreset" "$@"; }
# The sanitizer builds are optimised a little: unoptimised ASan/TSan code runs
# the heavier tests several times slower.
san_flags=(-DCMAKE_BUILD_TYPE=Debug -DVIVAR_BENCH=OFF "-DCMAKE_C_FLAGS_DEBUG=-g -O1" "-DCMAKE_CXX_FLAGS_DEBUG=-g -O1")
# Test binaries of one label (a test is named after its binary's target), so a
# sanitizer build compiles only what it runs; "all" when some test of the label
# has no target of its name. A test that reads files made by a tool declares
# that dependency in CMake.
label_targets() {
  local tests targets
  tests=$(ctest --test-dir "$1" ${2:+-L "$2"} -N | sed -n 's/^ *Test *#[0-9]*: *//p' | sort -u)
  [ -n "$tests" ] || return 0
  targets=$(comm -12 <(echo "$tests") <(ninja -C "$1" -t targets all | sed -n 's/^\([^:/]*\): phony$/\1/p' | sort -u))
  if [ "$(echo "$tests" | wc -l)" = "$(echo "$targets" | wc -l)" ]; then echo "$targets"; else echo all; fi
}

# One clang ASan + UBSan tree holds every test and the fuzz targets, so the
# engine is compiled once for the two stages.
configure_asan() {
  if [ -f build-asan/CMakeCache.txt ] && ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang' build-asan/CMakeCache.txt; then
    rm -rf build-asan  # made by another compiler
  fi
  CC=clang CXX=clang++ cmake -S . -B build-asan -G Ninja -DVIVAR_SANITIZE=ON "${san_flags[@]}" >/dev/null
}

# Every benchmark binary once, at its smallest (VIVAR_BENCH_SMOKE, read
# through bench/bench_smoke.h), under one Xvfb for those that draw: a
# benchmark fails the stage on a non-zero status, an error it reports, or no
# end within bench_limit seconds; its figures are not looked at.
bench_limit=${VIVAR_BENCH_SMOKE_LIMIT:-120}
bench_smoke() {
  local benches=()
  for b in build/bench/bench_*; do
    [ -f "$b" ] && [ -x "$b" ] && benches+=("$b")
  done
  if [ ${#benches[@]} -eq 0 ]; then
    echo "no benchmarks built (Google Benchmark missing): no smoke run"
    return 0
  fi
  VIVAR_BENCH_SMOKE=1 bench_limit=$bench_limit xvfb bash -c '
    failed=()
    for b; do
      name=$(basename "$b"); log=$(mktemp); start=$(date +%s)
      timeout -k 10 "$bench_limit" "$b" --benchmark_min_time=0.01 --benchmark_repetitions=1 >"$log" 2>&1
      status=$?
      took=$(( $(date +%s) - start ))
      if [ $status = 124 ] || [ $status = 137 ]; then
        why="no end within ${bench_limit} s"
      elif [ $status != 0 ]; then
        why="status $status"
      elif grep -q "ERROR OCCURRED" "$log"; then
        why="$(grep -m1 "ERROR OCCURRED" "$log")"
      else
        echo "bench $name: ran (${took} s)"; rm -f "$log"; continue
      fi
      tail -20 "$log"; rm -f "$log"
      echo "bench $name: FAILED: $why (${took} s)"
      failed+=("$name")
    done
    [ ${#failed[@]} -eq 0 ] || { echo "benchmarks that failed: ${failed[*]}"; exit 1; }' _ "${benches[@]}"
}

run_stage() {
  case $1 in
  layers)
    bash tools/check-layers.sh
    ;;
  asan)
    configure_asan
    targets=$(label_targets build-asan "")
    if [ -n "$targets" ]; then
      cmake --build build-asan -j"$jobs" --target $targets
      # Tests labelled idle mostly wait (a guest seated ten minutes behind a
      # slow service): they run beside the others, not in one of the slots.
      xvfb ctest --test-dir build-asan --output-on-failure -L idle >build-asan/idle-tests.log 2>&1 &
      idle=$!
      status=0
      xvfb ctest --test-dir build-asan --output-on-failure -j"$jobs" -LE idle || status=$?
      idle_status=0
      wait "$idle" || idle_status=$?
      cat build-asan/idle-tests.log
      [ "$idle_status" = 0 ] || echo "the idle tests failed (status $idle_status)"
      [ "$status" = 0 ] && [ "$idle_status" = 0 ]
    fi
    ;;
  tsan)
    cmake -S . -B build-tsan -G Ninja -DVIVAR_TSAN=ON "${san_flags[@]}" >/dev/null
    targets=$(label_targets build-tsan threads)
    if [ -n "$targets" ]; then
      cmake --build build-tsan -j"$jobs" --target $targets
      ctest --test-dir build-tsan -L threads --output-on-failure -j"$jobs"
    fi
    ;;
  fuzz)
    configure_asan
    cmake --build build-asan -j"$jobs" --target fuzz_all
    local count
    count=$(ls build-asan/fuzz/fuzz_* | wc -l)
    # The targets run $jobs at a time: the total is shared by the rounds.
    fuzz_seconds=$(( fuzz_total / ((count + jobs - 1) / jobs > 0 ? (count + jobs - 1) / jobs : 1) ))
    [ "$fuzz_seconds" -ge 5 ] || fuzz_seconds=5
    echo "$count targets, ${fuzz_seconds}s each"
    export fuzz_seconds
    ls build-asan/fuzz/fuzz_* | xargs -P "$jobs" -I{} bash -c '
      t={}; name=$(basename "$t"); work=$(mktemp -d)
      [ -d fuzz/corpus/$name ] && cp -r fuzz/corpus/$name/. "$work"/
      if "$t" -max_total_time="$fuzz_seconds" -rss_limit_mb=2048 -timeout=10 "$work" >"$work.log" 2>&1; then
        echo "fuzz $name: $(grep -o "Done [0-9]* runs.*" "$work.log" | head -1)"
      else
        tail -40 "$work.log"; echo "fuzz $name: FAILED"; exit 255
      fi
      rm -rf "$work" "$work.log"'
    ;;
  release)
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVIVAR_TESTS=OFF >/dev/null
    cmake --build build -j"$jobs"
    bench_smoke
    ;;
  *) echo "unknown stage $1"; exit 2 ;;
  esac
}

summary=()
failed=()
for stage in $stages; do
  echo "== stage $stage"
  start=$(date +%s)
  # In a subshell of its own, so that set -e ends the stage at its first
  # failing command and not the whole run.
  set +e
  (
    set -e
    run_stage "$stage"
  )
  status=$?
  set -e
  took=$(( $(date +%s) - start ))
  if [ "$status" = 0 ]; then
    summary+=("$stage ${took}s")
    echo "== stage $stage: $took s"
  else
    summary+=("$stage ${took}s (failed)")
    failed+=("$stage")
    echo "== stage $stage: $took s, FAILED (status $status)"
    # Interrupted (Ctrl-C, a kill): the later stages are not wanted either.
    [ "$status" -gt 128 ] && break
  fi
done
echo "== stage wall times: ${summary[*]}"
if [ ${#failed[@]} -gt 0 ]; then
  echo "== failed stages: ${failed[*]}"
  exit 1
fi
