#!/usr/bin/env bash
# Direct verse entry in a whole run on the demo device, headless, a snapshot after every key and
# the program's report of the labels and the place each snapshot shows:
#  1. J, O, H, 3, 1, 6 typed on Genesis 1: the book field echoes "J-" and "Jo-" with the books
#     offered below, H makes the name unique, 3 fills the chapter field of John, 16 lands on
#     John 3:16, whose line heads pane 1;
#  2. a letter no book has sounds the error tone and leaves the place as it was;
#  3. J and then Tab: Joshua at John's chapter, then the entry ends and the labels are the
#     place's again;
#  4. J typed, John tapped among the suggestions: John at the current chapter, the entry over;
#  5. J, O, H, N and the numeric pad's 3, 1, 6: John 3:16 at the head of pane 1;
#  6. F1 and F3, whose codes are those of the characters p and r, type no letter: the place stays.
# Usage: verse-entry-run-test.sh BUILD_DIR MKMODULE BIBLE
set -euo pipefail
build="$1"
mkmodule="$2"
bible="$3"
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)"
work="$build/tests/reader/mainform/verse-entry-run"
root="$work/root"
# The tone is asked for and found, but nothing is played on the test machine.
export BIBLE_SOUND=off
source "$repo/scripts/scripted-run-common.sh"
"$repo/scripts/prepare-reading-device.sh" "$build" "$mkmodule" "$bible" "$root"
[ -s "$root/Windows/sndZELError.wav" ] || fail "the demo device has no error tone"
# The labels of the snapshot that NAME.png was taken for.
labels_at() {  # OUT NAME
  awk -v shot="$work/$2.png" '$1 == "snapshot:" { take = ($2 == shot) } take && $1 == "labels:" { sub(/^labels: /, ""); print; exit }' "$1"
}
# Keys as the keyboard gives them: letters by name, digits by their codes.
typed() {  # NAME KEY...
  local name="$1" steps="" i=0
  shift
  for key in "$@"; do
    i=$((i + 1))
    steps+="key $key
snapshot $work/$name-$i.png
"
  done
  printf '%s' "$steps"
}

echo "1. JOH316 typed on Genesis 1"
run john316 "$(typed john316 J O H 51 49 54)"
for i in 1 2 3 4 5 6; do [ -s "$work/john316-$i.png" ] || fail "no snapshot after key $i"; done
[[ "$(labels_at "$work/john316.out" john316-1)" == "J- 1 : 1 "* ]] || fail "J shows $(labels_at "$work/john316.out" john316-1)"
[[ "$(labels_at "$work/john316.out" john316-2)" == "Jo- 1 : 1 "* ]] || fail "JO shows $(labels_at "$work/john316.out" john316-2)"
[[ "$(labels_at "$work/john316.out" john316-3)" == "John 1 : 1 "* ]] || fail "JOH shows $(labels_at "$work/john316.out" john316-3)"
[[ "$(labels_at "$work/john316.out" john316-4)" == "John 3 : - "* ]] || fail "3 shows $(labels_at "$work/john316.out" john316-4)"
[[ "$(labels_at "$work/john316.out" john316-6)" == "John 3 : 16 "* ]] || fail "316 shows $(labels_at "$work/john316.out" john316-6)"
grep -q '^shown: KJVB 6 1 1$' "$work/john316.out" || fail "J did not go to Joshua"
grep -q '^shown: KJVB 43 1 1$' "$work/john316.out" || fail "JOH did not go to John"
tail -n 1 <(grep '^shown: ' "$work/john316.out") | grep -q '^shown: KJVB 43 3 16$' ||
  fail "the run did not end on John 3:16: $(grep '^shown' "$work/john316.out" | tail -n 1)"
# The last snapshot's first pane starts with the line that holds verse 16's number, the verse
# the entry went to; the verse runs on from there (the number may end a line after verse 15).
top="$(last_snapshot "$work/john316.out" | grep '^pane1: ' | head -n 2)"
first="$(head -n 1 <<<"$top")"
[[ "$first" =~ ^pane1:\ (.*[^0-9])?16([^0-9]|$) && "$(tr '\n' ' ' <<<"$top")" =~ 16[^0-9].*For.*God ]] ||
  fail "pane 1 does not start at John 3:16: $top"

echo "2. a letter no book has"
run refused "$(typed refused X)"
# The program starts again where the last run left it.
[ "$(grep '^shown: ' "$work/refused.out" | tail -n 1)" = "shown: KJVB 43 3 16" ] ||
  fail "a refused letter moved the place: $(grep '^shown' "$work/refused.out" | tail -n 1)"
[[ "$(labels_at "$work/refused.out" refused-1)" == "John 3 : 16 "* ]] || fail "X shows $(labels_at "$work/refused.out" refused-1)"

echo "3. another key ends the entry"
run ended "$(typed ended J TAB)"
[[ "$(labels_at "$work/ended.out" ended-1)" == "J- "* ]] || fail "J shows $(labels_at "$work/ended.out" ended-1)"
[[ "$(labels_at "$work/ended.out" ended-2)" == "Josh 3 : 1 "* ]] || fail "Tab left $(labels_at "$work/ended.out" ended-2)"
echo "4. a book picked from the suggestions"
run offered "$(typed offered J)"
read -r x y w h <<<"$(awk '$1 == "suggestion:" && $2 == 42 { print $3, $4, $5, $6; exit }' "$work/offered.out")"
[ -n "${h:-}" ] || fail "J offered no John: $(grep '^suggestion' "$work/offered.out" | tr '\n' ' ')"
[ "$(grep -c '^suggestion: ' "$work/offered.out")" -eq 12 ] || fail "J did not offer the twelve J books"
# Each run is a new start: J again (Joshua 3 again), then the tap.
run picked "key J
tap $((x + w / 2)) $((y + h / 2))
snapshot $work/picked.png"
# Joshua 3 was current: John at its chapter, the entry over.
[ "$(grep '^shown: ' "$work/picked.out" | tail -n 1)" = "shown: KJVB 43 3 1" ] ||
  fail "the pick did not show John 3: $(grep '^shown' "$work/picked.out" | tail -n 1)"
[[ "$(labels_at "$work/picked.out" picked)" == "John 3 : 1 "* ]] || fail "the pick shows $(labels_at "$work/picked.out" picked)"
grep -q '^suggestion: ' "$work/picked.out" && fail "the suggestions stayed after the pick"

echo "5. JOHN and the numeric pad's 3 1 6"
# The pad's digits are the virtual keys 96 to 105.
run keypad "$(typed keypad J O H N 99 97 102)"
[[ "$(labels_at "$work/keypad.out" keypad-5)" == "John 3 : - "* ]] || fail "the pad's 3 shows $(labels_at "$work/keypad.out" keypad-5)"
[[ "$(labels_at "$work/keypad.out" keypad-7)" == "John 3 : 16 "* ]] || fail "the pad's 316 shows $(labels_at "$work/keypad.out" keypad-7)"
[ "$(grep '^shown: ' "$work/keypad.out" | tail -n 1)" = "shown: KJVB 43 3 16" ] ||
  fail "JOHN and the pad's 316 did not land on John 3:16: $(grep '^shown' "$work/keypad.out" | tail -n 1)"
top="$(last_snapshot "$work/keypad.out" | grep '^pane1: ' | head -n 2)"
[[ "$(head -n 1 <<<"$top")" =~ ^pane1:\ (.*[^0-9])?16([^0-9]|$) && "$(tr '\n' ' ' <<<"$top")" =~ 16[^0-9].*For.*God ]] ||
  fail "pane 1 does not start at John 3:16 after the pad's digits: $top"

echo "6. the function keys type no letter"
run function "$(typed function F1 F3)"
for i in 1 2; do
  [[ "$(labels_at "$work/function.out" function-$i)" == "John 3 : 16 "* ]] ||
    fail "function key $i shows $(labels_at "$work/function.out" function-$i)"
done
[ "$(grep '^shown: ' "$work/function.out" | tail -n 1)" = "shown: KJVB 43 3 16" ] ||
  fail "a function key moved the place: $(grep '^shown' "$work/function.out" | tail -n 1)"
echo "all runs passed; snapshots in $work"
