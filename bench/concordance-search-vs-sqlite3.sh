#!/usr/bin/env bash
# A whole concordance-search process for a two-word phrase beside a whole sqlite3 process
# finding the same phrase with FTS5 in a table of the same verses, in alternating rounds;
# prints the medians and the ratio (target <= 1). The table is the one concordance_search_bench
# makes from the verse lines.
#   concordance-search-vs-sqlite3.sh BUILD ROOT VERSES.tsv [--bible=KJV|RVA] [ROUNDS]
# ROOT and VERSES.tsv as concordance_search_bench takes them (the demo device and its KJV verse
# lines, or the Reina-Valera of bench/build-growth-corpora.sh); sqlite3 from Debian.
set -euo pipefail
usage="usage: concordance-search-vs-sqlite3.sh BUILD ROOT VERSES.tsv [--bible=KJV|RVA] [ROUNDS]"
build="$(cd "${1:?$usage}" && pwd)"
root="${2:?$usage}"
verses="${3:?$usage}"
shift 3
bible=KJV
rounds=21
for arg in "$@"; do
  case "$arg" in
    --bible=*) bible="${arg#--bible=}" ;;
    *) rounds="$arg" ;;
  esac
done
command -v sqlite3 > /dev/null || { echo "sqlite3 is not installed (apt-get install sqlite3)" >&2; exit 2; }
case "$bible" in
  KJV) phrase='"of the"' ;;
  RVA) phrase='"de la"' ;;
  *) echo "$usage" >&2; exit 2 ;;
esac
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$build/bench/concordance_search_bench" --bible="$bible" --fts-file="$work/verses.db" "$root" "$verses" 3 > /dev/null
search="$build/tools/concordance-search/concordance-search"
query="SELECT rowid FROM verses WHERE verses MATCH '$phrase' ORDER BY rowid;"
# Both find the same verses.
ours_count="$("$search" --root="$root" --bible="$bible" "$phrase" | tail -1 | cut -d' ' -f1)"
theirs_count="$(sqlite3 "$work/verses.db" "$query" | wc -l)"
[ "$ours_count" = "$theirs_count" ] ||
  { echo "concordance-search-vs-sqlite3: $ours_count verses against FTS5's $theirs_count" >&2; exit 1; }

ours=()
theirs=()
# run_us ARRAY COMMAND...: one run's wall time in microseconds, by bash's own clock.
run_us() {
  local -n times="$1"
  shift
  local start end
  start=${EPOCHREALTIME/./}
  "$@" > /dev/null
  end=${EPOCHREALTIME/./}
  times+=($((end - start)))
}
for ((round = 0; round < rounds; ++round)); do
  if ((round % 2 == 0)); then
    run_us ours "$search" --root="$root" --bible="$bible" "$phrase"
    run_us theirs sqlite3 "$work/verses.db" "$query"
  else
    run_us theirs sqlite3 "$work/verses.db" "$query"
    run_us ours "$search" --root="$root" --bible="$bible" "$phrase"
  fi
done
median() { printf '%s\n' "$@" | sort -n | sed -n "$(((${#@} + 1) / 2))p"; }
a="$(median "${ours[@]}")"
b="$(median "${theirs[@]}")"
echo "$bible $phrase, $ours_count verses: concordance-search ${a} us, sqlite3 (FTS5) ${b} us, median of $rounds rounds;" \
  "ratio $(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.2f", a / b }') (target <= 1)"
