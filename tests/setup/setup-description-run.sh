#!/usr/bin/env bash
# The selection page's description pane in whole runs of setup, headless and scripted: a
# clicked module shows its description page drawn by the HTML engine, a module without one
# the built-in page with its two links, empty space a blank pane; a tapped link goes to the
# desktop's opener (here a recording stand-in) and nothing is opened before the tap or by a
# hold; a page outside the installer folder is refused; a long web address wraps in the pane.
# Usage: setup-description-run.sh SETUP MKMODULE WORK_DIR PICTURES
set -euo pipefail
setup="$1"
mkmodule="$2"
work="$(realpath -m "$3")"
pictures="$4"
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
root="$work/device"
source "$repo/scripts/scripted-run-common.sh"

source="$work/installer"
mkdir -p "$source/modules" "$root" "$pictures"
printf '1\t1\t1\tIn the beginning God created the heaven and the earth.\n' > "$work/bible.tsv"
for module in KJV Notes "web bible" Zion; do
  "$mkmodule" bible "$work/bible.tsv" "$source/modules/$module.pdb" --module KJV --name "$module" > /dev/null
done
"$repo/scripts/make-setup-xml.sh" "$source"
# A Bible's header name ends in " Bible" after its title; setup.xml names it by the title, as
# the reader lists it.
mkdir -p "$work/named"
"$mkmodule" bible "$work/bible.tsv" "$work/named/WEB.pdb" --module WEB --name "World English Bible Bible" > /dev/null
"$repo/scripts/make-setup-xml.sh" "$work/named"
grep -q '<database name="World English Bible" file="WEB.pdb"' "$work/named/setup.xml" ||
  fail "setup.xml does not name the Bible as the reader does: $(grep '<database' "$work/named/setup.xml")"
# A page beside the installer folder, not in it, named by a file address.
printf '<p>Private words of another folder.</p>' > "$work/outside.html"
sed -i "s|file=\"modules/Notes.pdb\"|file=\"modules/Notes.pdb\" url=\"file://$work/outside.html\"|" "$source/setup.xml"
grep -q 'url="file://' "$source/setup.xml" || fail "the test could not name the outside page"
# A page on the web with a long address.
long="https://www.orvane.example/descriptions/bibles/king-james-version-with-strongs-numbers.html"
sed -i "s|file=\"modules/Zion.pdb\"|file=\"modules/Zion.pdb\" url=\"$long\"|" "$source/setup.xml"

# The opener: writes its arguments, one a line.
export BIBLE_DESKTOP_OPENER="$work/opener"
printf '#!/bin/sh\nfor a in "$@"; do printf "%%s\\n" "$a"; done >> "%s/opened.txt"\n' "$work" > "$BIBLE_DESKTOP_OPENER"
chmod +x "$BIBLE_DESKTOP_OPENER"

# run NAME STEPS: Start, then the steps, then Exit; the report in NAME.out. The run's status
# tells whether modules were installed, which these runs never do.
run() {
  printf 'tap 476 528\n%s\nquit\n' "$2" > "$work/$1.script"
  timeout 120 "$setup" --root="$root" --source="$source" --display=headless --script="$work/$1.script" \
    > "$work/$1.out" 2> "$work/$1.err" || true
  grep -q '^snapshot: ' "$work/$1.out" || { cat "$work/$1.err" >&2; fail "run $1 made no snapshot"; }
}
# The report of the Nth snapshot of a run.
report() { awk -v n="$2" '/^snapshot: / { i++ } i == n' "$work/$1.out"; }
description() { report "$1" "$2" | sed -n 's/^description: //p'; }

# The list's rows sort by name: KJV, Notes, web bible, Zion.
run clicks "tap 230 307
snapshot $pictures/setup-description-kjv.png
tap 230 321
snapshot $pictures/setup-description-outside.png
tap 230 335
snapshot $pictures/setup-description-default.png
tap 300 474
snapshot $pictures/setup-description-blank.png
tap 230 349
snapshot $pictures/setup-description-web.png"

[ "$(description clicks 1)" = "King James Version The Bible of 1611, Old and New Testaments, verse by verse. Source: Debian's sword-text-kjv package. Licence: public domain." ] ||
  fail "the KJV's page is not shown: $(description clicks 1)"
outside="$(description clicks 2)"
[ "$outside" = "This page is not shown: it lies outside the installer's folder. outside.html" ] ||
  fail "the outside page was not refused: $outside"
[ "$(description clicks 3)" = "Find further Bibles, commentaries and study programs for your handheld at www.orvane.example and store.orvane.example." ] ||
  fail "the built-in page is not shown: $(description clicks 3)"
[ "$(report clicks 3 | grep -c '^description-link: ')" = 2 ] || fail "the built-in page has not two links"
report clicks 4 | grep -qx 'description: ' || fail "empty space did not blank the pane: $(report clicks 4)"
# The web page's notice wraps the address inside the pane (its right edge at x 604).
read -r x _ address < <(report clicks 5 | sed -n 's/^description-link: //p' | head -1)
[ "$address" = "$long" ] || fail "the web page's notice links $address"
[ "$x" -le 604 ] || fail "the long address runs past the pane: its link's middle is at x $x"
[ ! -e "$work/opened.txt" ] || fail "something was opened without a tap: $(cat "$work/opened.txt")"

# The engine drew each page: dark text and blue links in the pane, nothing in the blank one.
python3 - "$pictures" <<'PY' || fail "the pane's pictures are not what the pages show"
import struct, sys, zlib
def pixels(path):
    data = open(path, "rb").read()
    pos, idat, width, height = 8, b"", 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height = struct.unpack(">II", body[:8])
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw, stride, rows, prev = zlib.decompress(idat), width * 3, [], bytearray(width * 3)
    for y in range(height):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 3] if i >= 3 else 0
            b, c = prev[i], prev[i - 3] if i >= 3 else 0
            p = a + b - c
            pred = [0, a, b, (a + b) // 2, a if abs(p - a) <= abs(p - b) and abs(p - a) <= abs(p - c) else b if abs(p - b) <= abs(p - c) else c][f]
            line[i] = (line[i] + pred) & 0xFF
        rows.append(line)
        prev = line
    return rows
def count(path, test):
    rows = pixels(path)
    # The pane, inside its border.
    return sum(test(rows[y][x * 3], rows[y][x * 3 + 1], rows[y][x * 3 + 2]) for y in range(164, 492) for x in range(460, 604))
dark = lambda r, g, b: r < 80 and g < 80 and b < 80
blue = lambda r, g, b: b > 180 and r < 90 and g < 90
folder = sys.argv[1]
checks = [
    count(folder + "/setup-description-kjv.png", dark) > 300,
    count(folder + "/setup-description-kjv.png", blue) == 0,
    count(folder + "/setup-description-default.png", blue) > 50,
    count(folder + "/setup-description-blank.png", dark) == 0,
]
sys.exit(0 if all(checks) else 1)
PY

# A tap on the built-in page's first link, where the report says it is.
read -r x y address < <(report clicks 3 | sed -n 's/^description-link: //p' | head -1)
[ "$address" = "https://www.orvane.example/" ] || fail "the first link is $address"
run link "tap 230 335
tap $x $y
snapshot $work/after-link.png"
[ "$(cat "$work/opened.txt" 2>/dev/null)" = "https://www.orvane.example/" ] ||
  fail "the opener got: $(cat "$work/opened.txt" 2>/dev/null)"
[ "$(description link 1)" = "$(description clicks 3)" ] || fail "the pane left its page for the link"
# A hold on the same link is no tap: nothing more is opened.
run held "tap 230 335
hold $x $y
snapshot $work/after-hold.png"
[ "$(cat "$work/opened.txt")" = "https://www.orvane.example/" ] || fail "a hold opened: $(cat "$work/opened.txt")"
echo "the pane showed a module's page, the built-in page, a blank page and a refusal; one tap opened one address, a hold none"
