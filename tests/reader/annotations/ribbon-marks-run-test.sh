#!/usr/bin/env bash
# Ribbon Marks tapped as a person taps it, in whole runs on the demo device (the KJV over the
# WEB), headless:
#  1. ribbons marked at John 3:16 and Romans 8:28 from the Read menu, then Psalm 23 typed;
#  2. Ribbon Marks opens with the first ribbon selected; a tap on the Romans row only selects it,
#     a second tap on it goes to Romans 8:28, in the first pane alone;
#  3. Ribbon Marks again: a tap on the row already selected goes to John 3:16 at once.
# Usage: ribbon-marks-run-test.sh BUILD_DIR MKMODULE BIBLE
set -euo pipefail
build="$1"
mkmodule="$2"
bible="$3"
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)"
work="$build/tests/reader/annotations/ribbon-marks-run"
root="$work/root"
export BIBLE_SOUND=off
source "$repo/scripts/scripted-run-common.sh"
"$repo/scripts/prepare-reading-device.sh" "$build" "$mkmodule" "$bible" "$root"
# The Bible menu and its Read cascade, then Add Ribbon Mark or Ribbon Marks...
read_menu="tap 20 308
tap 30 222"
add_ribbon="$read_menu
tap 130 281"
ribbon_marks="$read_menu
tap 130 263"
# The rows of the ribbons' list, as it stands below the title bar.
john_row="tap 60 33"
romans_row="tap 60 46"
# Whether the first two lines of pane 1 in the run's last snapshot, joined, hold the pattern.
pane1_top_holds() {  # OUT PATTERN
  last_snapshot "$1" | grep '^pane1: ' | head -n 2 | tr '\n' ' ' | grep -qE "$2"
}
# The last place shown before the snapshot NAME.png was taken, and after it.
shown_before() {  # OUT NAME
  awk -v shot="$work/$2.png" '$1 == "snapshot:" && $2 == shot { exit } $1 == "shown:" { last = $0 } END { print last }' "$1"
}

echo "1. two ribbons marked, then Psalm 23"
run marks "$(keys J O H N 3 1 6)
$add_ribbon
$(keys R O M 8 2 8)
$add_ribbon
$(keys P S 2 3)
snapshot $work/1-psalm.png"
tail -n 1 <(grep '^shown: ' "$work/marks.out") | grep -q '^shown: KJVB 19 23 1$' ||
  fail "the run did not end at Psalm 23: $(grep '^shown' "$work/marks.out" | tail -n 1)"

echo "2. a first tap on a row selects it, a second goes to its ribbon"
run second "$ribbon_marks
snapshot $work/2-open.png
$romans_row
snapshot $work/2-first.png
$romans_row
snapshot $work/2-second.png"
grep -q '^form: 2300$' "$work/second.out" || fail "Ribbon Marks did not open"
[ "$(shown_before "$work/second.out" 2-first)" = "shown: KJVB 19 23 1" ] ||
  fail "the first tap went somewhere: $(shown_before "$work/second.out" 2-first)"
[ "$(grep '^shown: ' "$work/second.out" | tail -n 1)" = "shown: KJVB 45 8 28" ] ||
  fail "the second tap did not go to Romans 8:28: $(grep '^shown' "$work/second.out" | tail -n 1)"
pane1_top_holds "$work/second.out" '28.*And' || fail "pane 1 is not at Romans 8:28"
last_snapshot "$work/second.out" | grep -q '^pane2: ' && fail "the ribbon's place filled the second pane"

echo "3. a tap on the row already selected goes to its ribbon at once"
run selected "$ribbon_marks
$john_row
snapshot $work/3-john.png"
[ "$(grep '^shown: ' "$work/selected.out" | tail -n 1)" = "shown: KJVB 43 3 16" ] ||
  fail "the tap on the selected row did not go to John 3:16: $(grep '^shown' "$work/selected.out" | tail -n 1)"
pane1_top_holds "$work/selected.out" '16.*For' || fail "pane 1 is not at John 3:16"
echo "all runs passed; snapshots in $work"
