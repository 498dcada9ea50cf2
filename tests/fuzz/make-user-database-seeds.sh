#!/usr/bin/env bash
# Writes the seed corpus of the user database fuzzer into the given folder: a references
# database (history, ribbons, a category and a chain of two records) and a notes database, each
# behind the byte that picks its kind.
set -euo pipefail
out=${1:?usage: make-user-database-seeds.sh FOLDER}
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Words of the records are little-endian; the file's header and record list big-endian.
le16() { printf "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $(($1 >> 8 & 255)))"; }
be16() { printf "\\x$(printf %02x $(($1 >> 8 & 255)))\\x$(printf %02x $(($1 & 255)))"; }
be32() { be16 $(($1 >> 16 & 65535)); be16 $(($1 & 65535)); }
zeros() { head -c "$1" /dev/zero; }
# A name with its NUL, made even.
name() { printf '%s' "$1"; zeros $((2 - ${#1} % 2)); }

# item KIND VALUE DATA-FILE TEXT: a location record with its size at both ends.
item() {
  local dataLength; dataLength=$(wc -c < "$3")
  local size=$(((dataLength + ${#4} + 12) & ~1))
  le16 $size; le16 "$1"; le16 "$2"; le16 "$dataLength"
  cat "$3"; printf '%s' "$4"
  zeros $((size - 8 - dataLength - ${#4} - 2)); le16 $size
}

# category HEAD NEXT NAME: the 30-byte header (highlighting on, no colours), then the name.
category() {
  le16 0; le16 0; le16 1
  printf '\x00\x00\x00\xFF\x00\x00\x00\xFF\x00\x00\x00\xFF'
  zeros 8; le16 0; le16 "$1"; le16 "$2"
  name "$3"
}

# database NAME TYPE CREATOR VERSION RECORD-FILES...: the file with its records behind the list.
database() {
  local dbName=$1 type=$2 creator=$3 version=$4
  shift 4
  printf '%s' "$dbName"; zeros $((32 - ${#dbName}))
  be16 8; be16 "$version"
  be32 3787039104; be32 3787039104; be32 3787039104
  zeros 12; printf '%s%s' "$type" "$creator"; be32 16
  be32 0; be16 $#
  local offset=$((78 + 8 * $# + 2)) n=0 record
  for record in "$@"; do
    be32 $offset; be32 $((n += 1))
    offset=$((offset + $(wc -c < "$record")))
  done
  zeros 2
  cat "$@"
}

printf '\x05\x00C' > "$work/chapter"
printf '\x4D\x00\x00\x00' > "$work/ribbon-id"
printf '\x0C\x00\x03\x00\x0E\x00\x01\x00' > "$work/range"
printf '\x0A\x00\x00-\x0C\x00\x00' > "$work/list"
: > "$work/none"

{ name History; item 1 5 "$work/chapter" ""; item 1 700 "$work/none" "Psalm"; } > "$work/history"
{ name Ribbons; item 10 300 "$work/ribbon-id" "Reading plan"; } > "$work/ribbons"
{ category 65535 65535 General; item 1 10 "$work/list" "Title"$'\n'"a note"; item 22 12 "$work/range" ""; } \
  > "$work/general"
{ category 65535 2 Marks; item 1 3 "$work/none" ""; } > "$work/marks"
{ category 1 65535 Marks; item 14 1234 "$work/none" "Introduction"; } > "$work/marks-more"
{ printf '\x00'
  database "VADa ReferencesDatabase" rfdb VADa 2 \
    "$work/history" "$work/ribbons" "$work/general" "$work/marks" "$work/marks-more"; } > "$out/references"

# Notes: record 0 holds the category names, each other record one verse's note.
note() { local size=$((8 + ${#3} + 2 - ${#3} % 2)); le16 $size; le16 "$1"; le16 "$2"; le16 $((${#3} + 1))
  printf '%s' "$3"; zeros $((size - 8 - ${#3})); }
{ le16 22; le16 65535; le16 2; le16 13; printf 'General\0Work\0\0'; } > "$work/names"
note 40 0 "In the beginning" > "$work/note1"
note 31101 1 "Amen" > "$work/note2"
{ printf '\x01'; database BibleNotesDB bnts VADa 1 "$work/names" "$work/note1" "$work/note2"; } > "$out/notes"
