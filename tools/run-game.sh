#!/usr/bin/env bash
# Builds the game and starts it, with the local test service as its server.
# Without a display it runs under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
[ "${VIVAR_SKIP_DEPS:-0}" = 1 ] || bash tools/install-deps.sh
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.ccache}
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVIVAR_TESTS=OFF >/dev/null
cmake --build build -j"$(nproc)"

service_pid=""
cleanup() { [ -n "$service_pid" ] && kill "$service_pid" 2>/dev/null || true; }
trap cleanup EXIT
if [ -x build/tools/testservice/vivar_testservice ]; then
  mkdir -p build/run
  build/tools/testservice/vivar_testservice --port 3500 --db build/run/vivar-service.db &
  service_pid=$!
fi

game=build/app/vivar
if [ ! -x "$game" ]; then
  echo "the game program is not built yet ($game)"; exit 1
fi
cd build/app
# Not exec: the exit trap must still stop the service when the game ends.
if [ -z "${DISPLAY:-}" ]; then
  xvfb-run -a -s "-screen 0 1280x1200x24" ./vivar "$@"
else
  ./vivar "$@"
fi
