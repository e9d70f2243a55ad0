#!/usr/bin/env bash
# Installs everything the build, the tests and the game need on Debian 12.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends \
  build-essential cmake ninja-build ccache pkg-config git \
  clang libclang-rt-14-dev lld \
  libgtest-dev libgmock-dev libbenchmark-dev \
  libjpeg62-turbo-dev libsquish-dev \
  liblzo2-dev liblodepng-dev libmikmod-dev \
  libfreetype-dev \
  fonts-dejavu-core \
  fonts-dejavu-extra \
  libx11-dev libxrandr-dev libxtst-dev libxext-dev libgl-dev libgl1-mesa-dri libglx-mesa0 \
  xvfb xauth x11-utils imagemagick \
  libopenal-dev libopenal1 \
  ngircd sqlite3 libsqlite3-dev python3 \
  xdg-utils >/dev/null
