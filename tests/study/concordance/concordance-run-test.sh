#!/usr/bin/env bash
# A whole scripted run of the concordance mode on the demo KJV with its two concordances:
#  1. a first start scans the storage and the KJV is chosen in Activate Books;
#  2. a start in the concordance mode ("vesk") shows form 1900 with its help text;
#  3. typing "faith" and tapping the search button lays the found verses out;
#  4. tapping a found verse opens it in the reader (the run reports the verse shown);
#  5. ROM828 typed there goes to Romans 8:28;
#  6. text typed at once goes to the Lookup field, and Enter searches;
#  7. the Book submenu opens beside the menu: the tap that opens it picks nothing, About Books
#     tapped in it opens that form;
#  8. "lord" finds more verses than "lord(2)", which finds those with LORD in capitals;
#  9. Edit Search Expression, opened from the Lookup field's "edit..." row over the raised input
#     panel, holds the Lookup text; after its Done, Cancel or Escape the Lookup field stands
#     where it stood with that text, and Enter finds its verses.
# A snapshot is taken after each step, in BUILD_DIR/tests/study/concordance/concordance-run.
# Usage: concordance-run-test.sh BUILD_DIR MKMODULE BIBLE DEVREG
set -euo pipefail
build="$1"
mkmodule="$2"
bible="$3"
devreg="$4"
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)"
work="$build/tests/study/concordance/concordance-run"
source "$repo/scripts/scripted-run-common.sh"

root="$work/root"
make_concordance_device "$root"

# run NAME SCRIPT_TEXT [BIBLE ARGUMENTS...]: one headless run to its end; its output in NAME.out.
run() {
  local name="$1" steps="$2"
  shift 2
  printf '%s\n' "$steps" > "$work/$name.script"
  timeout 120 "$bible" --root="$root" --display=headless --script="$work/$name.script" "$@" > "$work/$name.out" \
    2> "$work/$name.err" || { cat "$work/$name.err" >&2; fail "run $name ended with status $?"; }
}
differ() { ! cmp -s "$work/$1.png" "$work/$2.png" || fail "$2.png shows the same screen as $1.png"; }

echo "1. the first start scans and the KJV is chosen"
run choose "snapshot $work/1-books.png
key RETURN
snapshot $work/1-chosen.png
quit"
grep -qx 'form: 1100' "$work/choose.out" || fail "no Activate Books: $(cat "$work/choose.out")"
grep -q '^shown: KJVB ' "$work/choose.out" || fail "the KJV was not opened: $(cat "$work/choose.out")"

echo "2-4. the concordance mode: its form, a search, a found verse"
# The Lookup field and the search button stand on the menu bar, the input panel down; the
# fourth result line is Matthew 8:10.
run search "snapshot $work/2-form.png
tap 110 280
text faith
snapshot $work/3-typed.png
tap 228 281
snapshot $work/3-found.png
tap 20 112
snapshot $work/4-verse.png
key R
key O
key M
key 56
key 50
key 56
snapshot $work/5-typed.png
quit" vesk
[ "$(grep '^form: ' "$work/search.out" | head -1)" = "form: 1900" ] || fail "no concordance form: $(cat "$work/search.out")"
differ 2-form 3-typed
differ 3-typed 3-found
grep -q '^shown: KJVB 40 8 10$' "$work/search.out" || fail "the tapped verse was not opened: $(cat "$work/search.out")"
# At the found verse, typed keys choose a verse as anywhere in the Bible: ROM828 (56 is the key 8).
[ "$(grep '^shown: ' "$work/search.out" | tail -1)" = "shown: KJVB 45 8 28" ] ||
  fail "ROM828 typed at the found verse did not show Romans 8:28: $(grep '^shown: ' "$work/search.out" | tail -3)"
echo "6. typed at once and Enter: the Lookup field has the focus and Enter searches"
run enter "text faith
key RETURN
snapshot $work/6-entered.png
quit" vesk
grep -q '^matches: [1-9]' "$work/enter.out" || fail "faith typed and Enter found nothing: $(cat "$work/enter.out")"

echo "7. the Book submenu opens beside the menu, its opening tap picks nothing, a tap on About Books does"
# The Bible menu at the foot, below the input panel, its Book row, then About Books in the
# submenu beside it.
run book "tap 20 308
tap 30 282
snapshot $work/7-book.png
tap 120 263
snapshot $work/7-about.png
quit" vesk
[ "$(awk '/^snapshot: / { exit } /^form: 1800$/ { print "picked" }' "$work/book.out")" = "" ] ||
  fail "the tap that opened the Book submenu picked About Books"
[ "$(grep -c '^form: 1800' "$work/book.out")" = 1 ] || fail "About Books was not opened once: $(cat "$work/book.out")"
differ 7-book 7-about
echo "8. lord finds every verse with the word, lord(2) those with LORD in capitals"
for expression in lord 'lord(2)'; do
  run "lord-$expression" "text $expression
key RETURN
snapshot $work/8-$expression.png
quit" vesk
done
all="$(grep '^matches: ' "$work/lord-lord.out" | tail -1 | cut -d' ' -f2)"
capitals="$(grep '^matches: ' "$work/lord-lord(2).out" | tail -1 | cut -d' ' -f2)"
[ "${capitals:-0}" -gt 5000 ] || fail "lord(2) found ${capitals:-nothing}"
[ "${all:-0}" -gt "$capitals" ] || fail "lord found ${all:-nothing}, lord(2) $capitals"
echo "9. Edit Search Expression opens with the Lookup text; Done keeps it, Cancel and Escape leave it"
# With the input panel raised by the menu bar's keyboard button: the Lookup field's triangle,
# then the drop-down's first row, "edit..."; the box's Done and Cancel buttons.
edit_expression="tap 228 307
text love
check
tap 190 198
tap 80 216
check"
for way in "done:tap 30 132" "cancel:tap 195 132" "escape:key ESCAPE"; do
  name="${way%%:*}"
  run "edit-$name" "$edit_expression
snapshot $work/9-$name-box.png
${way#*:}
check
snapshot $work/9-$name-after.png
key RETURN
quit" vesk
  out="$work/edit-$name.out"
  grep -qx 'form: 2200' "$out" || fail "Edit Search Expression did not open: $(cat "$out")"
  grep -qx 'check field: 2205 .* love' "$out" || fail "the box did not open with love: $(grep '^check field' "$out")"
  lookup="$(grep '^check field: 1905 ' "$out")"
  [ "$(echo "$lookup" | sort -u | wc -l)" = 1 ] && [ "$(echo "$lookup" | wc -l)" = 2 ] ||
    fail "the Lookup field is not where and what it was after the box's $name: $lookup"
  grep -q '^check fault' "$out" && fail "the screen check found faults after $name: $(grep '^check fault' "$out")"
  grep -qx 'matches: 280' "$out" ||
    fail "love kept through the box's $name did not find its 280 verses: $(grep '^matches' "$out")"
done
for png in 1-books 1-chosen 2-form 3-typed 3-found 4-verse 5-typed 6-entered 7-book 7-about 8-lord '8-lord(2)' 9-cancel-box 9-escape-after; do
  [ -s "$work/$png.png" ] || fail "no snapshot $png.png"
done
echo "the concordance mode searched the KJV and opened a found verse in the reader"
