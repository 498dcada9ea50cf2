#!/usr/bin/env bash
# Whole runs of the reading form's moves and command toolbar with --script on the demo device
# (the KJV and the WEB in split view, built by the demo script from Debian's packages), headless,
# a snapshot after every step and the program's report of what each shows:
#  1. the toolbar's footnote switch tapped: the WEB's footnote mark goes and the picture turns
#     to "off"; tapped again, both come back;
#  2. the Strong's switch tapped: the numbers leave the KJV's lines;
#  3. the right arrow, chapter by chapter, from Genesis 1 to Genesis 50 and over the book
#     boundary to Exodus 1; the up arrow in split view from Exodus 1:1 back to Genesis 50:26.
# Each run starts where the one before left the program (place and settings).
# Usage: command-bar-run-test.sh BUILD_DIR MKMODULE BIBLE
set -euo pipefail
build="$1"
mkmodule="$2"
bible="$3"
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)"
work="$build/tests/reader/mainform/command-bar-run"
root="$work/root"
source "$repo/scripts/scripted-run-common.sh"
"$repo/scripts/prepare-reading-device.sh" "$build" "$mkmodule" "$bible" "$root"
# The toolbar at the top of the display (the u32 at byte 296 of the stored preferences).
awk '/^"Preferences"=hex:/ {
    sub(/^"Preferences"=hex:/, ""); m = split($0, b, ",")
    b[297] = "00"; b[298] = "00"; b[299] = "00"; b[300] = "00"
    out = b[1]; for (i = 2; i <= m; i++) out = out "," b[i]
    print "\"Preferences\"=hex:" out; next
  }
  { print }' "$root/.registry.reg" > "$root/.registry.reg.new"
mv "$root/.registry.reg.new" "$root/.registry.reg"

last_shown() { grep '^shown: ' "$1" | tail -n 1; }
# The centre of a toolbar button in the last snapshot, and its picture: "X Y PICTURE".
button() {  # OUT ID
  last_snapshot "$1" | awk -v id="$2" '$1 == "button:" && $2 == id { print $4 + int($6 / 2), $5 + int($7 / 2), $3 }'
}
rights() { for _ in $(seq 1 "$1"); do echo "key RIGHT"; done; }

echo "1. the footnote switch, off and on"
run start "snapshot $work/start.png"
read -r x y picture <<<"$(button "$work/start.out" 34767)" || true
[ "${picture:-}" = 1258 ] || fail "the footnote switch is not shown as on: '${picture:-}'"
last_snapshot "$work/start.out" | grep -q '^link: pane2 4 ' || fail "no footnote mark in the WEB's Genesis 1"
run footnotes-off "tap $x $y
snapshot $work/footnotes-off.png"
[ "$(button "$work/footnotes-off.out" 34767 | cut -d' ' -f3)" = 1260 ] || fail "the switch's picture did not turn off"
! last_snapshot "$work/footnotes-off.out" | grep -q '^link: pane2 4 ' || fail "the footnote mark is still shown"
run footnotes-on "tap $x $y
snapshot $work/footnotes-on.png"
[ "$(button "$work/footnotes-on.out" 34767 | cut -d' ' -f3)" = 1258 ] || fail "the switch's picture did not turn on"
last_snapshot "$work/footnotes-on.out" | grep -q '^link: pane2 4 ' || fail "the footnote mark did not come back"

echo "2. the Strong's switch"
last_snapshot "$work/footnotes-on.out" | grep -q '^pane1: .*{H[0-9]*}' || fail "the KJV shows no Strong's numbers"
read -r x y picture <<<"$(button "$work/footnotes-on.out" 34765)" || true
[ "${picture:-}" = 1250 ] || fail "the Strong's switch is not shown as on: '${picture:-}'"
run strongs-off "tap $x $y
snapshot $work/strongs-off.png"
[ "$(button "$work/strongs-off.out" 34765 | cut -d' ' -f3)" = 1248 ] || fail "the Strong's picture did not turn off"
! last_snapshot "$work/strongs-off.out" | grep -q '^pane1: .*{H[0-9]*}' || fail "Strong's numbers are still shown"
echo "3. chapter by chapter to Exodus, and a verse back into Genesis"
run chapters "$(rights 49)
snapshot $work/genesis50.png
key RIGHT
snapshot $work/exodus1.png
key UP
snapshot $work/genesis50-26.png"
grep -q '^shown: KJVB 1 50 1$' "$work/chapters.out" || fail "the right arrow did not reach Genesis 50"
awk '/^snapshot: .*exodus1.png/ { found = 1 } found && /^pane1: / { print; exit }' "$work/chapters.out" |
  grep -q '^pane1: Exodus 1$' || fail "the step over the book boundary did not show Exodus 1"
[ "$(last_shown "$work/chapters.out")" = "shown: KJVB 1 50 26" ] ||
  fail "the up arrow on Exodus 1:1 did not go to Genesis 50:26: $(last_shown "$work/chapters.out")"
for picture in genesis50 exodus1 genesis50-26; do [ -s "$work/$picture.png" ] || fail "no snapshot $picture"; done

echo "all runs passed; snapshots in $work"
