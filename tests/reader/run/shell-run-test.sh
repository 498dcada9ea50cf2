#!/usr/bin/env bash
# The shell as a person meets it, in whole scripted runs of bible on the demo KJV with its
# concordance, every step by the pen:
#  1. a first start: Activate Books, the KJV ticked, the title band's ok tapped, the Bible shown;
#  2. the input panel raised by the menu bar's keyboard button, the bar and its menus left
#     uncovered below it; each preference form (Text, View, Toolbar, Reading Speed) opened from
#     its menu, fitted above the panel, one setting changed (bold text, no Strong's numbers, the
#     toolbar on top, a slower speed), closed by a tap on its OK, the change on the screen; the
#     panel lowered by the same button, and a preference form then opened leaves it down;
#  3. the concordance form, its panel down: its menu, Search Range opened and closed; the panel
#     raised by the keyboard button, "faith hope" typed on the panel's keys into Lookup and
#     searched, the count checked against the search tool;
#  4. a new bookmark category's form with the panel raised, its colour box and that box's custom
#     colour opened over the panel: each fitted above it, the check finding nothing under it.
# Snapshots of every step in BUILD_DIR/tests/reader/run/shell-run.
# Usage: shell-run-test.sh BUILD_DIR MKMODULE BIBLE DEVREG CONCORDANCE_SEARCH
set -euo pipefail
build="$1"
mkmodule="$2"
bible="$3"
devreg="$4"
search="$5"
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)"
work="$build/tests/reader/run/shell-run"
source "$repo/scripts/scripted-run-common.sh"
pixels() { python3 "$repo/tests/reader/run/png-pixels.py" "$@"; }
# White pixels of the band's title: a form's title is drawn there; the reading form has none.
band_title() { pixels "$work/$1.png" count 6 4 190 22 FFFFFF; }
differ() { ! cmp -s "$work/$1.png" "$work/$2.png" || fail "$2.png shows the same screen as $1.png"; }
closed() { [ "$(band_title "$1")" -eq 0 ] || fail "$1.png: the form is still up"; }

root="$work/root"
make_concordance_device "$root"

# The Bible menu (Bible at the menu bar's left) and its cascades: Edit holds Text, View and
# Toolbar Preferences, Read holds Speed.
edit_item() { printf 'tap 20 308\ntap 30 262\ntap 120 %s\n' "$1"; }
speed_item='tap 20 308
tap 30 222
tap 120 244'
ok_tap='tap 91 203'
keyboard='tap 228 307'
# A pixel of the panel's face between its keys, at the left end of the screen.
panel_up() { [ "$(pixels "$work/$1.png" at 0 250)" = 808080 ]; }

echo "1-2. a first start, then every preference form"
run prefs "snapshot $work/1-books.png
tap 100 65
tap 221 13
snapshot $work/2-bible.png
$keyboard
snapshot $work/2-panel-up.png
$(edit_item 69)
snapshot $work/3-text.png
tap 14 108
$ok_tap
snapshot $work/4-bold.png
$(edit_item 89)
snapshot $work/5-view.png
tap 14 59
$ok_tap
snapshot $work/6-no-strongs.png
$(edit_item 109)
snapshot $work/7-toolbar.png
tap 165 84
tap 150 101
$ok_tap
snapshot $work/8-toolbar-on-top.png
$speed_item
snapshot $work/9-speed.png
tap 200 86
$ok_tap
snapshot $work/10-after-speed.png
$speed_item
snapshot $work/11-speed-again.png
tap 91 203
$keyboard
snapshot $work/12-panel-down.png
$(edit_item 69)
snapshot $work/13-text-panel-down.png"
out="$work/prefs.out"
[ "$(grep '^form: ' "$out" | tr '\n' ' ')" = "form: 1000 form: 1100 form: 1400 form: 1399 form: 2600 form: 2500 form: 2500 form: 1400 " ] ||
  fail "the forms opened were not Activate Books and the four preference forms: $(grep '^form: ' "$out")"
# Activate Books was left by the band's ok: the script has no key at all.
grep -q '^shown: KJVB ' "$out" || fail "the band's ok did not open the KJV: $(cat "$out")"
[ "$(pixels "$work/1-books.png" at 150 13)" = 003399 ] || fail "no title band over Activate Books"
[ "$(pixels "$work/1-books.png" at 221 3)" = FFFFFF ] || fail "no ok at the band's right"
[ "$(band_title 1-books)" -gt 0 ] || fail "the band shows no title over Activate Books"
for form in 2-panel-up 3-text 5-view 7-toolbar 9-speed; do
  panel_up "$form" || fail "$form.png: the input panel is not up"
done
# The menu bar stays at the foot below the raised panel: its Bible button and keyboard button.
[ "$(pixels "$work/2-panel-up.png" at 120 296)" = "$(pixels "$work/2-bible.png" at 120 296)" ] ||
  fail "2-panel-up.png: the panel covers the menu bar"
! panel_up 12-panel-down || fail "12-panel-down.png: the keyboard button did not lower the panel"
! panel_up 13-text-panel-down || fail "13-text-panel-down.png: Text Preferences raised the panel by itself"
for form in 3-text 5-view 7-toolbar; do
  [ "$(band_title "$form")" -gt 0 ] || fail "$form.png: the band does not name the form"
done
closed 4-bold
closed 6-no-strongs
closed 8-toolbar-on-top
differ 2-bible 4-bold
# The report's pane lines of each snapshot: the Strong's numbers shown before, gone after.
last_of() { awk -v s="snapshot: $work/$1.png" '$0 == s { on = 1; next } /^snapshot: / { on = 0 } on' "$out"; }
last_of 4-bold | grep -q '^pane1: .*{H' || fail "the Strong's numbers were not shown before"
! last_of 6-no-strongs | grep -q '{[HG][0-9]' || fail "the Strong's numbers are still shown"
differ 6-no-strongs 8-toolbar-on-top
differ 9-speed 11-speed-again
differ 10-after-speed 11-speed-again

echo "3. the concordance form, the panel raised for the search"
# The panel's keys: the letter rows' centres (16 pixels a key), space on the bottom row.
key() {
  local row="qwertyuiop" x y
  case "$1" in
    ' ') printf 'tap 120 286\n'; return ;;
    [asdfghjkl]) row="asdfghjkl"; y=254 ;;
    *) y=238 ;;
  esac
  x=$(( $(expr index "$row" "$1") * 16 - 8 ))
  printf 'tap %s %s\n' "$x" "$y"
}
phrase="faith hope"
typed=""
for (( i = 0; i < ${#phrase}; i++ )); do typed+="$(key "${phrase:i:1}")"$'\n'; done
run concordance "snapshot $work/12-concordance.png
tap 20 308
tap 30 262
snapshot $work/13-edit-menu.png
tap 120 282
snapshot $work/14-search-range.png
tap 210 300
snapshot $work/15-range-closed.png
tap 228 307
tap 110 199
${typed}snapshot $work/16-typed.png
tap 228 200
snapshot $work/17-found.png" vesk
out="$work/concordance.out"
[ "$(grep '^form: ' "$out" | tr '\n' ' ')" = "form: 1900 form: 2100 " ] ||
  fail "Search Range was not opened from the menu: $(grep '^form: ' "$out")"
differ 12-concordance 13-edit-menu
[ "$(band_title 14-search-range)" -gt 0 ] || fail "Search Range is not up"
cmp -s "$work/12-concordance.png" "$work/15-range-closed.png" || fail "Search Range's OK did not close it"
differ 15-range-closed 16-typed
expected="$(XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" "$search" --root="$root" "$phrase" | awk '/ verses?$/ { print $1 }')"
[ -n "$expected" ] && [ "$expected" -gt 0 ] || fail "the search tool found nothing for '$phrase'"
[ "$(grep '^matches: ' "$out" | tail -1)" = "matches: $expected" ] ||
  fail "the search typed on the panel found '$(grep '^matches: ' "$out")', the tool $expected"

echo "4. the colour boxes opened over the raised panel"
# View, Add To Bookmarks, then View, Bookmarks...; its categories' list and New; the panel
# raised there, the Color button, then Custom color... under the colour grid.
view_item() { printf 'tap 20 308\ntap 30 242\ntap 130 %s\n' "$1"; }
run colours "$(view_item 196)
$(view_item 176)
tap 150 59
tap 110 74
tap 78 278
$keyboard
tap 200 108
snapshot $work/18-colour-box.png
check
tap 120 190
snapshot $work/19-custom-colour.png
check"
[ "$(sed -n 's/^check: //p' "$work/colours.out" | cut -d'"' -f2 | tr '\n' ,)" = "Select Text Color,Custom Color," ] ||
  fail "the colour boxes were not opened: $(grep '^check: \|^form: ' "$work/colours.out")"
! grep '^check fault: ' "$work/colours.out" || fail "a colour box opened over the panel lies partly under it"
for box in 18-colour-box 19-custom-colour; do
  panel_up "$box" || fail "$box.png: the input panel is not up"
done

echo "the band's ok, the four preference forms, the concordance and the colour boxes were all used by the pen"
