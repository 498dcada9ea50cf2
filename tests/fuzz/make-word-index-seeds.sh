#!/usr/bin/env bash
# Writes the seed corpus of the word index fuzzer: concordances of a few verses built by
# mkmodule at the smallest entry size (long keys in carrier chains) and at the size it picks,
# and a small dictionary with its word list.
set -euo pipefail
mkmodule=${1:?usage: make-word-index-seeds.sh MKMODULE FOLDER}
out=${2:?usage: make-word-index-seeds.sh MKMODULE FOLDER}
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '1\t1\t1\tIn the beginning the LORD made light, and loved the light.\n' > "$work/bible.tsv"
printf '1\t1\t2\tAnd the lovely lights were lovers of the morning; Beer-sheba rejoiced.\n' >> "$work/bible.tsv"
printf '1\t1\t3\tMaher-shalal-hash-baz loveth abundantly, and the LORD\xe2\x80\x99s love.\n' >> "$work/bible.tsv"
"$mkmodule" bible "$work/bible.tsv" "$work/bible.pdb" > /dev/null
"$mkmodule" concordance "$work/bible.pdb" "$out/carriers.pdb" --entry-size 2 > /dev/null
"$mkmodule" concordance "$work/bible.pdb" "$out/picked.pdb" --forms-apart LORD > /dev/null
printf 'Aaron\tThe brother of Moses.\nAbba\tFather.\nAbel\tA son of Adam.\nGrace\tFavour.\nLight\tWhat shines.\n' \
  > "$work/dictionary.tsv"
"$mkmodule" dictionary "$work/dictionary.tsv" "$out/dictionary.pdb" --type EAST --name "Seed Dictionary" --version 1 --code SEED > /dev/null
