#!/usr/bin/env bash
# concordance-search over a small Spanish Bible whose text has words in capitals with accents:
# the command line's UTF-8 finds them in capitals or not, with their accents or without (the
# small accented letters are word characters of the text, as in any Spanish Bible).
# Usage: accented-search-test.sh MKMODULE CONCORDANCE_SEARCH
set -euo pipefail
mkmodule="$1"
search="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
folder="$work/root/My Documents/Orvane"
mkdir -p "$folder"
printf '1\t1\t1\tEn el principio creó Dios.\n1\t4\t1\tY CONOCIÓ Adán a su mujer Eva.\n5\t11\t1\tAMARÁS pues a Jehová tu Dios.\n' \
  > "$work/verses.tsv"
"$mkmodule" bible "$work/verses.tsv" "$folder/RVA.pdb" --module RVA > "$work/log"
"$mkmodule" concordance "$folder/RVA.pdb" "$folder/RVAC.pdb" >> "$work/log"

failures=0
# check EXPRESSION VERSE... (each "book chapter verse")
check() {
  local expression="$1"
  shift
  "$search" --root="$work/root" --bible=RVA "$expression" > "$work/found"
  { for verse in "$@"; do echo "$verse"; done; echo "$# verses"; } > "$work/expected"
  if ! cmp -s "$work/found" "$work/expected"; then
    echo "\"$expression\" found:" >&2
    cat "$work/found" >&2
    failures=$((failures + 1))
  fi
}
check "conocio" "1 4 1"
check "conoció" "1 4 1"
check "CONOCIÓ" "1 4 1"
check "Conoció" "1 4 1"
check "amaras" "5 11 1"
check "amarás" "5 11 1"
check "AMARÁS" "5 11 1"
check "adan" "1 4 1"
check "\"conoció adán\"" "1 4 1"
check "jehova dios" "5 11 1"
check "conoc*" "1 4 1"
check "amarás|conoció" "1 4 1" "5 11 1"
check "principio" "1 1 1"
check "amarás !dios"
[ "$failures" -eq 0 ] || { echo "$failures searches went wrong" >&2; exit 1; }
echo "accented searches: all found"
