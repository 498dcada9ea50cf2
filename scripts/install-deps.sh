#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the demo need; quiet when all are there.
set -euo pipefail
packages=(cmake ninja-build g++ pkg-config googletest libgtest-dev libgmock-dev libbenchmark-dev
          libpng-dev zlib1g-dev libfreetype-dev libfribidi-dev fonts-dejavu-core fonts-dejavu-extra
          libxml2-dev liblitehtml-dev libsdl2-dev libx11-dev xvfb clang libclang-rt-14-dev sword-text-kjv libsword-utils sword-text-web)
packages+=(sword-dict-strongs-greek sword-dict-strongs-hebrew sword-comm-mhcc)
packages+=(sword-dict-naves)
# The benchmark's peer for the reader's start: a chapter printed from the same KJV.
packages+=(diatheke)
# Later builds of the same sources, in any clone, take their objects from the compiler cache.
packages+=(ccache)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo_cmd apt-get update -q
  $sudo_cmd apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
