#!/usr/bin/env bash
# Makes one program's gallery and checks that its index has a row, with a picture on disk,
# for every dialog the program's resource scripts define. After --runs, a command (and its
# arguments) that draws screens of the running program over the template pictures; it is
# given the output folder last.
#   gallery-test.sh GALLERY_PROGRAM OUTPUT_FOLDER NAME WIDTHxHEIGHT SCRIPT.rc... [--runs COMMAND...]
set -euo pipefail
program=$1 out=$2 name=$3 size=$4
shift 4
scripts=()
while [ $# -gt 0 ] && [ "$1" != --runs ]; do
    scripts+=("$1")
    shift
done
rm -rf "$out"
"$program" "$out" "$name" "$size"
if [ $# -gt 0 ]; then
    shift
    "$@" "$out"
fi
index="$out/index.md"
missing=0
ids=$(grep -hoE '^[0-9]+[[:space:]]+DIALOG' "${scripts[@]}" | awk '{print $1}' | sort -un)
[ -n "$ids" ] || { echo "no dialogs found in the scripts" >&2; exit 1; }
for id in $ids; do
    if ! grep -qE "^\| $id \|.*\(dialog-$id\.png\)" "$index"; then
        echo "dialog $id is not in $index" >&2
        missing=1
    elif [ ! -s "$out/dialog-$id.png" ]; then
        echo "dialog $id has no picture" >&2
        missing=1
    fi
done
[ "$missing" = 0 ] || exit 1
echo "$(echo "$ids" | wc -w) dialogs of $name in $index"
