#!/usr/bin/env bash
# Installs what the build, the tests and the game need on Debian 12, and only
# when some of it is missing: a machine that has everything runs no apt-get
# at all, so a second start is quick and works offline.
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive
packages=(
  build-essential cmake ninja-build ccache pkg-config git
  clang libclang-rt-14-dev lld
  libgtest-dev libgmock-dev libbenchmark-dev
  libjpeg62-turbo-dev libsquish-dev
  liblzo2-dev liblodepng-dev libmikmod-dev
  libfreetype-dev
  fonts-dejavu-core
  fonts-dejavu-extra
  libx11-dev libxrandr-dev libxtst-dev libxext-dev libgl-dev libgl1-mesa-dri libglx-mesa0
  xvfb xauth x11-utils imagemagick
  libjpeg-turbo-progs
  libopenal-dev libopenal1
  ngircd sqlite3 libsqlite3-dev python3
  xdg-utils
)
# The packages dpkg does not list as installed (unknown to it, removed, or
# half installed), asked in one query.
installed=$(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null |
  sed -n 's/^\([^ ]*\) install ok installed$/\1/p' || true)
declare -A have=()
for p in $installed; do have[$p]=1; done
missing=()
for p in "${packages[@]}"; do
  [ -n "${have[$p]:-}" ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "install-deps.sh: installing ${missing[*]}"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
