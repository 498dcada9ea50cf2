#!/usr/bin/env bash
# Whole runs of the real bible, headless, on the demo device with named pipes among its modules
# (no program ever writes to them), where an open that waits would hold the start for ever:
#  1. the start of a device that chose its Bibles shows Genesis 1, passing over the pipes;
#  2. the first start of a fresh device scans past the pipes and offers Activate Books, whose
#     Done opens the KJV.
# Usage: pipe-in-content-run-test.sh BUILD_DIR MKMODULE BIBLE
set -euo pipefail
build="$1"
mkmodule="$2"
bible="$3"
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)"
work="$build/tests/reader/app/pipe-in-content-run"
root="$work/root"
source "$repo/scripts/scripted-run-common.sh"
"$repo/scripts/prepare-reading-device.sh" "$build" "$mkmodule" "$bible" "$root"
content="$root/My Documents/Orvane"
add_pipes() {
  mkfifo "$1/Pipe.pdb" "$1/ZZPIPE.PDB"
  mkdir -p "$1/Sub"
  mkfifo "$1/Sub/Deeper.pdb"
}
add_pipes "$content"

echo "1. a start with pipes among the modules shows Genesis 1"
run start "snapshot $work/start.png"
grep -q '^shown: KJVB 1 1 1$' "$work/start.out" || fail "the start did not show Genesis 1: $(cat "$work/start.out")"
[ -p "$content/Pipe.pdb" ] || fail "the pipe was replaced"

echo "2. the first start of a fresh device scans past them"
fresh="$work/fresh"
rm -rf "$fresh"
mkdir -p "$fresh/My Documents/Orvane"
cp "$content/KJV.pdb" "$fresh/My Documents/Orvane/"
add_pipes "$fresh/My Documents/Orvane"
root="$fresh"
run first "key RETURN"
grep -q '^form: 1100' "$work/first.out" || fail "the first start offered no Activate Books: $(cat "$work/first.out")"
grep -q '^shown: KJVB 1 1 1$' "$work/first.out" || fail "Done did not open the KJV: $(cat "$work/first.out")"
echo "PASSED"
