#!/usr/bin/env bash
# A whole run of the reading form with --script on the demo device (the KJV and the WEB with its
# companion, built by the demo script from Debian's packages), headless, a snapshot after every
# step and the program's report of what each snapshot shows:
#  1. John 3 chosen through the Bible menu's Select Verse, the WEB as second Bible: both panes'
#     lines read as the module's verses;
#  2. the WEB's footnote mark in verse 3 tapped: the popup shows the footnote;
#  3. Matthew 2 chosen, the cross-reference mark of verse 6 tapped: the popup lists the
#     passage; a tap in it shows that passage (Micah 5:2);
#  4. Backspace steps back in the history to Matthew 2;
#  5. the passage copied (Copy Verses) and its first verse (Copy Active Verse) read as the module's
#     verses on the clipboard, one line each; highlighting by words turned on (a category made on
#     the way), words of pane 1 dragged over, copied (Copy Highlight) and kept as a highlight.
#  6. Matthew 1 paged through in pane 2 to its last verse;
#  7. with the Strong's setting at "Marks only", every tagged word carries the mark "{}" in both
#     panes instead of its number.
# Usage: reading-form-run-test.sh BUILD_DIR MKMODULE BIBLE
set -euo pipefail
build="$1"
mkmodule="$2"
bible="$3"
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)"
work="$build/tests/reader/mainform/reading-form-run"
# The device: the demo Bibles in split view, as the preparation script makes it.
root="$work/root"
source "$repo/scripts/scripted-run-common.sh"
"$repo/scripts/prepare-reading-device.sh" "$build" "$mkmodule" "$bible" "$root"
# The copying run starts on the device as prepared, at Genesis 1.
cp -a "$root" "$work/root-copies"

# The words of a chapter's verses in the module, and of the lines a pane showed (its heading
# line left out): Strong's numbers, marks, numbers and punctuation dropped.
module_words() {  # MODULE BOOK CHAPTER
  "$mkmodule" dump "$1" | awk -F'\t' -v b="$2" -v c="$3" '$1 == b && $2 == c { print $4 }' |
    sed -E 's/\$@C_//g; s/\$@[A-Za-z][A-Za-z]{3}//g; s/\$.//g' | tr -c 'A-Za-z0-9\n' ' ' | tr ' ' '\n' |
    grep -Ev '^[0-9]*$' | tr '\n' ' '
}
shown_words() {  # OUT PANE
  last_snapshot "$1" | grep "^$2: " | tail -n +2 | sed -E "s/^$2: //; s/\{[GH][0-9]+\}//g" | tr -c 'A-Za-z0-9\n' ' ' |
    tr ' ' '\n' | grep -Ev '^[0-9]*$' | tr '\n' ' '
}
kjv="$root/My Documents/Orvane/KJV.pdb"
web="$root/My Documents/Orvane/WEB.pdb"

# Bible menu (the bar's button), its Edit cascade, Select Verse; then book, chapter, verse.
menu_select_verse="tap 20 308
snapshot $work/menu.png
tap 30 262
tap 120 155
snapshot $work/select-verse.png"

echo "1. John 3 in the KJV with the WEB below"
run john3 "$menu_select_verse
tap 140 233
tap 60 73
tap 14 73
snapshot $work/john3.png"
grep -q '^shown: KJVB 43 3 1$' "$work/john3.out" || fail "John 3 was not shown: $(grep '^shown' "$work/john3.out")"
[ -s "$work/john3.png" ] || fail "no snapshot of John 3"
for pane in pane1 pane2; do
  last_snapshot "$work/john3.out" | grep -q "^$pane: John 3$" || fail "$pane does not start with the chapter's heading"
done
laid="$(shown_words "$work/john3.out" pane1)"
[ "$(wc -w <<<"$laid")" -gt 10 ] || fail "pane 1 showed almost nothing: $laid"
[[ "$(module_words "$kjv" 43 3)" == *"$laid"* ]] || fail "pane 1 does not read as KJV John 3: $laid"
laid="$(shown_words "$work/john3.out" pane2)"
[[ "$(module_words "$web" 43 3)" == *"$laid"* ]] || fail "pane 2 does not read as WEB John 3: $laid"

# A page down in pane 2: a tap on the lowest point of its scroll bar's track, just above the
# down arrow (the bar ends at y 275, its arrow is 14 high). A tap higher up meets the thumb once the
# thumb has come down to it, a few lines before the end, and pages no more; only the last pixel is
# free of the thumb until the chapter's end.
page_down="tap 232 260"
# Pages of pane 2 until a mark of that kind shows; the count and the mark's point go to the next run.
find_mark() {  # NAME KIND
  local steps=""
  for i in $(seq 1 48); do steps+="$page_down
snapshot $work/$1-page$i.png
"; done
  run "$1-pages" "$steps"
  awk -v kind="$2" '/^snapshot: / { page++ } $1 == "link:" && $2 == "pane2" && $3 == kind { print page, $4, $5; exit }' \
    "$work/$1-pages.out"
}
pages_then() {  # PAGES: the page taps
  for _ in $(seq 1 "$1"); do echo "$page_down"; done
}

echo "2. the WEB's footnote in John 3"
read -r pages x y <<<"$(find_mark footnote 4)" || true
[ -n "${y:-}" ] || fail "no footnote mark showed in pane 2"
run footnote "$(pages_then "$pages")
snapshot $work/before-footnote.png
tap $x $y
snapshot $work/footnote.png"
grep -q '^popupbox: ' "$work/footnote.out" || fail "the footnote tap showed no popup"
popup="$(grep '^popup: ' "$work/footnote.out" | sed 's/^popup: //' | tr '\n' ' ')"
[ -n "${popup// /}" ] || fail "the footnote popup is empty"
! grep -qF -- "$popup" <<<"$(grep '^pane2: ' "$work/footnote.out" | tr '\n' ' ')" || fail "the popup repeats the pane"
echo "   footnote: $popup"

echo "3. Matthew 2:6's cross reference followed"
run matthew2 "$menu_select_verse
tap 22 233
tap 37 73
tap 14 73
snapshot $work/matthew2.png"
grep -q '^shown: KJVB 40 2 1$' "$work/matthew2.out" || fail "Matthew 2 was not shown"
read -r pages x y <<<"$(find_mark xref 5)" || true
[ -n "${y:-}" ] || fail "no cross-reference mark showed in pane 2"
run xref "$(pages_then "$pages")
tap $x $y
snapshot $work/xref.png"
read -r bx by bw bh <<<"$(awk '$1 == "popupbox:" { print $2, $3, $4, $5; exit }' "$work/xref.out")"
[ -n "${bh:-}" ] || fail "the cross-reference tap showed no popup"
grep -q '^popup: .*Micah 5:2' "$work/xref.out" || fail "the popup does not list Micah 5:2: $(grep '^popup' "$work/xref.out")"
run followed "$(pages_then "$pages")
tap $x $y
tap $((bx + bw / 2)) $((by + 6))
snapshot $work/followed.png"
grep -q '^shown: KJVB 33 5 2$' "$work/followed.out" || fail "the listed passage was not shown: $(grep '^shown' "$work/followed.out")"
laid="$(shown_words "$work/followed.out" pane1)"
[[ "$(module_words "$kjv" 33 5)" == *"$laid"* ]] || fail "pane 1 does not read as KJV Micah 5: $laid"

echo "4. back in the history"
run back "key BACK
snapshot $work/back.png"
grep -q '^shown: KJVB 40 2 ' "$work/back.out" || fail "Backspace did not go back to Matthew 2: $(grep '^shown' "$work/back.out")"
echo "5. verses and a pen selection copied"
# The clipboard's text as the report gives it, its escaped line ends made real ones again.
clipboard_at() {  # OUT SNAPSHOT_NUMBER
  awk -v n="$2" '/^snapshot: / { at++ } at == n && /^clipboard: / { sub(/^clipboard: /, ""); print; exit }' "$1" |
    sed 's/\\r\\n/\n/g'
}
plain_words() { sed -E 's/\{[GH][0-9]+\}//g' | tr -c 'A-Za-z0-9\n' ' ' | tr ' ' '\n' | grep -Ev '^[0-9]*$' | tr '\n' ' '; }
bible_menu="tap 20 308"
edit_menu="$bible_menu
tap 30 262"
root="$work/root-copies" run copies "$edit_menu
tap 130 175
snapshot $work/copy-verses.png
$edit_menu
tap 130 195
snapshot $work/copy-active-verse.png
$bible_menu
tap 30 242
tap 130 236
snapshot $work/highlight-mode.png
tap 18 51
tap 150 203
tap 120 209
snapshot $work/new-category.png
tap 150 275
drag 30 50 150 67
snapshot $work/selected.png
$edit_menu
tap 130 215
snapshot $work/copy-highlight.png
$bible_menu
tap 30 242
tap 130 195
snapshot $work/highlighted.png"
read -r _ _ book chapter _ <<<"$(grep '^shown: ' "$work/copies.out" | tail -1)"
verses="$(clipboard_at "$work/copies.out" 1)"
[ "$(printf '%s\n' "$verses" | grep -c .)" -eq "$("$mkmodule" dump "$kjv" | awk -F'\t' -v b="$book" -v c="$chapter" '$1 == b && $2 == c' | wc -l)" ] ||
  fail "Copy Verses did not give one line per verse of $book $chapter: $verses"
[ "$(plain_words <<<"$verses")" = "$(module_words "$kjv" "$book" "$chapter")" ] ||
  fail "the copied verses do not read as the chapter: $verses"
active="$(clipboard_at "$work/copies.out" 2)"
[ "$(printf '%s\n' "$active" | wc -l)" -eq 1 ] && [[ "$(module_words "$kjv" "$book" "$chapter")" == "$(plain_words <<<"$active")"* ]] ||
  fail "Copy Active Verse did not give the chapter's first verse: $active"
awk '/^snapshot: / { at++ } at == 5 && /^selection: / { found = 1 } END { exit !found }' "$work/copies.out" ||
  fail "the drag selected nothing"
highlight="$(plain_words <<<"$(clipboard_at "$work/copies.out" 6)")"
[ "$(wc -w <<<"$highlight")" -ge 3 ] && [[ "$(module_words "$kjv" "$book" "$chapter")" == *"$highlight"* ]] ||
  fail "Copy Highlight did not give the words dragged over: $highlight"
echo "   copied: $highlight"
# Add To Bookmarks kept the selection as a highlight of the new category, now the KJV's.
references="$work/root-copies/My Documents/Orvane/VADa ReferencesDatabase.pdb"
grep -qaF 'Genesis 1:1' "$references" && grep -qaF 'New Category - KJV' "$references" ||
  fail "Add To Bookmarks kept no highlight of the selection"
! awk '/^snapshot: / { at++ } at == 7 && /^selection: / { found = 1 } END { exit !found }' "$work/copies.out" ||
  fail "the selection stayed after it became a highlight"
echo "6. Matthew 1 paged to its end in pane 2"
run matthew1 "$menu_select_verse
tap 22 233
tap 14 73
tap 14 73
$(pages_then 60)
snapshot $work/matthew1-end.png"
grep -q '^shown: KJVB 40 1 1$' "$work/matthew1.out" || fail "Matthew 1 was not shown"
laid="$(shown_words "$work/matthew1.out" pane2)"
# At its end the pane shows the chapter's last six lines, about ten words.
[ "$(wc -w <<<"$laid")" -ge 8 ] || fail "pane 2 showed almost nothing at the end of Matthew 1: $laid"
[[ "$(module_words "$web" 40 1)" == *"$laid" ]] || fail "pane 2 did not page to the end of WEB Matthew 1: $laid"

echo "7. Strong's marks only"
# The stored preferences with the Strong's setting (the u32 at record byte 64) at 1.
awk '/^"Preferences"=hex:/ { sub(/^"Preferences"=hex:/, ""); m = split($0, b, ","); b[65] = "01"
    out = b[1]; for (i = 2; i <= m; i++) out = out "," b[i]; print "\"Preferences\"=hex:" out; next }
  { print }' "$root/.registry.reg" > "$root/.registry.reg.new"
mv "$root/.registry.reg.new" "$root/.registry.reg"
run marks "$menu_select_verse
tap 22 233
tap 14 73
tap 14 73
snapshot $work/marks-only.png"
[ -s "$work/marks-only.png" ] || fail "no snapshot of the marks"
for pane in pane1 pane2; do
  lines="$(last_snapshot "$work/marks.out" | grep "^$pane: " | tail -n +2)"
  ! grep -qE '\{[GH][0-9]+\}' <<<"$lines" || fail "$pane still shows Strong's numbers: $lines"
  [ "$(grep -o '{}' <<<"$lines" | wc -l)" -gt 10 ] || fail "$pane shows no Strong's marks: $lines"
done
grep -q '^pane2: .*Abraham{}' "$work/marks.out" || fail "the words of WEB Matthew 1 do not carry their marks"

echo "all runs passed; snapshots in $work"
