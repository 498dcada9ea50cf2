#!/usr/bin/env bash
# A whole run of the real bible, headless, on the demo device whose notes database lost count
# of its records (two categories and two notes, the header counting one record):
#  1. the start shows the damage alert over Genesis 1, naming the copy kept beside the file; OK
#     closes it; the copy holds the damaged bytes and the notes database all its records again;
#  2. the next start shows Genesis 1 as the first run left it after OK: no alert, no second copy.
# Usage: damaged-notes-run-test.sh BUILD_DIR MKMODULE BIBLE
set -euo pipefail
build="$1"
mkmodule="$2"
bible="$3"
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)"
work="$build/tests/reader/app/damaged-notes-run"
root="$work/root"
source "$repo/scripts/scripted-run-common.sh"
"$repo/scripts/prepare-reading-device.sh" "$build" "$mkmodule" "$bible" "$root"
notes="$root/My Documents/Orvane/BibleNotesDB.pdb"
[ -s "$notes" ] || fail "the demo device has no notes database"

# The header of the program's own notes database, then a record count of 1 over three entries:
# the names "General" and "Work", a note of category 0 and one of category 1.
header="$(head -c 72 "$notes" | od -An -tx1 -v | tr -d ' \n')"
{
  printf '%s' "$header" | sed 's/../\\x&/g' | xargs -0 printf
  printf '\x00\x00\x00\x00\x00\x01'
  printf '\x00\x00\x00\x66\x00\x00\x00\x01\x00\x00\x00\x7c\x00\x00\x00\x02\x00\x00\x00\x96\x00\x00\x00\x03'
  printf '\x16\x00\xff\xff\x02\x00\x0d\x00General\x00Work\x00\x00'
  printf '\x1a\x00\x01\x00\x00\x00\x11\x00In the beginning\x00\x00'
  printf '\x0e\x00\x02\x00\x01\x00\x06\x00light\x00'
} > "$work/damaged.pdb"
cp "$work/damaged.pdb" "$notes"

echo "1. the start tells of the damage once, over Genesis 1"
run first "snapshot $work/alert.png
key RETURN
snapshot $work/after.png"
grep -q '^shown: KJVB 1 1 1$' "$work/first.out" || fail "the start did not show Genesis 1: $(cat "$work/first.out")"
[ -s "$work/alert.png" ] && [ -s "$work/after.png" ] || fail "the first run wrote no snapshots"
! cmp -s "$work/alert.png" "$work/after.png" || fail "no alert stood over the reading form"
cmp -s "$notes.bak" "$work/damaged.pdb" || fail "the copy kept is not the damaged file"
[ "$(od -An -tu1 -j76 -N2 "$notes" | tr -s ' ')" = " 0 3" ] || fail "the notes database did not get its records back"
grep -qa 'In the beginning' "$notes" && grep -qa 'light' "$notes" || fail "a note was lost"

echo "2. the next start says nothing more"
run second "snapshot $work/next.png"
cmp -s "$work/after.png" "$work/next.png" || fail "the next start did not show the screen the first left"
[ ! -e "$notes.1.bak" ] || fail "the next start kept a second copy"
echo "PASSED"
