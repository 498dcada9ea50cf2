#!/usr/bin/env bash
# Makes a device that opens the reading form in split view: the demo KJV, WEB and WEB companion
# (built by the demo script), listed by a first start of bible, which scans the storage, and
# chosen in its Activate Books by scripted taps. Scripted runs start on it at Genesis 1.
#   prepare-reading-device.sh BUILD_DIR MKMODULE BIBLE ROOT
set -euo pipefail
build="$1"
mkmodule="$2"
bible="$3"
root="$4"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$here/make-demo-content.sh" --bibles-only --build "$build" --root "$root" --mkmodule "$mkmodule" > /dev/null
# The first start scans the storage and offers Activate Books, where the WEB is ticked as the
# complementary Bible with its cross references, as a person taps them (the first tap shows the
# row's tip and the hint; the KJV is the Bible already); Enter is Done.
cat > "$root/scan.script" <<'STEPS'
tap 100 146
tap 100 146
tap 120 162
key RETURN
quit
STEPS
timeout 120 "$bible" --root="$root" --display=headless --script="$root/scan.script" > "$root/scan.out"
rm "$root/scan.script"
grep -q '^form: 1100' "$root/scan.out" || { echo "the first start did not offer Activate Books" >&2; exit 1; }
grep -q '^shown: KJVB 1 1 1$' "$root/scan.out" || { echo "Done in Activate Books did not open the KJV" >&2; exit 1; }
rm "$root/scan.out"
# The selection as the taps left it: the KJV, the WEB beside it and the WEB's companion.
grep -qi '^"Preferences"=hex:\([0-9a-f][0-9a-f],\)\{4\}42,56,4a,4b,00,00,00,00,42,42,45,57,58,42,45,57,' "$root/.registry.reg" ||
  { echo "Activate Books did not store the KJV with the WEB and its companion" >&2; exit 1; }
