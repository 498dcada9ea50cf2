#!/usr/bin/env bash
# Runs every libFuzzer target of a clang build made with -DBIBLE_FUZZ=ON from its seeds, each
# with a fixed seed and run count so that a run can be repeated, and at most 20 s; a crash
# fails the run. Length control is off: the fuzzer tries inputs up to each target's maximum
# from the start, instead of growing them slowly over a run far longer than these. Longer
# campaigns are run by hand on the same corpora.
# Usage: fuzz.sh BUILD_DIR
set -euo pipefail
build=${1:?usage: fuzz.sh BUILD_DIR}
cd "$(dirname "$0")/.."
corpus="$build/corpus"
mkmodule="$build/tools/mkmodule/mkmodule"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# fuzz NAME RUNS MAX_LEN: runs build/tests/fuzz/NAME over corpus/NAME. With inputs near their
# maximum a run costs more: the counts are what a busy machine does in 20 s, so that a
# run normally ends on its count and can be repeated, the time limit only guarding it.
fuzz() {
  "$build/tests/fuzz/$1" -seed=1 -runs="$2" -max_total_time=20 -max_len="$3" -len_control=0 "$corpus/$1"
}
# fresh NAME: an empty corpus folder for NAME, its path printed.
fresh() {
  rm -rf "${corpus:?}/$1"
  mkdir -p "$corpus/$1"
  echo "$corpus/$1"
}

bash tests/fuzz/make-database-seeds.sh "$(fresh pal_database_fuzzer)"
fuzz pal_database_fuzzer 1700 4096

# View size, text size, pool, markup.
dir=$(fresh pal_textview_fuzzer)
printf '\x60\x40\x01\x00In the $Bbeginning$< $\x0A$\x0C end' > "$dir/plain"
printf '\x20\x30\x02\x01$@x $#\x00\x01 $b $$ word$@\x81tail$\x0A$\x0Cmore text here' > "$dir/tags"
fuzz pal_textview_fuzzer 2000 8192

bash tests/fuzz/make-module-seeds.sh "$mkmodule" "$(fresh content_module_fuzzer)"
fuzz content_module_fuzzer 1300 32768

# Two stored histories, without and with keys: key length, 128 history bytes, then items to insert.
dir=$(fresh pal_entry_history_fuzzer)
{ printf '\x00faith\x00hope\x00'; head -c 117 /dev/zero | tr '\0' '\377'; printf 'love\x00hope\x00'; } > "$dir/plain"
{ printf '\x02\x01\x00one\x00\x02\x00two\x00'; head -c 116 /dev/zero | tr '\0' '\377'; printf '\x01\x00three\x00'; } \
  > "$dir/keyed"
fuzz pal_entry_history_fuzzer 20000 512

bash tests/fuzz/make-images-seeds.sh "$mkmodule" "$(fresh content_images_fuzzer)"
fuzz content_images_fuzzer 2800 16384

# Greek words with codes: view width, two rule letters, their two styles, then the markup.
dir=$(fresh content_decorator_fuzzer)
printf '\xF0NV\x01\x06\x33\x00\x02\x07\x44\x10logos$L{N-NSM}$< kai$L{CONJ}$< theos$L{XYZ}{V-PAI}$<' > "$dir/greek"
printf '\x40NN\x00\x02\x11\x00\x00\x03\x22\x00w$l{N' > "$dir/cut"
fuzz content_decorator_fuzzer 2300 4096

# Font and style sections after a small Bible: records, each a u16 length and its bytes.
bash tests/fuzz/make-styles-seeds.sh "$(fresh content_module_styles_fuzzer)"
fuzz content_module_styles_fuzzer 2200 4096

# Small concordances (with and without carrier entries) and a small dictionary's word list.
bash tests/fuzz/make-word-index-seeds.sh "$mkmodule" "$(fresh content_word_index_fuzzer)"
fuzz content_word_index_fuzzer 3000 16384

# Dictionary, lexicon and commentary look-ups, from a module of each kind.
bash tests/fuzz/make-article-seeds.sh "$mkmodule" "$(fresh content_article_fuzzer)"
fuzz content_article_fuzzer 2000 65536

# Verse texts and marker positions built into a Bible and its companion, expanded, laid out,
# drawn and tapped: flags, a position seed, the verses.
bash tests/fuzz/make-verse-seeds.sh "$(fresh content_verse_formatter_fuzzer)"
fuzz content_verse_formatter_fuzzer 200 2048

# A references database and a notes database, opened, browsed and edited.
bash tests/fuzz/make-user-database-seeds.sh "$(fresh content_user_database_fuzzer)"
fuzz content_user_database_fuzzer 400 16384

# Tags of the commentary and Strong's markup after their letter: reference tokens, letter
# units, numbers, and cut ones.
dir=$(fresh study_tags_fuzzer)
printf 'aaa,aab.' > "$dir/tokens"
printf 'aaxaayaFa ' > "$dir/units"
printf 'baa' > "$dir/number"
printf 'aa' > "$dir/cut"
fuzz study_tags_fuzzer 20000 64
# Search expressions: words, alternatives, wildcards, not marks and phrases, open and closed.
dir=$(fresh study_search_expression_fuzzer)
printf 'love hate' > "$dir/and"
printf 'love|hate !the lov*' > "$dir/operators"
printf '"a b" !"the love" "faith' > "$dir/phrases"
printf '"a b" "a b" "a b" "a b" "a b" "a b" "a b" "a b" "a b" "a b" |a a||b l?ve lo+' > "$dir/many"
fuzz study_search_expression_fuzzer 4000 1024
# Description pages for the installer's browser pane: a module's page, the built-in page, a
# table, broken markup and an address.
dir=$(fresh host_browser_page_fuzzer)
printf '<html><body><h1>KJV</h1><p>The <b>Bible</b> &amp; its <a href="https://a.example/">page</a>.</p><ul><li>one<li>two</ul></body></html>' > "$dir/page"
cp resources/setup/data/description101.html "$dir/default"
printf '<table><tr><td style="border:1px solid red">a</td><th>b</th></tr></table><pre>x  y</pre>' > "$dir/table"
printf '<p><a href="x.html"><i>open <b>tags</p></div>&#x0;&bogus;<' > "$dir/broken"
printf 'file:///tmp/%%2e%%2e/x.html' > "$dir/address"
fuzz host_browser_page_fuzzer 2000 4096
# Greek morphology tags behind 28 bytes of rule bits: every rule on, then a few of each part.
dir=$(fresh study_morphology_tag_fuzzer)
for tag in N-NMS V-AAI-3S V-PAP-NMS A-NMS-S ADVT-S F-3GMS T-NMS CONJC-F PREP-X PRT-N INJ; do
  { head -c 28 /dev/zero | tr '\0' '\377'; printf '%s' "$tag"; } > "$dir/$tag"
done
fuzz study_morphology_tag_fuzzer 20000 64
# The concordance result in a text view: a flags byte (excerpts, bold, no Bible, words around a
# hit, text size), then a search expression: words, excerpts, a phrase, wildcards, no Bible.
dir=$(fresh study_concordance_view_fuzzer)
printf '\x00love' > "$dir/word"
printf '\x01faith hope' > "$dir/excerpts"
printf '\x03"love hate" !fear' > "$dir/phrase"
printf '\x29lov* |hate h7225' > "$dir/wildcards"
printf '\x05love faith' > "$dir/no-bible"
fuzz study_concordance_view_fuzzer 2000 256
# The installer's outside input: setup.xml with every section and the names it must refuse,
# an embedded description, a malformed document, and paths one a line (through the folder
# link, climbing out, a pipe, a device link).
dir=$(fresh setup_catalogue_fuzzer)
printf '<setup><applications><application name="A" file="app.cab"><component file="rootlink/etc/hostname"/></application></applications><databases><database name="K" file="modules/kjv.pdb" folder="Bibles" url="d.html"><require-font name="G"/></database><database name="P" file="rootlink/etc/passwd"/><database name="F" file="modules/pipe.pdb"/><database name="U" file="../x.pdb" folder="..\\up"/></databases><fonts><font name="G" file="modules/link.pdb"/></fonts></setup>' > "$dir/setup"
printf '%s' "$(head -c 80 /dev/zero | tr '\0' x)<setupxmldata><database name=\"Found\" folder=\"Notes\"><require-font name=\"G\"/></database></setupxmldata>" > "$dir/embedded"
printf '<?xml version="1.0"?>\n<!DOCTYPE setup [<!ENTITY a "b">]>\n<setup>&a;</setup>' > "$dir/doctype"
printf '<setup>\n<databases><database name="\xc3\x28" file="modules/kjv.pdb"/>\n</setup>' > "$dir/malformed"
printf 'modules/kjv.pdb\nrootlink/etc/passwd\n../installer/app.cab\nmodules/pipe.pdb\n./modules//kjv.pdb\nMy Documents/Orvane/Linked/etc\nMY DOCUMENTS/orvane/x.pdb.tmp\n' > "$dir/paths"
fuzz setup_catalogue_fuzzer 1500 4096
