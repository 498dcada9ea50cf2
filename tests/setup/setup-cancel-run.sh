#!/usr/bin/env bash
# A copy cancelled halfway in a scripted run, as a person cancels it: the copy of a large module
# takes the link's time, so the run sees its progress move, taps Cancel while it runs, and the
# page then says the files are not copied, with nothing of the module left on the device; the
# program closed during the copy stops it the same way, without a message.
# Usage: setup-cancel-run.sh SETUP WORK_DIR PICTURES
set -euo pipefail
setup="$1"
work="$(realpath -m "$2")"
pictures="$3"
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
source "$repo/scripts/scripted-run-common.sh"

rm -rf "$work"
mkdir -p "$work/installer" "$work/device" "$pictures"
# Four megabytes: four seconds over the link.
{ printf '<setupxmldata><database name="Large Bible"/></setupxmldata>'; head -c 4194304 /dev/zero | tr '\0' 'x'; } \
  > "$work/installer/large.pdb"
# stopped_copy NAME STEPS: Start, Next on the selection and on the storage page, a snapshot as
# the copy runs, then the steps; the run must end with status 1, nothing said, nothing left.
stopped_copy() {
  printf 'tap 476 528\ntap 476 528\ntap 476 528\nsnapshot %s\n%s\nquit\n' "$pictures/setup-copy-running.png" "$2" \
    > "$work/$1.script"
  local status=0
  timeout 120 "$setup" --root="$work/device" --source="$work/installer" --display=headless \
    --script="$work/$1.script" > "$work/$1.out" 2> "$work/$1.err" || status=$?
  [ "$status" = 1 ] || fail "$1: the stopped copy ended with status $status: $(cat "$work/$1.err")"
  [ ! -s "$work/$1.err" ] || fail "$1: stopping the copy said: $(cat "$work/$1.err")"
  [ -z "$(find "$work/device" -type f -name 'large*')" ] || fail "$1: the device holds: $(find "$work/device" -type f)"
}
# The page's Cancel once the copy runs.
stopped_copy cancel "tap 543 346
wait 1000
snapshot $pictures/setup-copy-cancelled.png"
report() { awk -v n="$1" '/^snapshot: / { i++ } i == n' "$work/cancel.out"; }
report 1 | grep -qx 'page: 106' || fail "the first snapshot is not of the copy page: $(report 1)"
running="$(report 1 | sed -n 's/^progress: 1007 //p')"
[ "${running:-0}" -gt 0 ] && [ "$running" -lt 100 ] || fail "the copy's bar did not move while it ran: ${running:-none}"
report 2 | grep -qx 'text: 1006 Files are not copied!' || fail "the cancelled copy says: $(report 2 | grep '^text: 1006')"
report 2 | grep -qx 'progress: 1007 0' || fail "the bar was not reset after the cancel"

# The program closed while the copy runs: no box blames the connection or the free space.
stopped_copy quit ""
grep -qx 'page: 106' "$work/quit.out" || fail "the quit did not come while the copy ran: $(cat "$work/quit.out")"
echo "the copy ran to $running%, was cancelled there, and left nothing on the device; a quit stopped it without a word"
