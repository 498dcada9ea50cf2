# What the scripted-run tests share, sourced after they set `work` (their output folder),
# `bible` (the program) and `root` (the device): a host folder of the test's own, an empty
# output folder, and
#   fail MESSAGE         ends the test with the message;
#   run NAME STEPS [ARG...] runs the program headless over the steps (its arguments after them), then quit, its report in
#                        $work/NAME.out and its errors in $work/NAME.err;
#   last_snapshot OUT    the report of the run's last snapshot;
#   keys KEY...          key steps as the keyboard gives them: letters by name, digits by their codes;
#   choosing_highlight   steps from the reading form: Highlight Mode on, by words, the category
#                        chosen from a list at each bookmark, its new category's form closed,
#                        words of pane 1 dragged over (with no category of the Bible's own, an
#                        alert asks for one);
#   make_concordance_device DIR  the demo KJV with both its concordances in DIR, the concordance
#                        program registered beside the reader (needs `repo`, `build`, `mkmodule`, `devreg`).
# A host folder of its own: programs of other tests running beside this one are no peers of it.
export XDG_RUNTIME_DIR="$(mktemp -d)"
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
rm -rf "$work"
mkdir -p "$work"
fail() {
  echo "FAILED: $*" >&2
  exit 1
}
run() {
  local name="$1" steps="$2"
  shift 2
  printf '%s\nquit\n' "$steps" > "$work/$name.script"
  timeout 120 "$bible" --root="$root" --display=headless --script="$work/$name.script" "$@" > "$work/$name.out" \
    2> "$work/$name.err" || { cat "$work/$name.err" >&2; fail "run $name ended with status $?"; }
}
last_snapshot() {
  awk '/^snapshot: / { block = "" } { block = block $0 "\n" } END { printf "%s", block }' "$1"
}
choosing_highlight="tap 20 308
tap 30 242
tap 130 236
tap 14 51
tap 165 128
tap 150 156
tap 120 204
tap 150 278
drag 30 50 150 67"
keys() {
  local steps=""
  for key in "$@"; do
    case "$key" in [0-9]) steps+="key $((48 + key))"$'\n' ;; *) steps+="key $key"$'\n' ;; esac
  done
  printf '%s' "$steps"
}
make_concordance_device() {
  local device="$1"
  "$repo/scripts/make-demo-content.sh" --build "$build" --root "$work/demo" --mkmodule "$mkmodule" --bibles-only \
    > "$work/demo.log" 2>&1 || { cat "$work/demo.log" >&2; fail "the demo content was not built"; }
  mkdir -p "$device/My Documents/Orvane" "$device/Program Files/Sendrel"
  for module in KJV KJVC KJVS; do
    cp "$work/demo/My Documents/Orvane/$module.pdb" "$device/My Documents/Orvane/"
  done
  printf 'Stands for the concordance program on this device.\n' > "$device/Program Files/Sendrel/vesk.exe"
  "$devreg" --root="$device" 'HKEY_LOCAL_MACHINE\Software\ZEL\Common' veskpath '\Program Files\Sendrel'
}
