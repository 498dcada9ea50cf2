#!/usr/bin/env bash
# Random input over the whole reader: scripts of taps, holds, drags, keys, typed text and waits
# made from fixed seeds (scripts/soak-steps.py), each run headless on a fresh copy of the demo
# device by the sanitizer build of bible, in turn in the Bible mode, the concordance mode
# ("vesk") and the explorer mode ("toln"). A run fails on any sanitizer report, a crash (any
# exit status but 0), the fatal-error box, or a hang (a step that does not come to rest, or
# the whole run past its time). Failed runs keep their folder, script and output.
#
#   soak.sh [--runs N] [--seed S] [--jobs J] [--steps K] [--modes "plain vesk toln"]
#           [--damage] [--build DIR] [--content-build DIR]
#
# --runs    how many runs (default 12); run i takes the seed S + i and mode i of the list
# --seed    the first run's seed (default 1)
# --jobs    runs at once (default: one per core)
# --steps   input steps a run (default 150)
# --modes   the modes taken in turn: plain, vesk, toln (default all three)
# --damage  before each run, one database of its device, chosen by its seed, is deleted, cut
#           short, overwritten in part or replaced by a pipe, or the user's notes or bookmarks
#           grown behind their last record (scripts/soak-damage.py); the run must still end
#           cleanly
# --build   the sanitizer build holding bible and devreg (default build-sanitize)
# --content-build  the build whose mkmodule makes the demo content and keeps its export cache
#           (default build)
# A failed run is repeated alone with --runs 1 --seed (its seed) --modes (its mode).
set -euo pipefail
cd "$(dirname "$0")/.."
runs=12
seed=1
jobs=$(nproc)
steps=150
modes="plain vesk toln"
damage=0
build="build-sanitize"
content_build="build"
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs="$2"; shift 2 ;;
    --seed) seed="$2"; shift 2 ;;
    --jobs) jobs="$2"; shift 2 ;;
    --steps) steps="$2"; shift 2 ;;
    --modes) modes="$2"; shift 2 ;;
    --damage) damage=1; shift ;;
    --build) build="$2"; shift 2 ;;
    --content-build) content_build="$2"; shift 2 ;;
    *) echo "soak: unknown option $1" >&2; exit 2 ;;
  esac
done
for number in "$runs" "$seed" "$jobs" "$steps"; do
  case "$number" in
    '' | *[!0-9]*) echo "soak: '$number' is not a whole number" >&2; exit 2 ;;
  esac
done
read -r -a mode_list <<<"$modes"
for mode in "${mode_list[@]}"; do
  case "$mode" in
    plain | vesk | toln) ;;
    *) echo "soak: unknown mode $mode (plain, vesk, toln)" >&2; exit 2 ;;
  esac
done
[ ${#mode_list[@]} -gt 0 ] || { echo "soak: no mode" >&2; exit 2; }
[ "$jobs" -gt 0 ] || jobs=1
build="$(cd "$build" && pwd)"
content_build="$(cd "$content_build" && pwd)"
bible="$build/reader/main/bible"
devreg="$build/tools/devreg/devreg"
mkmodule="$content_build/tools/mkmodule/mkmodule"
for program in "$bible" "$devreg" "$mkmodule"; do
  [ -x "$program" ] || { echo "soak: $program is not built" >&2; exit 2; }
done
work="$build/soak"
mkdir -p "$work"
export BIBLE_SOUND=off BIBLE_SYNC_FILES=0
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:halt_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# The device, made once and again when the module builder or the demo script changed: the
# demo content, the sibling products registered, and a first start that chose the Bible in
# Activate Books, so that every mode opens on its own form.
device="$work/device"
stamp="$device/.soak-ready"
if [ ! -e "$stamp" ] || [ "$mkmodule" -nt "$stamp" ] || [ scripts/make-demo-content.sh -nt "$stamp" ] ||
   [ "$0" -nt "$stamp" ]; then
  echo "soak: making the demo device in $device"
  rm -rf "$device"
  mkdir -p "$device"
  bash scripts/make-demo-content.sh --build "$content_build" --root "$device" --mkmodule "$mkmodule" \
    > "$work/device.log" 2>&1 || { cat "$work/device.log" >&2; echo "soak: no demo content" >&2; exit 1; }
  for sibling in "veskpath Sendrel vesk.exe" "tolnpath Travene toln.exe"; do
    read -r value product program <<<"$sibling"
    mkdir -p "$device/Program Files/$product"
    printf 'Stands for the %s program on this device.\n' "$product" > "$device/Program Files/$product/$program"
    "$devreg" --root="$device" 'HKEY_LOCAL_MACHINE\Software\ZEL\Common' "$value" "\\Program Files\\$product"
  done
  runtime="$(mktemp -d)"
  printf 'key RETURN\nquit\n' > "$work/first-start.script"
  XDG_RUNTIME_DIR="$runtime" timeout 300 "$bible" --root="$device" --display=headless \
    --script="$work/first-start.script" > "$work/first-start.out" 2>&1 || true
  rm -rf "$runtime"
  grep -q '^shown: ' "$work/first-start.out" ||
    { cat "$work/first-start.out" >&2; echo "soak: the first start chose no Bible" >&2; exit 1; }
  # Every kind chosen, as the preference record stores the selection (each slot a type's four
  # letters, last first): the KJV and the WEB with its companion, the Greek lexicon, Nave's
  # dictionary (catalogue row 0), both concordances and Nave's topics.
  slot() { [ "$1" = "-" ] && echo "00,00,00,00" || printf '%02x,%02x,%02x,%02x' "'${1:3:1}" "'${1:2:1}" "'${1:1:1}" "'${1:0:1}"; }
  selection=()
  for type in KJVB - WEBB WEBX - SGRK - - - KJVC KJVS TOPI; do selection+=("$(slot "$type")"); done
  selection[6]="01,00,00,00"
  awk -v SEL="$(IFS=,; echo "${selection[*]}")" -f scripts/store-selection.awk "$device/.registry.reg" \
    > "$device/.registry.reg.new"
  mv "$device/.registry.reg.new" "$device/.registry.reg"
  touch "$stamp"
fi

# one INDEX: the run of seed + INDEX in its mode; its folder is left only when it failed.
one() {
  local run_seed=$((seed + $1)) mode="${mode_list[$(($1 % ${#mode_list[@]}))]}"
  local dir="$work/run-$run_seed-$mode" status=0 word=()
  [ "$mode" = plain ] || word=("$mode")
  rm -rf "$dir"
  mkdir -p "$dir/shots" "$dir/runtime"
  cp -a "$device" "$dir/root"
  [ "$damage" -eq 0 ] || python3 scripts/soak-damage.py --seed "$run_seed" "$dir/root/My Documents/Orvane" > "$dir/damage"
  python3 scripts/soak-steps.py --seed "$run_seed" --steps "$steps" --snapshots "$dir/shots" > "$dir/script"
  # The shell's own word on a run that died by a signal is left out: the status says it.
  {
    XDG_RUNTIME_DIR="$dir/runtime" timeout -k 10 600 "$bible" --root="$dir/root" --display=headless \
      --script="$dir/script" "${word[@]}" > "$dir/out" 2> "$dir/err"
  } 2> /dev/null || status=$?
  local why=""
  if grep -qE 'ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:|SUMMARY: [A-Za-z]*Sanitizer' "$dir/err"; then
    why="a sanitizer report"
  elif grep -q 'Fatal Exception' "$dir/out" "$dir/err"; then
    why="the fatal-error box"
  elif [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
    why="a hang (the run passed 600 s)"
  elif [ "$status" -eq 3 ]; then
    why="a hang or a failed snapshot (status 3)"
  elif [ "$status" -ne 0 ]; then
    why="exit status $status"
  fi
  if [ -z "$why" ]; then
    rm -rf "$dir"
    return 0
  fi
  {
    echo "soak: FAILED seed $run_seed mode $mode: $why; kept in $dir"
    grep -h -m 12 -E 'ERROR: |runtime error:|SUMMARY: |^    #[0-9] |Fatal Exception|step' "$dir/err" "$dir/out" |
      cut -c1-200 | sed 's/^/  /' || true
    [ "$damage" -eq 0 ] || sed 's/^/  damaged: /' "$dir/damage"
    echo "  again: scripts/soak.sh --runs 1 --seed $run_seed --modes $mode --steps $steps${damage_option}"
  } >&2
  return 1
}

damage_option=""
[ "$damage" -eq 0 ] || damage_option=" --damage"
echo "soak: $runs runs from seed $seed, $steps steps each, modes: ${mode_list[*]}, $jobs at once${damage_option:+, one module damaged a run}"
failed=0
running=0
for ((i = 0; i < runs; i++)); do
  if [ "$running" -ge "$jobs" ]; then
    wait -n || failed=$((failed + 1))
    running=$((running - 1))
  fi
  one "$i" &
  running=$((running + 1))
done
while [ "$running" -gt 0 ]; do
  wait -n || failed=$((failed + 1))
  running=$((running - 1))
done
if [ "$failed" -gt 0 ]; then
  echo "soak: $failed of $runs runs failed" >&2
  exit 1
fi
echo "soak: all $runs runs ended cleanly"
