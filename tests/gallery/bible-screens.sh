#!/usr/bin/env bash
# Draws bible's forms as the program shows them: scripted runs of the real program on the demo
# device (the KJV and the WEB in split view, the KJV's concordances), each opening one form the
# way a person does (menus, the navigation bar, the concordance's search) and snapshotting it
# over the gallery's template picture of that form, then gives the form's index row the run's
# picture and says how it was reached. The screens drawn are listed in OUTPUT_FOLDER/from-runs.txt
# (id, title and how, tab-separated). With --check, each screen is checked as well
# (screen-checks.sh); with --ways, each is left by each of its ways (way-checks.sh).
#   bible-screens.sh BUILD_DIR MKMODULE BIBLE DEVREG [--check|--ways] OUTPUT_FOLDER
set -euo pipefail
build="$1"
mkmodule="$2"
bible="$3"
devreg="$4"
check=""
case "$5" in --check) check=checked; shift ;; --ways) check=ways; shift ;; esac
out="$5"
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
work="$build/tests/gallery/bible-screens${check:+-$check}"
source "$repo/scripts/scripted-run-common.sh"

base="$work/device"
"$repo/scripts/prepare-reading-device.sh" "$build" "$mkmodule" "$bible" "$base" ||
  fail "the demo device was not made"
# The concordance program stands beside the reader, as the installer leaves it.
mkdir -p "$base/Program Files/Sendrel"
printf 'Stands for the concordance program on this device.\n' > "$base/Program Files/Sendrel/vesk.exe"
"$devreg" --root="$base" 'HKEY_LOCAL_MACHINE\Software\ZEL\Common' veskpath '\Program Files\Sendrel'

# Taps are screen points of the present layout. A control that moves makes its screen's run miss:
# the check of the form opened, or of no two screens alike, then names the screen to mend.
# The menu bar's Bible menu and its cascades, above the bar: a cascade too tall for the rows
# below its row rises until it ends at the bar.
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
search_faith="tap 110 280
text faith
tap 228 281"

: > "$out/from-runs.txt"
# fresh_run NAME SCRIPT [BIBLE ARGUMENTS...]: the program over the script's lines on a fresh copy
# of the device, its report in $work/NAME.out and its errors in $work/NAME.err; its exit status.
# With keep_device set, the copy is left in $root.
fresh_run() {
  local name="$1" script="$2" status=0
  shift 2
  root="$work/root-$name"
  rm -rf "$root"
  cp -a "$base" "$root"
  printf '%s' "$script" > "$work/$name.script"
  timeout 120 "$bible" --root="$root" --display=headless --script="$work/$name.script" "$@" > "$work/$name.out" \
    2> "$work/$name.err" || status=$?
  [ -n "${keep_device:-}" ] || rm -rf "$root"
  return "$status"
}
# drawn PICTURE OPENED STEPS [BIBLE ARGUMENTS...]: a run on a fresh copy of the device that takes
# the steps, snapshots the screen as PICTURE.png and checks that the program reported form OPENED
# (the form itself, or the form a dialog of the host is opened from).
drawn() {
  local picture="$1" opened="$2" steps="$3" status=0
  shift 3
  fresh_run "$picture" "$steps
snapshot $out/$picture.png
quit
" "$@" || status=$?
  [ "$status" = 0 ] || { cat "$work/$picture.err" >&2; fail "the run of $picture ended with status $status"; }
  grep -qx "form: $opened" "$work/$picture.out" ||
    fail "the run for $picture did not open form $opened: $(grep '^form: ' "$work/$picture.out" | tr '\n' ' ')"
}
case "$check" in checked) source "$repo/tests/gallery/screen-checks.sh" ;; ways) source "$repo/tests/gallery/way-checks.sh" ;; esac
# screen ID TITLE OPENED HOW STEPS [BIBLE ARGUMENTS...]: the screen drawn as dialog-ID.png; HOW
# says the steps in words for the index, TITLE names it there where its template has no caption.
screen() {
  local id="$1" title="$2" how="$4"
  drawn "dialog-$id" "$3" "${@:5}"
  printf '%s\t%s\t%s\n' "$id" "$title" "$how" >> "$out/from-runs.txt"
}
# menu ID OPENED HOW STEPS [BIBLE ARGUMENTS...]: the first drop-down of menu ID as the program
# fills it, drawn over the template's picture menu-ID-1.png from a run on form OPENED.
menu() {
  local id="$1" opened="$2" how="$3"
  drawn "menu-$id-1" "$opened" "${@:4}"
  printf '%s\t%s\n' "$id" "$how" >> "$work/menus.tsv"
}
: > "$work/menus.tsv"
# state ID NAME TITLE HOW STEPS [BIBLE ARGUMENTS...]: another state of form ID, drawn as
# NAME.png, with a row of its own in the index.
state() {
  local id="$1" name="$2" title="$3" how="$4"
  drawn "$name" "$id" "${@:5}"
  printf '| %s | %s | state | run: %s | ![%s](%s.png) |\n' "$id" "$title" "$how" "$name" "$name" >> "$work/states.md"
}
: > "$work/states.md"
# second ID NAME WORDS STEPS [BIBLE ARGUMENTS...]: form ID in another state, drawn as
# dialog-ID-NAME.png and shown in the form's index row beside its first picture, WORDS saying
# how it differs. Forms that take text show it with the input panel up, raised by the menu
# bar's keyboard button, or, where the form raises the panel itself, lowered by that button.
: > "$work/second.tsv"
second() {
  local id="$1" name="$2" words="$3"
  # The check turns the panel over on every screen itself.
  [ -z "$check" ] || return 0
  # The template's picture with the panel up stands for neither state.
  [ "$name" = panel ] || rm -f "$out/dialog-$id-panel.png"
  drawn "dialog-$id-$name" "$id" "${@:4}"
  cmp -s "$out/dialog-$id.png" "$out/dialog-$id-$name.png" && fail "dialog-$id-$name is drawn as dialog-$id"
  # The lowered panel leaves none of its keys behind: its face's grey, thousands of pixels while
  # it is up, is left only on the edges of a few controls.
  [ "$name" != lowered ] || [ "$(python3 "$repo/tests/reader/run/png-pixels.py" "$out/dialog-$id-$name.png" \
    count 0 214 239 293 808080)" -lt 40 ] || fail "dialog-$id-$name shows pieces of the lowered input panel"
  printf '%s\t ![dialog-%s %s](dialog-%s-%s.png)\n' "$id" "$id" "$words" "$id" "$name" >> "$work/second.tsv"
}
keyboard="tap 228 307"

# Steps that lead to a screen: a bookmark kept, the list of bookmarks, its categories' list, a
# new category's form.
bookmarks="$view_menu
tap 130 196
$view_menu
tap 130 176"
categories="$bookmarks
tap 150 59
tap 110 74"
new_category="$categories
tap 78 278"
ribbons="$read_menu
tap 130 282
$read_menu
tap 130 263"

screen 1000 "Reading" 1000 "the start: Genesis 1, the KJV over the WEB" ""
screen 1100 "" 1100 "Book, Bible..." "$book_menu
tap 130 96"
screen 1200 "Select Book" 1200 "the book button of the navigation bar" "tap 67 307"
screen 1399 "" 1399 "Edit, View Preferences..." "$edit_menu
tap 130 88"
screen 1400 "Text Preferences" 1400 "Edit, Text Preferences..." "$edit_menu
tap 130 68"
screen 2600 "Toolbar Preferences" 2600 "Edit, Toolbar Preferences..." "$edit_menu
tap 130 108"
screen 2500 "Speed" 2500 "Read, Speed..." "$read_menu
tap 130 243"
screen 3500 "" 3500 "Read, Start Reading" "$read_menu
tap 130 183"
screen 2300 "Ribbon Marks" 2300 "Read, Add Ribbon Mark, then Read, Ribbon Marks..." "$ribbons"
screen 2400 "Edit Ribbon" 2400 "Edit in Ribbon Marks" "$ribbons
tap 146 278"
second 2400 panel "with the input panel, raised by the keyboard button" "$ribbons
tap 146 278
$keyboard"
screen 1500 "Bookmark Options" 1500 "View, Add To Bookmarks, then View, Bookmarks..." "$bookmarks"
screen 1600 "Edit Bookmark" 1600 "Edit in Bookmark Options" "$bookmarks
tap 117 278"
second 1600 panel "with the input panel, raised by the keyboard button" "$bookmarks
tap 117 278
$keyboard"
screen 3400 "" 3400 "Sort in Bookmark Options" "$bookmarks
tap 163 278"
screen 1700 "Highlight/Bookmark Categories" 1700 "Edit Categories... in Bookmark Options' list, a category made with New" "$new_category
tap 150 278"
screen 3200 "Edit Bookmark Category" 3200 "New in the categories" "$new_category"
second 3200 panel "with the input panel, raised by the keyboard button" "$new_category
$keyboard"
# Over the raised panel the preview keeps its line above the risen buttons: its words show
# on their highlight, as many of them as with the panel down.
[ -n "$check" ] || [ "$(python3 "$repo/tests/reader/run/png-pixels.py" "$out/dialog-3200-panel.png" count 0 27 240 214 FFFF99)" = \
  "$(python3 "$repo/tests/reader/run/png-pixels.py" "$out/dialog-3200.png" count 0 27 240 294 FFFF99)" ] ||
  fail "dialog-3200-panel does not show the whole preview above the panel"
screen 8200 "Color" 3200 "a Color button of a new category" "$new_category
tap 200 108"
screen 8100 "" 3200 "Custom color... of the colours" "$new_category
tap 200 108
tap 120 190"
screen 3350 "" 3350 "View, Highlight Mode" "$view_menu
tap 130 236"
screen 7100 "" 7100 "View, Edit Note" "$view_menu
tap 130 282"
second 7100 lowered "with the input panel lowered by the keyboard button" "$view_menu
tap 130 282
$keyboard"
notes="$view_menu
tap 130 282
text A note on the first verse.
tap 23 199
$view_menu
tap 130 263"
screen 21000 "Notes" 21000 "View, Edit Note with a note typed and Done, then View, Notes..." "$notes"
screen 23000 "Note Categories" 23000 "Edit Categories... at the foot of the Notes' category popup, a category made with New" \
  "$notes
tap 150 45
tap 120 86
tap 88 198
text Prayer
tap 89 99"
screen 5300 "New Category" 5300 "New in the note categories" "$notes
tap 150 45
tap 120 86
tap 88 198"
second 5300 lowered "with the input panel lowered by the keyboard button" "$notes
tap 150 45
tap 120 86
tap 88 198
$keyboard"
# Alerts the program gives on this device, over the reading form.
screen 1033 "" 1000 "View, Edit Category with the common category current" "$view_menu
tap 130 216"
screen 1044 "" 1000 "Edit, Set Highlight-Greek... without a Greek Bible" "$edit_menu
tap 130 128"
screen 1038 "" 1000 "words dragged over in Highlight Mode's choose-from-list way with no category of the Bible's own" \
  "$choosing_highlight"
read -r sx sy <<<"$(last_snapshot "$work/dialog-1000.out" | awk '$1 == "link:" && $2 == "pane1" && $3 == 7 { print $4, $5; exit }')"
[ -n "${sy:-}" ] || fail "the start shows no Strong's number"
screen 1018 "" 1000 "a tap on a Strong's number with no lexicon chosen" "tap $sx $sy"
screen 3300 "Choose Category" 3300 "View, Add To Bookmarks over words dragged, the category made that the alert 1038 asks for" \
  "$choosing_highlight
tap 120 209
tap 150 278
drag 30 50 150 67
$view_menu
tap 130 196"
screen 1800 "" 1800 "Book, About Books" "$book_menu
tap 130 263"
screen 5200 "" 5200 "Book, About Lumera" "$book_menu
tap 130 283"
screen 1900 "Concordance" 1900 "the concordance mode, faith typed and searched" "$search_faith" vesk
second 1900 panel "with the input panel, raised by the keyboard button" "$search_faith
$keyboard" vesk
screen 2200 "" 2200 "edit... of the concordance's Lookup list" "tap 192 280
tap 70 297" vesk
second 2200 panel "with the input panel, raised by the keyboard button" "tap 192 280
tap 70 297
$keyboard" vesk
menu 1000 1000 "the Bible menu of the reading form, its cascades added" "$bible_menu"
menu 1900 1900 "the Bible menu of the concordance, its Edit and Book added" "tap 20 308" vesk
# The cascades, each opened beside the Bible menu it belongs to, and the menus of the forms'
# own bars.
menu 1804 1000 "Read of the reading form's Bible menu" "$read_menu"
menu 1803 1000 "View of the reading form's Bible menu" "$view_menu"
menu 1802 1000 "Edit of the reading form's Bible menu" "$edit_menu"
menu 1801 1000 "Book of the reading form's Bible menu" "$book_menu"
menu 225 1900 "Edit of the concordance's Bible menu" "tap 20 308
tap 30 262" vesk
menu 224 1900 "Book of the concordance's Bible menu" "tap 20 308
tap 30 282" vesk
menu 1600 1600 "the Edit menu of Edit Bookmark" "$bookmarks
tap 117 278
tap 20 308"
menu 7190 7100 "the Edit menu of Edit Note" "$view_menu
tap 130 282
tap 20 308"
menu 1800 1800 "the About... menu of About Books" "$book_menu
tap 130 263
tap 20 308"
# The selectors' drop-down: the tap modes, from the arrow of the tap-mode selector.
read -r tx tw <<<"$(last_snapshot "$work/dialog-1000.out" | awk '$1 == "navbutton:" && $2 == 33782 { print $3, $5; exit }')"
[ -n "${tw:-}" ] || fail "the start shows no tap-mode selector"
# Its popup stands on the bar (y 294) at the selector's left: the recent list's first row (7 px)
# opens the full list, above the recent modes' rows (16 px each, the current mode's among them);
# the full list holds the five modes, of which the fourth and fifth take the current category.
arrow="tap $((tx + tw - 4)) 307"
more() { printf 'tap %s %s' "$((tx + 7))" "$((289 - 16 * $1))"; }
mode() { printf 'tap %s %s' "$((tx + 9))" "$((204 + 16 * $1))"; }
# Two modes chosen from the full list, the first making the category it asks for at once.
tap_modes_used="$arrow
$(more 1)
$(mode 4)
wait 200
tap 120 209
tap 150 278
$arrow
$(more 2)
$(mode 5)
$arrow"
menu 9000 1000 "the tap-mode selector's drop-down: its recent list after two modes were chosen from the full list" \
  "$tap_modes_used"
drawn menu-9000-full 1000 "$tap_modes_used
$(more 3)"
last_snapshot "$work/menu-9000-1.out" | grep -q '^labels: .* #1290$' || fail "the tap modes were not chosen in turn"
cmp -s "$out/menu-9000-1.png" "$out/menu-9000-full.png" && fail "the recent list's first row opened no full list"
printf '| 9000 | %s | menu | run: %s | ![menu-9000-full](menu-9000-full.png) |\n' "_popup_" \
  "the full list, from the top row of the tap-mode selector's recent list" >> "$work/states.md"
# The concordance's menu bar stands at the foot, below the input panel: Bible, then its Edit sub-menu.
concordance_edit="tap 20 308
tap 30 262"
screen 2000 "" 2000 "Bible, Edit, Preferences... of the concordance" "$concordance_edit
tap 120 262" vesk
screen 2100 "" 2100 "Bible, Edit, Search Range... of the concordance" "$concordance_edit
tap 120 282" vesk

# The Greek highlight rules on the demo device with a Greek morphology database and a small
# Greek Bible (John 1:1-2, transliterated, each word with its morphology tag) installed, listed
# by a start without the database list as a person's scan lists them.
greek="$work/greek-device"
rm -rf "$greek"
cp -a "$base" "$greek"
{ "$mkmodule" morphology "$repo/tests/gallery/greek-morphology.tsv" "$greek/My Documents/Orvane/GreekMorphology.pdb" &&
  "$mkmodule" bible "$repo/tests/gallery/greek-john.tsv" "$greek/My Documents/Orvane/GRK.pdb" --module GRK; } \
  > "$work/greek.log" 2>&1 || { cat "$work/greek.log" >&2; fail "the Greek databases were not built"; }
rm "$greek/My Documents/Orvane/VADa DbDatabase.pdb"
printf 'quit\n' > "$work/scan.script"
timeout 120 "$bible" --root="$greek" --display=headless --script="$work/scan.script" > "$work/scan-greek.out" 2>&1 ||
  fail "the Greek device's scan failed: $(cat "$work/scan-greek.out")"
# The scan leaves the preferences as a first start has them: the selection made before stands again.
cp "$base/.registry.reg" "$greek/.registry.reg"
demo="$base"
base="$greek"
greek_rules="$edit_menu
tap 130 128"
# The rules' first opening shows the tip over them; its OK leaves the rules.
screen 3700 "" 3700 "Edit, Set Highlight-Greek... with a Greek morphology database installed: the tip of its first opening" \
  "$greek_rules"
second 3700 panel "with the input panel, raised by the keyboard button" "$greek_rules
$keyboard"
screen 3600 "Highlight Rule - Greek" 3600 "Edit, Set Highlight-Greek... with a Greek morphology database installed, the tip's OK tapped" \
  "$greek_rules
tap 120 278"
second 3600 panel "with the input panel, raised by the keyboard button" "$greek_rules
tap 120 278
$keyboard"
# The Greek Bible chosen, at John 1:1: the rules for nouns and verbs ticked, each given its text
# colour from its name (its style's form, highlighting as the tick left it: Text, Color, a
# colour, OK, OK), and the rules' OK.
awk -v SEL=42,4b,52,47 -f "$repo/scripts/store-selection.awk" "$greek/.registry.reg" > "$greek/.registry.reg.new"
mv "$greek/.registry.reg.new" "$greek/.registry.reg"
rule_colour() { printf 'tap 60 %s\ntap 14 107\ntap 200 108\ntap %s\ntap 216 243\ntap 144 278' "$1" "$2"; }
state 1000 greek-highlight "Reading, Greek highlight rules on" \
  "John 1:1 of the Greek Bible, nouns red and verbs blue by Edit, Set Highlight-Greek..." "key J
key O
key H
key 49
key RETURN
$greek_rules
tap 120 278
tap 12 57
tap 27 79
tap 27 95
$(rule_colour 79 "20 103")
$(rule_colour 95 "165 75")
tap 138 273"
[ "$(grep '^shown: ' "$work/greek-highlight.out" | tail -1)" = "shown: GRKB 43 1 1" ] ||
  fail "the Greek Bible is not shown at John 1:1"
for colour in FF0000 0000FF; do
  [ "$(python3 "$repo/tests/reader/run/png-pixels.py" "$out/greek-highlight.png" count 0 20 239 100 "$colour")" -gt 4 ] ||
    fail "no word of John 1:1 is drawn in $colour"
done
base="$demo"
rm -rf "$greek"

# The study tools on the KJV alone: the Greek lexicon, Nave's topics in the explorer and its
# dictionary chosen, the explorer program beside the reader.
study="$work/study-device"
rm -rf "$study"
cp -a "$base" "$study"
for part in --articles-only --naves-only; do
  "$repo/scripts/make-demo-content.sh" --build "$build" --root "$study" --mkmodule "$mkmodule" "$part" \
    > "$work/study-demo.log" 2>&1 || { cat "$work/study-demo.log" >&2; fail "the study content was not built"; }
done
printf 'Stands for the explorer program on this device.\n' > "$study/Program Files/Sendrel/toln.exe"
"$devreg" --root="$study" 'HKEY_LOCAL_MACHINE\Software\ZEL\Common' tolnpath '\Program Files\Sendrel'
# The selection's twelve slots of four bytes: the KJV, the Greek lexicon (slot 6), Nave's
# dictionary (the mask of slot 7) and Nave's topics (slot 12).
slots="42,56,4a,4b$(printf ',00,00,00,00%.0s' 1 2 3 4),4b,52,47,53,01,00,00,00$(printf ',00,00,00,00%.0s' 1 2 3 4),49,50,4f,54"
# A start without the database list scans the storage anew and lists the study modules too.
rm "$study/My Documents/Orvane/VADa DbDatabase.pdb"
timeout 120 "$bible" --root="$study" --display=headless --script="$work/scan.script" > "$work/scan.out" 2>&1 ||
  fail "the study device's scan failed: $(cat "$work/scan.out")"
awk -v SEL="$slots" -f "$repo/scripts/store-selection.awk" "$study/.registry.reg" > "$study/.registry.reg.new"
mv "$study/.registry.reg.new" "$study/.registry.reg"
base="$study"
drawn study-start 1000 ""
read -r gx gy <<<"$(last_snapshot "$work/study-start.out" | awk '$1 == "link:" && $3 == 7 && $6 == "H430" { print $4, $5; exit }')"
[ -n "${gy:-}" ] || fail "the study device's start shows no H430 at Genesis 1:1"
rm -f "$out/study-start.png"
state 1000 lexicon-popup "Lexicon popup" "a tap on God's H430 at Genesis 1:1, the Greek lexicon chosen" "tap $gx $gy"
grep -q '^popupbox: ' "$work/lexicon-popup.out" || fail "the tap on H430 showed no popup"
state 1000 dictionary-popup "Dictionary popup" "a hold on God at Genesis 1:1, Nave's dictionary chosen" "hold 12 $gy"
grep -q '^popupbox: ' "$work/dictionary-popup.out" || fail "the hold on God showed no popup"
screen 2900 "" 2900 "the explorer mode over Nave's topics, a topic tapped" "tap 80 74" toln
menu 3000 2900 "the Explorer menu of the explorer form" "tap 20 308" toln
menu 3001 2900 "Options of the Explorer menu" "tap 20 308
tap 30 282" toln

# The navigation bar where it holds the most, the Concise Commentary chosen too: every label
# whole and left of the keyboard button at the bar's right end (x 216), none left out.
nav="$work/navigation-device"
rm -rf "$nav"
cp -a "$study" "$nav"
# A picture at Genesis 1:1 for the image viewer: the demo content has no image module, so
# one is made of the program's own picture, listed by a start without the database list.
printf '1.1.1\t%s\tThe reader\x27s picture\tThe picture of the About box, as an image of a verse.\n' \
  "$repo/resources/bible/bitmaps/about5000.png" > "$work/images.tsv"
"$mkmodule" image "$work/images.tsv" "$nav/My Documents/Orvane/Maps.pdb" --type MAPS --name "Bible Maps" \
  > "$work/images.log" 2>&1 || { cat "$work/images.log" >&2; fail "the image module was not built"; }
rm "$nav/My Documents/Orvane/VADa DbDatabase.pdb"
timeout 120 "$bible" --root="$nav" --display=headless --script="$work/scan.script" > "$work/scan-images.out" 2>&1 ||
  fail "the navigation device's scan failed: $(cat "$work/scan-images.out")"
# The study selection with the Bible Maps (slot 8) and the Concise Commentary (slot 9).
slots="42,56,4a,4b$(printf ',00,00,00,00%.0s' 1 2 3 4),4b,52,47,53,01,00,00,00,53,50,41,4d,3f,43,48,4d$(printf ',00,00,00,00%.0s' 1 2),49,50,4f,54"
awk -v SEL="$slots" -f "$repo/scripts/store-selection.awk" "$nav/.registry.reg" > "$nav/.registry.reg.new"
mv "$nav/.registry.reg.new" "$nav/.registry.reg"
base="$nav"
john316="key J
key O
key H
key 51
key 49
key 54
key RETURN"
# fits NAME LABELS: the run's last snapshot shows these labels, each navigation button whole
# and clear of the keyboard button.
fits() {
  local report
  report="$(last_snapshot "$work/$1.out")"
  grep -qxF "labels: $2" <<<"$report" || fail "$1 shows the labels '$(grep '^labels: ' <<<"$report")', not '$2'"
  awk '$1 == "navbutton:" && ($5 <= 0 || $3 + $5 > 216) { print; bad = 1 } END { exit bad }' <<<"$report" >&2 ||
    fail "$1 has navigation buttons under the keyboard button or left out"
}
state 1000 navigation-commentary "Navigation bar, a commentary on" "John 3:16 typed, the Concise Commentary chosen" \
  "$john316"
fits navigation-commentary "John 3 : 16 #1226 #1208 #1288"
drawn image-start 1000 ""
read -r ix iw <<<"$(last_snapshot "$work/image-start.out" | awk '$1 == "navbutton:" && $2 == 57457 { print $3, $5; exit }')"
[ -n "${iw:-}" ] || fail "Genesis 1:1 shows no images button"
rm -f "$out/image-start.png"
screen 2700 "Bible images" 2700 "the images button of the navigation bar at Genesis 1:1, a picture there" \
  "tap $((ix + iw / 2)) 307"
state 1000 navigation-explorer "Navigation bar after an explorer Show" \
  "the explorer mode, a topic tapped and shown, the Concise Commentary chosen" "tap 80 74
tap 210 278" toln
fits navigation-explorer "Exod 6 : 16 #1226 #1236 #1208 #1288"
state 1000 reading-mode "Reading mode" "John 3:16 typed, Read, Add Ribbon Mark, then Read, Start Reading and OK" \
  "$john316
$read_menu
tap 130 282
$read_menu
tap 130 183
key RETURN
wait 300"
fits reading-mode "Read: KJV John 3 : 16"

# The Bible Maps made for a 480 x 640 screen: the start says where the pictures for this screen
# are, its OK drawn where the layout puts it (on the button's face, not what stood there).
advisory="$work/advisory-device"
rm -rf "$advisory"
cp -a "$nav" "$advisory"
"$mkmodule" image "$work/images.tsv" "$advisory/My Documents/Orvane/Maps.pdb" --type MAPS --name "Bible Maps" \
  --screen 480x640 > "$work/images.log" 2>&1 || { cat "$work/images.log" >&2; fail "the large image module was not built"; }
base="$advisory"
screen 2800 "" 2800 "a start with an image database made for a 480 x 640 screen" ""
[ "$(python3 "$repo/tests/reader/run/png-pixels.py" "$out/dialog-2800.png" count 175 266 218 284 C0C0C0)" -gt 400 ] ||
  fail "the image advisory's OK is not drawn"
second 2800 panel "with the input panel, raised by the keyboard button" "$keyboard"

# A tap that missed leaves the screen as it was: no two screens drawn here are alike.
same="$({ cut -f1 "$out/from-runs.txt" | sed "s|.*|$out/dialog-&.png|"; sed -E 's/.*\(([^)]*)\) \|$/\1/' "$work/states.md" |
  sed "s|^|$out/|"; } | xargs md5sum | sort | uniq -Dw32)"
[ -z "$same" ] || fail "screens drawn alike: $same"

# The index rows of the forms drawn here name the run and show its pictures; a form that takes
# text and was drawn in one state only keeps the template's picture with the input panel up.
awk -F' \\| ' -v OFS=' | ' '
  FILENAME == ARGV[1] { split($0, f, "\t"); title[f[1]] = f[2]; how[f[1]] = f[3]; next }
  FILENAME == ARGV[2] { split($0, f, "\t"); menuHow[f[1]] = f[2]; next }
  FILENAME == ARGV[3] { split($0, f, "\t"); second[f[1]] = f[2]; next }
  $1 ~ /^\| [0-9]+$/ && $3 == "menu" && (substr($1, 3) in menuHow) { $4 = "run: " menuHow[substr($1, 3)] }
  $1 ~ /^\| [0-9]+$/ && (substr($1, 3) in how) && $3 != "menu" {
    id = substr($1, 3)
    if ($2 == "(no title)" && title[id] != "") $2 = title[id]
    $4 = "run: " how[id]
    panel = $5 ~ /-panel\.png/ ? " ![dialog-" id " with the input panel, from the template](dialog-" id "-panel.png)" : ""
    $5 = "![dialog-" id "](dialog-" id ".png)" (id in second ? second[id] : panel) " |"
  }
  { print }' "$out/from-runs.txt" "$work/menus.tsv" "$work/second.tsv" "$out/index.md" > "$out/index.md.new"
cat "$work/states.md" >> "$out/index.md.new"
mv "$out/index.md.new" "$out/index.md"
case "$check" in checked) screen_checks_done ;; ways) way_checks_done ;; esac
