#!/usr/bin/env bash
# The split view kept, in whole runs on the demo device (the KJV with the WEB below), headless:
#  1. JOHN316 typed: both panes at John 3:16;
#  2. a start again: both panes at John 3:16 as they were left;
#  3. Add Ribbon Mark from the Read menu: the ribbon's chapter fills the first pane alone, and a
#     reference typed there (ROM828) goes to Romans 8:28 in both panes again;
#  4. the second pane's close box: the first pane alone, no control of the closed pane left on
#     the screen (the screen check), and the same at the next start;
#  5. the first pane's reopen button brings the second pane back at the same place;
#  6. on the closed pane's device, the complementary Bible unticked and ticked again in Activate
#     Books and Done bring it back too.
# Usage: split-view-run-test.sh BUILD_DIR MKMODULE BIBLE
set -euo pipefail
build="$1"
mkmodule="$2"
bible="$3"
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)"
work="$build/tests/reader/mainform/split-view-run"
root="$work/root"
export BIBLE_SOUND=off
source "$repo/scripts/scripted-run-common.sh"
"$repo/scripts/prepare-reading-device.sh" "$build" "$mkmodule" "$bible" "$root"
# The first two lines a pane shows in the run's last snapshot.
pane_top() {  # OUT PANE
  last_snapshot "$1" | grep "^$2: " | head -2
}
both_at() {  # OUT PATTERN: both panes' first two lines, joined, hold the verse's number and words
  for pane in pane1 pane2; do
    pane_top "$1" "$pane" | tr '\n' ' ' | grep -qE "$2" ||
      fail "$pane of $(basename "$1") is not at '$2': $(pane_top "$1" "$pane")"
  done
}

echo "1. JOHN316 typed in split view"
run typed "$(keys J O H N 3 1 6)
snapshot $work/1-typed.png"
grep -q '^shown: KJVB 43 3 16$' "$work/typed.out" || fail "JOHN316 did not show John 3:16: $(grep '^shown' "$work/typed.out")"
both_at "$work/typed.out" '16.*For\{G1063\}'

echo "2. the next start shows both panes where they were"
run again "snapshot $work/2-again.png"
grep -q '^shown: KJVB 43 3 16$' "$work/again.out" || fail "the start did not open at John 3:16"
for pane in pane1 pane2; do
  [ "$(pane_top "$work/again.out" "$pane")" = "$(pane_top "$work/typed.out" "$pane")" ] ||
    fail "$pane came back elsewhere: '$(pane_top "$work/again.out" "$pane")'"
done

echo "3. Add Ribbon Mark shows the first pane alone; ROM828 typed at the ribbon splits it again"
# The Bible menu, its Read cascade, Add Ribbon Mark.
run ribbon "tap 20 308
tap 30 222
tap 130 281
snapshot $work/3-ribbon.png
$(keys R O M 8 2 8)
snapshot $work/3-romans.png"
awk '/^snapshot: / { n++ } n == 1' "$work/ribbon.out" > "$work/ribbon-1.out"
grep -q '^pane2: ' "$work/ribbon-1.out" && fail "the ribbon's place filled the second pane"
pane_top "$work/ribbon-1.out" pane1 | tr '\n' ' ' | grep -qE '16.*For\{G1063\}' ||
  fail "the ribbon's place is not John 3:16: $(pane_top "$work/ribbon-1.out" pane1)"
grep -q '^shown: KJVB 45 8 28$' "$work/ribbon.out" || fail "ROM828 at the ribbon did not show Romans 8:28: $(grep '^shown' "$work/ribbon.out")"
both_at "$work/ribbon.out" '28.(And|We)'
no_second_pane() {  # OUT: the run's last snapshot shows the first pane alone
  last_snapshot "$1" | grep -q '^pane1: ' || fail "$(basename "$1"): the first pane shows nothing"
  ! last_snapshot "$1" | grep -q '^pane2: ' || fail "$(basename "$1"): the second pane is still shown"
}

echo "4. the close box leaves the first pane alone and whole, also at the next start"
# Each run checks the screen: a control of the closed pane left on it fails the run.
run closed "tap 233 160
check
snapshot $work/4-closed.png"
no_second_pane "$work/closed.out"
run closed-again "check
snapshot $work/4-closed-again.png"
no_second_pane "$work/closed-again.out"
cp -a "$root" "$work/root-closed"

echo "5. the reopen button below the first pane's scroll bar brings the second pane back"
run reopened "tap 232 268
check
snapshot $work/5-reopened.png"
both_at "$work/reopened.out" '28.(And|We)'

echo "6. the complementary Bible ticked again in Activate Books brings the second pane back"
root="$work/root-closed"
# The Bible menu's Book cascade, Bible...; the Complementary Bible's head off and on; Done.
run reticked "tap 20 308
tap 30 282
tap 130 96
tap 70 114
tap 70 114
tap 209 278
check
snapshot $work/6-reticked.png"
both_at "$work/reticked.out" '28.(And|We)'
echo "the split view kept across a start, left for a ribbon's place, closed and opened again; snapshots in $work"
