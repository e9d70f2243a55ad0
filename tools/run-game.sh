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
# The other arguments go to the game. The terminal names the server host the
# game goes to and where it came from, and shows the game's messages to the
# player (its standard error lines beginning "vivar: ") and its end (a start
# that failed, with its reason and a status that is not 0; Ctrl-C too);
# everything the game writes goes to build/run/vivar.log. The local service
# and chat server start only when the game goes to them (no host given, or
# --serve).
# One game runs per folder: a second start while a game of this folder
# runs is refused at once, in one line naming the running game's process,
# before anything is built or started (a second player uses another machine,
# or another clone with --server).
set -euo pipefail
cd "$(dirname "$0")/.."

# One game per folder: two would share the service's database and port, the
# chat server's log, the game's log and its save file in build/app. The
# folder's claim is an exclusive lock (flock) on build/run/game.lock, taken
# before anything is built or started and held by this command and the
# service and chat server it starts (they inherit it: an orphan of a killed
# command still holds the folder), never by the build or the game (a browser
# the game opens would keep it for ever). The system drops it when its last
# holder ends, however it ends, so a killed game leaves no claim behind. The
# file names, for a refused start, this command's process and, once the game
# runs, the game's.
mkdir -p build/run
claim=$PWD/build/run/game.lock
exec {claimfd}<>"$claim"
if ! flock -n "$claimfd"; then
  holder=""
  read -r holder <"$claim" || true
  holder=${holder//[!0-9]/}
  [ -n "$holder" ] && holder="process $holder" || holder="another process"
  printf 'run-game.sh: a game runs already from this folder (%s): one game runs per folder\n' "$holder" >&2
  exit 2
fi
# The process named in the claim, written over in place (a fixed width, so
# a reader never sees the file empty or with a longer number's tail).
claimed_by() { printf '%-10s\n' "$1" 1<>"$claim"; }
claimed_by $$

listen=127.0.0.1
serve=0
server=""
server_given=0
start_peers=1
game_args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --serve) listen=0.0.0.0; serve=1 ;;
    --serve=*) listen=${1#--serve=}; serve=1 ;;
    --server)
      [ $# -ge 2 ] || { echo "run-game.sh: --server needs a host" >&2; exit 2; }
      server=$2; server_given=1; start_peers=0; shift ;;
    --server=*) server=${1#--server=}; server_given=1; start_peers=0 ;;
    *) game_args+=("$1") ;;
  esac
  shift
done
# The game's own rule for a host (app/server_option.h), checked before
# anything is built, started or announced: 1 to 31 letters, digits, '.', '-'
# and '_', starting with a letter or digit. A refusal goes to stderr with
# where the host came from, the host escaped (%q) and cut when long, and the
# rule.
host_shown=40
check_host() {
  local host=$1 from=$2 shown
  LC_ALL=C bash -c '[[ $1 =~ ^[A-Za-z0-9][A-Za-z0-9._-]{0,30}$ ]]' _ "$host" && return 0
  shown=$(LC_ALL=C printf '%q' "${host:0:$host_shown}")
  [ "${#host}" -le "$host_shown" ] || shown="$shown... (${#host} characters)"
  printf 'run-game.sh: the server host %s from %s is not a host name or address (%s)\n' \
    "$shown" "$from" '1 to 31 letters, digits, ".", "-" and "_", the first a letter or a digit' >&2
  exit 2
}
# The game's host file: $XDG_CONFIG_HOME/vivar/server (when absolute), else
# ~/.config/vivar/server; empty when neither folder is usable.
host_file=""
if [[ "${XDG_CONFIG_HOME:-}" == /* ]]; then host_file=$XDG_CONFIG_HOME/vivar/server
elif [[ "${HOME:-}" == /* ]]; then host_file=$HOME/.config/vivar/server
fi
# The host file's first line that is neither empty nor a '#' comment,
# without the blanks around it, as the game reads it: each line whole,
# however long (a long comment stays a comment; a long line is the host, and
# refused), NUL bytes passed over; status 1 when there is no file or no
# such line.
config_host() {
  local line
  [ -n "$host_file" ] && [ -f "$host_file" ] && [ -r "$host_file" ] || return 1
  while IFS= read -r line || [ -n "$line" ]; do
    line=${line#"${line%%[!$' \t']*}"}
    line=${line%"${line##*[!$' \t\r']}"}
    if [ -n "$line" ] && [ "${line:0:1}" != "#" ]; then
      printf '%s' "$line"
      return 0
    fi
  done <"$host_file"
  return 1
}
[ "$server_given" = 0 ] || check_host "$server" --server
# --serve=ADDRESS: an IPv4 address this machine has (the loopback range
# included), checked before anything is built or started.
own_addresses() {
  { ip -4 -o addr show 2>/dev/null | awk '{ sub(/\/.*/, "", $4); print $4 }'
    hostname -I 2>/dev/null | tr ' ' '\n'; } | grep -E '^[0-9.]+$' | sort -u
}
if [ "$serve" = 1 ] && [ "$listen" != 0.0.0.0 ]; then
  octet='(25[0-5]|2[0-4][0-9]|1?[0-9]?[0-9])'
  if [[ ! "$listen" =~ ^$octet\.$octet\.$octet\.$octet$ ]]; then
    printf 'run-game.sh: --serve takes an IPv4 address of this machine (--serve=ADDRESS): %s is not one\n' \
      "$(LC_ALL=C printf '%q' "${listen:0:$host_shown}")" >&2
    exit 2
  fi
  if [[ ! "$listen" =~ ^127\. ]] && ! own_addresses | grep -qxF "$listen"; then
    printf 'run-game.sh: --serve=%s: this machine has no such address (its IPv4 addresses: %s)\n' \
      "$listen" "$(own_addresses | paste -sd ' ')" >&2
    exit 2
  fi
fi
# The host the game goes to and where it came from, in the game's order:
# --server, then (serving) the address served on, then VIVAR_SERVER, then
# the host file, then the built-in host. Serving or with the built-in host
# the game goes to the service and chat server started here; otherwise none
# is started.
if [ "$server_given" = 1 ]; then
  from="--server"
elif [ "$serve" = 1 ]; then
  # Served on one address of this machine: the game goes there as the
  # others do; served on every address, through loopback.
  if [ "$listen" = 0.0.0.0 ]; then server=127.0.0.1; from="--serve"; else server=$listen; from="--serve=$listen"; fi
elif [ -n "${VIVAR_SERVER:-}" ]; then
  check_host "$VIVAR_SERVER" VIVAR_SERVER
  server=$VIVAR_SERVER; from=VIVAR_SERVER; start_peers=0
elif [ -n "$host_file" ] && [ -e "$host_file" ] && [ ! -f "$host_file" ]; then
  # As the game: a host file that is not a regular file after its links (a
  # FIFO would block the game's start, /dev/zero never ends) is refused.
  printf 'run-game.sh: the host file %s is not a regular file (a text file holding the server host, or a link to one)\n' \
    "$host_file" >&2
  exit 2
elif host=$(config_host); then
  check_host "$host" "$host_file"
  server=$host; from="the host file $host_file"; start_peers=0
else
  from="none given: the built-in host"
fi
[ "$server_given" = 0 ] && [ "$serve" = 0 ] || game_args=(--server "$server" ${game_args[@]+"${game_args[@]}"})
if [ "$start_peers" = 0 ]; then
  echo "the game goes to the server host $server (from $from): no service or chat server is started here"
else
  [ "$listen" = 0.0.0.0 ] && on="every address of this machine" || on=$listen
  echo "the game goes to the server host ${server:-127.0.0.1} (from $from): the service and chat server start here on $on"
fi
[ "${VIVAR_SKIP_DEPS:-0}" = 1 ] || bash tools/install-deps.sh {claimfd}>&-
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.ccache}
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVIVAR_TESTS=OFF >/dev/null {claimfd}>&-
cmake --build build -j"$(nproc)" {claimfd}>&-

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
# Every line the game and its peers write goes to a log of build/run; the
# previous run's game log is kept beside it.
log=build/run/vivar.log
[ ! -f "$log" ] || mv -f "$log" build/run/vivar.previous.log
: >"$log"
# The service's refusals (a port taken, a database it cannot open) stay on
# the terminal; its line for each request goes to its log.
if [ "$start_peers" = 1 ] && [ -x build/tools/testservice/vivar_testservice ]; then
  build/tools/testservice/vivar_testservice --port 3500 --bind "$listen" --db build/run/vivar-service.db \
    >build/run/vivar-service.log &
  service_pid=$!
fi
# The chat server: nicknames reach 14 letters, so the nick limit is 15.
# VIVAR_TEST_NGIRCD, for tests only, names another program in its place.
ngircd=${VIVAR_TEST_NGIRCD:-/usr/sbin/ngircd}
if [ "$start_peers" = 1 ] && [ -x "$ngircd" ]; then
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
  "$ngircd" -n -f build/run/ngircd.conf >build/run/ngircd.log 2>&1 &
  ircd_pid=$!
elif [ "$start_peers" = 1 ]; then
  echo "ngircd is not installed: the game runs without its chat server"
fi

game=build/app/vivar
if [ ! -x "$game" ]; then
  echo "the game program is not built yet ($game)" >&2; exit 1
fi
echo "the game's traces go to $log (its peers': build/run/vivar-service.log, build/run/ngircd.log)"
log_name=$log
log=$PWD/$log
cd build/app
# Without a display, an Xvfb of our own on the first free display number,
# named so that a screenshot can be taken of it.
if [ -z "${DISPLAY:-}" ]; then
  exec {displayfd}<> <(:)
  Xvfb -displayfd "$displayfd" -screen 0 1280x1200x24 -nolisten tcp >/dev/null 2>&1 {claimfd}>&- &
  xvfb_pid=$!
  read -r -t 30 number <&"$displayfd" || { echo "Xvfb did not start"; exit 1; }
  export DISPLAY=:$number
  echo "no display: the game runs on Xvfb display $DISPLAY; a screenshot:"
  echo "  import -window root -display $DISPLAY shot.png"
fi
# The terminal shows the program's messages to the player and nothing else
# of it. The program writes each of those (no sound device, a refused host,
# a damaged archive) to standard error as a line beginning "vivar: "; its
# traces go to standard output and, as the debugger output, to standard
# error too, some without a line end. So: standard output to the log,
# standard error to the log and, from each "vivar: " on (a trace left
# without its line end is cut off), to the terminal's standard error. The
# traces may hold any bytes: grep reads them as text (-a), or it would stop
# at the first byte that is not text and print no line after it. The
# shell's own report of a game killed by a signal is left out (the end line
# below says it).
# Not exec: the exit trap must still stop the service when the game ends.
# The game's process is named in the folder's claim.
# Ctrl-C reaches the game (and the rest of the terminal's group): the
# command waits for it to end and says its end as for any end.
exec 3>&2
set +e
trap : INT
{ { claimed_by "$BASHPID"; exec ./vivar ${game_args[@]+"${game_args[@]}"} {claimfd}>&-; } 2>&1 >>"$log" |
    tee -a "$log" {claimfd}>&- | LC_ALL=C grep -a --line-buffered -o 'vivar: .*' {claimfd}>&- >&3; } 2>/dev/null
status=${PIPESTATUS[0]}
trap - INT
set -e
# A start that failed: the game's fatal text (standard output, so in the
# log only) is told here with a status that is not 0, even from a game that
# ended with 0 after it.
fatal=$(LC_ALL=C grep -a -m1 -o '^fatal error: .*' "$log" || true)
if [ -n "$fatal" ]; then
  [ "$status" != 0 ] || status=1
  echo "the game did not start: ${fatal#fatal error: } (status $status; its traces: $log_name)" >&2
  exit "$status"
fi
# Its end.
if [ "$status" = 0 ]; then
  echo "the game ended"
elif [ "$status" -gt 128 ]; then
  echo "the game ended on signal $(kill -l "$status" 2>/dev/null || echo $((status - 128))) (its traces: $log_name)" >&2
else
  echo "the game ended with status $status (its traces: $log_name)" >&2
fi
exit "$status"
