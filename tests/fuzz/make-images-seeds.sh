#!/usr/bin/env bash
# Writes the seed corpus of the explorer and image fuzzer: a small explorer module and a small
# image module built by mkmodule, the image module's picture a 2 x 2 PNG written here.
set -euo pipefail
mkmodule=${1:?usage: make-images-seeds.sh MKMODULE FOLDER}
out=${2:?usage: make-images-seeds.sh MKMODULE FOLDER}
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'LIGHT\tCreated\t1.1.3-1.1.5\nLIGHT\tOf the world\t43.8.12;43.9.5\nWATER\tOf life\t66.22.1;43.4.14\n' > "$work/topics.tsv"
"$mkmodule" explorer "$work/topics.tsv" "$out/explorer.pdb" > /dev/null
printf '\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00\x00\x02\x08\x02\x00\x00\x00\xfd\xd4\x9a\x73\x00\x00\x00\x11\x49\x44\x41\x54\x78\xda\x63\x38\xa1\xa1\x01\x44\x0c\x60\xf2\x04\x00\x1e\xae\x04\x61\x40\x93\x7c\xd5\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82' > "$work/box.png"
printf '1.1.1\tbox.png\tA box\tRed over blue.\n1.1.2\tbox.png\tA box\tRed over blue.\n' > "$work/images.tsv"
"$mkmodule" image "$work/images.tsv" "$out/images.pdb" > /dev/null
