#!/usr/bin/env bash
# Writes the seed corpus of the article fuzzer: a small dictionary (with words that share
# prefixes and equal words), a lexicon and a commentary built by mkmodule.
set -euo pipefail
mkmodule=${1:?usage: make-article-seeds.sh MKMODULE FOLDER}
out=${2:?usage: make-article-seeds.sh MKMODULE FOLDER}
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'ark\ta chest\narm\ta limb\nArm\tanother limb\narmour\tprotection\nZion\ta hill\n' > "$work/words.tsv"
printf 'G25\tto love\nH1\tfather\nG1a\tfirst\n' > "$work/numbers.tsv"
printf '1\t0\t0\tthe book\n1\t1\t0\tthe chapter\n1\t1\t1\tthe verse\n1\t1\t1\tanother note\n' > "$work/places.tsv"
"$mkmodule" dictionary "$work/words.tsv" "$out/dictionary.pdb" --type EASD > /dev/null
"$mkmodule" lexicon "$work/numbers.tsv" "$out/lexicon.pdb" --type SGRK > /dev/null
"$mkmodule" commentary "$work/places.tsv" "$out/commentary.pdb" --type MHC1 > /dev/null
