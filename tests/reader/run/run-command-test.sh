#!/usr/bin/env bash
# The run command's last part, as scripts/run.sh uses it, headless on an empty device with the
# real bible:
#  1. a plain start says one line, naming the first screen's picture it made; the run report
#     goes to the log, not beside the steps;
#  2. --script FILE and --script=FILE, the path relative to where the command was started, both
#     run the person's script and name no picture of the first screen; --root DIR and
#     --root=DIR both choose the device;
#  3. an option without its value is refused with a sentence;
#  4. a program that ends before its first screen: the command says so and names no picture.
# Usage: run-command-test.sh BUILD_DIR BIBLE
set -euo pipefail
build="$1"
bible="$2"
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)"
work="$build/tests/reader/run/run-command"
root="$work/device"
source "$repo/scripts/scripted-run-common.sh"
source "$repo/scripts/run-bible.sh"
unset DISPLAY WAYLAND_DISPLAY
export BIBLE_SOUND=off
mkdir -p "$root"
# run_command NAME ARGUMENT...: the run command's reading of the arguments and its start of
# BIBLE (default: the real one), from the work folder; its output in NAME.out and NAME.err.
run_command() {
  local name="$1"
  shift
  (
    cd "$work"
    read_run_arguments "$@" || exit
    start_bible "${program:-$bible}" "$root" "$work/run" "$work/$name.log"
  ) > "$work/$name.out" 2> "$work/$name.err"
}

echo "1. a plain start"
run_command plain || fail "the plain start failed: $(cat "$work/plain.err")"
[ "$(cat "$work/plain.out")" = "No display here: bible ran headless on $root; its first screen is in $work/run/first-screen.png" ] ||
  fail "the plain start said: $(cat "$work/plain.out")"
[ -s "$work/run/first-screen.png" ] || fail "the plain start named a picture it did not make"
grep -q '^form: ' "$work/plain.log" || fail "the run report is not in the log"

echo "2. --script FILE and --script=FILE, --root DIR and --root=DIR"
printf 'snapshot %s\n' "$work/mine.png" > "$work/mine.script"
mv "$root" "$work/chosen"
for spelling in space equals; do
  rm -f "$work/mine.png" "$work/run/first-screen.png"
  if [ "$spelling" = space ]; then
    run_command "$spelling" --script mine.script --root chosen
  else
    run_command "$spelling" --script=mine.script --root=chosen
  fi || fail "--script with a $spelling failed: $(cat "$work/$spelling.err")"
  [ -s "$work/mine.png" ] || fail "--script with a $spelling did not run the script"
  grep -q "^form: " "$work/$spelling.out" || fail "--script with a $spelling: no report of its run"
  grep -q "on $work/chosen " "$work/$spelling.out" || fail "--root with a $spelling: $(tail -1 "$work/$spelling.out")"
  grep -q 'first-screen' "$work/$spelling.out" && fail "--script with a $spelling named the first screen's picture"
  [ ! -e "$work/run/first-screen.png" ] || fail "--script with a $spelling drew the first screen too"
done
mv "$work/chosen" "$root"

echo "3. an option without its value"
for option in --script --script= --root; do
  status=0
  run_command missing "$option" || status=$?
  [ "$status" -eq 2 ] || fail "$option without a value ended with status $status"
  [ "$(cat "$work/missing.err")" = "run.sh: ${option%=} needs a value: ${option%=} VALUE or ${option%=}=VALUE" ] ||
    fail "$option without a value said: $(cat "$work/missing.err")"
done

echo "4. a program that ends before its first screen"
status=0
program=false run_command ended || status=$?
[ "$status" -ne 0 ] || fail "an ended program was reported as a start"
grep -q 'first-screen.png' "$work/ended.out" "$work/ended.err" && fail "the command named a picture it did not make"
grep -q 'ended with status 1 before it drew its first screen' "$work/ended.err" ||
  fail "the command did not say the program ended: $(cat "$work/ended.err")"
echo "the run command's arguments and its headless start; output in $work"
