# The standing check of the reader's screens, sourced by bible-screens.sh --check in place of
# its `drawn`: each screen of the gallery's list is opened by its steps three times, on a fresh copy
# of the device each time, and the host's `check` step looks at it as it stands.
#   As it opens: checked, then Escape, then checked: a box (an alert, or one with a cross for
#   its Cancel) has left.
#   Opened again over the panel raised first, where the steps still lead there: checked.
#   With the keyboard button tapped: checked with the panel raised (or lowered, where the
#   screen raised it), the button again turns it back, checked; tapped once more, the title
#   band's ok or cross tapped, checked: a dialog has left.
# A check's faults name the dialog and the control; every screen's are gathered and the test
# fails at its end (screen_checks_done) with all of them.
band_button="tap 222 13"
: > "$work/faults.txt"
: > "$work/not-reached-raised.txt"
# The keyboard button of the forms the runs start on, at the right end of their menu bar.
start_keyboard="228 307"
# Screens that stay on Escape and the band's ok: the modes' own forms (the reading form, the
# concordance, the explorer) are where the program stands, left only by going to another mode.
stays="1000 1900 2900"
# Faults the check finds that are left as they stand, as patterns of "PICTURE: FAULT":
# - a lexicon's or dictionary's popup lies over the reading pane, its scroll bar included;
# - the colour box ends only through its OK and Cancel (and the band's cross): its grid keeps
#   Escape, which gives the start colour back.
known=(
  'dialog-8200: dialog 8200 "Select Text Color" did not leave on Escape'
  '*-popup*: dialog 1000 "": control 100[89] (* lies under control 1003 (scrollbar "")*'
)
# Forms without a menu bar, so without a keyboard button: Sort Bookmarks and the concordance's
# Preferences and Search Range. The panel stands there as the form they were opened from left
# it, and that form's button turns it again once they close.
without_keyboard="2000 2100 3400"

# checked_run NAME OPENED SCRIPT [BIBLE ARGUMENTS...]: the run's report in $work/NAME.out; its
# faults, and a run that did not open form OPENED, are noted.
checked_run() {
  local name="$1" opened="$2" script="$3" status=0
  shift 3
  fresh_run "$name" "$script" "$@" || status=$?
  [ "$status" = 0 ] || [ "$status" = 3 ] || { cat "$work/$name.err" >&2; fail "the run $name ended with status $status"; }
  grep -qx "form: $opened" "$work/$name.out" ||
    fault "$name" "did not open form $opened: $(grep '^form: ' "$work/$name.out" | tr '\n' ' ')"
  sed -n 's/^check fault: //p' "$work/$name.out" | while IFS= read -r line; do fault "$name" "$line"; done
}
fault() {
  local line="$1: $2" k
  for k in "${known[@]}"; do [[ "$line" != $k ]] || return 0; done
  printf '%s\n' "$line" >> "$work/faults.txt"
}
# The window a check line shows, without the panel's and the band's state.
window_of() { sed -E 's/ keyboard ([0-9]+ [0-9]+|none) panel (up|down) band [a-z]+$//' <<<"$1"; }
# left NAME HOW BEFORE AFTER: the screen checked BEFORE is gone in AFTER.
left() {
  [ "$(window_of "$3")" != "$(window_of "$4")" ] || fault "$1" "$(window_of "$3") did not leave on $2"
}

# opened_raised PICTURE SHOWN STEPS [BIBLE ARGUMENTS...]: the steps again after the keyboard
# button of the screen the run starts on, so the screen opens over the raised panel, and checked.
# Steps that tap inside a form reach other places once its rows rose above the panel: where the
# run does not come to the screen it showed as SHOWN, it is counted, not checked.
opened_raised() {
  local picture="$1" shown="$2" steps="$3" status=0 raised
  shift 3
  fresh_run "$picture-raised" "tap $start_keyboard
$steps
check
quit
" "$@" || status=$?
  [ "$status" = 0 ] || [ "$status" = 3 ] || { cat "$work/$picture-raised.err" >&2; fail "the run $picture-raised ended with status $status"; }
  raised="$(sed -n 's/^check: //p' "$work/$picture-raised.out")"
  if [ "$(window_of "$raised")" != "$(window_of "$shown")" ]; then
    echo "$picture" >> "$work/not-reached-raised.txt"
    return 0
  fi
  sed -n 's/^check fault: //p' "$work/$picture-raised.out" | while IFS= read -r line; do fault "$picture-raised" "$line"; done
}
panel_of() { sed -E 's/.* panel (up|down) band [a-z]+$/\1/' <<<"$1"; }
keyboard_of() { sed -E 's/.* keyboard ([0-9]+ [0-9]+|none) panel .*/\1/' <<<"$1"; }
band_of() { sed -E 's/.* band ([a-z]+)$/\1/' <<<"$1"; }

drawn() {
  local picture="$1" opened="$2" steps="$3"
  shift 3
  checked_run "$picture" "$opened" "$steps
snapshot $out/$picture.png
check
key ESCAPE
check
quit
" "$@"
  local down=() up=()
  mapfile -t down < <(sed -n 's/^check: //p' "$work/$picture.out")
  [ "${#down[@]}" -ge 1 ] || { fault "$picture" "made no check"; return; }
  opened_raised "$picture" "${down[0]}" "$steps" "$@"
  # Only a dialog of the list leaves; a menu closes over its form, a state is the form's own.
  local id="${picture#dialog-}" dialog="" band
  [[ "$picture" == dialog-* ]] && [[ " $stays " != *" $id "* ]] && dialog=1
  band="$(band_of "${down[0]}")"
  # A box (a cross for its Cancel, or an alert) leaves on Escape; a form, by its ok.
  if [ -n "$dialog" ] && [ "$band" != ok ]; then
    [ "${#down[@]}" = 2 ] || fault "$picture" "the program ended on Escape"
    [ "${#down[@]}" != 2 ] || left "$picture" Escape "${down[0]}" "${down[1]}"
  fi
  # A menu closes on the tap that would reach the keyboard button.
  [[ "$picture" != menu-* ]] || return 0
  local keyboard_button
  keyboard_button="tap $(keyboard_of "${down[0]}")"
  if [ "$keyboard_button" = "tap none" ]; then
    [[ " $without_keyboard " == *" $id "* ]] || fault "$picture" "$(window_of "${down[0]}") shows no keyboard button"
    return 0
  fi
  # The keyboard button raises the panel, or lowers it where the screen raised it, and a
  # second tap turns it back.
  local band_steps=""
  [ -z "$dialog" ] || [ "$band" = none ] || band_steps="$keyboard_button
$band_button
check"
  checked_run "$picture-panel" "$opened" "$steps
$keyboard_button
check
$keyboard_button
check
$band_steps
quit
" "$@"
  mapfile -t up < <(sed -n 's/^check: //p' "$work/$picture-panel.out")
  [ "${#up[@]}" -ge 2 ] || { fault "$picture-panel" "made ${#up[@]} checks, not 2 or more"; return; }
  [ "$(window_of "${up[0]}")" = "$(window_of "${down[0]}")" ] ||
    fault "$picture-panel" "the keyboard button changed the screen: ${down[0]}, then ${up[0]}"
  local was
  was="$(panel_of "${down[0]}")"
  [ "$(panel_of "${up[0]}")" != "$was" ] || fault "$picture-panel" "the keyboard button left the panel $was: ${up[0]}"
  [ "$(panel_of "${up[1]}")" = "$was" ] || fault "$picture-panel" "a second tap on the keyboard button left the panel $(panel_of "${up[1]}"): ${up[1]}"
  if [ -n "$band_steps" ]; then
    [ "${#up[@]}" = 3 ] || { fault "$picture-panel" "the program ended on the title band's $band"; return; }
    left "$picture-panel" "the title band's $band with the panel up" "${up[0]}" "${up[2]}"
  fi
}

screen_checks_done() {
  [ ! -s "$work/faults.txt" ] || { cat "$work/faults.txt" >&2; fail "$(wc -l < "$work/faults.txt") faults on the screens"; }
  echo "every screen checked, with the panel down and raised;" \
    "opened over the raised panel too, but for $(wc -l < "$work/not-reached-raised.txt") whose steps tap where rows rose:" \
    "$(tr '\n' ' ' < "$work/not-reached-raised.txt")"
}
