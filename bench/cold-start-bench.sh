#!/usr/bin/env bash
# The reader's cold start as a whole process: bible starts headless on a device holding the
# demo KJV, opens its stored selection (the KJV), comes to rest and stops; beside it, in the
# same run, Debian's diatheke prints John 3 of the KJV of sword-text-kjv. Each is run RUNS
# times, alternating; the medians and their ratio (target: bible / diatheke <= 0.25) are printed.
# Needs a build with bible and mkmodule, and the packages of scripts/install-deps.sh.
#   cold-start-bench.sh [BUILD_DIR] [RUNS]
set -euo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$repo/build}" && pwd)"
runs="${2:-21}"
bible="$build/reader/main/bible"
mkmodule="$build/tools/mkmodule/mkmodule"
work="$build/bench/cold-start"
root="$work/root"
rm -rf "$root"
mkdir -p "$root/My Documents/Orvane"

tsv="$("$repo/scripts/make-demo-content.sh" --build "$build" --tsv-only)"
"$mkmodule" annotated "$tsv" "${tsv%.tsv}-strings.tsv" "$root/My Documents/Orvane/KJV.pdb" --module KJV > /dev/null
printf 'quit\n' > "$work/quit.script"
start_bible() { "$bible" --display=headless --root="$root" --script="$work/quit.script" "$@"; }
# The first start selects the KJV and stores the selection; every timed start opens it.
start_bible '\My Documents\Orvane\KJV.pdb' > "$work/first.out"
grep -q '^shown: ' "$work/first.out" || { echo "bible opened nothing: $(cat "$work/first.out")" >&2; exit 1; }
diatheke -b engKJV2006eb -f plain -k John 3 > "$work/diatheke.out"
grep -q 'Nicodemus' "$work/diatheke.out" || { echo "diatheke printed no John 3" >&2; exit 1; }

# Milliseconds (with microseconds) that one command takes.
time_ms() {
  local start end
  start=$(date +%s%N)
  "$@" > /dev/null
  end=$(date +%s%N)
  echo "$(( (end - start) / 1000 ))" | awk '{ printf "%.3f\n", $1 / 1000 }'
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

: > "$work/bible.ms"
: > "$work/diatheke.ms"
for _ in $(seq "$runs"); do
  time_ms start_bible >> "$work/bible.ms"
  time_ms diatheke -b engKJV2006eb -f plain -k John 3 >> "$work/diatheke.ms"
done
bible_ms="$(median < "$work/bible.ms")"
diatheke_ms="$(median < "$work/diatheke.ms")"
echo "bible start, open the KJV, stop:  median ${bible_ms} ms of $runs runs"
echo "diatheke -k John 3:               median ${diatheke_ms} ms of $runs runs"
awk -v a="$bible_ms" -v b="$diatheke_ms" 'BEGIN { printf "ratio bible / diatheke: %.2f (target <= 0.25)\n", a / b }'
