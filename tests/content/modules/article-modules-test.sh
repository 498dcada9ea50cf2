#!/usr/bin/env bash
# The Strong's Greek and Hebrew lexicons and the Concise Commentary of Debian's packages: built
# by the demo script, dumped back through the reader's classes equal to the lines they came
# from, and entries of each looked up and checked against the package's own export; the Strong's
# headwords built into two dictionaries and every headword and prefix looked up in them.
# Text is compared with the spaces taken out and through ASCII transliteration, since the module
# spaces the word tags; the articles' style codes are taken out of what is looked up, the export's
# machine spelling of the Greek out of what it holds.
# Usage: article-modules-test.sh BUILD_DIR MKMODULE ARTICLE_TESTS
set -euo pipefail
build="$1"
mkmodule="$2"
article_tests="$3"
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export LC_ALL=C.UTF-8

mapfile -t outputs < <("$repo/scripts/make-demo-content.sh" --build "$build" --root "$work/root" --mkmodule "$mkmodule" --articles-only)
greek_lines="${outputs[0]}" hebrew_lines="${outputs[1]}" commentary_lines="${outputs[2]}"
greek="${outputs[3]}" hebrew="${outputs[4]}" old_testament="${outputs[5]}" new_testament="${outputs[6]}"
sword="$build/demo/sword"

comparable() { iconv -f UTF-8 -t ASCII//TRANSLIT | tr -d ' \t'; }
fail() { echo "$1" >&2; exit 1; }

# Whole modules: every line back, in order for the lexicons, as a set for the commentary (its
# dump goes by books, then chapters, then verses).
check_dump() {  # name, lines, dump
  local name="$1" lines="$2" dump="$3"
  [ "$(wc -l < "$lines")" -eq "$(wc -l < "$dump")" ] || fail "$name: $(wc -l < "$dump") entries dumped of $(wc -l < "$lines")"
  if ! cmp -s <(comparable < "$lines") <(comparable < "$dump"); then
    diff <(comparable < "$lines") <(comparable < "$dump") | head -6 >&2
    fail "$name: the dump differs from its lines"
  fi
}
# Each lexicon holds the articles of both series, the Hebrew numbers first in key order. Stigma,
# which the Greek font lacks, is stored as the sigma and tau it joins.
cat "$hebrew_lines" "$greek_lines" | sed 's/ϛ/στ/g' > "$work/strongs-lines.tsv"
"$mkmodule" dump "$greek" > "$work/greek.tsv"
check_dump "Strong's Greek" "$work/strongs-lines.tsv" "$work/greek.tsv"
"$mkmodule" dump "$hebrew" > "$work/hebrew.tsv"
check_dump "Strong's Hebrew" "$work/strongs-lines.tsv" "$work/hebrew.tsv"
{ "$mkmodule" dump "$old_testament"; "$mkmodule" dump "$new_testament"; } | sort > "$work/commentary.tsv"
sort "$commentary_lines" > "$work/commentary-lines.tsv"
check_dump "Concise Commentary" "$work/commentary-lines.tsv" "$work/commentary.tsv"

# Lexicon entries by number against the export's entry with its markup taken out.
SWORD_PATH="$sword" mod2imp StrongsGreek > "$work/StrongsGreek.imp"
SWORD_PATH="$sword" mod2imp StrongsHebrew > "$work/StrongsHebrew.imp"
source_entry() {  # module, key
  awk -v key="\$\$\$$2" '$0 == key { on = 1; next } /^\$\$\$/ { on = 0 } on' "$work/$1.imp" |
    sed -e 's/<orth type="writing">[^<]*<\/orth>//g' -e 's/<[^>]*>//g' -e 's/\$/$$/g'
}
# An article's text without its style codes (a letter, a close or a paragraph break after "$").
plain_article() {
  local ff
  ff="$(printf '\f')"
  sed -e 's/\$[A-Z<]//g' -e "s/\\\$$ff//g"
}
# Reference tags of the module's text as the number text they show; numbers without their zeros.
shown_numbers() {
  awk 'function digit(c) { return index("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ", c) - 1 }
    {
      out = ""
      while (match($0, /\$@R[a-zA-Z][a-zA-Z][a-zA-Z]/)) {
        code = digit(substr($0, RSTART + 3, 1)) * 2704 + digit(substr($0, RSTART + 4, 1)) * 52 + digit(substr($0, RSTART + 5, 1))
        n = int(code / 5)
        out = out substr($0, 1, RSTART - 1) (n > 10000 ? "G" (n - 10000) : "H" n) (code % 5 ? substr("abcd", code % 5, 1) : "")
        $0 = substr($0, RSTART + RLENGTH)
      }
      print out $0
    }' | sed 's/\([GH]\)0*\([1-9]\)/\1\2/g'
}
for entry in StrongsGreek:G25:00025 StrongsGreek:G2316:02316 StrongsHebrew:H430:00430 StrongsHebrew:H1:00001; do
  IFS=: read -r module number key <<<"$entry"
  file="$greek"
  [ "$module" = StrongsGreek ] || file="$hebrew"
  found="$("$mkmodule" lookup "$file" "$number")" || fail "$number: not found"
  expected="$(source_entry "$module" "$key" | shown_numbers | comparable)"
  [ -n "$expected" ] || fail "$number: no such entry in the export"
  [ "$(cut -f2- <<<"$found" | plain_article | shown_numbers | comparable)" = "$expected" ] ||
    fail "$number: the entry differs from the export: $found"
done

# Commentary entries of a book, a chapter and a verse, each holding the export's words of
# that place and not those of the others.
mhcc="$work/mhcc.imp"
SWORD_PATH="$sword" mod2imp MHCC > "$mhcc"
check_place() {  # module, place, export key, words it holds, words it must not hold
  local found
  grep -A1 -x -F "\$\$\$$3" "$mhcc" | grep -q -F "$4" || fail "$3: the export lacks \"$4\""
  found="$("$mkmodule" lookup "$1" "$2")" || fail "$2: nothing found"
  grep -q -F "$4" <<<"$found" || fail "$2: \"$4\" is not in its article"
  if [ -n "$5" ] && grep -q -F "$5" <<<"$found"; then fail "$2: \"$5\" belongs to another place"; fi
}
check_place "$old_testament" "1 0 0" "Genesis 1:1" "Genesis is a name taken from the Greek" "The first verse of the Bible"
check_place "$old_testament" "1 2 0" "Genesis 2:1" "The first sabbath." "After six days, God ceased"
check_place "$old_testament" "1 2 1" "Genesis 2:1" "After six days, God ceased" "Chapter Outline"
check_place "$new_testament" "43 3 1" "John 3:1" "Nicodemus was afraid" ""
# John 3:16 lies in the passage the entry of John 3:1 comments on.
check_place "$new_testament" "43 3 16" "John 3:1" "so loved the world" "John was fully satisfied"
# The lexicon's articles keep their parts in their styles: headword (a Greek word tag, which
# ends in a space), transliteration (its macron kept), pronunciation, definition.
article="$("$mkmodule" lookup "$greek" G25)"
[ "${article:0:6}" = "G25	\$T" ] && grep -q -F " \$< \$Wagapáō\$< \$Pag-ap-ah'-o\$<" <<<"$article" ||
  fail "G25: the headword, transliteration and pronunciation are not in their styles: $article"
grep -q -F "\$Dto love" <<<"$article" || fail "G25: the definition is not in its style: $article"

# The headwords as dictionaries: word lists of several records, searched by the reader's classes.
awk -v PREFIX=G -v HEADWORDS=1 -f "$repo/scripts/article-punctuation.awk" -f "$repo/scripts/strongs-to-tsv.awk" "$work/StrongsGreek.imp" > "$work/greek-words.tsv"
awk -v PREFIX=H -v HEADWORDS=1 -f "$repo/scripts/article-punctuation.awk" -f "$repo/scripts/strongs-to-tsv.awk" "$work/StrongsHebrew.imp" > "$work/hebrew-words.tsv"
STRONGS_HEADWORDS="$work/greek-words.tsv:$work/hebrew-words.tsv" \
  "$article_tests" --gtest_filter='DictionaryModuleTest.StrongsHeadwords*' > "$work/headwords.log" ||
  { cat "$work/headwords.log" >&2; fail "the Strong's headwords are not all found in their dictionaries"; }
grep -q '^\[  PASSED  \] 1 test' "$work/headwords.log" || fail "the headword test did not run"
echo "Strong's Greek, Strong's Hebrew and the Concise Commentary built, dumped back and looked up; their headwords found"
