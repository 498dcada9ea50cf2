#!/usr/bin/env bash
# The run command: on a fresh Debian machine, installs what the build and the demo need,
# builds the reader, makes the demo content in the device folder when it is not there yet,
# registers the two sibling products there so that the concordance and explorer modes are
# offered, and starts bible on that device. Without a desktop display it runs headless, writes
# a snapshot of the first screen and says where.
#
#   run.sh [--root DIR] [BIBLE ARGUMENTS...]
#
# --root  the device folder (default: $BIBLE_DEVICE_ROOT, else ~/.local/share/bible-device)
# Other arguments go to bible (a command word such as vesk or toln, display options, --script);
# an option with a value may be written `--name VALUE` or `--name=VALUE`.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/run-bible.sh"
root="${BIBLE_DEVICE_ROOT:-${XDG_DATA_HOME:-$HOME/.local/share}/bible-device}"
read_run_arguments "$@" || exit 2
cd "$here/.."
repo="$(pwd)"
mkdir -p "$root"
root="$(cd "$root" && pwd)"

build="$repo/build"
mkdir -p "$build"
# Each step says one line; what its tools print goes to the log.
log="$build/run.log"
: > "$log"
step() {
  local what="$1"
  shift
  echo "$what ..."
  "$@" >> "$log" 2>&1 || { echo "FAILED: $what (its output is in $log):" >&2; tail -20 "$log" >&2; exit 1; }
}
echo "Steps' output goes to $log"
step "Installing the packages the build needs" bash scripts/install-deps.sh
step "Configuring the build" cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
step "Building bible" cmake --build "$build" -j "$(nproc)" --target bible mkmodule devreg

# The demo content, made once: the Bibles with the WEB's companion and the KJV's concordance,
# Nave's topics, the Strong's lexicons and the commentary.
folder="$root/My Documents/Orvane"
for module in KJV WEB WEBX KJVC KJVS Naves StrongsGreek StrongsHebrew MHCC-OT MHCC-NT; do
  if [ ! -s "$folder/$module.pdb" ]; then
    step "Making the demo content in $folder (the builder's statistics go to the log)" \
      bash scripts/make-demo-content.sh --build "$build" --root "$root"
    break
  fi
done

# The sibling products: the reader only looks for their programs, in the folders the device's
# registry names, and never starts them.
register_sibling() {
  local value="$1" product="$2" program="$3"
  mkdir -p "$root/Program Files/$product"
  [ -e "$root/Program Files/$product/$program" ] ||
    printf 'Stands for the %s program on this device.\n' "$product" > "$root/Program Files/$product/$program"
  "$build/tools/devreg/devreg" --root="$root" 'HKEY_LOCAL_MACHINE\Software\ZEL\Common' "$value" \
    "\\Program Files\\$product"
}
step "Registering the concordance program" register_sibling veskpath Sendrel vesk.exe
step "Registering the explorer program" register_sibling tolnpath Travene toln.exe

# A device where no Bible was chosen yet starts on Activate Books, which scans the storage on
# the first start; once a Bible is chosen, each start opens it where the last run stopped.
start_bible "$build/reader/main/bible" "$root" "$build/run" "$log"
