#!/usr/bin/env bash
# The programs start without SDL: a run with no window never loads it, and asking for
# a window does (which also shows that the loader's log would reveal a load).
#
#   programs-start-without-sdl.sh SETUP BIBLE
set -euo pipefail
setup="${1:?usage: programs-start-without-sdl.sh SETUP BIBLE}"
bible="${2:?usage: programs-start-without-sdl.sh SETUP BIBLE}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/device" "$work/runtime"
# A private runtime folder: the reader's instance is its own, not another run's.
export XDG_RUNTIME_DIR="$work/runtime"
: > "$work/empty.script"
unset DISPLAY WAYLAND_DISPLAY BIBLE_DISPLAY
export SDL_VIDEODRIVER=x11  # no display here: a window cannot open, whatever the machine has

# True when the run loaded SDL, at start or later.
loads_sdl() {
  LD_DEBUG=files "$@" > /dev/null 2> "$work/loader.log" || true
  grep -q 'file=libSDL2' "$work/loader.log"
}

failed=0
for run in "$setup --help" "$setup --display=headless --help" \
           "$bible --display=headless --script=$work/empty.script --root=$work/device"; do
  # shellcheck disable=SC2086  # the runs are words
  if loads_sdl $run; then
    echo "loaded SDL without a window: $run" >&2
    failed=1
  fi
done
if ! loads_sdl "$setup" --display=sdl --help; then
  echo "did not load SDL when a window was asked for: $setup --display=sdl" >&2
  failed=1
fi
exit "$failed"
