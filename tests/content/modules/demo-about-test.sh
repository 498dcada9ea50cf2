#!/usr/bin/env bash
# What the demo modules say about themselves (About Books shows it): each module's information
# article, built by the demo script from the configurations of its Debian packages, gives the
# source's title, its year and what it holds, and what the built module holds of it; none
# names a file of the build instead. The articles stand uncompressed in the module files.
# Usage: demo-about-test.sh BUILD_DIR MKMODULE
set -euo pipefail
build="$1"
mkmodule="$2"
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$repo/scripts/make-demo-content.sh" --build "$build" --root "$work/root" --mkmodule "$mkmodule" \
  > /dev/null 2> "$work/demo.log" || { cat "$work/demo.log" >&2; exit 1; }
folder="$work/root/My Documents/Orvane"
failures=0
# says MODULE TEXT...: the module's file holds each text.
says() {
  local module="$1"
  shift
  for text in "$@"; do
    grep -aqF "$text" "$folder/$module.pdb" || { echo "$module does not say \"$text\"" >&2; failures=$((failures + 1)); }
  done
}
says KJV "King James Version" "standardized text of 1769" "with Strong's numbers added" "sword-text-kjv"
says WEB "World English Bible" "2020 stable text edition" "sword-text-web"
says KJVC "The concordance of this Bible" "lord(2) and god(2)" "standardized text of 1769"
says KJVS "The Strong's concordance of this Bible" "standardized text of 1769"
says Naves "Nave's Topical Bible" "early 1900's" "20,000+ topics"
says NavesDictionary "Nave's Topical Bible" "each topic an article"
for lexicon in StrongsGreek StrongsHebrew; do
  says "$lexicon" "Strong's Greek Dictionary of Bible Words" "Strongs Real Hebrew Bible Dictionary" "1890" \
    "articles of both Strong's dictionaries"
done
says MHCC-OT "Matthew Henry's Concise Commentary on the Whole Bible" "Old Testament part" "sword-comm-mhcc"
says MHCC-NT "Matthew Henry's Concise Commentary on the Whole Bible" "New Testament part"
for module in "$folder"/*.pdb; do
  if grep -aq 'Built from' "$module"; then
    echo "$(basename "$module") names the file it was built from" >&2
    failures=$((failures + 1))
  fi
done
[ "$failures" -eq 0 ]
echo "every demo module describes itself as its Debian source does"
