#!/usr/bin/env bash
# Writes the seed corpus of the verse formatter fuzzer: a flags byte, a position seed, verse
# texts separated by line feeds and, after a form feed, a packed reference list.
set -euo pipefail
out=${1:?usage: make-verse-seeds.sh FOLDER}
mkdir -p "$out"
printf '\x61\x07$@C_$@Saaa In the beginning God $@ZaPs created $@Faab the heaven.\nAnd the earth $@ZaPs was $Iwithout$< form.\n\nThe end $@fabc1]x.' \
  > "$out/verses"
printf '\x03\x90$@C_In $@r\x01\x02 the $@V\x00\x00 end $@X\x01\x02\x03\x04 $@R\x01\x00\x00\x00 tail\nSecond $@A\x00\x00 verse $@T\x01\x00.\f\x00\x00-\x02\x00;\x01\x00\x00' \
  > "$out/tags"
printf '\xff\x00$@' > "$out/cut"
