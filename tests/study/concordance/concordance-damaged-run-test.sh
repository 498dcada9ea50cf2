#!/usr/bin/env bash
# Whole scripted runs of the concordance mode ("vesk") on the demo KJV with one of its two
# concordances deleted or cut short. Each start shows the open-error alert over the form. With the
# Strong's concordance gone, the form then searches "love" through the word concordance; with the
# word concordance gone the mode has nothing to show, and Activate Books offers the concordances.
# Snapshots in BUILD_DIR/tests/study/concordance/concordance-damaged-run.
# Usage: concordance-damaged-run-test.sh BUILD_DIR MKMODULE BIBLE DEVREG
set -euo pipefail
build="$1"
mkmodule="$2"
bible="$3"
devreg="$4"
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)"
work="$build/tests/study/concordance/concordance-damaged-run"
source "$repo/scripts/scripted-run-common.sh"
pixels() { python3 "$repo/tests/reader/run/png-pixels.py" "$@"; }

# The device: the KJV with both concordances, the concordance program registered, and the KJV
# chosen by a first start.
device="$work/device"
make_concordance_device "$device"
root="$device"
run choose "key RETURN"
grep -q '^shown: KJVB ' "$work/choose.out" || fail "the KJV was not chosen: $(cat "$work/choose.out")"

# case_run NAME MODULE DAMAGE QUERY: the concordance mode on a copy of the device with the module
# deleted or cut to its first 1000 bytes, the alert closed with its OK, then the query searched;
# a QUERY of "-" expects Activate Books for the concordances in place of the search.
case_run() {
  local name="$1" module="$2" damage="$3" query="$4"
  echo "$name: $module $damage, then $query"
  root="$work/$name"
  rm -rf "$root"
  cp -a "$device" "$root"
  local file="$root/My Documents/Orvane/$module.pdb"
  if [ "$damage" = deleted ]; then rm "$file"; else truncate -s 1000 "$file"; fi
  # The Lookup field and the search button stand on the menu bar, the input panel down.
  local search="tap 110 280
text $query
tap 228 281
snapshot $work/$name-found.png"
  [ "$query" != - ] || search=""
  run "$name" "snapshot $work/$name-alert.png
key RETURN
snapshot $work/$name-form.png
$search" vesk
  [ "$(grep '^form: ' "$work/$name.out" | head -1)" = "form: 1900" ] || fail "$name: no concordance form: $(cat "$work/$name.out")"
  # The alert stands in the middle of the form, its title band over the form's help text.
  local band
  band="$(pixels "$work/$name-alert.png" count 12 94 228 106 0000A0)"
  [ "$band" -gt 2000 ] || fail "$name: no alert drawn over the form ($band pixels of its title band)"
  [ "$(pixels "$work/$name-form.png" count 12 94 228 106 0000A0)" -eq 0 ] || fail "$name: the alert stayed after its OK"
  if [ "$query" = - ]; then
    grep -q '^form: 1100' "$work/$name.out" || fail "$name: Activate Books was not offered: $(cat "$work/$name.out")"
    grep -q '^matches: ' "$work/$name.out" && fail "$name: a search ran without the word concordance"
    echo "  Activate Books offered"
    return 0
  fi
  local found
  found="$(grep '^matches: ' "$work/$name.out" | tail -1 | cut -d' ' -f2)"
  [ -n "$found" ] && [ "$found" -gt 0 ] || fail "$name: $query found nothing: $(cat "$work/$name.out")"
  grep -q '^form: 1100' "$work/$name.out" && fail "$name: Activate Books was offered in place of the form"
  echo "  $query: $found verses"
}
case_run no-strongs KJVS deleted love
case_run cut-strongs KJVS cut love
case_run no-words KJVC deleted -
case_run cut-words KJVC cut -
echo "the concordance mode searched with the word concordance when the Strong's one went missing, and asked for a concordance when the word one did"
