#!/usr/bin/env bash
# Builds everything and runs every test twice: a plain build, then one under
# AddressSanitizer and UndefinedBehaviorSanitizer, where any report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=$(nproc)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs" --timeout 300

cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBIBLE_SANITIZE=ON
cmake --build build-sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:halt_on_error=1 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-sanitize --output-on-failure -j "$jobs" --timeout 600

# The database and module fuzzers with clang's libFuzzer on their seed corpora, with a fixed
# seed and run count so that a run is repeatable (longer campaigns are run by hand), at most
# 60 s each; a crash fails the run.
cmake -S . -B build-fuzz -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=Debug -DBIBLE_SANITIZE=ON -DBIBLE_WERROR=OFF -DBIBLE_FUZZ=ON
cmake --build build-fuzz -j "$jobs" --target pal_database_fuzzer pal_textview_fuzzer content_module_fuzzer mkmodule
rm -rf build-fuzz/corpus/database
bash tests/fuzz/make-database-seeds.sh build-fuzz/corpus/database
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  build-fuzz/tests/fuzz/pal_database_fuzzer -seed=1 -runs=12000 -max_total_time=60 -max_len=4096 build-fuzz/corpus/database
# The text view fuzzer for 30 s from a few markup seeds (view size, text size, pool, markup).
rm -rf build-fuzz/corpus/textview
mkdir -p build-fuzz/corpus/textview
printf '\x60\x40\x01\x00In the $Bbeginning$< $\x0A$\x0C end' > build-fuzz/corpus/textview/plain
printf '\x20\x30\x02\x01$@x $#\x00\x01 $b $$ word$@\x81tail$\x0A$\x0Cmore text here' > build-fuzz/corpus/textview/tags
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  build-fuzz/tests/fuzz/pal_textview_fuzzer -seed=1 -runs=6000 -max_total_time=30 -max_len=8192 build-fuzz/corpus/textview
rm -rf build-fuzz/corpus/module
bash tests/fuzz/make-module-seeds.sh build-fuzz/tools/mkmodule/mkmodule build-fuzz/corpus/module
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  build-fuzz/tests/fuzz/content_module_fuzzer -seed=1 -runs=8000 -max_total_time=60 -max_len=32768 build-fuzz/corpus/module
# The entry line's history fuzzer from two stored histories, without and with keys (key
# length, 128 history bytes, then items to insert).
cmake --build build-fuzz -j "$jobs" --target pal_entry_history_fuzzer
rm -rf build-fuzz/corpus/entry-history
mkdir -p build-fuzz/corpus/entry-history
{ printf '\x00faith\x00hope\x00'; head -c 117 /dev/zero | tr '\0' '\377'; printf 'love\x00hope\x00'; } \
  > build-fuzz/corpus/entry-history/plain
{ printf '\x02\x01\x00one\x00\x02\x00two\x00'; head -c 116 /dev/zero | tr '\0' '\377'; printf '\x01\x00three\x00'; } \
  > build-fuzz/corpus/entry-history/keyed
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  build-fuzz/tests/fuzz/pal_entry_history_fuzzer -seed=1 -runs=20000 -max_total_time=30 -max_len=512 build-fuzz/corpus/entry-history
# The explorer and image fuzzer from a small explorer module and a small image module.
cmake --build build-fuzz -j "$jobs" --target content_images_fuzzer
rm -rf build-fuzz/corpus/images
bash tests/fuzz/make-images-seeds.sh build-fuzz/tools/mkmodule/mkmodule build-fuzz/corpus/images
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  build-fuzz/tests/fuzz/content_images_fuzzer -seed=1 -runs=5000 -max_total_time=60 -max_len=16384 build-fuzz/corpus/images
# The morphology decorator fuzzer from Greek words with codes (view width, two rule letters,
# their two styles, then the markup).
cmake --build build-fuzz -j "$jobs" --target content_decorator_fuzzer
rm -rf build-fuzz/corpus/decorator
mkdir -p build-fuzz/corpus/decorator
printf '\xF0NV\x01\x06\x33\x00\x02\x07\x44\x10logos$L{N-NSM}$< kai$L{CONJ}$< theos$L{XYZ}{V-PAI}$<' \
  > build-fuzz/corpus/decorator/greek
printf '\x40NN\x00\x02\x11\x00\x00\x03\x22\x00w$l{N' > build-fuzz/corpus/decorator/cut
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  build-fuzz/tests/fuzz/content_decorator_fuzzer -seed=1 -runs=10000 -max_total_time=30 -max_len=4096 build-fuzz/corpus/decorator
# The module styles fuzzer: font and style sections after a small Bible (records, each a u16
# length and its bytes).
cmake --build build-fuzz -j "$jobs" --target content_module_styles_fuzzer
rm -rf build-fuzz/corpus/module-styles
bash tests/fuzz/make-styles-seeds.sh build-fuzz/corpus/module-styles
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  build-fuzz/tests/fuzz/content_module_styles_fuzzer -seed=1 -runs=6000 -max_total_time=60 -max_len=4096 \
  build-fuzz/corpus/module-styles
# The article fuzzer (dictionary, lexicon and commentary lookups) from a module of each kind.
cmake --build build-fuzz -j "$jobs" --target content_article_fuzzer mkmodule
rm -rf build-fuzz/corpus/article
bash tests/fuzz/make-article-seeds.sh build-fuzz/tools/mkmodule/mkmodule build-fuzz/corpus/article
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  build-fuzz/tests/fuzz/content_article_fuzzer -seed=1 -runs=4000 -max_total_time=45 -max_len=65536 build-fuzz/corpus/article
# The verse formatter fuzzer: verse texts and marker positions built into a Bible and its
# companion, expanded, laid out, drawn and tapped (flags, a position seed, the verses).
cmake --build build-fuzz -j "$jobs" --target content_verse_formatter_fuzzer
rm -rf build-fuzz/corpus/verse
bash tests/fuzz/make-verse-seeds.sh build-fuzz/corpus/verse
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  build-fuzz/tests/fuzz/content_verse_formatter_fuzzer -seed=1 -runs=600 -max_total_time=60 -max_len=2048 build-fuzz/corpus/verse

# The word index fuzzer from small concordances (with and without carrier entries) and a small
# dictionary's word list, built by mkmodule.
cmake --build build-fuzz -j "$jobs" --target content_word_index_fuzzer mkmodule
rm -rf build-fuzz/corpus/word-index
bash tests/fuzz/make-word-index-seeds.sh build-fuzz/tools/mkmodule/mkmodule build-fuzz/corpus/word-index
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  build-fuzz/tests/fuzz/content_word_index_fuzzer -seed=1 -runs=4000 -max_total_time=30 -max_len=16384 \
  build-fuzz/corpus/word-index
