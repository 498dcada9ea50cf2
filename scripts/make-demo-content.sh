#!/usr/bin/env bash
# Builds the demo Bible: the KJV of Debian's sword-text-kjv, exported with mod2imp, turned into
# the verse TSV (cached in the build tree, never in the repository) and built with mkmodule
# into the device folder "<root>/My Documents/Orvane/".
#
#   make-demo-content.sh [--build DIR] [--root DIR] [--mkmodule PATH] [--tsv-only]
#
# --build     build tree holding mkmodule and the cache of TSVs and modules (default: <repo>/build)
# --root      device root (default: $BIBLE_DEVICE_ROOT, else ~/.local/share/bible-device)
# --mkmodule  the module builder (default: <build>/tools/mkmodule/mkmodule)
# --tsv-only  stop after the TSV; its path is printed
# --bibles-only  build only the KJV and WEB Bibles with their markup and the WEB companion
# --naves-only  build only the explorer and dictionary modules of Nave's topics (sword-dict-naves)
# --articles-only  build only the Strong's lexicons (sword-dict-strongs-greek and -hebrew, each
#             holding the articles of both) and the Concise Commentary (sword-comm-mhcc)
# The paths of the TSV and of the module are printed on standard output.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
repo="$(dirname "$here")"
build="$repo/build"
root="${BIBLE_DEVICE_ROOT:-${XDG_DATA_HOME:-$HOME/.local/share}/bible-device}"
mkmodule=""
tsv_only=0
bibles_only=0
naves_only=0
articles_only=0
module_name="engKJV2006eb"

while [ $# -gt 0 ]; do
  case "$1" in
    --build) build="$2"; shift 2 ;;
    --root) root="$2"; shift 2 ;;
    --mkmodule) mkmodule="$2"; shift 2 ;;
    --tsv-only) tsv_only=1; shift ;;
    --bibles-only) bibles_only=1; shift ;;
    --naves-only) naves_only=1; shift ;;
    --articles-only) articles_only=1; shift ;;
    *) echo "make-demo-content: unknown option $1" >&2; exit 2 ;;
  esac
done
[ -n "$mkmodule" ] || mkmodule="$build/tools/mkmodule/mkmodule"

# The Debian packages, installed only when missing.
packages=(sword-text-kjv libsword-utils)
packages+=(sword-dict-naves)
packages+=(sword-text-web)
packages+=(sword-dict-strongs-greek sword-dict-strongs-hebrew sword-comm-mhcc)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo_cmd apt-get update -q >&2
  $sudo_cmd apt-get install -y -q --no-install-recommends "${missing[@]}" >&2
fi

# The TSV, made again when the converter or the versification tables changed.
cache="$build/demo"
data="$repo/resources/bible/data"
chapters="$data/versification_book_chapters.txt"
verses="$data/versification_chapter_verses.txt"
mkdir -p "$cache"
# The punctuation rules that the converters of articles share.
punctuation="$here/article-punctuation.awk"
# Tests run side by side and share the cache: each cached file is checked and made under a lock.
lock="$cache/.lock"
# The module builder's statistics go to a log; each module made says one line.
log="$cache/make-demo-content.log"
# A module once built is kept in the build tree under a key of the builder's bytes, its
# arguments and the bytes of every file they name, so the tests that each make a device build
# every module once; the output (the argument ending in .pdb.new) is left out of the key, and
# the builder's messages are kept with the module and given to the log again.
builder_hash=""
build_module() {
  local what="$1"
  shift
  local out="" key arg
  # The builder is the same for every module of a run: its bytes are read once.
  [ -n "$builder_hash" ] || builder_hash="$(sha256sum < "$mkmodule")"
  key="$({
    for arg in "$@"; do
      if [[ "$arg" == *.pdb.new ]]; then
        echo "output"
      elif [ "$arg" = "$mkmodule" ]; then
        echo "$builder_hash"
      elif [ -f "$arg" ]; then
        sha256sum < "$arg"
      else
        printf '%s\n' "$arg"
      fi
    done
  } | sha256sum | cut -c1-32)"
  for arg in "$@"; do [[ "$arg" == *.pdb.new ]] && out="$arg"; done
  local kept="$cache/modules/$key"
  if [ -n "$out" ] && [ -s "$kept.pdb" ] && [ -f "$kept.log" ]; then
    echo "make-demo-content: $what as built before (statistics in $log)" >&2
    cat "$kept.log" >> "$log"
    cp "$kept.pdb" "$out"
    return
  fi
  echo "make-demo-content: building $what (statistics in $log)" >&2
  "$@" > "$cache/$key.$$.log" 2>&1 ||
    { cat "$cache/$key.$$.log" >> "$log"; rm -f "$cache/$key.$$.log"
      echo "make-demo-content: building $what failed; the end of $log:" >&2; tail -5 "$log" >&2; exit 1; }
  cat "$cache/$key.$$.log" >> "$log"
  if [ -n "$out" ]; then
    mkdir -p "$cache/modules"
    cp "$out" "$kept.pdb.$$" && mv "$cache/$key.$$.log" "$kept.log.$$" &&
      mv "$kept.log.$$" "$kept.log" && mv "$kept.pdb.$$" "$kept.pdb"
  fi
  rm -f "$cache/$key.$$.log" "$kept.pdb.$$" "$kept.log.$$"
}

# The about file of a module (scripts/conf-about.awk): an article from the configuration of each
# of its Debian sources, with a lead saying what the module holds of it; made in the cache and
# its path printed.
# about_file NAME PACKAGE CONF LEAD [PACKAGE CONF LEAD...]
about_file() {
  local out="$cache/about-$1.tsv"
  shift
  : > "$out.$$"
  while [ $# -ge 3 ]; do
    awk -v PACKAGE="$1" -v LEAD="$3" -f "$here/conf-about.awk" "/usr/share/sword/mods.d/$2" >> "$out.$$"
    shift 3
  done
  mv "$out.$$" "$out"
  echo "$out"
}

# Nave's topics: the dictionary's export turned into topic lines and article lines (cached like
# the TSV) and built into an explorer module and a dictionary module; prints the topic lines'
# path, the explorer's, the article lines' and the dictionary's.
build_naves() {
  local lines="$cache/naves.tsv" naves_converter="$here/naves-to-tsv.awk"
  local articles="$cache/naves-dictionary.tsv" articles_converter="$here/naves-to-dictionary.awk"
  {
    flock 9
    if [ ! -s "$lines" ] || [ "$naves_converter" -nt "$lines" ] || [ "$chapters" -nt "$lines" ] ||
       [ "$verses" -nt "$lines" ] || [ ! -s "$articles" ] || [ "$articles_converter" -nt "$articles" ] ||
       [ "$punctuation" -nt "$articles" ]; then
      mod2imp Nave > "$cache/naves.imp"
      awk -v CHAPTERS="$chapters" -v VERSES="$verses" -f "$naves_converter" "$cache/naves.imp" > "$lines.new"
      awk -f "$punctuation" -f "$articles_converter" "$cache/naves.imp" > "$articles.new"
      mv "$lines.new" "$lines"
      mv "$articles.new" "$articles"
      rm -f "$cache/naves.imp"
    fi
  } 9>"$lock"
  echo "$lines"
  if [ ! -x "$mkmodule" ]; then
    echo "make-demo-content: no module builder at $mkmodule (build the mkmodule target first)" >&2
    exit 1
  fi
  mkdir -p "$root/My Documents/Orvane"
  local naves_module="$root/My Documents/Orvane/Naves.pdb"
  build_module "Naves" "$mkmodule" explorer "$lines" "$naves_module.new" --type TOPI --title "Nave's Topical Bible" \
    --about "$(about_file naves sword-dict-naves nave.conf \
      "Its topics in groups, each topic with its subtopics and the verses they name.")"
  mv "$naves_module.new" "$naves_module"
  echo "$naves_module"
  # The catalogue's Topical Bible row.
  local dictionary="$root/My Documents/Orvane/NavesDictionary.pdb"
  build_module "the Topical Bible dictionary" "$mkmodule" dictionary "$articles" "$dictionary.new" --type NAVD \
    --about "$(about_file naves-dictionary sword-dict-naves nave.conf \
      "Its topics as a dictionary: each topic an article, its subtopics the paragraphs.")"
  mv "$dictionary.new" "$dictionary"
  echo "$articles"
  echo "$dictionary"
}
if [ "$naves_only" -eq 1 ]; then
  build_naves
  exit 0
fi

# The Strong's lexicons and the Concise Commentary. The packages' own configurations are read
# through private copies: the Hebrew one lacks its UTF-8 encoding line, and the commentary's
# names a storage driver that puts its text on the wrong verses. The exports' lines are cached
# like the TSV; prints each module's lines and its path.
sword="$cache/sword"
# export_lines MODULE CONVERTER LINES [awk options...]: the module's export turned into lines.
export_lines() {
  local name="$1" conv="$2" out="$3"
  shift 3
  {
    flock 9
    if [ ! -s "$out" ] || [ "$conv" -nt "$out" ] || [ "$punctuation" -nt "$out" ]; then
      SWORD_PATH="$sword" mod2imp "$name" > "$cache/$name.imp"
      awk "$@" -f "$punctuation" -f "$conv" "$cache/$name.imp" > "$out.new"
      mv "$out.new" "$out"
      rm -f "$cache/$name.imp"
    fi
  } 9>"$lock"
  echo "$out"
}
build_articles() {
  {
    flock 9
    mkdir -p "$sword/mods.d"
    ln -sfn /usr/share/sword/modules "$sword/modules"
    cp /usr/share/sword/mods.d/strongsgreek.conf "$sword/mods.d/"
    { grep -v '^Encoding=' /usr/share/sword/mods.d/strongshebrew.conf; echo 'Encoding=UTF-8'; } \
      > "$sword/mods.d/strongshebrew.conf"
    sed 's/^ModDrv=.*/ModDrv=zCom/' /usr/share/sword/mods.d/mhcc.conf > "$sword/mods.d/mhcc.conf"
  } 9>"$lock"
  export_lines StrongsGreek "$here/strongs-to-tsv.awk" "$cache/strongs-greek.tsv" -v PREFIX=G
  export_lines StrongsHebrew "$here/strongs-to-tsv.awk" "$cache/strongs-hebrew.tsv" -v PREFIX=H
  export_lines MHCC "$here/commentary-to-tsv.awk" "$cache/mhcc.tsv"
  if [ ! -x "$mkmodule" ]; then
    echo "make-demo-content: no module builder at $mkmodule (build the mkmodule target first)" >&2
    exit 1
  fi
  local folder="$root/My Documents/Orvane"
  mkdir -p "$folder"
  # The catalogue's rows: the Greek and Hebrew lexicons, the commentary's Old and New Testament parts.
  # Only one lexicon is chosen at a time, and a page of the KJV carries numbers of both series:
  # each lexicon holds the articles of both (their G and H keys never meet), so either answers.
  cat "$cache/strongs-greek.tsv" "$cache/strongs-hebrew.tsv" > "$folder/strongs.tsv.$$"
  local both="This lexicon holds the articles of both Strong's dictionaries, the Greek and the Hebrew."
  build_module "StrongsGreek" "$mkmodule" lexicon "$folder/strongs.tsv.$$" "$folder/StrongsGreek.pdb.new" --type SGRK --code SGRK \
    --about "$(about_file strongs-greek sword-dict-strongs-greek strongsgreek.conf "$both" \
                 sword-dict-strongs-hebrew strongshebrew.conf "$both")"
  build_module "StrongsHebrew" "$mkmodule" lexicon "$folder/strongs.tsv.$$" "$folder/StrongsHebrew.pdb.new" --type SHEB --code SHEB \
    --about "$(about_file strongs-hebrew sword-dict-strongs-hebrew strongshebrew.conf "$both" \
                 sword-dict-strongs-greek strongsgreek.conf "$both")"
  rm -f "$folder/strongs.tsv.$$"
  # The two parts' lines are this run's own: another run may split them at the same time.
  awk -F'\t' '$1 <= 39' "$cache/mhcc.tsv" > "$folder/mhcc-ot.tsv.$$"
  awk -F'\t' '$1 >= 40' "$cache/mhcc.tsv" > "$folder/mhcc-nt.tsv.$$"
  build_module "MHCC-OT" "$mkmodule" commentary "$folder/mhcc-ot.tsv.$$" "$folder/MHCC-OT.pdb.new" --type MHC1 \
    --about "$(about_file mhcc-ot sword-comm-mhcc mhcc.conf "The commentary's Old Testament part.")"
  build_module "MHCC-NT" "$mkmodule" commentary "$folder/mhcc-nt.tsv.$$" "$folder/MHCC-NT.pdb.new" --type MHC2 \
    --about "$(about_file mhcc-nt sword-comm-mhcc mhcc.conf "The commentary's New Testament part.")"
  rm -f "$folder/mhcc-ot.tsv.$$" "$folder/mhcc-nt.tsv.$$"
  for m in StrongsGreek StrongsHebrew MHCC-OT MHCC-NT; do
    mv "$folder/$m.pdb.new" "$folder/$m.pdb"
    echo "$folder/$m.pdb"
  done
}
if [ "$articles_only" -eq 1 ]; then
  build_articles
  exit 0
fi

# The KJV and the WEB with their markup: tagged exports turned into verse lines (Strong's numbers,
# footnotes, headings, added words), their strings and, for the WEB, its cross-reference notes as
# companion marker lines, all cached in the build tree.
# tagged_lines MODULE PREFIX [awk options...]: makes PREFIX.tsv and PREFIX-strings.tsv.
tagged_lines() {
  local name="$1" prefix="$2"
  shift 2
  {
    flock 9
    if [ ! -s "$prefix.tsv" ] || [ "$tagged_converter" -nt "$prefix.tsv" ] || [ "$chapters" -nt "$prefix.tsv" ] ||
       [ "$verses" -nt "$prefix.tsv" ]; then
      mod2imp "$name" > "$cache/$name.imp"
      awk -v CHAPTERS="$chapters" -v VERSES="$verses" -v VERSES_OUT="$prefix.tsv.new" \
          -v NOTES_OUT="$prefix-strings.tsv" "$@" -f "$tagged_converter" "$cache/$name.imp"
      rm -f "$cache/$name.imp"
      mv "$prefix.tsv.new" "$prefix.tsv"
    fi
  } 9>"$lock"
}
tagged_converter="$here/imp-tagged-to-tsv.awk"
tagged_lines "$module_name" "$cache/kjv-tagged" -v STRICT=1
tsv="$cache/kjv-tagged.tsv"
echo "$tsv"
[ "$tsv_only" -eq 0 ] || exit 0

if [ ! -x "$mkmodule" ]; then
  echo "make-demo-content: no module builder at $mkmodule (build the mkmodule target first)" >&2
  exit 1
fi
folder="$root/My Documents/Orvane"
mkdir -p "$folder"
# The verse entry's error tone, where the handheld keeps its sounds.
mkdir -p "$root/Windows"
python3 "$here/make-error-sound.py" "$root/Windows/sndZELError.wav"
module="$folder/KJV.pdb"
build_module "KJV" "$mkmodule" annotated "$tsv" "$cache/kjv-tagged-strings.tsv" "$module.new" --module KJV \
  --about "$(about_file kjv sword-text-kjv engKJV2006eb.conf "")"
mv "$module.new" "$module"
echo "$module"
# The WEB leaves out the books and places of its deuterocanon that the reader does not list.
tagged_lines engWEB2015eb "$cache/web-tagged" -v XREFS_OUT="$cache/web-xrefs.tsv"
build_module "WEB" "$mkmodule" annotated "$cache/web-tagged.tsv" "$cache/web-tagged-strings.tsv" "$folder/WEB.pdb.new" --module WEB \
  --about "$(about_file web sword-text-web engWEB2015eb.conf "")"
build_module "WEBX" "$mkmodule" companion "$cache/web-xrefs.tsv" "$folder/WEBX.pdb.new" --module WEB
for m in WEB WEBX; do
  mv "$folder/$m.pdb.new" "$folder/$m.pdb"
  echo "$folder/$m.pdb"
done
# The KJV concordance, with LORD and GOD in capitals kept apart as numbered keys.
build_module "KJVC" "$mkmodule" concordance "$module" "$folder/KJVC.pdb.new" --forms-apart LORD,GOD \
  --about "$(about_file kjv-concordance sword-text-kjv engKJV2006eb.conf \
    "The concordance of this Bible: each of its words with the verses it stands in, LORD and GOD in capitals also apart, as lord(2) and god(2).")"
mv "$folder/KJVC.pdb.new" "$folder/KJVC.pdb"
echo "$folder/KJVC.pdb"
# The KJV's Strong's concordance, from the numbers its words are tagged with.
build_module "KJVS" "$mkmodule" concordance "$module" "$folder/KJVS.pdb.new" --strongs \
  --about "$(about_file kjv-strongs sword-text-kjv engKJV2006eb.conf \
    "The Strong's concordance of this Bible: each Strong's number its words are tagged with, with the verses it stands in.")"
mv "$folder/KJVS.pdb.new" "$folder/KJVS.pdb"
echo "$folder/KJVS.pdb"
[ "$bibles_only" -eq 0 ] || exit 0
build_naves
build_articles
