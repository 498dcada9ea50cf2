#!/usr/bin/env bash
# What `setup --yes` refuses and how it says so: an entry through a folder link out of the
# installer folder, a pipe named as a module, a file too short to be a module, found modules
# whose names the device cannot hold or whose descriptions cannot be read, links and pipes the
# walk finds, ticks left off by the last run, nothing left to install, a missing installer
# folder, a setup.xml that cannot be read, a device that is a file, a device link that fails,
# applications no manager takes, a read-only device folder and a folder in the temporary
# file's place. Each run ends with the status its outcome deserves and names the fault.
# Usage: setup-refusals.sh SETUP MKMODULE
set -euo pipefail
setup="$1"
mkmodule="$2"
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
work="$(mktemp -d)"
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime" BIBLE_DESKTOP_REGISTRY="$work/desktop.reg"
fail() { echo "$*" >&2; exit 1; }

source="$work/installer"
mkdir -p "$source/modules"
printf '1\t1\t1\tIn the beginning God created the heaven and the earth.\n' > "$work/kjv.tsv"
"$mkmodule" bible "$work/kjv.tsv" "$source/modules/kjv.pdb" --module KJV > /dev/null
"$mkmodule" bible "$work/kjv.tsv" "$source/modules/web.pdb" --module WEB > /dev/null
ln -s / "$source/rootlink"
mkfifo "$source/modules/pipe.pdb"
: > "$source/modules/empty.pdb"
# Modules found by the walk that the device cannot take by their names, or the scan cannot read.
found() { { printf '<setupxmldata><database name="%s"/></setupxmldata>' "$1"; head -c 100 /dev/zero; } > "$source/found/$2"; }
mkdir "$source/found"
long="$(printf 'l%.0s' $(seq 117)).pdb"
found Long "$long"
found Colon 'co:lon.pdb'
found Backslash 'back\slash.pdb'
found Newline $'new\nline.pdb'
found Fine fine.pdb
{ printf '<setupxmldata><database name="Broken"></setupxmldata>'; head -c 100 /dev/zero; } > "$source/found/broken.pdb"
ln -s fine.pdb "$source/found/linked.pdb"
mkfifo "$source/found/piped.pdb"
cat > "$source/setup.xml" <<'XML'
<setup><databases>
  <database name="KJV" file="modules/kjv.pdb"/>
  <database name="WEB" file="modules/web.pdb"/>
  <database name="Passwords" file="rootlink/etc/passwd"/>
  <database name="Pipe" file="modules/pipe.pdb"/>
  <database name="Empty" file="modules/empty.pdb"/>
</databases></setup>
XML

# run NAME EXPECTED-STATUS [OPTIONS...]: setup --yes with the device "$work/NAME" unless given.
run() {
  local name="$1" expected="$2" status=0
  shift 2
  "$setup" --root="$work/$name" --source="$source" --yes --display=headless "$@" \
    > "$work/$name.out" 2> "$work/$name.err" < /dev/null || status=$?
  [ "$status" = "$expected" ] || fail "$name: status $status, not $expected; it said: $(cat "$work/$name.err")"
}
said() { grep -qF -- "$2" "$work/$1.err" || fail "$1: standard error did not say '$2' but: $(cat "$work/$1.err")"; }

# The refused entries are named with their reasons; the rest installs, and nothing of / does.
mkdir "$work/refused"
run refused 0
said refused 'Refused "Passwords" (rootlink/etc/passwd): it passes through a link'
said refused 'Refused "Pipe" (modules/pipe.pdb): it is not a regular file.'
said refused 'Refused "Empty" (modules/empty.pdb): it is 0 bytes long, too short to be a database.'
f="$source/found"
said refused "Refused \"$f/$long\": it has a name that is 121 bytes long, more than the 120 bytes a name on the device may have."
said refused "Refused \"$f/co:lon.pdb\": it has a name that holds the character ':', which a name on the device may not hold."
said refused "Refused \"$f/back\\slash.pdb\": it has a name that holds the character '\\', which"
said refused "Refused \"$f/new\\nline.pdb\": it has a name that holds a line break, which a name on the device may not hold."
said refused "Refused \"$f/broken.pdb\": it has a setup description that cannot be read: line 1: "
said refused "Refused \"$f/linked.pdb\": it passes through a link, and links are not followed."
said refused "Refused \"$f/piped.pdb\": it is not a regular file."
[ "$(grep -c 'pipe.pdb' "$work/refused.err")" = 1 ] || fail "the pipe setup.xml names was named more than once"
[ -z "$(find "$work/refused" -name passwd)" ] || fail "a file outside the installer folder reached the device"
cmp -s "$source/modules/kjv.pdb" "$work/refused/My Documents/Orvane/kjv.pdb" || fail "kjv.pdb was not installed"
[ "$(ls "$work/refused/My Documents/Orvane")" = "$(printf 'fine.pdb\nkjv.pdb\nweb.pdb')" ] ||
  fail "the device holds: $(ls "$work/refused/My Documents/Orvane")"
rm -r "$source/found"

# Ticks the last run left off are the ticks --yes goes on with, and it says what they leave out.
cat > "$source/lists.xml" <<'XML'
<lists><list ID="1"><item id="modules/kjv.pdb" checked="0"/><item id="modules/web.pdb" checked="1"/></list></lists>
XML
mkdir "$work/unticked"
run unticked 0
said unticked 'not installing "KJV" (modules/kjv.pdb): it was unticked when setup last ran'
[ ! -e "$work/unticked/My Documents/Orvane/kjv.pdb" ] || fail "an unticked module was installed"
[ -e "$work/unticked/My Documents/Orvane/web.pdb" ] || fail "a ticked module was not installed"
sed -i 's/checked="1"/checked="0"/' "$source/lists.xml"
mkdir "$work/nothing"
run nothing 1
said nothing 'nothing to install: everything found was unticked when setup last ran'
! grep -q 'Go on to the end?' "$work/nothing.err" || fail "a run nobody answers asked a question"
rm "$source/lists.xml"

# Two modules of one file name in two folders keep ticks of their own: the second unticked in
# the wizard stays unticked for the next unattended run. A lists.xml of the former kind, which
# named them both "same.pdb", is read as before.
same="$work/same"
for x in a b; do
  mkdir -p "$same/$x"
  { printf '<setupxmldata><database name="Same %s" folder="%s"/></setupxmldata>' $x $x; head -c 100 /dev/zero; } \
    > "$same/$x/same.pdb"
done
mkdir "$work/same-device"
# Start, the second row's box, Next: the ticks are kept as the storage page comes up.
printf 'tap 476 528\ntap 201 321\ntap 476 528\nquit\n' > "$work/untick.script"
"$setup" --root="$work/same-device" --source="$same" --display=headless --script="$work/untick.script" \
  > "$work/untick.out" 2> "$work/untick.err" < /dev/null || true
grep -q 'id="b/same.pdb" checked="0"' "$same/lists.xml" || fail "the unticked module is not kept: $(cat "$same/lists.xml")"
run same-device 0 --source="$same"
said same-device 'not installing "Same b" (b/same.pdb): it was unticked when setup last ran'
[ -e "$work/same-device/My Documents/Orvane/a/same.pdb" ] || fail "the ticked module of the two was not installed"
[ ! -e "$work/same-device/My Documents/Orvane/b/same.pdb" ] || fail "the unticked module of the two was installed"
printf '<lists><list ID="1"><item id="same.pdb" checked="0"/></list></lists>' > "$same/lists.xml"
mkdir "$work/former-lists"
run former-lists 1 --source="$same"
said former-lists 'not installing "Same a" (a/same.pdb)'
said former-lists 'not installing "Same b" (b/same.pdb)'

# A device folder that is read-only (the superuser writes there anyway), and a folder where
# the temporary file goes.
if [ "$(id -u)" != 0 ]; then
  mkdir -p "$work/readonly/My Documents/Orvane"
  chmod a-w "$work/readonly/My Documents/Orvane"
  run readonly 1
  said readonly 'Check connection! Check free space!'
  said readonly 'The device refuses to write in "\My Documents\Orvane": the folder is read-only.'
  chmod u+w "$work/readonly/My Documents/Orvane"
fi
mkdir -p "$work/taken/My Documents/Orvane/kjv.pdb.tmp"
run taken 1
said taken '"\My Documents\Orvane\kjv.pdb.tmp", where setup writes the copy first, is not a regular file on the device.'

# A device that is a file, a missing installer folder or one that is a file, a device link the
# variable cannot name or that fails, applications no manager takes, and a setup.xml that
# cannot be read.
: > "$work/file-device"
run file-device 1
said file-device 'the device folder "'"$work"'/file-device" is not a folder.'
mkdir "$work/missing"
run missing 1 --source="$work/no-such-folder"
BIBLE_DEVICE_LINK=sideways run sideways-link 2
# A device link that fails, and applications no manager takes: each run ends with status 1
# and one sentence that says why.
for link in refused unusable absent; do mkdir "$work/link-$link"; done
BIBLE_DEVICE_LINK=refused run link-refused 1
said link-refused 'setup: The device refused the connection, so nothing was installed.'
BIBLE_DEVICE_LINK=unusable run link-unusable 1
said link-unusable 'setup: The device answered, but its connection could not be used, so nothing was installed.'
BIBLE_DEVICE_LINK=absent run link-absent 1
said link-absent 'setup: No device answered within 10 seconds, so nothing was installed.'
mkdir -p "$work/apps" "$work/no-sync" "$work/no-manager"
printf 'cab' > "$work/apps/bible.cab"
printf '<setup><applications><application name="Reader" file="bible.cab"/></applications></setup>' \
  > "$work/apps/setup.xml"
run no-sync 1 --source="$work/apps"
said no-sync 'setup: not handed to the application manager: "Reader": the synchronisation software is not set up on this computer'
printf 'Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows CE Services]\n"MajorVersion"=dword:00000003\n' \
  > "$BIBLE_DESKTOP_REGISTRY"
run no-manager 1 --source="$work/apps"
said no-manager 'setup: not handed to the application manager: "Reader": no application manager is registered on this computer.'
rm "$BIBLE_DESKTOP_REGISTRY"
said sideways-link 'BIBLE_DEVICE_LINK=sideways is not present, absent, refused, unusable or slow:MS.'
said missing "The installer's folder \"$work/no-such-folder\" does not exist."
mkdir "$work/file-source"
run file-source 1 --source="$work/kjv.tsv"
said file-source "The installer's folder \"$work/kjv.tsv\" is not a folder."
printf '<setup>\n<databases>\n</setup>\n' > "$source/setup.xml"
rm "$source/modules/kjv.pdb" "$source/modules/web.pdb" "$source/modules/pipe.pdb" "$source/modules/empty.pdb"
mkdir "$work/malformed"
run malformed 1
said malformed 'setup.xml could not be read: line 4: Premature end of data in tag setup'
echo "refusals named, unticked modules left out and said, every fault named"
