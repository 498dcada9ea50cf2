#!/usr/bin/env bash
# Builds the growth bench's three devices: OUT/corpus-1, OUT/corpus-3 and OUT/corpus-10, each
# a device root whose "My Documents/Orvane/" holds that many Bibles, each with its word
# concordance and, where the catalogue has one for it, its Strong's concordance.
#
#   build-growth-corpora.sh BUILD OUT
#
# Debian ships three public-domain Bibles: the demo's KJV and WEB (made by the demo script,
# whose verse lines are cached in BUILD/demo) and the Reina-Valera of 1909 (sword-text-sparv),
# exported and converted the same way. The ten-Bible device holds these three and seven more
# modules built from the same three texts under other catalogue rows, so that the device
# has ten distinct Bibles of real sizes. The modules are built once into OUT/modules and
# linked into the devices. The last lines printed are the three device roots.
set -euo pipefail
usage="usage: build-growth-corpora.sh BUILD OUT"
build="$(cd "${1:?$usage}" && pwd)"
out="${2:?$usage}"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
repo="$(dirname "$here")"
mkmodule="$build/tools/mkmodule/mkmodule"
cache="$build/demo"
modules="$out/modules"
log="$out/build-growth-corpora.log"
mkdir -p "$modules"
: > "$log"

# The demo's KJV and WEB, with their verse and string lines.
"$repo/scripts/make-demo-content.sh" --build "$build" --root "$out/demo" --bibles-only > /dev/null

# The Reina-Valera: its package (data only) when missing, and its verse lines, made again
# when the converter or the versification tables changed.
if ! dpkg-query -W -f='${Status}' sword-text-sparv 2>/dev/null | grep -q 'install ok installed'; then
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo_cmd apt-get update -q >&2
  $sudo_cmd apt-get install -y -q --no-install-recommends sword-text-sparv >&2
fi
data="$repo/resources/bible/data"
converter="$repo/scripts/imp-tagged-to-tsv.awk"
rva="$cache/rva-tagged"
{
  flock 9
  if [ ! -s "$rva.tsv" ] || [ "$converter" -nt "$rva.tsv" ] || [ "$data/versification_chapter_verses.txt" -nt "$rva.tsv" ]; then
    mod2imp spaRV1909eb > "$cache/spaRV1909eb.imp"
    awk -v CHAPTERS="$data/versification_book_chapters.txt" -v VERSES="$data/versification_chapter_verses.txt" \
        -v VERSES_OUT="$rva.tsv.new" -v NOTES_OUT="$rva-strings.tsv" -f "$converter" "$cache/spaRV1909eb.imp"
    rm -f "$cache/spaRV1909eb.imp"
    mv "$rva.tsv.new" "$rva.tsv"
  fi
} 9>"$cache/.lock"

# The ten Bibles in the order the devices take them: catalogue row, text, and the type of
# its Strong's concordance where the catalogue pairs one with the row (the texts of the KJV
# and the Reina-Valera carry Strong's numbers; only the KJV's rows have such a concordance).
bibles=(
  "KJV kjv KJVS"
  "WEB web -"
  "RVA rva -"
  "ASV kjv ASVS"
  "YLT web -"
  "DBY rva -"
  "WBS kjv -"
  "BBE web -"
  "DRA rva -"
  "GNV kjv -"
)
step() {
  "$@" >> "$log" 2>&1 || { echo "build-growth-corpora: $* failed; the end of $log:" >&2; tail -5 "$log" >&2; exit 1; }
}
for entry in "${bibles[@]}"; do
  read -r row text strongs <<<"$entry"
  pdb="$modules/$row.pdb"
  lines="$cache/$text-tagged.tsv"
  if [ ! -s "$pdb" ] || [ "$lines" -nt "$pdb" ] || [ "$mkmodule" -nt "$pdb" ]; then
    echo "build-growth-corpora: building $row from the $text text" >&2
    step "$mkmodule" annotated "$lines" "$cache/$text-tagged-strings.tsv" "$pdb.new" --module "$row"
    step "$mkmodule" concordance "$pdb.new" "$modules/${row}C.pdb.new"
    if [ "$strongs" != "-" ]; then
      step "$mkmodule" concordance "$pdb.new" "$modules/${row}S.pdb.new" --strongs
      mv "$modules/${row}S.pdb.new" "$modules/${row}S.pdb"
    fi
    mv "$modules/${row}C.pdb.new" "$modules/${row}C.pdb"
    mv "$pdb.new" "$pdb"
  fi
done

for size in 1 3 10; do
  folder="$out/corpus-$size/My Documents/Orvane"
  rm -rf "$out/corpus-$size"
  mkdir -p "$folder"
  for entry in "${bibles[@]:0:$size}"; do
    read -r row _ strongs <<<"$entry"
    ln "$modules/$row.pdb" "$modules/${row}C.pdb" "$folder/"
    [ "$strongs" = "-" ] || ln "$modules/${row}S.pdb" "$folder/"
  done
done
for size in 1 3 10; do
  echo "$out/corpus-$size"
done
