# How the run command (scripts/run.sh, which sources this) reads its arguments and starts bible.
#
#   read_run_arguments ARGUMENT...  the command's own --root, and bible's options that take a
#       value, each as `--name VALUE` or `--name=VALUE`, handed on in the second spelling (the
#       one bible reads), a script's path made absolute; a value left out is refused with a
#       sentence (status 2). Sets root (when given), bible_args, script_given, report_given and
#       display_choice.
#   start_bible BIBLE ROOT RUN_DIR LOG  starts bible on the device with those arguments: in a
#       window when there is a display (or --display=sdl), else headless. A headless run without
#       a script of the person's snapshots the first screen and says where, its report going to
#       LOG unless --report was given; a picture is named only when this run made it.

run_absolute() {
  case "$1" in /*) printf '%s' "$1" ;; *) printf '%s/%s' "$PWD" "$1" ;; esac
}

read_run_arguments() {
  bible_args=()
  script_given=0
  report_given=0
  display_choice=""
  local name value option known
  while [ $# -gt 0 ]; do
    name="${1%%=*}"
    option=""
    for known in --root --display --screen --scale --script; do
      [ "$name" = "$known" ] && option="$known"
    done
    if [ -z "$option" ]; then
      [ "$1" = "--report" ] && report_given=1
      bible_args+=("$1")
      shift
      continue
    fi
    if [ "$1" = "$option" ]; then
      value="${2:-}"
      [ $# -lt 2 ] || shift
    else
      value="${1#*=}"
    fi
    shift
    if [ -z "$value" ]; then
      echo "run.sh: $option needs a value: $option VALUE or $option=VALUE" >&2
      return 2
    fi
    case "$option" in
      --root) root="$(run_absolute "$value")"; continue ;;
      --script) script_given=1; value="$(run_absolute "$value")" ;;
      --display) display_choice="$value" ;;
    esac
    bible_args+=("$option=$value")
  done
}

start_bible() {
  local bible="$1" device="$2" run="$3" log="$4"
  local windowed=0 status=0
  [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] || windowed=1
  case "$display_choice" in
    sdl) windowed=1 ;;
    headless) windowed=0 ;;
  esac
  if [ "$windowed" -eq 1 ]; then
    exec "$bible" --root="$device" "${bible_args[@]}"
  fi
  if [ "$script_given" -eq 1 ]; then
    "$bible" --display=headless --root="$device" "${bible_args[@]}" || status=$?
    echo "No display here: bible ran its script headless on $device (status $status)"
    return "$status"
  fi
  # No display and no script: one headless run that shows the first screen and stops.
  mkdir -p "$run"
  local snapshot="$run/first-screen.png"
  printf 'snapshot %s\nquit\n' "$snapshot" > "$run/first-screen.script"
  rm -f "$snapshot"
  local report="$log"
  [ "$report_given" -eq 0 ] || report=/dev/stdout
  "$bible" --display=headless --root="$device" --script="$run/first-screen.script" "${bible_args[@]}" \
    >> "$report" || status=$?
  if [ -s "$snapshot" ]; then
    echo "No display here: bible ran headless on $device; its first screen is in $snapshot"
  else
    echo "No display here: bible ran headless on $device and ended with status $status before it drew" \
      "its first screen" >&2
    [ "$status" -ne 0 ] || status=1
  fi
  return "$status"
}
