#!/usr/bin/env bash
# Builds and runs every test. Stages (VIVAR_STAGES picks some, in this order):
#   layers  the layer check (tools/check-layers.sh)
#   asan    one clang tree under AddressSanitizer + UndefinedBehaviorSanitizer
#           (build-asan/) builds every test and runs all of them: unit, net
#           (loopback servers the tests start), threads, and x11 under Xvfb
#   tsan    the thread tests under ThreadSanitizer (build-tsan/)
#   fuzz    every fuzz target from the ASan tree, the fuzzing time split
#           across the targets within a fixed total (VIVAR_FUZZ_TOTAL wall
#           seconds, default 150; at least 5 s a target)
#   release the optimised tree (build/): the program the README starts, the
#           tools, the data and the benchmarks, compiled (no tests)
# Each stage prints its wall time.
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
      xvfb ctest --test-dir build-asan --output-on-failure -j"$jobs"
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
    ;;
  *) echo "unknown stage $1"; exit 2 ;;
  esac
}

summary=()
for stage in $stages; do
  echo "== stage $stage"
  start=$(date +%s)
  run_stage "$stage"
  summary+=("$stage $(( $(date +%s) - start ))s")
  echo "== stage $stage: $(( $(date +%s) - start )) s"
done
echo "== stage wall times: ${summary[*]}"
