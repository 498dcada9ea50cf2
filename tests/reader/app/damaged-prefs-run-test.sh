#!/usr/bin/env bash
# Whole runs of the real bible, headless, on the demo device (the KJV over the WEB) whose stored
# preference value "Preferences" or "Preferences1" was found 5,000 bytes longer than written:
#  1. the start tells of it once, over Genesis 1 in the two panes the record chose, naming the
#     copy kept beside the value; the copy holds the damaged value whole;
#  2. the record written at the stop has its chunks as they were written, none of them 0xFF;
#  3. the next start says nothing more and keeps no second copy.
# Usage: damaged-prefs-run-test.sh BUILD_DIR MKMODULE BIBLE
set -euo pipefail
build="$1"
mkmodule="$2"
bible="$3"
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)"
work="$build/tests/reader/app/damaged-prefs-run"
device="$work/device"
source "$repo/scripts/scripted-run-common.sh"
pixels() { python3 "$repo/tests/reader/run/png-pixels.py" "$@"; }
"$repo/scripts/prepare-reading-device.sh" "$build" "$mkmodule" "$bible" "$device"
# value NAME FILE: the hex bytes of a stored value, one line.
value() { grep "^\"$1\"=hex:" "$2" | cut -d: -f2-; }

for name in Preferences Preferences1; do
  echo "$name 5,000 bytes too long"
  root="$work/$name"
  rm -rf "$root"
  cp -a "$device" "$root"
  registry="$root/.registry.reg"
  written="$(value "$name" "$registry")"
  later="$(value Preferences2 "$registry")"
  awk -v NAME="\"$name\"=hex:" 'index($0, NAME) == 1 { s = $0; for (i = 0; i < 5000; i++) s = s ",ff"; print s; next }
                                { print }' "$registry" > "$registry.new"
  mv "$registry.new" "$registry"
  damaged="$(value "$name" "$registry")"

  run "$name-first" "snapshot $work/$name-alert.png
key RETURN
snapshot $work/$name-after.png"
  out="$work/$name-first.out"
  grep -q '^shown: KJVB 1 1 1$' "$out" || fail "$name: the start did not show Genesis 1: $(cat "$out")"
  grep -q '^pane2: ' "$out" || fail "$name: the WEB the record chose is not beside the KJV"
  # The alert's title band stands over the text of Genesis 1.
  [ "$(pixels "$work/$name-alert.png" count 12 68 228 84 0000A0)" -gt 2000 ] || fail "$name: no alert was drawn"
  [ "$(pixels "$work/$name-after.png" count 12 68 228 84 0000A0)" -eq 0 ] || fail "$name: the alert stayed after OK"
  [ "$(value "$name.bak" "$registry")" = "$damaged" ] || fail "$name: the copy kept is not the damaged value"
  # The run moves its own counters (the tap-mode history at byte 308): the settings before
  # them, the selection among them, come back as first written, the chunk at its own size.
  back="$(value "$name" "$registry")"
  [ "$(echo "$back" | tr ',' '\n' | wc -l)" -eq 2048 ] || fail "$name: the value written back is not one chunk long"
  [ "$(echo "$back" | cut -d, -f1-296)" = "$(echo "$written" | cut -d, -f1-296)" ] ||
    fail "$name: the value written back does not hold the settings first written"
  [ "$(value Preferences2 "$registry")" = "$later" ] || fail "$name: the last chunk changed"
  ! grep -q '=hex:ff\(,ff\)*$' "$registry" || fail "$name: a chunk was written back as 0xFF"

  run "$name-next" "snapshot $work/$name-next.png"
  cmp -s "$work/$name-after.png" "$work/$name-next.png" || fail "$name: the next start did not show the screen the first left"
  ! grep -q "^\"$name.1.bak\"" "$registry" || fail "$name: the next start kept a second copy"
done
echo "PASSED"
