#!/usr/bin/env bash
# A first start of the real bible on a device holding only the KJV of Debian's package, with
# no database list and nothing chosen, driven by --script, headless, a snapshot after every step:
#  1. the start scans the storage and offers the KJV in Activate Books;
#  2. the KJV ticked and Done: the KJV opens;
#  3. John 3:16 picked in Select Verse (book, chapter and verse grids): the pane starts there.
# Usage: choose-bible-run-test.sh BUILD_DIR MKMODULE BIBLE
set -euo pipefail
build="$1"
mkmodule="$2"
bible="$3"
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)"
work="$build/tests/reader/navigation/choose-bible-run"
source "$repo/scripts/scripted-run-common.sh"

root="$work/root"
folder="$root/My Documents/Orvane"
"$repo/tests/reader/run/make-kjv-device.sh" "$build" "$mkmodule" "$root"

# The Bible row of Activate Books; Done by the Enter key (its default button); the Bible menu,
# its Edit cascade and Select Verse; then John, chapter 3 and verse 16 in the grids.
cat > "$work/run.script" <<STEPS
snapshot $work/1-activate-books.png
tap 100 65
snapshot $work/2-kjv-ticked.png
key RETURN
snapshot $work/3-kjv-open.png
tap 20 308
tap 30 262
tap 120 155
snapshot $work/4-select-verse.png
tap 140 233
snapshot $work/5-john.png
tap 60 73
snapshot $work/6-john-3.png
tap 129 89
snapshot $work/7-john-3-16.png
quit
STEPS
timeout 120 "$bible" --root="$root" --display=headless --script="$work/run.script" > "$work/run.out" 2> "$work/run.err" ||
  { cat "$work/run.err" >&2; fail "the run ended with status $?"; }
for n in 1-activate-books 2-kjv-ticked 3-kjv-open 4-select-verse 5-john 6-john-3 7-john-3-16; do
  [ -s "$work/$n.png" ] || fail "no snapshot $n"
done

echo "1. the first start scans and offers the KJV"
grep -q '^form: 1100$' "$work/run.out" || fail "the start did not offer Activate Books: $(grep '^form' "$work/run.out")"
grep -qaF 'KJV.pdb' "$folder/VADa DbDatabase.pdb" || fail "the scan did not list the KJV"
first_shown="$(grep -n '^shown: ' "$work/run.out" | head -1)"
first_snapshot="$(grep -n '^snapshot: ' "$work/run.out" | sed -n 2p)"
[ "${first_shown%%:*}" -gt "${first_snapshot%%:*}" ] || fail "a Bible opened before Done"

echo "2. Done opens the KJV"
grep -q '^shown: KJVB 1 1 1$' "$work/run.out" || fail "Done did not open the KJV: $(grep '^shown' "$work/run.out")"

echo "3. John 3:16 picked in Select Verse"
grep -q '^form: 1200$' "$work/run.out" || fail "Select Verse did not open"
grep -q '^shown: KJVB 43 3 16$' "$work/run.out" || fail "John 3:16 was not shown: $(grep '^shown' "$work/run.out")"
# The last snapshot's first pane begins at the verse: its words as the module has them.
words="$(awk '/^snapshot: / { block = "" } /^pane1: / { block = block " " substr($0, 8) } END { print block }' \
  "$work/run.out" | sed -E 's/\{[GH][0-9]+\}//g' | tr -s ' ')"
[[ "$words" == *"For God so loved the world"* ]] || fail "the pane does not show John 3:16: $words"
echo "the first start chose the KJV and reached John 3:16; snapshots in $work"
