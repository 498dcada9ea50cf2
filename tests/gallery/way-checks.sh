# The standing check of the ways out of the reader's screens, sourced by bible-screens.sh --ways
# in place of its `drawn`. Each screen of the gallery's list is opened by its steps and looked at
# (the host's `check` step says what its controls hold and where they stand); then, on a fresh
# copy of the device each time, it is opened again, a word is typed into each of its fields, its
# first choice is turned over, and it is left by one of its ways: the title band's ok or cross,
# Escape, or one of its buttons. The screen it leaves for is checked. After a confirming way
# (Done, OK, Save, and the band's ok where the form routes it to its OK or has no Cancel) what
# was typed and chosen shows again: on the screen it left for, on the form opened again by the
# same steps, or in the device's files. A box is also sent keys and taps meant for the form
# behind it, then left by Escape: the screen behind is as when the box is left at once. At the
# end the second pane is closed and opened again, the program restarted after each. The modes'
# forms are typed into, not left.
source "$repo/tests/gallery/screen-checks.sh"
: > "$work/ways.txt"
# The forms whose band's ok acts as their own OK, where they also have a Cancel.
band_confirms="1399 1400 2600 3600 3700"
# Highlight Mode's tap mode lasts until the program stops: it is not kept across a restart.
session="3350"
# Activate Books' Close ends the program, and so does Escape, as its Close: only Done goes back.
stops="1100"
# Faults the check finds that wait for their mends, as patterns of "PICTURE WAY: FAULT"; those
# of the screens' own check stand for all of their ways.
known+=(
)
# A tap on the reading form's menu bar and on its navigation bar's book button, and the key that
# turns its chapter: none of them may reach the form while a box stands over it.
behind_box="key RIGHT
tap 20 308
tap 67 307
key RIGHT"
# How many runs of a screen's ways go at once.
way_jobs=6
# The second pane's close box, at the top of its scroll bar, and the first pane's button that
# opens it again, at the foot of its own when it is alone.
pane_close="232 160"
pane_open="232 268"

# checks_in OUT N: the Nth check block of the run (1 first): its `check:` line, then its
# control lines and faults.
checks_in() {
  awk -v n="$2" '/^check: / { i++ } i == n && /^check/' "$1"
}
# stored DEVICE WORD: the word is in one of the device's files, as narrow text or as UTF-16.
stored() {
  LC_ALL=C grep -rqaF "$2" "$1" ||
    LC_ALL=C grep -rqaP "$(sed 's/./&\\x00/g' <<<"$2")" "$1"
}

# way_run NAME SCRIPT [BIBLE ARGUMENTS...]: fresh_run that keeps the device, $root, for a look
# at what it stores, and notes a run that failed.
way_run() {
  local name="$1" status=0
  keep_device=1 fresh_run "$@" || status=$?
  [ "$status" = 0 ] || [ "$status" = 3 ] || fault "$name" "the run ended with status $status: $(tail -3 "$work/$name.err")"
}

# left_by PICTURE WAY STEPS TYPING TYPED OPENED_CHECK [BIBLE ARGUMENTS...]: the screen opened
# by STEPS, TYPING done, left by WAY; the screen it goes to checked; after a confirming way, what
# TYPED says was typed and chosen is looked for.
left_by() {
  local picture="$1" way="$2" steps="$3" typing="$4" typed="$5" opened="$6" name
  shift 6
  name="$picture-$(tr -c 'a-zA-Z0-9\n' '-' <<<"$way" | head -1)"
  way_run "$name" "$steps
$typing
$way
check
snapshot $work/$name.png
$steps
check
quit
" "$@"
  printf '%s %s\n' "$picture" "$way" >> "$work/ways.txt"
  local after reopened form went
  after="$(checks_in "$work/$name.out" 1)"
  reopened="$(checks_in "$work/$name.out" 2)"
  form="$(window_of "$(sed -n 's/^check: //p' <<<"$opened")")"
  went="$(sed -n '1s/^check: //p' <<<"$after")"
  if [ -z "$after" ]; then
    [[ " $stops " == *" ${picture#dialog-} "* ]] && ! confirming "$picture" "$way" "$opened" ||
      fault "$picture $way" "the program ended"
    rm -rf "$root"
    return 0
  fi
  sed -n 's/^check fault: //p' <<<"$after" | while IFS= read -r line; do fault "$picture $way" "$line"; done
  # The band's button and the buttons that end a form leave it.
  ! leaving "$way" "$opened" || [ "$(window_of "$went")" != "$form" ] || fault "$picture $way" "$form did not leave"
  if confirming "$picture" "$way" "$opened"; then
    # Opened again by the same steps, and after a restart on the device the way left.
    printf '%s\ncheck\nquit\n' "$steps" > "$work/$name-restarted.script"
    timeout 120 "$bible" --root="$root" --display=headless --script="$work/$name-restarted.script" "$@" \
      > "$work/$name-restarted.out" 2> "$work/$name-restarted.err" || true
    local restarted kind id state word
    restarted="$(checks_in "$work/$name-restarted.out" 1)"
    # The words show on the screen left for, once it is another, or where the form is opened
    # again, or in what the device stores.
    local shown="$reopened"$'\n'"$restarted"
    [ "$(window_of "$went")" = "$form" ] || shown+=$'\n'"$after"
    while read -r kind id state word; do
      [ "$kind" = field ] || continue
      grep -q "^check \(field\|list\): .*$word" <<<"$shown" || stored "$root" "$word" ||
        fault "$picture $way" "what was typed into control $id ($word) was lost"
    done <<<"$typed"
    kept_choices "$picture $way" "$(same_record "$form" "$reopened" "$typed")" "$typed"
    [[ " $session " == *" ${picture#dialog-} "* ]] ||
      kept_choices "$picture $way, restarted" "$(same_record "$form" "$restarted" "$typed")" "$typed"
  fi
  rm -rf "$root"
  # A box the way opens takes the input meant for what lies behind it.
  [ "$(band_of "$went")" = ok ] || [ "$(window_of "$went")" = "$form" ] || behind "$name" "$steps
$typing
$way" "$@"
}

# same_record FORM CHECK TYPED: the check, when it shows the form opened on what the way left,
# not on a new record: with each word typed into it.
same_record() {
  local kind id state word
  [ "$(window_of "$(sed -n '1s/^check: //p' <<<"$2")")" = "$1" ] || return 0
  while read -r kind id state word; do
    [ "$kind" != field ] || grep -q "^check \(field\|list\): .*$word" <<<"$2" || return 0
  done <<<"$3"
  printf '%s\n' "$2"
}
# kept_choices WHO CHECK TYPED: each choice turned reads in the check as it was turned.
kept_choices() {
  local kind id state word
  [ -n "$2" ] || return 0
  while read -r kind id state word; do
    [ "$kind" = choice ] || continue
    grep -q "^check choice: $id [0-9]* [0-9]* $state " <<<"$2" ||
      fault "$1" "control $id was turned $state and reads $(grep "^check choice: $id " <<<"$2" | cut -d' ' -f6) opened again"
  done <<<"$3"
}

# leaving WAY OPENED_CHECK: the way ends the form: the band's button, or a button that says so.
leaving() {
  [ "$1" = "$band_button" ] || grep -q "^check button: [0-9]* ${1#tap } \(Done\|OK\|Save\|Cancel\|Close\|Back\)$" <<<"$2"
}

# behind NAME STEPS [BIBLE ARGUMENTS...]: the box the steps leave standing is left by Escape at
# once, and again after keys and taps meant for what lies behind it: the screen after is the same.
behind() {
  local name="$1" steps="$2" plain sent
  shift 2
  way_run "$name-escaped" "$steps
key ESCAPE
snapshot $work/$name-escaped.png
check
quit
" "$@"
  rm -rf "$root"
  way_run "$name-behind" "$steps
$behind_box
key ESCAPE
snapshot $work/$name-behind.png
check
quit
" "$@"
  rm -rf "$root"
  plain="$(sed '/^snapshot: /d' "$work/$name-escaped.out" | grep -v '^check fault: ')"
  sent="$(sed '/^snapshot: /d' "$work/$name-behind.out" | grep -v '^check fault: ')"
  [ "$plain" = "$sent" ] || fault "$name behind" "keys and taps sent while it stood changed the screen: $(diff <(echo "$plain") <(echo "$sent") | grep '^[<>]' | head -4 | tr '\n' ' ')"
  printf '%s behind\n' "$name" >> "$work/ways.txt"
}

# confirming PICTURE WAY OPENED_CHECK: the way keeps what the form holds.
confirming() {
  local id="${1#dialog-}" way="$2" opened="$3"
  case "$way" in
    "$band_button")
      [ "$(band_of "$(sed -n 's/^check: //p' <<<"$opened")")" = ok ] || return 1
      [[ " $band_confirms " == *" $id "* ]] || ! grep -q '^check button: [0-9]* [0-9]* [0-9]* Cancel$' <<<"$opened" ;;
    tap*)
      local at="${way#tap }"
      grep -q "^check button: [0-9]* $at \(Done\|OK\|Save\)$" <<<"$opened" ;;
    *) return 1 ;;
  esac
}

drawn() {
  local picture="$1" opened="$2" steps="$3"
  shift 3
  checked_run "$picture" "$opened" "$steps
snapshot $out/$picture.png
check
quit
" "$@"
  local id="${picture#dialog-}"
  [[ "$picture" == dialog-* ]] || return 0
  local check
  check="$(checks_in "$work/$picture.out" 1)"
  [ -n "$check" ] || return 0
  # A word typed into each field, the first choice turned over; checked as it then stands.
  local typing="" kind cid x y rest
  while read -r kind cid x y rest; do
    case "$kind" in
      field:) typing+="tap $x $y"$'\n'"key END"$'\n'"text Kept$cid"$'\n' ;;
      choice:) [[ "$typing" == *"#choice"* ]] || typing+="tap $x $y"$'\n'"#choice $cid"$'\n' ;;
    esac
  done < <(sed -n 's/^check //p' <<<"$check" | grep '^\(field\|choice\): ')
  # First the input panel raised and lowered, as by a person who types: the form comes back whole.
  local keyboard_button
  keyboard_button="$(keyboard_of "$(sed -n 's/^check: //p' <<<"$check")")"
  [ "$keyboard_button" = none ] || typing="tap $keyboard_button"$'\n'"tap $keyboard_button"$'\n'"$typing"
  local typed=""
  if [ -n "$typing" ]; then
    way_run "$picture-typed" "$steps
$typing
check
quit
" "$@"
    local now
    now="$(checks_in "$work/$picture-typed.out" 1)"
    sed -n 's/^check fault: //p' <<<"$now" | while IFS= read -r line; do fault "$picture typed" "$line"; done
    rm -rf "$root"
    while read -r kind cid x y rest; do
      case "$kind" in
        field:) if [[ "$rest" == *"Kept$cid"* ]]; then typed+="field $cid - Kept$cid"$'\n'
          else fault "$picture" "the word typed into control $cid did not reach it: '$rest'"; fi ;;
        choice:) [[ "$typing" != *"#choice $cid"$'\n'* ]] || typed+="choice $cid ${rest%% *} -"$'\n' ;;
      esac
    done < <(sed -n 's/^check //p' <<<"$now" | grep '^\(field\|choice\): ')
  fi
  # Its ways, but for the modes' forms, left only for another mode: the band's button, Escape
  # and each of its buttons, a few runs at once.
  [[ " $stays " != *" $id "* ]] || return 0
  local ways=() band
  band="$(band_of "$(sed -n 's/^check: //p' <<<"$check")")"
  [ "$band" = none ] || ways+=("$band_button")
  ways+=("key ESCAPE")
  while read -r cid x y rest; do ways+=("tap $x $y"); done < <(sed -n 's/^check button: //p' <<<"$check")
  local way
  for way in "${ways[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$way_jobs" ]; do wait -n || true; done
    left_by "$picture" "$way" "$steps" "$typing" "$typed" "$check" "$@" &
  done
  # A box: input meant for the form behind reaches nothing.
  [ "$band" = ok ] || behind "$picture" "$steps" "$@" &
  wait
}

# The second pane closed by its close box and opened again by its triangle, the program
# restarted on the device after each, then both in one run: checked each time, and the pane
# shown or hidden as left.
pane_ways() {
  local device="$work/pane-device" report
  rm -rf "$device"
  cp -a "$demo" "$device"
  pane_run() {
    printf '%s\ncheck\nsnapshot %s\nquit\n' "$2" "$work/$1.png" > "$work/$1.script"
    local status=0
    timeout 120 "$bible" --root="$device" --display=headless --script="$work/$1.script" > "$work/$1.out" 2> "$work/$1.err" ||
      status=$?
    [ "$status" = 0 ] || [ "$status" = 3 ] || fault "$1" "the run ended with status $status"
    sed -n 's/^check fault: //p' "$work/$1.out" | while IFS= read -r line; do fault "$1" "$line"; done
    printf '%s\n' "$1" >> "$work/ways.txt"
  }
  pane_run pane-closed "tap $pane_close"
  grep -q '^pane2: ' "$work/pane-closed.out" && fault pane-closed "the second pane still shows"
  pane_run pane-closed-restarted ""
  grep -q '^pane2: ' "$work/pane-closed-restarted.out" && fault pane-closed-restarted "the second pane shows again"
  pane_run pane-reopened "tap $pane_open"
  grep -q '^pane2: ' "$work/pane-reopened.out" || fault pane-reopened "the second pane is not shown"
  pane_run pane-reopened-restarted ""
  grep -q '^pane2: ' "$work/pane-reopened-restarted.out" || fault pane-reopened-restarted "the second pane is not shown"
  # Closed and opened again in one run.
  pane_run pane-closed-reopened "tap $pane_close
check
tap $pane_open"
  grep -q '^pane2: ' "$work/pane-closed-reopened.out" || fault pane-closed-reopened "the second pane is not shown"
  rm -rf "$device"
}

way_checks_done() {
  base="$demo"
  pane_ways
  [ ! -s "$work/faults.txt" ] || { cat "$work/faults.txt" >&2; fail "$(wc -l < "$work/faults.txt") faults on the ways between screens"; }
  echo "$(wc -l < "$work/ways.txt") ways out of the screens taken and checked"
}
