#!/usr/bin/env bash
# Draws bible's forms as the program shows them: scripted runs of the real program on the demo
# device (the KJV and the WEB in split view, the KJV's concordances), each opening one form the
# way a person does (menus, the navigation bar, the concordance's search) and snapshotting it
# over the gallery's template picture of that form, then gives the form's index row the run's
# picture and says how it was reached. The screens drawn are listed in OUTPUT_FOLDER/from-runs.txt
# (id, title and how, tab-separated).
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
# screen ID TITLE OPENED HOW STEPS [BIBLE ARGUMENTS...]: a run on a fresh copy of the device that
# takes the steps (HOW says them in words), snapshots the screen as dialog-ID.png and checks that
# the program reported form OPENED (the form itself, or the form a dialog of the host is opened
# from). TITLE names the screen in the index where its template has no caption.
screen() {
  local id="$1" title="$2" opened="$3" how="$4" steps="$5"
  shift 5
  root="$work/root-$id"
  rm -rf "$root"
  cp -a "$base" "$root"
  printf '%s\nsnapshot %s\nquit\n' "$steps" "$out/dialog-$id.png" > "$work/$id.script"
  timeout 120 "$bible" --root="$root" --display=headless --script="$work/$id.script" "$@" > "$work/$id.out" \
    2> "$work/$id.err" || { cat "$work/$id.err" >&2; fail "the run of screen $id ended with status $?"; }
  grep -qx "form: $opened" "$work/$id.out" ||
    fail "the run for screen $id did not open form $opened: $(grep '^form: ' "$work/$id.out" | tr '\n' ' ')"
  printf '%s\t%s\t%s\n' "$id" "$title" "$how" >> "$out/from-runs.txt"
  rm -rf "$root"
}

# Steps that lead to a screen: a bookmark kept, the list of bookmarks, its categories' list, a
# new category's form.
bookmarks="$view_menu
tap 130 222
$view_menu
tap 130 202"
categories="$bookmarks
tap 150 59
tap 110 74"
new_category="$categories
tap 78 278"
ribbons="$read_menu
tap 130 308
$read_menu
tap 130 289"

screen 1000 "Reading" 1000 "the start: Genesis 1, the KJV over the WEB" ""
screen 1100 "" 1100 "Book, Bible..." "$book_menu
tap 130 122"
screen 1200 "Select Book" 1200 "the book button of the navigation bar" "tap 67 307"
screen 1399 "" 1399 "Edit, View Preferences..." "$edit_menu
tap 130 114"
screen 1400 "Text Preferences" 1400 "Edit, Text Preferences..." "$edit_menu
tap 130 94"
screen 2600 "Toolbar Preferences" 2600 "Edit, Toolbar Preferences..." "$edit_menu
tap 130 134"
screen 2500 "Speed" 2500 "Read, Speed..." "$read_menu
tap 130 269"
screen 3500 "" 3500 "Read, Start Reading" "$read_menu
tap 130 209"
screen 2300 "Ribbon Marks" 2300 "Read, Add Ribbon Mark, then Read, Ribbon Marks..." "$ribbons"
screen 2400 "Edit Ribbon" 2400 "Edit in Ribbon Marks" "$ribbons
tap 146 278"
screen 1500 "Bookmark Options" 1500 "View, Add To Bookmarks, then View, Bookmarks..." "$bookmarks"
screen 1600 "Edit Bookmark" 1600 "Edit in Bookmark Options" "$bookmarks
tap 117 278"
screen 3400 "" 3400 "Sort in Bookmark Options" "$bookmarks
tap 163 278"
screen 1700 "Highlight/Bookmark Categories" 1700 "Edit Categories... in Bookmark Options' list, a category made with New" "$new_category
tap 150 278"
screen 3200 "Edit Bookmark Category" 3200 "New in the categories" "$new_category"
screen 8200 "Color" 3200 "a Color button of a new category" "$new_category
tap 200 108"
screen 8100 "" 3200 "Custom color... of the colours" "$new_category
tap 200 108
tap 120 190"
screen 3350 "" 3350 "View, Highlight Mode" "$view_menu
tap 130 262"
screen 7100 "" 7100 "View, Edit Note" "$view_menu
tap 130 308"
screen 21000 "Notes" 21000 "View, Edit Note with a note typed and Done, then View, Notes..." "$view_menu
tap 130 308
text A note on the first verse.
tap 23 225
$view_menu
tap 130 289"
screen 1800 "" 1800 "Book, About Books" "$book_menu
tap 130 289"
screen 5200 "" 5200 "Book, About Lumera" "$book_menu
tap 130 309"
screen 1900 "Concordance" 1900 "the concordance mode, faith typed and searched" "$search_faith" vesk
screen 2200 "" 2200 "edit... of the concordance's Lookup list" "tap 192 225
tap 70 242" vesk

# A tap that missed leaves the screen as it was: no two screens drawn here are alike.
same="$(cut -f1 "$out/from-runs.txt" | sed "s|.*|$out/dialog-&.png|" | xargs md5sum | sort | uniq -Dw32)"
[ -z "$same" ] || fail "screens drawn alike: $same"

# The index rows of the forms drawn here name the run and show its picture alone: a form that
# takes text has the input panel up in it already where the program brings it up.
awk -F' \\| ' -v OFS=' | ' '
  FILENAME == ARGV[1] { split($0, f, "\t"); title[f[1]] = f[2]; how[f[1]] = f[3]; next }
  $1 ~ /^\| [0-9]+$/ && (substr($1, 3) in how) && $3 != "menu" {
    id = substr($1, 3)
    if ($2 == "(no title)" && title[id] != "") $2 = title[id]
    $4 = "run: " how[id]
    $5 = "![dialog-" id "](dialog-" id ".png) |"
  }
  { print }' "$out/from-runs.txt" "$out/index.md" > "$out/index.md.new"
mv "$out/index.md.new" "$out/index.md"
cut -f1 "$out/from-runs.txt" | while read -r id; do rm -f "$out/dialog-$id-panel.png"; done
