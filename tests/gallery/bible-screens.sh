#!/usr/bin/env bash
# Draws bible's forms as the program shows them: scripted runs of the real program on the demo
# device (the KJV and the WEB in split view, the KJV's concordances), each opening one form the
# way a person does (menus, the navigation bar, the concordance's search) and snapshotting it
# over the gallery's template picture of that form. Each run must report that form opened.
# The ids drawn go to OUTPUT_FOLDER/from-runs.txt, one "ID NOTE" a line.
#   bible-screens.sh BUILD_DIR MKMODULE BIBLE DEVREG OUTPUT_FOLDER
set -euo pipefail
build="$1"
mkmodule="$2"
bible="$3"
devreg="$4"
out="$5"
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
work="$build/tests/gallery/bible-screens"
source "$repo/scripts/scripted-run-common.sh"

base="$work/device"
"$repo/scripts/prepare-reading-device.sh" "$build" "$mkmodule" "$bible" "$base" ||
  fail "the demo device was not made"
# The concordance program stands beside the reader, as the installer leaves it.
mkdir -p "$base/Program Files/Sendrel"
printf 'Stands for the concordance program on this device.\n' > "$base/Program Files/Sendrel/vesk.exe"
"$devreg" --root="$base" 'HKEY_LOCAL_MACHINE\Software\ZEL\Common' veskpath '\Program Files\Sendrel'

# The menu bar's Bible menu and its cascades, as they drop from the foot of the screen.
bible_menu="tap 20 308"
read_menu="$bible_menu
tap 30 222"
view_menu="$bible_menu
tap 30 242"
edit_menu="$bible_menu
tap 30 262"
book_menu="$bible_menu
tap 30 282"
# The concordance's Lookup field, typed into, and its search button.
search_faith="tap 110 225
text faith
tap 228 224"

: > "$out/from-runs.txt"
# screen ID NOTE STEPS [BIBLE ARGUMENTS...]: a run on a fresh copy of the device that takes the
# steps, snapshots the screen as dialog-ID.png and checks the program opened form ID last.
screen() {
  local id="$1" note="$2" steps="$3"
  shift 3
  root="$work/root-$id"
  rm -rf "$root"
  cp -a "$base" "$root"
  printf '%s\nsnapshot %s\nquit\n' "$steps" "$out/dialog-$id.png" > "$work/$id.script"
  timeout 120 "$bible" --root="$root" --display=headless --script="$work/$id.script" "$@" > "$work/$id.out" \
    2> "$work/$id.err" || { cat "$work/$id.err" >&2; fail "the run of form $id ended with status $?"; }
  [ "$(grep '^form: ' "$work/$id.out" | tail -1)" = "form: $id" ] ||
    fail "the run for form $id did not open it: $(grep '^form: ' "$work/$id.out" | tr '\n' ' ')"
  echo "$id $note" >> "$out/from-runs.txt"
  rm -rf "$root"
}

screen 1000 "Genesis 1, the KJV over the WEB" ""
screen 1100 "Book, Bible..." "$book_menu
tap 130 122"
screen 1200 "the book button of the navigation bar" "tap 67 307"
screen 1399 "Edit, View Preferences..." "$edit_menu
tap 130 114"
screen 1400 "Edit, Text Preferences..." "$edit_menu
tap 130 94"
screen 2600 "Edit, Toolbar Preferences..." "$edit_menu
tap 130 134"
screen 2500 "Read, Speed..." "$read_menu
tap 130 269"
screen 2300 "Read, Ribbon Marks... after Add Ribbon Mark" "$read_menu
tap 130 308
$read_menu
tap 130 289"
screen 1500 "View, Bookmarks... after Add To Bookmarks" "$view_menu
tap 130 222
$view_menu
tap 130 202"
screen 3350 "View, Highlight Mode" "$view_menu
tap 130 262"
screen 21000 "View, Notes..." "$view_menu
tap 130 289"
screen 7100 "View, Edit Note" "$view_menu
tap 130 308"
screen 1800 "Book, About Books" "$book_menu
tap 130 289"
screen 5200 "Book, About Lumera" "$book_menu
tap 130 309"
screen 1900 "the concordance mode, faith searched" "$search_faith" vesk

# The index rows of the forms drawn here name the run and show its picture alone: a form that
# takes text has the input panel up in it already where the program brings it up.
awk -F' \\| ' -v OFS=' | ' '
  FILENAME == ARGV[1] { id = $0; sub(/ .*/, "", id); note = $0; sub(/^[^ ]* /, "", note); ran[id] = note; next }
  $1 ~ /^\| [0-9]+$/ && (substr($1, 3) in ran) && $3 != "menu" {
    id = substr($1, 3)
    $4 = "run: " ran[id]
    $5 = "![dialog-" id "](dialog-" id ".png) |"
  }
  { print }' "$out/from-runs.txt" "$out/index.md" > "$out/index.md.new"
mv "$out/index.md.new" "$out/index.md"
while read -r id _; do rm -f "$out/dialog-$id-panel.png"; done < "$out/from-runs.txt"
