#!/usr/bin/env bash
# The reader's window closed from outside ends the program as its own exit does, in whole runs
# of the real bible in the SDL window under Xvfb, on a device holding the KJV of Debian's
# package: a run turns to Genesis 2, then its window is
#  1. asked to close, as a window manager's close button does;
#  2. destroyed by another program;
#  3. cut off the display with its program's connection (the server's kill);
# each run ends with status 0 and no error, and the next start, headless, opens at Genesis 2.
# Usage: window-closed-test.sh BUILD_DIR MKMODULE BIBLE CLOSE_WINDOW_TOOL
set -euo pipefail
build="$1"
mkmodule="$2"
bible="$3"
close_window="$4"
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)"
work="$build/tests/reader/run/window-closed"
root="$work/root"
source "$repo/scripts/scripted-run-common.sh"
command -v Xvfb > /dev/null || fail "Xvfb is not installed (scripts/install-deps.sh installs it)"
base="$work/device"
"$repo/tests/reader/run/make-kjv-device.sh" "$build" "$mkmodule" "$base"
kjv='\My Documents\Orvane\KJV.pdb'
# The first start opens the KJV at Genesis 1 and keeps it as the selection.
root="$base"
run first "" "$kjv"

Xvfb -displayfd 1 -screen 0 800x800x24 -nolisten tcp > "$work/xvfb.display" 2> "$work/xvfb.err" &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$XDG_RUNTIME_DIR"' EXIT
for _ in $(seq 100); do
  [ -s "$work/xvfb.display" ] && break
  sleep 0.1
done
[ -s "$work/xvfb.display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.err")"
export DISPLAY=":$(head -1 "$work/xvfb.display")" SDL_VIDEODRIVER=x11
# Under the leak checker: SDL's video start-up loads dbus, which keeps a buffer to the end. The
# checker is not to list the suppression either: the runs must say nothing on standard error.
printf 'leak:libdbus-1.so\n' > "$work/lsan.supp"
export LSAN_OPTIONS="suppressions=$work/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

n=0
for how in delete destroy kill; do
  n=$((n + 1))
  echo "$n. the window closed from outside ($how)"
  root="$work/root-$how"
  rm -rf "$root"
  cp -a "$base" "$root"
  # In the window the program runs on after its script: the snapshot tells that Genesis 2 is up.
  printf 'key RIGHT\nsnapshot %s\n' "$work/$how.png" > "$work/$how.script"
  status=0
  timeout 60 "$bible" --root="$root" --display=sdl --script="$work/$how.script" > "$work/$how.out" \
    2> "$work/$how.err" &
  pid=$!
  for _ in $(seq 300); do
    [ -s "$work/$how.png" ] && break
    sleep 0.1
  done
  [ -s "$work/$how.png" ] || { kill "$pid"; fail "$how: the window run showed nothing: $(cat "$work/$how.err")"; }
  "$close_window" "$how" bible || { kill "$pid"; fail "$how: the window was not found"; }
  wait "$pid" || status=$?
  [ "$status" -eq 0 ] || fail "$how: the run ended with status $status: $(cat "$work/$how.err")"
  [ ! -s "$work/$how.err" ] || fail "$how: the run said: $(cat "$work/$how.err")"
  grep -q '^shown: KJVB 1 2 1$' "$work/$how.out" || fail "$how: the run did not turn to Genesis 2"
  run "$how-again" ""
  grep -q '^shown: KJVB 1 2 1$' "$work/$how-again.out" ||
    fail "$how: the next start did not open at Genesis 2: $(grep '^shown' "$work/$how-again.out")"
done
echo "a window closed, destroyed or cut off from outside ended the reader as its own exit does"
