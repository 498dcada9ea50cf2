#!/usr/bin/env bash
# Writes the seed corpus of the module fuzzer: small Bible modules (verses of the second
# section only, so the files stay small) built by mkmodule in each
# coding (identity, tokens only, pairs only, both).
set -euo pipefail
mkmodule=${1:?usage: make-module-seeds.sh MKMODULE FOLDER}
out=${2:?usage: make-module-seeds.sh MKMODULE FOLDER}
mkdir -p "$out"
tsv=$(mktemp)
trap 'rm -f "$tsv"' EXIT
printf '41\t1\t1\tIn the morning the sun rose over the hills.\n' > "$tsv"
printf '41\t1\t2\tAnd the people went out into the fields, and the fields were green.\n' >> "$tsv"
printf '41\t1\t3\tAnd the evening and the morning were the first day.\n' >> "$tsv"
printf '40\t1\t1\tThen the people went home, and the sun went down over the hills.\n' >> "$tsv"
"$mkmodule" bible "$tsv" "$out/identity.pdb" --tokens 0 --pairs 0 > /dev/null
"$mkmodule" bible "$tsv" "$out/tokens.pdb" --pairs 0 > /dev/null
"$mkmodule" bible "$tsv" "$out/pairs.pdb" --tokens 0 > /dev/null
"$mkmodule" bible "$tsv" "$out/both.pdb" > /dev/null
