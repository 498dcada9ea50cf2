#!/usr/bin/env bash
# The installer's whole run beside the plain copy of the same files: `setup --yes` installing
# modules onto a fresh device folder, and `cp -r` of the module files followed by `sync`, in
# alternating rounds; the medians and their ratio (target <= 1.2) are printed. First the demo
# modules, then many small modules (750, 3,000 and 10,000 of 2 KB), where the work a file is
# what the copy's pace rests on. The runs wait for the disk as a person's do:
# BIBLE_SYNC_FILES is cleared for them.
# With many small files setup stands above cp by what cp does not do. A module whose name the
# device does not hold yet is written as a file with no name and given its name only once the
# disk holds it (a replaced module is written under a temporary name and renamed over the old
# one): no module is ever half-written under its name. The naming after the sync is the
# folder entry cp makes as it creates each file, so the kernel's work a file is near cp's (a
# bare loop of the same calls takes about 1.1 times a plain create and copy with its sync;
# the naming goes by the file's descriptor where the process may, else through /proc), but
# the scan looks at each module once before the copy (one stat in its folder), and the
# installer's own work a file (its setup.xml and remembered ticks read from the parser's
# report, the list of modules, the progress shown, the summary laid out, the look-up of each
# name without regard to case) is user time cp has not. Against that, the installer sets the
# disk to work on the first few thousand files while it copies the rest (one sync on a thread
# of its own), where cp + sync leaves the disk idle until every file is copied.
#
#   setup-install-vs-cp.sh BUILD [--rounds N] [--modules DIR] [--setup PATH] [--many "COUNTS"]
#
# BUILD      the build tree holding setup and mkmodule (the demo modules' sources are cached there)
# --rounds   rounds of each (default 9)
# --modules  install the module files (*.pdb) of DIR in place of the demo modules
# --setup    the installer to time (default: BUILD/setup/setup)
# --many     the counts of small modules (default "750 3000 10000"; "" for none)
set -euo pipefail
usage="usage: setup-install-vs-cp.sh BUILD [--rounds N] [--modules DIR] [--setup PATH] [--many \"COUNTS\"]"
build="$(cd "${1:?$usage}" && pwd)"
shift
rounds=9
modules=""
setup="$build/setup/setup"
many="750 3000 10000"
while [ $# -gt 0 ]; do
  case "$1" in
    --rounds) rounds="$2"; shift 2 ;;
    --modules) modules="$2"; shift 2 ;;
    --setup) setup="$2"; shift 2 ;;
    --many) many="$2"; shift 2 ;;
    *) echo "$usage" >&2; exit 2 ;;
  esac
done
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
repo="$(dirname "$here")"
mkmodule="$build/tools/mkmodule/mkmodule"
[ -x "$setup" ] || { echo "setup-install-vs-cp: no setup at $setup (build the setup target first)" >&2; exit 1; }
unset BIBLE_SYNC_FILES
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"
# The desktop as the installer wants it: synchronisation software 3 (nothing to hand over).
export BIBLE_DESKTOP_REGISTRY="$work/desktop.reg"
printf 'Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows CE Services]\n"MajorVersion"=dword:00000003\n' \
  > "$BIBLE_DESKTOP_REGISTRY"

now() { date +%s.%N; }
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# Times the installer folder $1 (setup.xml at its top, the module files in modules/) both ways
# and prints the medians under the label $2.
compare() {
  local source="$1" label="$2" setup_times=() cp_times=() files bytes
  files="$(find "$source/modules" -name '*.pdb' | wc -l)"
  bytes="$(du -sb "$source/modules" | cut -f1)"
  run_setup() {
    rm -rf "$work/device"
    mkdir -p "$work/device"
    sync
    local start end
    start="$(now)"
    "$setup" --root="$work/device" --source="$source" --yes --display=headless > /dev/null 2> "$work/setup.err" ||
      { echo "setup-install-vs-cp: setup failed: $(cat "$work/setup.err")" >&2; exit 1; }
    end="$(now)"
    setup_times+=("$(echo "$end - $start" | bc)")
  }
  run_cp() {
    rm -rf "$work/plain"
    mkdir -p "$work/plain"
    sync
    local start end
    start="$(now)"
    cp -r "$source/modules" "$work/plain/" && sync
    end="$(now)"
    cp_times+=("$(echo "$end - $start" | bc)")
  }
  for ((round = 0; round < rounds; ++round)); do
    if ((round % 2 == 0)); then run_setup; run_cp; else run_cp; run_setup; fi
  done
  # Every module arrived whole.
  local file
  for file in "$source/modules"/*.pdb; do
    cmp -s "$file" "$work/device/My Documents/Orvane/$(basename "$file")" ||
      { echo "setup-install-vs-cp: $(basename "$file") was not installed whole" >&2; exit 1; }
  done
  local setup_median cp_median
  setup_median="$(median "${setup_times[@]}")"
  cp_median="$(median "${cp_times[@]}")"
  echo "$label: setup --yes $files files, $bytes bytes, median of $rounds rounds $setup_median s;" \
    "cp -r + sync $cp_median s; ratio $(echo "scale=2; $setup_median / $cp_median" | bc) (target <= 1.2)"
  rm -rf "$work/device" "$work/plain"
}

demo="$work/demo"
mkdir -p "$demo/modules"
if [ -n "$modules" ]; then
  cp "$modules"/*.pdb "$demo/modules/"
  label="modules of $modules"
else
  "$repo/scripts/make-demo-content.sh" --build "$build" --root "$work/stage" > /dev/null
  mv "$work/stage/My Documents/Orvane"/*.pdb "$demo/modules/"
  label="demo modules"
fi
"$repo/scripts/make-setup-xml.sh" "$demo"
compare "$demo" "$label"
rm -rf "$demo"

# Many small modules: one dictionary of 40 short articles (about 2 KB), under as many names,
# each listed in setup.xml.
if [ -n "$many" ]; then
  [ -x "$mkmodule" ] || { echo "setup-install-vs-cp: no mkmodule at $mkmodule" >&2; exit 1; }
  for ((i = 1; i <= 40; ++i)); do
    printf 'word%d\tThe article of word %d, a line that stands for a short entry of a small module.\n' "$i" "$i"
  done > "$work/words.tsv"
  "$mkmodule" dictionary "$work/words.tsv" "$work/small.pdb" --type SMLA --name "Small words" --version 1 > /dev/null
fi
for count in $many; do
  source="$work/many"
  rm -rf "$source"
  mkdir -p "$source/modules"
  for ((i = 0; i < count; ++i)); do echo "$source/modules/small$i.pdb"; done > "$work/names"
  # tee writes the one module under many names in each of its runs.
  xargs -a "$work/names" -d '\n' sh -c 'tee "$@" < "$0" > /dev/null' "$work/small.pdb"
  {
    echo '<?xml version="1.0" encoding="UTF-8"?>'
    echo '<setup><applications/><databases>'
    for ((i = 0; i < count; ++i)); do
      echo "<database name=\"Small words $i\" file=\"modules/small$i.pdb\"/>"
    done
    echo '</databases></setup>'
  } > "$source/setup.xml"
  compare "$source" "$count small modules"
done
