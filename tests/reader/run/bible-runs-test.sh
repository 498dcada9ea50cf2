#!/usr/bin/env bash
# Whole runs of the real bible on a device holding the KJV of Debian's package, built by the
# demo script's export and mkmodule, each driven by a script:
#  0. a first start with nothing chosen scans the storage and shows the KJV in Activate Books;
#  1. a first start opens the KJV named on the command line at Genesis 1, with no alert for the
#     companion its catalogue row names and the device lacks, and stops;
#  2. a second start, with no command line, opens the stored selection at the same place;
#  3. a start while another runs on the same device folder hands its command line over to it,
#     says so and ends; a start on another device folder runs beside it (its script, with no
#     quit, ends after its last step, headless);
#  4. the same run as 2 in the SDL window under Xvfb shows the same screen as headless.
# Usage: bible-runs-test.sh BUILD_DIR MKMODULE BIBLE
set -euo pipefail
build="$1"
mkmodule="$2"
bible="$3"
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)"
work="$build/tests/reader/run/bible-runs"
rm -rf "$work"
mkdir -p "$work"
# A host folder of its own: programs of other tests running beside this one are no peers of it.
export XDG_RUNTIME_DIR="$(mktemp -d)"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$XDG_RUNTIME_DIR"
}
trap cleanup EXIT
fail() {
  echo "FAILED: $*" >&2
  exit 1
}

# The device: the KJV alone, from the demo script's cached export.
root="$work/root"
folder="$root/My Documents/Orvane"
"$repo/tests/reader/run/make-kjv-device.sh" "$build" "$mkmodule" "$root"
kjv='\My Documents\Orvane\KJV.pdb'

# run NAME SCRIPT_TEXT [BIBLE ARGUMENTS...]: one run to its end; its output in NAME.out.
run() {
  local name="$1" steps="$2"
  shift 2
  printf '%s\n' "$steps" > "$work/$name.script"
  local status=0
  timeout 120 "$bible" --root="$root" --script="$work/$name.script" "$@" > "$work/$name.out" 2> "$work/$name.err" ||
    status=$?
  [ "$status" -eq 0 ] || { cat "$work/$name.err" >&2; fail "run $name ended with status $status"; }
}
last_shown() { grep '^shown: ' "$1" | tail -1; }

echo "0. a first start with no database list scans and offers the KJV in Activate Books"
fresh="$work/root-fresh"
mkdir -p "$fresh/My Documents/Orvane"
cp "$folder/KJV.pdb" "$fresh/My Documents/Orvane/"
timeout 120 "$bible" --root="$fresh" --display=headless --script=<(printf 'snapshot %s\nquit\n' "$work/fresh.png") \
  > "$work/fresh.out" 2> "$work/fresh.err" || { cat "$work/fresh.err" >&2; fail "the fresh run failed"; }
# The reading form opens first, as entering the Bible mode makes it; the choice comes over it.
[ "$(grep '^form: ' "$work/fresh.out" | head -2 | tr '\n' ' ')" = "form: 1000 form: 1100 " ] ||
  fail "the fresh run did not start on Activate Books: $(cat "$work/fresh.out")"
! grep -q '^shown: ' "$work/fresh.out" || fail "the fresh run opened a Bible nobody chose"
grep -qaF 'KJV.pdb' "$fresh/My Documents/Orvane/VADa DbDatabase.pdb" || fail "the scan did not list the KJV"
[ -s "$work/fresh.png" ] || fail "the fresh run wrote no snapshot"

echo "1. the first start opens the KJV named on its command line"
run first "snapshot $work/first.png
quit" --display=headless "$kjv"
shown="$(last_shown "$work/first.out")"
[ -n "$shown" ] || fail "the first run showed no place: $(cat "$work/first.out")"
[[ "$shown" =~ ^shown:\ [^\ ]{4}\ [0-9]+\ [0-9]+\ [0-9]+$ ]] || fail "unexpected report '$shown'"
[ -s "$work/first.png" ] || fail "the first run wrote no snapshot"
# The KJV's catalogue row names a companion this device lacks: no alert stands over the text.
[ "$shown" = "shown: KJVB 1 1 1" ] || fail "the first run did not show Genesis 1: '$shown'"
grep -q '^pane1: Genesis 1$' "$work/first.out" && grep -q '^labels: Gen 1 : 1 ' "$work/first.out" ||
  fail "the first run shows no text of Genesis 1 (an alert over it?): $(head -5 "$work/first.out")"
echo "   $shown"
cp -a "$root" "$work/root-after-first"

echo "2. the second start opens the stored selection at the same place"
run second "snapshot $work/second.png
quit" --display=headless
[ "$(last_shown "$work/second.out")" = "$shown" ] ||
  fail "the second run showed '$(last_shown "$work/second.out")', the first '$shown'"

echo "3. a start while another runs hands its command line over"
# Unscripted, so that it runs on after its start; --report makes it say what it shows.
"$bible" --root="$root" --display=headless --report > "$work/running.out" 2> "$work/running.err" &
running=$!
pids+=("$running")
for _ in $(seq 300); do
  grep -q '^shown: ' "$work/running.out" && break
  kill -0 "$running" 2>/dev/null || fail "the running instance ended: $(cat "$work/running.err")"
  sleep 0.1
done
grep -q '^shown: ' "$work/running.out" || fail "the running instance did not show its Bible"
status=0
timeout 60 "$bible" --root="$root" --display=headless "$kjv" > "$work/second-start.out" 2> "$work/second-start.err" ||
  status=$?
[ "$status" -ne 124 ] || fail "the second start did not end"
grep -q 'handed over' "$work/second-start.err" || fail "the second start did not say it handed over"
[ ! -s "$work/second-start.out" ] || fail "the unscripted second start printed a report: $(cat "$work/second-start.out")"
for _ in $(seq 100); do
  grep -qF "relaunch: $kjv" "$work/running.out" && break
  sleep 0.1
done
grep -qF "relaunch: $kjv" "$work/running.out" || fail "the running instance got no hand-over: $(cat "$work/running.out")"
! grep -q '^shown: ' "$work/second-start.out" || fail "the second start opened a Bible itself"

echo "3b. a start on another device folder runs beside the first"
other="$work/root-other"
rm -rf "$other"
cp -a "$work/root-after-first" "$other"
printf 'snapshot %s\n' "$work/other.png" > "$work/other.script"
status=0
timeout 60 "$bible" --root="$other" --display=headless --script="$work/other.script" > "$work/other.out" \
  2> "$work/other.err" || status=$?
[ "$status" -eq 0 ] || fail "the start on another folder ended with status $status: $(cat "$work/other.err")"
[ "$(last_shown "$work/other.out")" = "$shown" ] || fail "the start on another folder showed '$(last_shown "$work/other.out")'"
[ -s "$work/other.png" ] || fail "the start on another folder wrote no snapshot"
! grep -q 'handed over' "$work/other.err" || fail "the start on another folder handed over"
kill -0 "$running" 2>/dev/null || fail "the first instance ended"
kill "$running"
wait "$running" 2>/dev/null || true
pids=()

echo "4. the second run in the SDL window under Xvfb shows the same screen"
if ! command -v Xvfb > /dev/null; then
  fail "Xvfb is not installed (scripts/install-deps.sh installs it)"
fi
rm -rf "$root"
cp -a "$work/root-after-first" "$root"
Xvfb -displayfd 1 -screen 0 800x800x24 -nolisten tcp > "$work/xvfb.display" 2> "$work/xvfb.err" &
pids+=("$!")
for _ in $(seq 100); do
  [ -s "$work/xvfb.display" ] && break
  sleep 0.1
done
[ -s "$work/xvfb.display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.err")"
# Under the leak checker: SDL's video start-up loads dbus, which keeps a buffer to the end.
printf 'leak:libdbus-1.so\n' > "$work/lsan.supp"
DISPLAY=":$(head -1 "$work/xvfb.display")" SDL_VIDEODRIVER=x11 \
  LSAN_OPTIONS="suppressions=$work/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}" run window "snapshot $work/window.png
quit" --display=sdl
[ "$(last_shown "$work/window.out")" = "$shown" ] || fail "the window run showed '$(last_shown "$work/window.out")'"
cmp -s "$work/second.png" "$work/window.png" || fail "the window's screen differs from the headless one"
echo "the KJV opened, reopened at the same place, handed over and shown alike in the window"
