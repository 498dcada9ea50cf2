#!/usr/bin/env bash
# Description pages made to break the pane, clicked in a whole scripted run of setup: 40,000
# nested divisions (once deep enough to run the layout out of stack), 20,000 nested bold tags
# (once long enough to keep the run from ever coming to rest), and more elements than a page
# may hold are each refused with the short page that says why; pages at the limits are shown.
# Usage: setup-deep-pages.sh SETUP MKMODULE WORK_DIR PICTURES
set -euo pipefail
setup="$1"
mkmodule="$2"
work="$(realpath -m "$3")"
pictures="$4"
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
source "$repo/scripts/scripted-run-common.sh"

source="$work/installer"
mkdir -p "$source" "$work/device" "$pictures"
printf '1\t1\t1\tIn the beginning God created the heaven and the earth.\n' > "$work/bible.tsv"
"$mkmodule" bible "$work/bible.tsv" "$source/bible.pdb" --module KJV > /dev/null
repeat() { python3 -c 'import sys; sys.stdout.write(sys.argv[1] * int(sys.argv[2]))' "$1" "$2"; }
{ repeat '<div>' 40000; printf 'deep'; repeat '</div>' 40000; } > "$source/divisions.html"
{ repeat '<b>' 20000; printf 'bold'; } > "$source/bold.html"
{ repeat '<p>many</p>' 5001; } > "$source/many.html"
{ repeat '<div>' 99; printf 'deep enough'; repeat '</div>' 99; } > "$source/limit.html"
{ repeat '<p>x</p>' 4999; printf '<p>last</p>'; } > "$source/most.html"
{
  echo '<setup><databases>'
  for page in divisions bold many limit most; do
    echo "<database name=\"$page\" file=\"bible.pdb\" url=\"$page.html\"/>"
  done
  echo '</databases></setup>'
} > "$source/setup.xml"

# Start, then a click on each row (sorted: bold, divisions, limit, many, most) with a snapshot.
steps="tap 476 528"
row=307
for page in bold divisions limit many most; do
  steps+=$'\n'"tap 230 $row"$'\n'"snapshot $pictures/setup-deep-$page.png"
  row=$((row + 14))
done
printf '%s\nquit\n' "$steps" > "$work/pages.script"
status=0
timeout 300 "$setup" --root="$work/device" --source="$source" --display=headless --script="$work/pages.script" \
  > "$work/pages.out" 2> "$work/pages.err" || status=$?
[ "$status" = 1 ] || fail "the run ended with status $status: $(tail -5 "$work/pages.err")"
description() { awk -v n="$1" '/^snapshot: / { i++ } i == n' "$work/pages.out" | sed -n 's/^description: //p'; }
expect() {
  [ "$(description "$1")" = "$2" ] || fail "snapshot $1 shows \"$(description "$1" | cut -c 1-200)\", not \"$2\""
}
expect 1 "This page is not shown: it nests its elements more than 100 deep. bold.html"
expect 2 "This page is not shown: it nests its elements more than 100 deep. divisions.html"
expect 3 "deep enough"
expect 4 "This page is not shown: it holds more than 5000 elements. many.html"
[ "$(description 5 | wc -w)" = 5000 ] && [ "$(description 5 | awk '{ print $NF }')" = last ] ||
  fail "the page of 5000 paragraphs was not shown whole"
echo "pages too deep or too large were refused with the reason; pages at the limits were shown"
