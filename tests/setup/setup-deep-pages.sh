#!/usr/bin/env bash
# Description pages made to break the pane, clicked in a whole scripted run of setup: 40,000
# nested divisions (once deep enough to run the layout out of stack), 20,000 nested bold tags
# (once long enough to keep the run from ever coming to rest), and more elements than a page
# may hold are each refused with the short page that says why; pages at the limits are shown.
# The longest page, far taller than the pane, scrolls by the keys once the pane is tapped, down
# to its last paragraph, starts at its top again when shown anew, and scrolls by the wheel.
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
# Then the pane of the last page tapped, a page down, to the end; another page and back; the
# wheel turned towards the user over the pane, which the list's row has the focus from.
steps+="
tap 530 300
key NEXT
snapshot $pictures/setup-deep-most-next.png
key END
snapshot $pictures/setup-deep-most-end.png
tap 230 335
tap 230 363
snapshot $pictures/setup-deep-most-again.png
wheel 530 300 -2
snapshot $pictures/setup-deep-most-wheel.png"
printf '%s\nquit\n' "$steps" > "$work/pages.script"
status=0
timeout 300 "$setup" --root="$work/device" --source="$source" --display=headless --script="$work/pages.script" \
  > "$work/pages.out" 2> "$work/pages.err" || status=$?
[ "$status" = 1 ] || fail "the run ended with status $status: $(tail -5 "$work/pages.err")"
report() { awk -v n="$1" '/^snapshot: / { i++ } i == n' "$work/pages.out"; }
description() { report "$1" | sed -n 's/^description: //p'; }
expect() {
  [ "$(description "$1")" = "$2" ] || fail "snapshot $1 shows \"$(description "$1" | cut -c 1-200)\", not \"$2\""
}
expect 1 "This page is not shown: it nests its elements more than 100 deep. bold.html"
expect 2 "This page is not shown: it nests its elements more than 100 deep. divisions.html"
expect 3 "deep enough"
expect 4 "This page is not shown: it holds more than 5000 elements. many.html"
[ "$(description 5 | wc -w)" = 5000 ] && [ "$(description 5 | awk '{ print $NF }')" = last ] ||
  fail "the page of 5000 paragraphs was not shown whole"
# The scroll: where the page's top is and how far it goes.
scroll() { report "$1" | sed -n 's/^description-scroll: //p'; }
read -r top _ range <<< "$(scroll 5)"
[ "$top" = 0 ] && [ "$range" -gt 50000 ] || fail "the tall page shows as scrolled to $(scroll 5)"
read -r top _ _ <<< "$(scroll 6)"
[ "$top" -gt 250 ] && [ "$top" -lt 330 ] || fail "a page down scrolled to $(scroll 6), not about a pane"
[ "$(scroll 7)" = "$range of $range" ] || fail "the end key scrolled to $(scroll 7)"
[ "$(scroll 8)" = "0 of $range" ] || fail "the page shown anew starts at $(scroll 8)"
[ "$(scroll 9)" = "96 of $range" ] || fail "two notches of the wheel scrolled to $(scroll 9), not six lines"
# The pixels: the pane's text moved with each key, and the last paragraph's word "last", wider
# than an x, is the lowest text in the pane at the end.
pixels="$repo/tests/reader/run/png-pixels.py"
pane() { python3 "$pixels" "$pictures/setup-deep-$1.png" digest 460 164 604 492; }
[ "$(pane most)" != "$(pane most-next)" ] && [ "$(pane most-next)" != "$(pane most-end)" ] ||
  fail "the pane's pictures did not change as it scrolled"
[ "$(pane most)" = "$(pane most-again)" ] || fail "the page shown anew is not drawn as at first"
# Ink in the pane's lowest line: an x at first, the wider word at the end.
ink() { echo $((80 * 22 - $(python3 "$pixels" "$pictures/setup-deep-$1.png" count 460 470 540 492 FFFFFF))); }
[ "$(ink most-end)" -gt $((2 * $(ink most))) ] || fail "the last paragraph is not at the pane's foot at the end"
echo "pages too deep or too large were refused with the reason; pages at the limits were shown; the tallest scrolled"
