#!/usr/bin/env bash
# Writes the seed corpus of the database fuzzer into the given folder: a few small
# database files, well-formed and not, byte by byte.
set -euo pipefail
out=${1:?usage: make-database-seeds.sh FOLDER}
mkdir -p "$out"

zeros() { head -c "$1" /dev/zero; }
# Name "Seed" in the 32-byte field, then attributes, version, three dates, modification
# number, appInfo and sortInfo ids, type "DATA", creator "memo", unique-id seed.
header() {
  printf 'Seed'; zeros 28
  printf '\x00\x08\x00\x01'
  printf '\xE1\x79\xA1\x80\xE1\x79\xA1\x80\xE1\x79\xA1\x80'
  zeros 12
  printf 'DATAmemo\x00\x00\x00\x10'
}

# No records: the list header and the 2-byte gap.
{ header; zeros 6; zeros 2; } > "$out/empty.pdb"
# Two records at 94 and 97.
{ header; zeros 4; printf '\x00\x02'
  printf '\x00\x00\x00\x5E\x40\x00\x00\x11\x00\x00\x00\x61\x00\x00\x00\x12'
  printf 'abcde'; } > "$out/two-records.pdb"
# One record after a gap, as other writers leave it.
{ header; zeros 4; printf '\x00\x01'
  printf '\x00\x00\x00\x58\x00\x00\x00\x01'
  zeros 2; printf 'xyz'; } > "$out/gap.pdb"
# Two records of no bytes at the end of the file.
{ header; zeros 4; printf '\x00\x02'
  printf '\x00\x00\x00\x5E\x00\x00\x00\x01\x00\x00\x00\x5E\x00\x00\x00\x02'; } > "$out/empty-records.pdb"
# Entries out of order.
{ header; zeros 4; printf '\x00\x02'
  printf '\x00\x00\x00\x60\x00\x00\x00\x01\x00\x00\x00\x5E\x00\x00\x00\x02'
  printf 'abcd'; } > "$out/out-of-order.pdb"
# A header cut short.
header > "$out/truncated.pdb"
truncate -s 40 "$out/truncated.pdb"
