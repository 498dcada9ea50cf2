#!/usr/bin/env bash
# Writes FOLDER/setup.xml naming every module file (*.pdb) below FOLDER as a database of the
# installer, each under the module's own name (the database name in its header, read in the
# desktop code page; the file's name when that is empty), so that `setup --source=FOLDER`
# offers them all as the reader lists them.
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
    name="$(head -c 32 "$folder/$file" | tr -d '\000' | iconv -f CP1252 -t UTF-8 2>/dev/null || true)"
    [ -n "$name" ] || name="$(basename "$file" .pdb)"
    echo "    <database name=\"$(escape "$name")\" file=\"$(escape "$file")\"/>"
  done
  echo '  </databases>'
  echo '</setup>'
} > "$folder/setup.xml"
