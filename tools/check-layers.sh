#!/usr/bin/env bash
# Checks the layer order of the modules over a source tree (default: this
# repository). Lowest first:
#   platform < core < picture, net, sound, wiimote < render < scene < game < menus < app
# A file of a module (and a test under tests/<module>/) may include headers
# of its own module and of modules below it, never of a module above it nor
# of a module beside it on the same layer; no module includes a test header.
# Only platform/x11/ and platform/posix/ may include the host's own headers
# (X11, GLX, POSIX, sockets, dlopen, hidraw); tests, tools, fuzz targets and
# benchmarks may too. Prints each offending line and exits 1; exits 0 on a
# clean tree.
# Usage: tools/check-layers.sh [ROOT]
set -uo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root" || { echo "check-layers: no folder $root"; exit 2; }
modules="platform core picture net sound wiimote render scene game menus app"
dirs=()
for m in $modules; do
  [ -d "$m" ] && dirs+=("$m")
  [ -d "tests/$m" ] && dirs+=("tests/$m")
done
[ ${#dirs[@]} -gt 0 ] || { echo "check-layers: no module folders in $root"; exit 2; }

grep -rn -E '^[[:space:]]*#[[:space:]]*include' --include='*.h' --include='*.hpp' --include='*.cpp' \
     --include='*.inl' --include='*.c' "${dirs[@]}" | awk '
BEGIN {
  split("platform:0 core:1 picture:2 net:2 sound:2 wiimote:2 render:3 scene:4 game:5 menus:6 app:7", r, " ")
  for (i in r) { split(r[i], kv, ":"); rank[kv[1]] = kv[2] + 0 }
  host = "^(X11/|GL/glx|unistd\\.h|pthread\\.h|sys/|dlfcn\\.h|netinet/|arpa/|netdb\\.h|fcntl\\.h|dirent\\.h|poll\\.h|spawn\\.h|linux/|termios\\.h|ifaddrs\\.h|net/if)"
  bad = 0
}
{
  # file:line:text
  file = $0; sub(/:.*/, "", file)
  rest = substr($0, length(file) + 2); line = rest; sub(/:.*/, "", line)
  text = substr(rest, length(line) + 2)
  istest = (file ~ /^tests\//)
  path = istest ? substr(file, 7) : file
  mod = path; sub(/\/.*/, "", mod)
  if (match(text, /"[^"]*"/)) {
    inc = substr(text, RSTART + 1, RLENGTH - 2)
    top = inc; sub(/\/.*/, "", top)
    if (top == "tests" && !istest) { print file ":" line ": a module includes a test header (" inc ")"; bad = 1 }
    else if ((top in rank) && top != mod) {
      if (rank[top] > rank[mod]) { print file ":" line ": " mod " includes " inc " of " top ", a module above it"; bad = 1 }
      else if (rank[top] == rank[mod]) { print file ":" line ": " mod " includes " inc " of " top ", a module beside it on the same layer"; bad = 1 }
    }
  } else if (!istest && match(text, /<[^>]*>/)) {
    sys = substr(text, RSTART + 1, RLENGTH - 2)
    if (sys ~ host && file !~ /^platform\/(x11|posix)\//) {
      print file ":" line ": host header <" sys "> outside platform/x11 and platform/posix"; bad = 1
    }
  }
}
END { if (!bad) print "check-layers: clean"; exit bad }'
