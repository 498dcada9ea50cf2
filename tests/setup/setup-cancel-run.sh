#!/usr/bin/env bash
# A copy cancelled halfway in a scripted run, as a person cancels it: the copy of a large module
# takes the link's time, so the run sees its progress move, taps Cancel while it runs, and the
# page then says the files are not copied, with nothing of the module left on the device.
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
# Start, Next on the selection and on the storage page; the page's Cancel once the copy runs.
cat > "$work/cancel.script" <<STEPS
tap 476 528
tap 476 528
tap 476 528
snapshot $pictures/setup-copy-running.png
tap 543 346
wait 1000
snapshot $pictures/setup-copy-cancelled.png
quit
STEPS
status=0
timeout 120 "$setup" --root="$work/device" --source="$work/installer" --display=headless \
  --script="$work/cancel.script" > "$work/cancel.out" 2> "$work/cancel.err" || status=$?
[ "$status" = 1 ] || fail "a cancelled copy ended with status $status: $(cat "$work/cancel.err")"
[ ! -s "$work/cancel.err" ] || fail "a cancel showed a message: $(cat "$work/cancel.err")"
report() { awk -v n="$1" '/^snapshot: / { i++ } i == n' "$work/cancel.out"; }
report 1 | grep -qx 'page: 106' || fail "the first snapshot is not of the copy page: $(report 1)"
running="$(report 1 | sed -n 's/^progress: 1007 //p')"
[ "${running:-0}" -gt 0 ] && [ "$running" -lt 100 ] || fail "the copy's bar did not move while it ran: ${running:-none}"
report 2 | grep -qx 'text: 1006 Files are not copied!' || fail "the cancelled copy says: $(report 2 | grep '^text: 1006')"
report 2 | grep -qx 'progress: 1007 0' || fail "the bar was not reset after the cancel"
[ -z "$(find "$work/device" -type f -name 'large*')" ] || fail "the device holds: $(find "$work/device" -type f)"
echo "the copy ran to $running%, was cancelled there, and left nothing on the device"
