#!/usr/bin/env bash
# Writes FOLDER/setup.xml naming every module file (*.pdb) below FOLDER as a database of the
# installer, each named after its file, so that `setup --source=FOLDER` offers them all.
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
    name="$(basename "$file" .pdb)"
    echo "    <database name=\"$(escape "$name")\" file=\"$(escape "$file")\"/>"
  done
  echo '  </databases>'
  echo '</setup>'
} > "$folder/setup.xml"
