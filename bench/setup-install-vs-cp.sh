#!/usr/bin/env bash
# The installer's whole run beside the plain copy of the same files: `setup --yes` installing
# the demo modules onto a fresh device folder, and `cp -r` of the module files followed by
# `sync`, in alternating rounds; the medians and their ratio (target <= 1.2) are printed.
# The runs wait for the disk as a person's do: BIBLE_SYNC_FILES is cleared for them.
#
#   setup-install-vs-cp.sh BUILD [--rounds N] [--modules DIR] [--setup PATH]
#
# BUILD      the build tree holding setup and mkmodule (the demo modules' sources are cached there)
# --rounds   rounds of each (default 9)
# --modules  install the module files (*.pdb) of DIR in place of the demo modules
# --setup    the installer to time (default: BUILD/setup/setup)
set -euo pipefail
usage="usage: setup-install-vs-cp.sh BUILD [--rounds N] [--modules DIR] [--setup PATH]"
build="$(cd "${1:?$usage}" && pwd)"
shift
rounds=9
modules=""
setup="$build/setup/setup"
while [ $# -gt 0 ]; do
  case "$1" in
    --rounds) rounds="$2"; shift 2 ;;
    --modules) modules="$2"; shift 2 ;;
    --setup) setup="$2"; shift 2 ;;
    *) echo "$usage" >&2; exit 2 ;;
  esac
done
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
repo="$(dirname "$here")"
[ -x "$setup" ] || { echo "setup-install-vs-cp: no setup at $setup (build the setup target first)" >&2; exit 1; }
unset BIBLE_SYNC_FILES
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"

# The installer folder: setup.xml at its top, the module files in modules/.
source="$work/installer"
mkdir -p "$source/modules"
if [ -n "$modules" ]; then
  cp "$modules"/*.pdb "$source/modules/"
else
  "$repo/scripts/make-demo-content.sh" --build "$build" --root "$work/stage" > /dev/null
  mv "$work/stage/My Documents/Orvane"/*.pdb "$source/modules/"
fi
"$repo/scripts/make-setup-xml.sh" "$source"
# The desktop as the installer wants it: synchronisation software 3 (nothing to hand over).
export BIBLE_DESKTOP_REGISTRY="$work/desktop.reg"
printf 'Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows CE Services]\n"MajorVersion"=dword:00000003\n' \
  > "$BIBLE_DESKTOP_REGISTRY"
files="$(find "$source/modules" -name '*.pdb' | wc -l)"
bytes="$(du -sb "$source/modules" | cut -f1)"

now() { date +%s.%N; }
setup_times=()
cp_times=()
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
for file in "$source/modules"/*.pdb; do
  cmp -s "$file" "$work/device/My Documents/Orvane/$(basename "$file")" ||
    { echo "setup-install-vs-cp: $(basename "$file") was not installed whole" >&2; exit 1; }
done
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
setup_median="$(median "${setup_times[@]}")"
cp_median="$(median "${cp_times[@]}")"
echo "setup --yes: $files files, $bytes bytes, median of $rounds rounds $setup_median s"
echo "cp -r + sync: median $cp_median s"
echo "ratio $(echo "scale=2; $setup_median / $cp_median" | bc) (target <= 1.2)"
