#!/usr/bin/env bash
# Activate Books as a new user meets it, in whole scripted runs of the real bible, headless, on a
# device holding the KJV and Nave's topics with the explorer program beside the reader:
#  1. the first start's Activate Books with the input panel raised and lowered by the menu bar's
#     keyboard button: Done, Scan and Close are drawn above the panel, then in their place
#     again, with nothing of the keyboard left; a tap on Done opens the KJV;
#  2. the explorer mode's Activate Books with a database's information shown: the buttons it
#     does not cover stay drawn.
# Usage: activate-books-run-test.sh BUILD_DIR MKMODULE BIBLE DEVREG
set -euo pipefail
build="$1"
mkmodule="$2"
bible="$3"
devreg="$4"
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)"
work="$build/tests/reader/navigation/activate-books-run"
source "$repo/scripts/scripted-run-common.sh"
pixels() { python3 "$repo/tests/reader/run/png-pixels.py" "$@"; }

base="$work/base"
"$repo/tests/reader/run/make-kjv-device.sh" "$build" "$mkmodule" "$base"
"$repo/scripts/make-demo-content.sh" --build "$build" --root "$base" --mkmodule "$mkmodule" --naves-only \
  > "$work/demo.log" 2>&1 || { cat "$work/demo.log" >&2; fail "the demo content was not built"; }
mkdir -p "$base/Program Files/Travene"
printf 'Stands for the explorer program on this device.\n' > "$base/Program Files/Travene/toln.exe"
"$devreg" --root="$base" 'HKEY_LOCAL_MACHINE\Software\ZEL\Common' tolnpath '\Program Files\Travene'

# The three buttons, Close, Scan and Done, each a grey face of 46 x 20 in a row ending at the
# right; TOP is the row's top on the screen.
buttons_drawn() {  # PICTURE TOP
  local left
  for left in 84 136 188; do
    [ "$(pixels "$1" count "$left" "$2" $((left + 45)) $(($2 + 19)) C0C0C0)" -gt 500 ] || return 1
  done
}
keyboard="tap 228 307"

echo "1. the input panel raised and lowered over the first start's Activate Books"
root="$work/first"
cp -r "$base" "$root"
run first "snapshot $work/1-open.png
$keyboard
snapshot $work/1-raised.png
$keyboard
snapshot $work/1-lowered.png
check
tap 211 279"
grep -q '^form: 1100$' "$work/first.out" || fail "the first start did not offer Activate Books"
buttons_drawn "$work/1-open.png" 269 || fail "Activate Books opened without its buttons"
buttons_drawn "$work/1-raised.png" 189 || fail "the buttons are not drawn above the raised panel"
buttons_drawn "$work/1-lowered.png" 269 || fail "the buttons are not drawn again once the panel is down"
# Below the list, left of the buttons and between them the form is white again: no key of the
# panel is left (the boxes' right and bottom edges lie outside them).
for box in "0 262 240 268" "0 268 84 293" "131 269 135 289" "183 269 187 289"; do
  read -r x0 y0 x1 y1 <<< "$box"
  [ "$(pixels "$work/1-lowered.png" count $box FFFFFF)" -eq $(((x1 - x0) * (y1 - y0))) ] ||
    fail "the lowered panel left its keys on the form at ($box)"
done
grep -q '^check fault' "$work/first.out" && fail "the screen check found faults: $(grep '^check fault' "$work/first.out")"
grep -q '^shown: KJVB 1 1 1$' "$work/first.out" || fail "a tap on Done did not open the KJV"

echo "2. the explorer mode's Activate Books with the information of Nave's topics shown"
root="$work/explorer"
cp -r "$base" "$root"
# The first tap on the row's name shows its tip, the second puts the tip away, the third
# chooses the row and shows its information under it.
run explorer "tap 80 66
tap 80 66
tap 80 66
snapshot $work/2-information.png" toln
grep -q '^form: 1100$' "$work/explorer.out" || fail "the explorer mode did not offer Activate Books"
[ "$(pixels "$work/2-information.png" count 0 70 239 100 FFFF00)" -gt 1000 ] ||
  fail "the information of Nave's topics is not shown"
buttons_drawn "$work/2-information.png" 269 || fail "the information hid the buttons it does not cover"
echo "Activate Books kept its buttons; snapshots in $work"
