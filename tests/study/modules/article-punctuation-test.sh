#!/usr/bin/env bash
# Punctuation in the demo's articles as print sets it: the converters' shared rule on a few
# lines, then every article of both Strong's lexicons, the Concise Commentary and Nave's
# dictionary, built by the demo script from Debian's packages, read back with mkmodule: no
# space before ";,.:?!)" and no such mark right after an italic or bold run.
# Usage: article-punctuation-test.sh BUILD_DIR MKMODULE
set -euo pipefail
build="$1"
mkmodule="$2"
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAILED: $*" >&2
  exit 1
}

# The rule: input<TAB>expected, one case a line.
printf '{ print tidy_punctuation($0) }\n' > "$work/tidy.awk"
while IFS=$'\t' read -r input expected; do
  got="$(printf '%s\n' "$input" | awk -f "$repo/scripts/article-punctuation.awk" -f "$work/tidy.awk")"
  [ "$got" = "$expected" ] || fail "tidy_punctuation('$input') gave '$got', not '$expected'"
done <<'CASES'
Is. 54:5 , 6 ; 62:5	Is. 54:5, 6; 62:5
in . . . wise	in... wise
INSTANCES OF .Abraham	INSTANCES OF. Abraham
(lay up in ) {store}	(lay up in) {store}
the supreme $IGod$<; occasionally	the supreme $IGod;$< occasionally
a $Asuperlative$<: - {angels}	a $Asuperlative:$< - {angels}
$Igods$< in the ordinary sense	$Igods$< in the ordinary sense
G142; to take, i.e. to prefer	G142; to take, i.e. to prefer
CASES

for part in --articles-only --naves-only; do
  "$repo/scripts/make-demo-content.sh" --build "$build" --root "$work/root" --mkmodule "$mkmodule" "$part" \
    > "$work/demo.log" 2>&1 || { cat "$work/demo.log" >&2; fail "the demo content was not built"; }
done
folder="$work/root/My Documents/Orvane"
for module in StrongsGreek StrongsHebrew MHCC-OT MHCC-NT NavesDictionary; do
  "$mkmodule" dump "$folder/$module.pdb" | cut -f2- > "$work/$module.txt" || fail "$module did not dump"
  articles="$(wc -l < "$work/$module.txt")"
  [ "$articles" -gt 100 ] || fail "$module holds only $articles articles"
  spaced="$(grep -cP ' [;,.:?!)]' "$work/$module.txt" || true)"
  styled="$(grep -cP '\$[IA][^$]*\$<[;,.:?!)]' "$work/$module.txt" || true)"
  [ "$spaced" -eq 0 ] || fail "$module: $spaced articles with a space before punctuation: $(grep -m3 -oP '.{30} [;,.:?!)].{10}' "$work/$module.txt")"
  [ "$styled" -eq 0 ] || fail "$module: $styled articles with punctuation after an italic or bold run: $(grep -m3 -oP '.{30}\$<[;,.:?!)]' "$work/$module.txt")"
  echo "$module: $articles articles, none with a space before punctuation"
done
