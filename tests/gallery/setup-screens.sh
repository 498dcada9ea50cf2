#!/usr/bin/env bash
# Draws setup's pages as the installer shows them: one scripted run of the real program over an
# installer folder with two Bibles, a large module and an application, on an empty device,
# snapshotting each page in the wizard (its banner, title and buttons) over the gallery's
# template picture, then gives each page's index row its title, the run's picture and how it
# was reached. The connect page connects and moves on by itself before a script can picture it,
# so it keeps its template.
#   setup-screens.sh BUILD_DIR MKMODULE SETUP OUTPUT_FOLDER
set -euo pipefail
build="$1"
mkmodule="$2"
setup="$3"
out="$4"
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
work="$build/tests/gallery/setup-screens"
source "$repo/scripts/scripted-run-common.sh"

source_folder="$work/installer"
mkdir -p "$source_folder/modules" "$work/device"
printf '1\t1\t1\tIn the beginning God created the heaven and the earth.\n' > "$work/bible.tsv"
"$mkmodule" bible "$work/bible.tsv" "$source_folder/modules/KJV.pdb" --module KJV --name "King James Version Bible" > /dev/null
"$mkmodule" bible "$work/bible.tsv" "$source_folder/modules/WEB.pdb" --module WEB --name "World English Bible Bible" > /dev/null
printf 'Stands for the reader package.\n' > "$source_folder/Orvane bible.cab"
"$repo/scripts/make-setup-xml.sh" "$source_folder" --application "Orvane bible.cab" "Orvane Reader"
# Three megabytes, three seconds over the link: the copy page is pictured while it runs.
{ printf '<setupxmldata><database name="Large Module"/></setupxmldata>'; head -c 3145728 /dev/zero | tr '\0' 'x'; } \
  > "$source_folder/modules/large.pdb"
# No application manager on this desktop: the finish page says the reader was not handed over.
export BIBLE_DESKTOP_REGISTRY="$work/desktop.reg"

# The wizard's buttons: Back, Next (Start on the first page) and Exit, at the sheet's foot.
back="tap 394 528"
next="tap 476 528"
cat > "$work/pages.script" <<STEPS
snapshot $out/dialog-102.png
$next
tap 230 307
snapshot $out/dialog-104.png
$back
snapshot $out/dialog-137.png
$next
$next
snapshot $out/dialog-105.png
$next
snapshot $out/dialog-106.png
wait 10000
snapshot $out/dialog-107.png
quit
STEPS
timeout 120 "$setup" --root="$work/device" --source="$source_folder" --display=headless --script="$work/pages.script" \
  > "$work/pages.out" 2> "$work/pages.err" || true
# Each picture is of the page it is named after.
for id in 102 104 137 105 106 107; do
  awk -v want="snapshot: $out/dialog-$id.png" '$0 == want { found = 1; next } found { print; exit }' "$work/pages.out" |
    grep -qx "page: $id" || { cat "$work/pages.err" >&2; fail "the run did not picture page $id: $(cat "$work/pages.out")"; }
done
awk '/^snapshot: .*dialog-106.png$/ { found = 1; next } found && /^progress: 1007 / { print $3; exit }' "$work/pages.out" |
  grep -qvxE '0|100' || fail "the copy page was not pictured while it ran"

# The index rows: every page's title as the sheet shows it, and how the run reached it.
title="Orvane PPC software setup"
awk -F' \\| ' -v OFS=' | ' -v T="$title" '
  BEGIN {
    name[102] = T; name[103] = T ": connect"; name[137] = T ": scan files"; name[104] = T ": select files"
    name[105] = T ": select storage"; name[106] = T ": install files"; name[107] = T ": installation completed"
    how[102] = "the start"; how[104] = "Start: the device connected, the folder scanned, a Bible clicked"
    how[137] = "Back from the selection page"; how[105] = "Next, Next"; how[106] = "Next: the copy running"
    how[107] = "the copy done"
  }
  $1 ~ /^\| [0-9]+$/ && (substr($1, 3) in name) && $3 == "page" {
    id = substr($1, 3)
    $2 = name[id]
    if (id in how) $4 = "run: " how[id]
  }
  { print }' "$out/index.md" > "$out/index.md.new"
mv "$out/index.md.new" "$out/index.md"
