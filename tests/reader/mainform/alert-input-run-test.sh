#!/usr/bin/env bash
# Keys and taps given while an alert stands over the reading form are the alert's alone, in whole
# runs on the demo device (the KJV with the WEB below), headless. For each alert the form behind
# stays at Genesis 1 through RIGHT, RIGHT, a tap on the text beside the alert and one on the
# navigation bar, and only the alert's answer leaves it:
#  1. "No Strong's lexicon selected", from a tap on a Strong's number with no lexicon chosen;
#     once it is answered, RIGHT turns the form to Genesis 2 again;
#  2. "Please create a new bookmark category", from words dragged over in Highlight Mode's
#     choose-from-list way with no category of the Bible's own.
# Usage: alert-input-run-test.sh BUILD_DIR MKMODULE BIBLE
set -euo pipefail
build="$1"
mkmodule="$2"
bible="$3"
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)"
work="$build/tests/reader/mainform/alert-input-run"
root="$work/root"
export BIBLE_SOUND=off
source "$repo/scripts/scripted-run-common.sh"
"$repo/scripts/prepare-reading-device.sh" "$build" "$mkmodule" "$bible" "$root"
base="$work/device"
mv "$root" "$base"

# What is sent while the alert stands: keys that turn the chapter, a tap on the first pane's
# text above the alert, and a tap on the navigation bar.
behind="key RIGHT
key RIGHT
tap 120 40
tap 93 307"
# alert_run NAME ALERT_ID OPENING: a run on a fresh copy of the device that opens the alert by
# the opening steps, checks that it stands in front, sends $behind and snapshots the screen.
alert_run() {
  local name="$1" alert="$2" opening="$3" after="${4:-}"
  rm -rf "$root"
  cp -a "$base" "$root"
  run "$name" "snapshot $work/$name-before.png
showboxes
$opening
check
$behind
snapshot $work/$name-behind.png
$after"
  grep -q "^check: dialog $alert " "$work/$name.out" ||
    fail "$name: alert $alert did not stand in front: $(grep '^check' "$work/$name.out")"
  awk '/^snapshot: / { n++ } n == 1 && /^pane1: /' "$work/$name.out" > "$work/$name-before.lines"
  awk '/^snapshot: / { n++ } n == 2 && /^pane1: /' "$work/$name.out" > "$work/$name-behind.lines"
  [ -s "$work/$name-before.lines" ] || fail "$name: the first snapshot shows no text"
  cmp -s "$work/$name-before.lines" "$work/$name-behind.lines" ||
    fail "$name: the form behind the alert moved: $(head -1 "$work/$name-behind.lines")"
  awk '/^snapshot: / { n++ } n <= 1 && /^shown: /' "$work/$name.out" | grep -qv '^shown: KJVB 1 1 1$' &&
    fail "$name: the form behind the alert showed another place: $(grep '^shown: ' "$work/$name.out")"
  true
}

echo "1. No Strong's lexicon selected"
rm -rf "$root"
cp -a "$base" "$root"
run start "snapshot $work/start.png"
read -r gx gy <<<"$(last_snapshot "$work/start.out" | awk '$1 == "link:" && $2 == "pane1" && $3 == 7 { print $4, $5; exit }')"
[ -n "${gy:-}" ] || fail "Genesis 1 shows no Strong's number in the first pane"
alert_run lexicon 1018 "tap $gx $gy" "key RETURN
key RIGHT
snapshot $work/lexicon-answered.png"
awk '/^snapshot: / { n++ } n == 2' "$work/lexicon.out" | grep -q '^shown: KJVB 1 2 1$' ||
  fail "RIGHT after the alert was answered did not turn to Genesis 2: $(grep '^shown: ' "$work/lexicon.out")"

echo "2. Please create a new bookmark category"
alert_run category 1038 "$choosing_highlight"
echo "keys and taps sent while an alert stood left the form behind it as it was; snapshots in $work"
