#!/usr/bin/env bash
# Builds the game and starts it, with the local test service as its web
# service (port 3500) and Debian's ngircd as its chat server (port 6665, a
# configuration of its own in build/run). Without a display it runs under Xvfb.
#
#   run-game.sh [ARGS]                 the service and chat server on loopback
#   run-game.sh --serve[=ADDRESS] ...  the service and chat server for other
#                                      machines too (on ADDRESS, default every
#                                      address), and the game
#   run-game.sh --server HOST ...      only the game, against HOST's service
# The other arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."

listen=127.0.0.1
server=""
server_given=0
start_peers=1
game_args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --serve) listen=0.0.0.0 ;;
    --serve=*) listen=${1#--serve=} ;;
    --server)
      [ $# -ge 2 ] || { echo "run-game.sh: --server needs a host"; exit 2; }
      server=$2; server_given=1; start_peers=0; shift ;;
    --server=*) server=${1#--server=}; server_given=1; start_peers=0 ;;
    *) game_args+=("$1") ;;
  esac
  shift
done
# The game's own rule for a host, checked before anything is built, started
# or announced: 1 to 31 letters, digits, '.', '-' and '_', starting with a
# letter or digit. The refused text is shown escaped (%q).
if [ "$server_given" = 1 ] && ! LC_ALL=C bash -c '[[ $1 =~ ^[A-Za-z0-9][A-Za-z0-9._-]{0,30}$ ]]' _ "$server"; then
  printf 'run-game.sh: the server host %q is not a host name or address (1 to 31 letters, digits, ".", "-" and "_")\n' "$server"
  exit 2
fi
if [ -z "$listen" ] || [[ ! "$listen" =~ ^[0-9]+\.[0-9]+\.[0-9]+\.[0-9]+$ ]]; then
  echo "run-game.sh: --serve takes an IPv4 address of this machine (--serve=ADDRESS)"; exit 2
fi
# Served on one address of this machine: the game goes there as the others do.
if [ "$start_peers" = 1 ] && [ "$listen" != 0.0.0.0 ] && [ "$listen" != 127.0.0.1 ]; then
  server=$listen
fi
[ -n "$server" ] && game_args=(--server "$server" ${game_args[@]+"${game_args[@]}"})
[ "${VIVAR_SKIP_DEPS:-0}" = 1 ] || bash tools/install-deps.sh
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.ccache}
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVIVAR_TESTS=OFF >/dev/null
cmake --build build -j"$(nproc)"

service_pid=""
ircd_pid=""
xvfb_pid=""
cleanup() {
  [ -n "$service_pid" ] && kill "$service_pid" 2>/dev/null || true
  [ -n "$ircd_pid" ] && kill "$ircd_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT
mkdir -p build/run
if [ "$start_peers" = 1 ] && [ -x build/tools/testservice/vivar_testservice ]; then
  build/tools/testservice/vivar_testservice --port 3500 --bind "$listen" --db build/run/vivar-service.db &
  service_pid=$!
fi
# The chat server: nicknames reach 14 letters, so the nick limit is 15.
if [ "$start_peers" = 0 ]; then
  echo "the game plays against the service and chat server of $server"
elif [ -x /usr/sbin/ngircd ]; then
  cat > build/run/ngircd.conf <<CONF
[Global]
Name = irc.vivar.local
Info = Vivar chat
AdminInfo1 = Vivar
AdminInfo2 = local
AdminEMail = vivar@localhost
Listen = $listen
Ports = 6665
MotdPhrase = "Bienvenue"
[Limits]
MaxNickLength = 15
[Options]
DNS = no
Ident = no
PAM = no
[Channel]
Name = #vivar
Topic = Vivar
CONF
  /usr/sbin/ngircd -n -f build/run/ngircd.conf >build/run/ngircd.log 2>&1 &
  ircd_pid=$!
else
  echo "ngircd is not installed: the game runs without its chat server"
fi

game=build/app/vivar
if [ ! -x "$game" ]; then
  echo "the game program is not built yet ($game)"; exit 1
fi
cd build/app
# Without a display, an Xvfb of our own on the first free display number,
# named so that a screenshot can be taken of it.
if [ -z "${DISPLAY:-}" ]; then
  exec {displayfd}<> <(:)
  Xvfb -displayfd "$displayfd" -screen 0 1280x1200x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  read -r -t 30 number <&"$displayfd" || { echo "Xvfb did not start"; exit 1; }
  export DISPLAY=:$number
  echo "no display: the game runs on Xvfb display $DISPLAY; a screenshot:"
  echo "  import -window root -display $DISPLAY shot.png"
fi
# Not exec: the exit trap must still stop the service when the game ends.
./vivar "${game_args[@]}"
