#!/usr/bin/env bash
# The installer end to end: `setup --yes` puts modules made with mkmodule and the reader's
# default preferences onto an empty device, hands the reader's package to the application
# manager as one argument, and a second run leaves the device's preferences alone.
# With the reader's program given, it then finds and opens the installed Bible.
# Usage: setup-end-to-end.sh SETUP MKMODULE [BIBLE]
set -euo pipefail
setup="$1"
mkmodule="$2"
bible="${3:-}"
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# A host folder of its own: programs of other tests running beside this one are no peers of it.
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"
fail() { echo "$*" >&2; exit 1; }

source="$work/installer"
device="$work/device"
mkdir -p "$source/modules" "$device"
printf '1\t1\t1\tIn the beginning God created the heaven and the earth.\n43\t3\t16\tFor God so loved the world.\n' \
  > "$work/kjv.tsv"
printf '1\t1\t1\tIn the beginning, God created the heavens and the earth.\n' > "$work/web.tsv"
"$mkmodule" bible "$work/kjv.tsv" "$source/modules/kjv.pdb" --module KJV > /dev/null
"$mkmodule" bible "$work/web.tsv" "$source/modules/web bible.pdb" --module WEB > /dev/null
printf 'package' > "$source/Orvane bible.cab"
"$repo/scripts/make-setup-xml.sh" "$source" --application "Orvane bible.cab" "Orvane Reader"

# The desktop: synchronisation software 3 with a stand-in application manager that writes
# the arguments it was given, one a line.
manager="$work/manager"
printf '#!/bin/sh\nfor a in "$@"; do printf "%%s\\n" "$a"; done > "%s/handed-over.part"\nmv "%s/handed-over.part" "%s/handed-over.txt"\n' \
  "$work" "$work" "$work" > "$manager"
chmod +x "$manager"
export BIBLE_DESKTOP_REGISTRY="$work/desktop.reg"
cat > "$BIBLE_DESKTOP_REGISTRY" <<REG
Windows Registry Editor Version 5.00

[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows CE Services]
"MajorVersion"=dword:00000003

[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\CEAPPMGR.EXE]
@="$manager"
REG

run_setup() { "$setup" --root="$device" --source="$source" --yes --display=headless "$@"; }

run_setup || fail "the first run did not install everything (status $?)"
cmp -s "$source/modules/kjv.pdb" "$device/My Documents/Orvane/kjv.pdb" || fail "kjv.pdb was not installed whole"
cmp -s "$source/modules/web bible.pdb" "$device/My Documents/Orvane/web bible.pdb" || fail "web bible.pdb was not installed"
! find "$device" -name '*.tmp' | grep -q . || fail "a temporary file was left on the device"
for _ in $(seq 100); do [ -f "$work/handed-over.txt" ] && break; sleep 0.05; done
[ "$(cat "$work/handed-over.txt")" = "$source/Orvane bible.cab" ] || fail "the manager got: $(cat "$work/handed-over.txt")"

registry="$device/.registry.reg"
# The value under the reader's key, as hex digits, beside the installer's block.
python3 - "$registry" "$repo/resources/setup/data/pref1000.txt" <<'PY' || fail "the device's preferences are not the installer's block"
import re, sys
text = open(sys.argv[1], encoding="utf-8").read().replace("\\\n", "")
section = text.split("[HKEY_LOCAL_MACHINE\\Software\\ZEL\\Lumera]", 1)[1].split("\n[", 1)[0]
stored = re.search(r'^"Preferences"=hex:([0-9a-f,\s]*)$', section, re.M).group(1).replace(",", "").split()
expected = "".join(l.split()[1] for l in open(sys.argv[2]) if l.startswith("hex "))
sys.exit(0 if "".join(stored) == expected and len(expected) == 592 else 1)
PY

if [ -n "$bible" ]; then
  printf 'wait 100\nquit\n' > "$work/quit.txt"
  shown="$("$bible" --root="$device" --display=headless --script="$work/quit.txt" '\My Documents\Orvane\kjv.pdb')" ||
    fail "the reader did not run on the installed device"
  grep -q '^shown: KJVB 1 1 1$' <<<"$shown" || fail "the reader did not open the installed Bible: $shown"
fi

# A second run finds the reader's key and leaves the person's settings as they are.
sed -i 's/^"Preferences"=hex:.*/"Preferences"=hex:2a/' "$registry"
rm -f "$work/handed-over.txt"
run_setup || fail "the second run failed (status $?)"
grep -q '^"Preferences"=hex:2a$' "$registry" || fail "the second run wrote the preferences again"
# The same through the window, tapped: Start, Next on the selection and the storage pages,
# then Finish, with a snapshot of each page on the way.
fresh="$work/device2"
mkdir -p "$fresh"
rm -f "$source/lists.xml"
cat > "$work/taps.txt" <<STEPS
snapshot $work/welcome.png
tap 476 528
snapshot $work/select.png
tap 476 528
snapshot $work/storage.png
tap 476 528
snapshot $work/finish.png
tap 571 528
STEPS
"$setup" --root="$fresh" --source="$source" --display=headless --script="$work/taps.txt" ||
  fail "the tapped run did not install everything (status $?)"
cmp -s "$source/modules/kjv.pdb" "$fresh/My Documents/Orvane/kjv.pdb" || fail "the tapped run did not install kjv.pdb"
grep -q '^"Preferences"=hex:' "$fresh/.registry.reg" || fail "the tapped run wrote no preferences"
for page in welcome select storage finish; do [ -s "$work/$page.png" ] || fail "no snapshot of the $page page"; done
cmp -s "$work/select.png" "$work/storage.png" && fail "the storage page looks like the selection page"
# A device whose main memory is a link leading out of it: nothing is written there, the run
# fails, and standard error says which folder was refused and why.
linked="$work/device3"
mkdir -p "$linked" "$work/elsewhere"
ln -s "$work/elsewhere" "$linked/My Documents"
status=0
"$setup" --root="$linked" --source="$source" --yes --display=headless 2> "$work/linked.err" || status=$?
[ "$status" = 1 ] || fail "a device without storage ended with status $status"
grep -q '"\\My Documents" on the device is a link' "$work/linked.err" || fail "standard error said: $(cat "$work/linked.err")"
[ -z "$(ls -A "$work/elsewhere")" ] || fail "something was written through the link"
echo "installed 2 modules, handed 1 package over, preferences written once; the same by taps"
