#!/usr/bin/env bash
# Makes the gallery of every screen of bible and setup: builds the two gallery programs and the
# two programs with their tools, draws each program's dialogs, alerts, pages and menus into
# build/gallery/<program>/ (the reader's forms from scripted runs of the program on the demo
# device, which needs Debian's Bible packages the first time; the installer's pages from a
# scripted run of the installer) and writes build/gallery/index.md,
# which links both programs' index pages.
#   make-gallery.sh [BUILD_DIR]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
repo="$(dirname "$here")"
build="${1:-$repo/build}"
if [ ! -f "$build/build.ninja" ] && [ ! -f "$build/Makefile" ]; then
  cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build" -j "${BIBLE_TEST_JOBS:-4}" --target bible_gallery setup_gallery bible setup mkmodule devreg
ctest --test-dir "$build" -R '^gallery_(bible|setup)$' --output-on-failure
index="$build/gallery/index.md"
{
  echo "# Gallery"
  echo
  echo "Every screen of both programs: the reader's forms as scripted runs of it show them on the demo"
  echo "device, its alerts through its alert call, the rest as the host draws them from the resources."
  echo
  echo "- [bible](bible/index.md): $(grep -c '^| [0-9]' "$build/gallery/bible/index.md") screens," \
    "$(grep -c '^| [0-9].* | run: ' "$build/gallery/bible/index.md") of them from runs of the program"
  echo "- [setup](setup/index.md): $(grep -c '^| [0-9]' "$build/gallery/setup/index.md") screens"
} > "$index"
echo "$index"
