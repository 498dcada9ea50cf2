#!/usr/bin/env bash
# Makes the README's pictures: bible, headless on the demo device in split view (the KJV above,
# the WEB below), chooses John 3 through the Bible menu's Select Verse and snapshots the screen
# into docs/reading-form.png; the concordance mode's result for "faith" and the Greek lexicon's
# popup of John 3:16's G25, as the scripted runs of those tests show them, into
# docs/concordance-result.png and docs/lexicon-popup.png. Run from anywhere after a build (build
# tree: <repo>/build or $1).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
repo="$(dirname "$here")"
build="${1:-$repo/build}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
bible="$build/reader/main/bible"
"$here/prepare-reading-device.sh" "$build" "$build/tools/mkmodule/mkmodule" "$bible" "$work/root"
# The menu button, Edit, Select Verse...; John, chapter 3, verse 1.
cat > "$work/john3.script" <<STEPS
tap 20 308
tap 30 262
tap 120 155
tap 140 233
tap 60 73
tap 14 73
snapshot $repo/docs/reading-form.png
quit
STEPS
timeout 120 "$bible" --root="$work/root" --display=headless --script="$work/john3.script" > "$work/john3.out"
grep -q '^shown: KJVB 43 3 1$' "$work/john3.out" || { echo "John 3 was not shown" >&2; exit 1; }
echo "$repo/docs/reading-form.png"
mkmodule="$build/tools/mkmodule/mkmodule" devreg="$build/tools/devreg/devreg"
"$repo/tests/study/concordance/concordance-run-test.sh" "$build" "$mkmodule" "$bible" "$devreg" > "$work/concordance.log" ||
  { cat "$work/concordance.log" >&2; exit 1; }
cp "$build/tests/study/concordance/concordance-run/3-found.png" "$repo/docs/concordance-result.png"
echo "$repo/docs/concordance-result.png"
"$repo/tests/study/modules/study-run-test.sh" "$build" "$mkmodule" "$bible" "$devreg" > "$work/study.log" ||
  { cat "$work/study.log" >&2; exit 1; }
cp "$build/tests/study/modules/study-run/1-g25.png" "$repo/docs/lexicon-popup.png"
echo "$repo/docs/lexicon-popup.png"
