#!/usr/bin/env bash
# Writes the seed corpus of the module styles fuzzer: records, each a big-endian u16 length
# and its bytes, holding a font section (tag 24) with one entry and its logical font, and a
# style section (tag 19) with one sheet of one style.
set -euo pipefail
out=${1:?usage: make-styles-seeds.sh FOLDER}
mkdir -p "$out"
zeros() { head -c "$1" /dev/zero; }
font_section() {
  printf '\x00\x12\x00\x12\x00\x01\x00\x18\x00\x01\x00\x05\x00\x02\x00\x00\x00\x00\x00\x00'
  printf '\x00\x5c\xec\xff\xff\xff'; zeros 12; printf '\x90\x01\x00\x00'; zeros 8; printf 'D\x00V\x00'; zeros 60
}
style_section() {
  printf '\x00\x06\x00\x06\x00\x01\x00\x13'
  printf '\x00\x74\x00\x02\x00\x01Sheet'; zeros 27; printf '\x00\x01'; zeros 78
}
font_section > "$out/fonts"
style_section > "$out/styles"
{ font_section; style_section; } > "$out/both"
