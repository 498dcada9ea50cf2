#!/usr/bin/env bash
# Whole scripted runs of the study tools on a device holding the demo KJV, the Strong's lexicons
# and Nave's topics (built by the demo script from Debian's packages), headless, a snapshot after
# every step:
#  1. John 3:16 with the Greek lexicon chosen: a tap on loved's G25 shows its article;
#  2. Genesis 1:1 with the Hebrew lexicon chosen: a tap on God's H430 shows its article; each
#     popup's words read as the article the lexicon module holds; then, with the Greek lexicon
#     chosen, G25 at John 3:16 and H430 at Genesis 1:1 (typed GEN1) in one run;
#  3. Genesis 1:1 with Nave's dictionary chosen: a hold on "God" shows Nave's article of GOD;
#  4. the explorer mode over Nave's: a tap makes a topic current, a second tap on it shows its
#     first reference in the reader, whose way back returns to the explorer at that topic.
# Usage: study-run-test.sh BUILD_DIR MKMODULE BIBLE DEVREG
set -euo pipefail
build="$1"
mkmodule="$2"
bible="$3"
devreg="$4"
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)"
work="$build/tests/study/modules/study-run"
source "$repo/scripts/scripted-run-common.sh"

# The device: the KJV, listed by a first start, then the lexicons and Nave's beside it (a start
# with a database list finds the others through the selection alone).
base="$work/base"
folder="$base/My Documents/Orvane"
"$repo/tests/reader/run/make-kjv-device.sh" "$build" "$mkmodule" "$base"
for part in --articles-only --naves-only; do
  "$repo/scripts/make-demo-content.sh" --build "$build" --root "$base" --mkmodule "$mkmodule" "$part" \
    > "$work/demo.log" 2>&1 || { cat "$work/demo.log" >&2; fail "the demo content was not built"; }
done
# Its Activate Books lists the lexicons, Nave's dictionary and the commentary (snapshot 0).
printf 'snapshot %s\nquit\n' "$work/0-activate-books.png" > "$work/scan.script"
timeout 120 "$bible" --root="$base" --display=headless --script="$work/scan.script" > "$work/scan.out" ||
  fail "the first start failed"
grep -q '^form: 1100' "$work/scan.out" || fail "the first start did not offer Activate Books"
# The explorer program stands beside the reader, as the installer leaves it.
mkdir -p "$base/Program Files/Sendrel"
printf 'Stands for the explorer program on this device.\n' > "$base/Program Files/Sendrel/toln.exe"
"$devreg" --root="$base" 'HKEY_LOCAL_MACHINE\Software\ZEL\Common' tolnpath '\Program Files\Sendrel'

# device NAME BIBLE LEXICON EXPLORER [DICTIONARIES]: a copy of the base device whose stored
# selection names these types ("-" for none) and the dictionaries' mask of catalogue rows (0 by
# default), the slots' four bytes as the preference record holds them.
device() {
  local root="$work/$1" slots=() i
  rm -rf "$root"
  cp -a "$base" "$root"
  slot() { [ "$1" = "-" ] && echo "00,00,00,00" || printf '%02x,%02x,%02x,%02x' "'${1:3:1}" "'${1:2:1}" "'${1:1:1}" "'${1:0:1}"; }
  for i in $(seq 0 11); do slots+=("00,00,00,00"); done
  slots[0]="$(slot "$2")"
  slots[5]="$(slot "$3")"
  slots[11]="$(slot "$4")"
  slots[6]="$(printf '%02x,00,00,00' "${5:-0}")"
  awk -v SEL="$(IFS=,; echo "${slots[*]}")" -f "$repo/scripts/store-selection.awk" "$base/.registry.reg" \
    > "$root/.registry.reg"
}
# run NAME ROOT STEPS [BIBLE ARGUMENTS...]: one headless run to its end; its output in NAME.out.
run() {
  local name="$1" root="$work/$2" steps="$3"
  shift 3
  printf '%s\nquit\n' "$steps" > "$work/$name.script"
  timeout 120 "$bible" --root="$root" --display=headless --script="$work/$name.script" "$@" > "$work/$name.out" \
    2> "$work/$name.err" || { cat "$work/$name.err" >&2; fail "run $name ended with status $?"; }
}
last_snapshot() {  # OUT: the report of the run's last snapshot
  awk '/^snapshot: / { block = "" } { block = block $0 "\n" } END { printf "%s", block }' "$1"
}
# Words of two letters or more, one a line: what both the screen and the module text spell alike.
words() { tr -c 'A-Za-z\n' ' ' | tr ' ' '\n' | grep -E '^[A-Za-z]{2,}$' | tr '\n' ' '; }
# The point of a Strong's number shown in the last snapshot of OUT: "X Y".
strongs_point() {  # OUT NUMBER
  last_snapshot "$1" | awk -v n="$2" '$1 == "link:" && $3 == 7 && $6 == n { print $4, $5; exit }'
}
# The popup's lines after the headword line read as the module's article of the number, its
# links, its transliteration (which the report leaves out) and markup left out.
check_article() {  # OUT LEXICON NUMBER
  local shown article
  shown="$(last_snapshot "$1" | grep '^popup: ' | tail -n +2 | sed -E 's/^popup: //; s/[GH][0-9]+//g' | words)"
  article="$("$mkmodule" dump "$folder/$2" | awk -F'\t' -v n="$3" '$1 == n { print $2 }' |
    sed -E 's/\$W[^$]*\$<//g; s/\$@R...//g; s/\$[A-Z<]/ /g; s/\$//g' | words)"
  [ "$(wc -w <<<"$shown")" -gt 5 ] || fail "the popup of $3 shows almost nothing: $shown"
  [[ "$article" == *"$shown"* ]] || fail "the popup of $3 does not read as its article: '$shown' / '$article'"
}

# tap_strongs SHOWN DEVICE NUMBER SNAPSHOT LEXICON: a start on the device taps the number where
# the run SHOWN showed it; the popup must read as the lexicon's article.
tap_strongs() {
  local x y
  read -r x y <<<"$(strongs_point "$work/$1.out" "$3")" || true
  [ -n "${y:-}" ] || fail "no $3 showed in the run $1"
  run "$4" "$2" "tap $x $y
snapshot $work/$4.png"
  grep -q '^popupbox: ' "$work/$4.out" || fail "the tap on $3 showed no popup"
  check_article "$work/$4.out" "$5" "$3"
}

echo "1. John 3:16's G25 with the Greek lexicon"
device greek KJVB SGRK -
# The Bible menu, its Edit cascade and Select Verse; John, chapter 3, verse 16.
run john greek "tap 20 308
tap 30 262
tap 120 155
tap 140 233
tap 60 73
tap 129 89
snapshot $work/1-john-3-16.png"
grep -q '^shown: KJVB 43 3 16$' "$work/john.out" || fail "John 3:16 was not shown: $(grep '^shown' "$work/john.out")"
# The next start opens at the stored place, John 3:16 again.
tap_strongs john greek G25 1-g25 StrongsGreek.pdb

echo "2. Genesis 1:1's H430 with the Hebrew lexicon"
device hebrew KJVB SHEB -
run genesis hebrew "snapshot $work/2-genesis-1.png"
grep -q '^shown: KJVB 1 1 1$' "$work/genesis.out" || fail "Genesis 1 was not shown"
tap_strongs genesis hebrew H430 2-h430 StrongsHebrew.pdb

echo "2b. Both series in one run with the Greek lexicon chosen: G25 at John 3:16, H430 at Genesis 1:1"
# The demo's lexicons each hold both series. John 3:16 is the greek device's stored place; the
# popup is put away, Genesis 1 typed (GE is unique, N still spells it; 49 is the key 1), and
# God's number tapped.
read -r gx gy <<<"$(strongs_point "$work/john.out" G25)"
read -r hx hy <<<"$(strongs_point "$work/genesis.out" H430)"
run both greek "tap $gx $gy
snapshot $work/2b-g25.png
key ESCAPE
key G
key E
key N
key 49
tap $hx $hy
snapshot $work/2b-h430.png"
awk '/^snapshot: / { n++ } n == 1' "$work/both.out" > "$work/both-g25.out"
awk '/^snapshot: / { n++ } n == 2' "$work/both.out" > "$work/both-h430.out"
grep -q '^popupbox: ' "$work/both-g25.out" || fail "the tap on G25 showed no popup"
check_article "$work/both-g25.out" StrongsGreek.pdb G25
grep -q '^shown: KJVB 1 1 1$' "$work/both.out" || fail "GEN1 did not show Genesis 1: $(grep '^shown' "$work/both.out")"
grep -q '^popupbox: ' "$work/both-h430.out" || fail "the tap on H430 showed no popup"
check_article "$work/both-h430.out" StrongsGreek.pdb H430

echo "3. Nave's article of GOD from Genesis 1:1"
# Nave's is the catalogue's first dictionary row; a hold on a word looks it up.
device dictionary KJVB - - 1
read -r _ y <<<"$(strongs_point "$work/genesis.out" H430)"
run god dictionary "hold 12 $y
snapshot $work/3-god.png"
last_snapshot "$work/god.out" | grep -q '^popup: Topical Bible$' || fail "the hold on God showed no Nave's article"
shown="$(last_snapshot "$work/god.out" | grep '^popup: ' | tail -n +2 | sed 's/^popup: //' | words)"
article="$("$mkmodule" lookup "$folder/NavesDictionary.pdb" GOD | cut -f2- | sed -E 's/\$./ /g' | words)"
[ "$(wc -w <<<"$shown")" -gt 20 ] || fail "Nave's article of GOD shows almost nothing: $shown"
[[ "$article" == *"$shown"* ]] || fail "the popup does not read as Nave's article of GOD: '$shown'"

echo "4. Nave's in the explorer mode"
device explorer KJVB - TOPI
# The first group's second row, "Lineage of" under AARON: its references begin at Exodus 6:16.
first="$(awk -F'\t' 'NR == 2 { print $3 }' "$build/demo/naves.tsv")"
[[ "$first" == 2.6.16-* ]] || fail "Nave's first subtopic is no longer Aaron's lineage: $first"
run explorer explorer "snapshot $work/4-explorer.png
tap 80 74
snapshot $work/4-current.png
tap 80 74
snapshot $work/4-shown.png" toln
[ "$(grep '^form: ' "$work/explorer.out" | head -1)" = "form: 2900" ] || fail "no explorer form: $(cat "$work/explorer.out")"
cmp -s "$work/4-explorer.png" "$work/4-current.png" && fail "the first tap changed nothing on the screen"
grep -q '^form: 1000$' "$work/explorer.out" || fail "the second tap did not open the reader"
grep -q '^shown: KJVB 2 6 16$' "$work/explorer.out" || fail "Exodus 6:16 was not shown: $(grep '^shown' "$work/explorer.out")"
last_snapshot "$work/explorer.out" | grep -q '^pane1: Exodus 6:16-20$' ||
  fail "the reader does not head its text with the topic's first reference"
# The reader shows the way back to the explorer; taken in a run of the same taps on a fresh copy
# of the device, it returns to the explorer at the topic left current.
read -r _ _ bx by bw bh <<<"$(last_snapshot "$work/explorer.out" | grep '^navbutton: 57460 ')" || true
[ -n "${bh:-}" ] || fail "the reader shows no way back to the explorer"
device explorer-return KJVB - TOPI
run return explorer-return "tap 80 74
tap 80 74
tap $((bx + bw / 2)) $((by + bh / 2))
snapshot $work/4-returned.png" toln
[ "$(awk '/^shown: / { seen = 1 } seen && /^form: / { print; exit }' "$work/return.out")" = "form: 2900" ] ||
  fail "the way back did not open the explorer: $(grep -E '^(form|shown): ' "$work/return.out")"
cmp -s "$work/4-current.png" "$work/4-returned.png" || fail "the explorer came back at another topic"
for png in 0-activate-books 1-john-3-16 1-g25 2-genesis-1 2-h430 2b-g25 2b-h430 3-god 4-explorer 4-current 4-shown 4-returned; do
  [ -s "$work/$png.png" ] || fail "no snapshot $png.png"
done
echo "the lexicon articles of G25 and H430 and Nave's article of GOD opened from the KJV, and Nave's explorer showed Aaron's lineage and was returned to; snapshots in $work"
