#!/usr/bin/env bash
# Writes FOLDER/setup.xml naming every module file (*.pdb) below FOLDER as a database of the
# installer, each under the name the reader lists it by (the database name in its header, read
# in the desktop code page, less the " Bible" the reader's Bibles add to their catalogue title;
# the file's name when the header has none), so that `setup --source=FOLDER` offers them all
# as the reader lists them.
# The demo's modules also get a description page each, FOLDER/descriptions/NAME.html (what
# the module is, what it holds, where its text comes from, its licence), which the installer
# shows when the module is clicked; other modules get the installer's own description.
#
#   make-setup-xml.sh FOLDER [--application FILE NAME]...
#
# --application  also names FILE (a path below FOLDER) as an application called NAME
set -euo pipefail
folder="${1:?usage: make-setup-xml.sh FOLDER [--application FILE NAME]...}"
shift
applications=()
while [ $# -gt 0 ]; do
  case "$1" in
    --application) applications+=("$2" "$3"); shift 3 ;;
    *) echo "make-setup-xml: unknown option $1" >&2; exit 2 ;;
  esac
done

# Attribute text: the five characters XML reserves, escaped.
escape() { sed -e 's/&/\&amp;/g' -e 's/</\&lt;/g' -e 's/>/\&gt;/g' -e 's/"/\&quot;/g' -e "s/'/\&apos;/g" <<<"$1"; }

# The demo's modules, by file name: title, what it holds, source; all are in the public domain.
describe() {
  case "$1" in
    KJV) echo "King James Version|The Bible of 1611, Old and New Testaments, verse by verse.|Debian's sword-text-kjv package." ;;
    WEB) echo "World English Bible|A modern English Bible, with Strong's numbers and footnotes.|Debian's sword-text-web package." ;;
    WEBX) echo "World English Bible cross references|The cross references of the World English Bible.|Debian's sword-text-web package." ;;
    KJVC) echo "King James Version concordance|Every word of the King James Version with the verses it is in.|Built from the King James Version module." ;;
    KJVS) echo "King James Version Strong's concordance|Every Strong's number of the King James Version with its verses.|Built from the King James Version module." ;;
    StrongsGreek) echo "Strong's Greek lexicon|The Greek words of the New Testament by Strong's number.|Debian's sword-dict-strongs-greek package." ;;
    StrongsHebrew) echo "Strong's Hebrew lexicon|The Hebrew words of the Old Testament by Strong's number.|Debian's sword-dict-strongs-hebrew package." ;;
    MHCC-OT) echo "The Concise Commentary, Old Testament|Comments on the Old Testament, chapter by chapter.|Debian's sword-comm-mhcc package." ;;
    MHCC-NT) echo "The Concise Commentary, New Testament|Comments on the New Testament, chapter by chapter.|Debian's sword-comm-mhcc package." ;;
    Naves) echo "Nave's Topical Bible|Topics of the Bible with their verses.|Debian's sword-dict-naves package." ;;
    NavesDictionary) echo "Nave's Topical Bible dictionary|The articles of Nave's Topical Bible.|Debian's sword-dict-naves package." ;;
    *) return 1 ;;
  esac
}

# Element text: the three characters HTML reserves there, escaped.
html() { sed -e 's/&/\&amp;/g' -e 's/</\&lt;/g' -e 's/>/\&gt;/g' <<<"$1"; }

# Writes the description page of a module and prints its address, relative to FOLDER.
write_description() {
  local name="$1" line title holds source
  line="$(describe "$name")" || return 0
  IFS='|' read -r title holds source <<<"$line"
  mkdir -p "$folder/descriptions"
  cat > "$folder/descriptions/$name.html" <<PAGE
<html><body>
<h1>$(html "$title")</h1>
<p>$(html "$holds")</p>
<p><b>Source:</b> $(html "$source")</p>
<p><b>Licence:</b> public domain.</p>
</body></html>
PAGE
  echo "descriptions/$name.html"
}

{
  echo '<?xml version="1.0" encoding="UTF-8"?>'
  echo '<setup>'
  echo '  <applications>'
  for ((i = 0; i < ${#applications[@]}; i += 2)); do
    echo "    <application name=\"$(escape "${applications[i + 1]}")\" file=\"$(escape "${applications[i]}")\"/>"
  done
  echo '  </applications>'
  echo '  <databases>'
  (cd "$folder" && find . -name '*.pdb' -type f | sed 's|^\./||' | LC_ALL=C sort) | while IFS= read -r file; do
    stem="$(basename "$file" .pdb)"
    name="$(head -c 32 "$folder/$file" | tr -d '\000' | iconv -f CP1252 -t UTF-8 2>/dev/null || true)"
    # A Bible of the reader (its creator at bytes 64-67) is listed by its title alone.
    if [ "$(dd if="$folder/$file" bs=1 skip=64 count=4 2>/dev/null)" = VADa ]; then
      name="${name% Bible}"
    fi
    [ -n "$name" ] || name="$stem"
    url="$(write_description "$stem")"
    echo "    <database name=\"$(escape "$name")\" file=\"$(escape "$file")\"${url:+ url=\"$(escape "$url")\"}/>"
  done
  echo '  </databases>'
  echo '</setup>'
} > "$folder/setup.xml"
