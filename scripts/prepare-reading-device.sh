#!/usr/bin/env bash
# Makes a device that opens the reading form in split view: the demo KJV, WEB and WEB companion
# (built by the demo script), listed by a first start of bible, which scans the storage, and a
# stored selection naming the three. Scripted runs start on it at Genesis 1.
#   prepare-reading-device.sh BUILD_DIR MKMODULE BIBLE ROOT
set -euo pipefail
build="$1"
mkmodule="$2"
bible="$3"
root="$4"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$here/make-demo-content.sh" --bibles-only --build "$build" --root "$root" --mkmodule "$mkmodule" > /dev/null
printf 'quit\n' > "$root/scan.script"
timeout 120 "$bible" --root="$root" --display=headless --script="$root/scan.script" > "$root/scan.out"
rm "$root/scan.script"
grep -q '^form: 1100' "$root/scan.out" || { echo "the first start did not offer Activate Books" >&2; exit 1; }
rm "$root/scan.out"
# KJVB, no companion, WEBB, WEBX: the first 16 bytes of the selection at byte 4 of the record.
selection="42,56,4a,4b,00,00,00,00,42,42,45,57,58,42,45,57"
awk -v SEL="$selection" -f "$here/store-selection.awk" "$root/.registry.reg" > "$root/.registry.reg.new"
mv "$root/.registry.reg.new" "$root/.registry.reg"
