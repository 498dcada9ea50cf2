# The standing check of the installer's screens, sourced by setup-screens.sh --check: every page
# of its run is checked where it is pictured, and every message box where it is pictured, then
# answered with Escape in place of Enter and checked again, gone. The installer has no input
# panel. A check's faults name the page or box and the control; all of them fail the test at
# its end (setup_checks_done).

# checked_after_snapshots SCRIPT: a check after each snapshot of the script.
checked_after_snapshots() { sed -i 's/^snapshot .*/&\ncheck/' "$1"; }

# checked_box SCRIPT: the box checked where it is pictured, answered with Escape, checked again.
checked_box() { sed -i '/^snapshot /{n;s/^key RETURN$/check\nkey ESCAPE\ncheck/}' "$1"; }

setup_checks_done() {
  local faults="" report shown=()
  for report in "$work"/pages.out "$work"/box-*.out; do
    faults+="$(sed -n "s|^check fault: |$(basename "$report" .out): |p" "$report")"$'\n'
    grep -q '^check: ' "$report" || faults+="$(basename "$report" .out): no check was made"$'\n'
  done
  for report in "$work"/box-*.out; do
    mapfile -t shown < <(sed -n 's/^check: //p' "$report")
    [ "${#shown[@]}" != 2 ] || [ "${shown[0]}" != "${shown[1]}" ] ||
      faults+="$(basename "$report" .out): ${shown[0]} did not leave on Escape"$'\n'
  done
  faults="$(sed '/^$/d' <<<"$faults")"
  [ -z "$faults" ] || { printf '%s\n' "$faults" >&2; fail "$(wc -l <<<"$faults") faults on the installer's screens"; }
  echo "every page and box of the installer checked"
}
