#!/usr/bin/env bash
# Builds and runs every test: the unit tests under ASan + UBSan, the thread
# tests under TSan, each fuzz target for a bounded time (from the ASan tree),
# and the main build (all labels, display tests under Xvfb). Stages can be
# picked with VIVAR_STAGES.
set -euo pipefail
cd "$(dirname "$0")/.."
[ "${VIVAR_SKIP_DEPS:-0}" = 1 ] || bash tools/install-deps.sh
jobs=$(nproc)
stages=${VIVAR_STAGES:-"asan tsan fuzz main"}
fuzz_seconds=${VIVAR_FUZZ_SECONDS:-20}
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.ccache}
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
xvfb() { xvfb-run -a -s "-screen 0 1280x1024x24" "$@"; }
# The sanitizer builds are optimised a little: unoptimised ASan/TSan code runs
# the heavier tests several times slower.
san_flags=(-DCMAKE_BUILD_TYPE=Debug -DVIVAR_BENCH=OFF "-DCMAKE_C_FLAGS_DEBUG=-g -O1" "-DCMAKE_CXX_FLAGS_DEBUG=-g -O1")
# Test binaries of one label (a test is named after its binary's target), so a
# sanitizer build compiles only what it runs; "all" when some test of the label
# has no target of its name. A test that reads files made by a tool declares
# that dependency in CMake.
label_targets() {
  local tests targets
  tests=$(ctest --test-dir "$1" -L "$2" -N | sed -n 's/^ *Test *#[0-9]*: *//p' | sort -u)
  [ -n "$tests" ] || return 0
  targets=$(comm -12 <(echo "$tests") <(ninja -C "$1" -t targets all | sed -n 's/^\([^:/]*\): phony$/\1/p' | sort -u))
  if [ "$(echo "$tests" | wc -l)" = "$(echo "$targets" | wc -l)" ]; then echo "$targets"; else echo all; fi
}

# One clang ASan + UBSan tree holds both the unit tests and the fuzz targets,
# so the engine is compiled once for the two stages.
configure_asan() {
  if [ -f build-asan/CMakeCache.txt ] && ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang' build-asan/CMakeCache.txt; then
    rm -rf build-asan  # made by another compiler
  fi
  CC=clang CXX=clang++ cmake -S . -B build-asan -G Ninja -DVIVAR_SANITIZE=ON "${san_flags[@]}" >/dev/null
}

echo "== layer check"
bash tools/check-layers.sh

for stage in $stages; do
  case $stage in
  asan)
    echo "== unit tests under AddressSanitizer + UndefinedBehaviorSanitizer"
    configure_asan
    targets=$(label_targets build-asan unit)
    if [ -n "$targets" ]; then
      cmake --build build-asan -j"$jobs" --target $targets
      ctest --test-dir build-asan -L unit --output-on-failure -j"$jobs"
    fi
    ;;
  tsan)
    echo "== thread tests under ThreadSanitizer"
    cmake -S . -B build-tsan -G Ninja -DVIVAR_TSAN=ON "${san_flags[@]}" >/dev/null
    targets=$(label_targets build-tsan threads)
    if [ -n "$targets" ]; then
      cmake --build build-tsan -j"$jobs" --target $targets
      ctest --test-dir build-tsan -L threads --output-on-failure -j"$jobs"
    fi
    ;;
  fuzz)
    echo "== fuzz targets, ${fuzz_seconds}s each"
    configure_asan
    cmake --build build-asan -j"$jobs" --target fuzz_all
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
  main)
    echo "== every test"
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build build -j"$jobs"
    xvfb ctest --test-dir build --output-on-failure -j"$jobs"
    ;;
  *) echo "unknown stage $stage"; exit 2 ;;
  esac
done
