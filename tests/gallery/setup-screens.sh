#!/usr/bin/env bash
# Draws setup's pages and message boxes as the installer shows them: one scripted run of the
# real program over an installer folder with two Bibles, a large module and an application, on
# an empty device whose link answers after three seconds, snapshotting each page in the wizard
# (its banner, title and buttons) over the gallery's template picture; then a run for each
# message box, on an installer folder or device that leads to it, that has the box drawn and
# snapshots it over its page. Each page's index row gets its title, the run's picture and how it
# was reached, and each box a row of its own with the title the program gave it. With --check,
# each page and box is checked as well (setup-screen-checks.sh).
#   setup-screens.sh BUILD_DIR MKMODULE SETUP [--check] OUTPUT_FOLDER
set -euo pipefail
build="$1"
mkmodule="$2"
setup="$3"
check=""
[ "$4" != --check ] || { check=1; shift; }
out="$4"
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
work="$build/tests/gallery/setup-screens${check:+-checked}"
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
# A desktop whose opener of web addresses fails: the installer says so in a box.
export BIBLE_DESKTOP_OPENER=false

# The wizard's buttons: Back, Next (Start on the first page) and Exit, at the sheet's foot.
back="tap 394 528"
next="tap 476 528"
# The connect page is pictured a second into the connection, which then comes up.
cat > "$work/pages.script" <<STEPS
snapshot $out/dialog-102.png
$next
snapshot $out/dialog-103.png
wait 3000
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
[ -z "$check" ] || source "$repo/tests/gallery/setup-screen-checks.sh"
[ -z "$check" ] || checked_after_snapshots "$work/pages.script"
BIBLE_DEVICE_LINK=slow:3000 timeout 120 "$setup" --root="$work/device" --source="$source_folder" --display=headless \
  --script="$work/pages.script" > "$work/pages.out" 2> "$work/pages.err" || true
# Each picture is of the page it is named after.
for id in 102 103 104 137 105 106 107; do
  awk -v want="snapshot: $out/dialog-$id.png" '$0 == want { found = 1; next } found { print; exit }' "$work/pages.out" |
    grep -qx "page: $id" || { cat "$work/pages.err" >&2; fail "the run did not picture page $id: $(cat "$work/pages.out")"; }
done
awk '/^snapshot: .*dialog-106.png$/ { found = 1; next } found && /^progress: 1007 / { print $3; exit }' "$work/pages.out" |
  grep -qvxE '0|100' || fail "the copy page was not pictured while it ran"
awk '/^snapshot: .*dialog-103.png$/ { found = 1; next } found && /^text: 1004 / { print; exit }' "$work/pages.out" |
  grep -qx 'text: 1004 Connecting...' || fail "the connect page was not pictured while it connected"

# box NAME HOW INSTALLER DEVICE STEPS: a run on a fresh DEVICE folder that has message boxes
# drawn, takes the steps that raise one, snapshots it as box-NAME.png and answers it with Enter.
# Its index row names the page it stands over, the box's own title and HOW it was reached.
: > "$work/boxes.md"
box() {
  local name="$1" how="$2" installer="$3" device="$4" steps="$5" report title page
  printf 'showboxes\n%s\nsnapshot %s\nkey RETURN\nquit\n' "$steps" "$out/box-$name.png" > "$work/box-$name.script"
  [ -z "$check" ] || checked_box "$work/box-$name.script"
  timeout 120 "$setup" --root="$device" --source="$installer" --display=headless --script="$work/box-$name.script" \
    > "$work/box-$name.out" 2> "$work/box-$name.err" || true
  report="$(last_snapshot "$work/box-$name.out")"
  title="$(sed -n 's/^box: //p' <<<"$report")"
  page="$(sed -n 's/^page: //p' <<<"$report")"
  [ -n "$title" ] && [ -n "$page" ] ||
    { cat "$work/box-$name.err" >&2; fail "the run for box-$name showed no message box: $report"; }
  printf '| %s | %s | box | run: %s | ![box-%s](box-%s.png) |\n' "$page" "$title" "$how" "$name" "$name" >> "$work/boxes.md"
}
fresh_device() {
  rm -rf "$work/$1"
  mkdir -p "$work/$1"
  printf '%s' "$work/$1"
}
box opener "Visit Orvane website on the start page, the desktop's opener failing" "$source_folder" \
  "$(fresh_device opener)" "tap 279 394"
# Going on with nothing ticked stores the ticks in the installer folder: a copy of its own.
rm -rf "$work/unticked-installer"
cp -a "$source_folder" "$work/unticked-installer"
box nothing-ticked "Start, every tick taken off, Next" "$work/unticked-installer" "$(fresh_device unticked)" "$next
tap 201 168
tap 201 308
tap 201 322
tap 201 336
$next"
mkdir -p "$work/empty-installer"
box nothing-found "Start in an installer folder without modules" "$work/empty-installer" "$(fresh_device nothing)" "$next"
# A device where \My Documents is a file has no storage to install into.
device="$(fresh_device no-storage)"
: > "$device/My Documents"
box no-storage "Start, Next, on a device without a storage" "$source_folder" "$device" "$next
$next"
# A folder where the first module's copy is written first makes the copy fail.
device="$(fresh_device copy-error)"
mkdir -p "$device/My Documents/Orvane/KJV.pdb.tmp"
box copy-error "Start, Next, Next, a folder on the device where the copy is written first" "$source_folder" "$device" \
  "$next
$next
$next"

# The index rows: every page's title as the sheet shows it, and how the run reached it.
title="Orvane PPC software setup"
awk -F' \\| ' -v OFS=' | ' -v T="$title" '
  BEGIN {
    name[102] = T; name[103] = T ": connect"; name[137] = T ": scan files"; name[104] = T ": select files"
    name[105] = T ": select storage"; name[106] = T ": install files"; name[107] = T ": installation completed"
    how[102] = "the start"; how[103] = "Start: the device connecting, a second into it"
    how[104] = "Start: the device connected, the folder scanned, a Bible clicked"
    how[137] = "Back from the selection page"; how[105] = "Next, Next"; how[106] = "Next: the copy running"
    how[107] = "the copy done"
  }
  $1 ~ /^\| [0-9]+$/ && (substr($1, 3) in name) && $3 == "page" {
    id = substr($1, 3)
    $2 = name[id]
    if (id in how) $4 = "run: " how[id]
  }
  { print }' "$out/index.md" > "$out/index.md.new"
cat "$work/boxes.md" >> "$out/index.md.new"
mv "$out/index.md.new" "$out/index.md"
[ -z "$check" ] || setup_checks_done
