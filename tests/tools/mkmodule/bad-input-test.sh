#!/usr/bin/env bash
# mkmodule on bad input: every case must fail with a non-zero status and a message that names
# the file (and the line where there is one), never crash or build an empty module.
# Usage: bad-input-test.sh MKMODULE WORK_DIR
set -uo pipefail
mkmodule="$1"
work="$2/bad-input"
rm -rf "$work"
mkdir -p "$work/folder"
cd "$work"
: > empty.tsv
printf '\n\n' > blank.tsv
printf '43\t3\t1-8\tNicodemus.\n43\t3\t30-37\tPast the chapter.\n' > place.tsv
printf 'G25\tto love\nG25\tagain\n' > twice.tsv
printf 'G25\tto love\n43.3.16\tnot a number\n' > number.tsv
printf 'love\t\n' > field.tsv
printf 'N-NSM\tnoun\nN-NSM\tagain\n' > codes-twice.tsv
printf '43\t3\t16\tGod so loved.\n' > good.tsv
"$mkmodule" commentary good.tsv good.pdb --type MHC2 > /dev/null || { echo "the good commentary failed"; exit 1; }
# A tagged Bible without footnotes or headings has no strings to give.
"$mkmodule" annotated good.tsv empty.tsv plain.pdb > /dev/null || { echo "a Bible without strings failed"; exit 1; }
printf '1.1.1\tfolder\tA folder\tIts description\n' > image.tsv

fail=0
# expect PATTERN -- COMMAND...: fails, names what it must, and leaves no core behind.
expect() {
  local pattern="$1"
  shift 2
  local output status
  output="$("$mkmodule" "$@" 2>&1)"
  status=$?
  if [ "$status" -eq 0 ] || [ "$status" -ge 128 ] || ! grep -q -- "$pattern" <<<"$output"; then
    echo "mkmodule $*: status $status, expected a failure naming '$pattern', got: $output"
    fail=1
  fi
}
expect "folder: is a folder" -- commentary folder out.pdb --type MHC2
expect "empty.tsv: is empty" -- commentary empty.tsv out.pdb --type MHC2
expect "blank.tsv:2: no entries" -- lexicon blank.tsv out.pdb --type SGRK
expect "place.tsv:2: no such verse or verses: 43 3 30-37" -- commentary place.tsv out.pdb --type MHC2
expect "twice.tsv:2: G25 is given twice (first on line 1)" -- lexicon twice.tsv out.pdb --type SGRK
expect "number.tsv:2: not a Strong's number: 43.3.16" -- lexicon number.tsv out.pdb --type SGRK
expect "field.tsv:1: a field is empty" -- dictionary field.tsv out.pdb --type TOPI --name N --version 1
expect "empty.tsv: is empty" -- bible empty.tsv out.pdb
expect "blank.tsv: no verse lines" -- bible blank.tsv out.pdb
expect "folder: is a folder" -- annotated folder empty.tsv out.pdb
expect "folder: is a folder" -- image image.tsv out.pdb --type MAPS
expect "folder: is a folder" -- styles good.pdb folder out.pdb
expect "folder: is a folder" -- styles folder good.tsv out.pdb
expect "folder: is a folder" -- companion folder out.pdb
expect "folder: is a folder" -- concordance folder out.pdb
expect "empty.tsv: is empty" -- concordance empty.tsv out.pdb
expect "blank.tsv: no codes" -- morphology blank.tsv out.pdb
expect "field.tsv:1: a field is empty" -- morphology field.tsv out.pdb
expect "codes-twice.tsv:2: N-NSM is given twice" -- morphology codes-twice.tsv out.pdb
expect "folder: is a folder" -- morphology folder out.pdb
expect 'cannot read the key "43.3.16"' -- lookup good.pdb 43.3.16
expect 'cannot read the key "John 3"' -- lookup good.pdb "John 3"
[ ! -e out.pdb ] || { echo "a failed build left out.pdb behind"; fail=1; }
exit $fail
