#!/usr/bin/env bash
# Checks the layer order of the modules over a source tree (default: this
# repository). Lowest first:
#   platform < core < rules, picture, net, sound, wiimote < render < scene < game < menus < app
# The rules are the folder game/rules (a module of their own inside game/,
# which game and above may include). A file of a module (and a test under
# tests/<module>/) may include headers of its own module and of modules below
# it, never of a module above it nor of a module beside it on the same layer;
# no module includes a test header. Every include naming a file of the tree
# counts: quoted or in angle brackets ("game/x.h", <game/x.h>), and relative
# ones ("../screen/x.h", resolved against the including file's folder).
# An include that climbs ("..") is taken beside the including file only when
# it is quoted and the file is there (a test's own support files); otherwise
# the compiler looks for it through the include path, whose staged folders
# sit side by side in the build tree and link to the source tree, so that a
# climb out of one can land in any module (<../game/game/x.h>): such an
# include is refused, whichever module it names. Names are written from the
# root ("game/x.h"), which the include path holds to the layers.
# A header named *_internal.h belongs to its module: any folder of that module
# may include it, and so may tests (of that module or of one above it, which
# look at its state), never another module's code.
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
  split("platform:0 core:1 rules:2 picture:2 net:2 sound:2 wiimote:2 render:3 scene:4 game:5 menus:6 app:7", r, " ")
  for (i in r) { split(r[i], kv, ":"); rank[kv[1]] = kv[2] + 0 }
  # The folders at the top of the tree that are modules (the rules are game/rules).
  for (m in rank) if (m != "rules") topdir[m] = 1
  host = "^(X11/|GL/glx|unistd\\.h|pthread\\.h|sys/|dlfcn\\.h|netinet/|arpa/|netdb\\.h|fcntl\\.h|dirent\\.h|poll\\.h|spawn\\.h|linux/|termios\\.h|ifaddrs\\.h|net/if)"
  bad = 0
}
# The module a root-relative path (without "tests/") belongs to, or "".
function module_of(p,   top) {
  if (p ~ /^game\/rules(\/|$)/) return "rules"
  top = p; sub(/\/.*/, "", top)
  return (top in topdir) ? top : ""
}
# A path with "." and ".." folded; "" when it climbs out of the tree.
function fold(p,   n, parts, out, k, i) {
  n = split(p, parts, "/"); k = 0
  for (i = 1; i <= n; i++) {
    if (parts[i] == "" || parts[i] == ".") continue
    if (parts[i] == "..") { if (k == 0) return ""; k--; continue }
    out[++k] = parts[i]
  }
  p = ""
  for (i = 1; i <= k; i++) p = p (i > 1 ? "/" : "") out[i]
  return p
}
function fault(msg) { print file ":" line ": " msg; bad = 1 }
# True when the tree holds the file p.
function exists(p,   junk, r) {
  r = (getline junk < p); if (r >= 0) close(p)
  return r >= 0
}
# The module an include that climbs names after its last "..", or "".
function named_after_climb(inc,   n, parts, i, j, p) {
  n = split(inc, parts, "/")
  for (i = n; i >= 1 && parts[i] != ".."; i--) ;
  for (j = i + 1; j <= n; j++) {
    p = parts[j]; if (j < n) p = p "/" parts[j + 1]
    if (module_of(p) != "") return module_of(p)
  }
  return ""
}
# An include found through the include path after a climb.
function climb_fault(form,   named) {
  named = named_after_climb(inc)
  fault(mod " includes " form ", which climbs (..) out of the folders of the include path" \
        (named != "" ? " towards " named : "") ": name the header from the root")
}
{
  # file:line:text
  file = $0; sub(/:.*/, "", file)
  rest = substr($0, length(file) + 2); line = rest; sub(/:.*/, "", line)
  text = substr(rest, length(line) + 2)
  istest = (file ~ /^tests\//)
  path = istest ? substr(file, 7) : file
  mod = module_of(path)
  folder = file; sub(/\/[^\/]*$/, "", folder)

  quoted = match(text, /"[^"]*"/)
  if (!quoted && !match(text, /<[^>]*>/)) next
  inc = substr(text, RSTART + 1, RLENGTH - 2)
  form = quoted ? "\"" inc "\"" : "<" inc ">"
  top = inc; sub(/\/.*/, "", top)
  rooted = (top in topdir) || top == "tests"
  relative = (inc ~ /^\.\.?\// || inc ~ /\/\.\.?\//)
  climbs = (inc ~ /(^|\/)\.\.(\/|$)/)
  if (!quoted && !rooted) {
    # Through the include path only.
    if (climbs) { climb_fault(form); next }
    # A library or host header.
    if (!istest && inc ~ host && file !~ /^platform\/(x11|posix)\//)
      fault("host header <" inc "> outside platform/x11 and platform/posix")
    next
  }
  # Where the include lands in the tree: a quoted name is looked up beside
  # the including file first, then (rooted) through the staged folders.
  beside = quoted ? fold(folder "/" inc) : ""
  if (quoted && beside != "" && (!rooted || exists(beside))) {
    target = beside
    shown = relative ? inc " (" target ")" : (rooted ? inc : inc " (" target ")")
  } else if (rooted) {
    target = fold(inc); shown = inc
    if (target == "") { climb_fault(form); next }
  } else {
    # Quoted, climbing out of the tree beside the file.
    climb_fault(form); next
  }
  testinc = (target ~ /^tests\//)
  incmod = module_of(testinc ? substr(target, 7) : target)
  if (testinc && !istest) fault("a module includes a test header (" shown ")")
  else if (incmod != "" && incmod != mod && rank[incmod] > rank[mod])
    fault(mod " includes " shown " of " incmod ", a module above it")
  else if (incmod != "" && incmod != mod && rank[incmod] == rank[mod])
    fault(mod " includes " shown " of " incmod ", a module beside it on the same layer")
  else if (incmod != "" && incmod != mod && !istest && target ~ /_internal\.h$/)
    fault(mod " includes " shown ", an internal header of " incmod)
  # Not there beside the file: the compiler goes on through the include path.
  else if (quoted && climbs && !rooted && !exists(target)) climb_fault(form)
}
END { if (!bad) print "check-layers: clean"; exit bad }'
