#!/usr/bin/env bash
# The study tools on the demo's Strong's lexicons and Concise Commentary: built by the demo
# script from Debian's packages into a fresh device folder, then read back by the module builder
# (every character stored, the transliterations with their marks) and by the study tests.
# Usage: study-demo-test.sh BUILD_DIR MKMODULE STUDY_TESTS
set -euo pipefail
build="$1"
mkmodule="$2"
study_tests="$3"
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$repo/scripts/make-demo-content.sh" --build "$build" --root "$work/root" --mkmodule "$mkmodule" --articles-only \
  > /dev/null 2> "$work/demo.log" || { cat "$work/demo.log" >&2; exit 1; }
# Every character of the lexicons and the commentary is stored: none lacks in the code pages and
# font tables, and the transliterations read back with their marks.
if grep 'lack in the code pages' "$work/demo.log" >&2; then
  echo "characters of the demo articles were stored as '?'" >&2
  exit 1
fi
for module in StrongsGreek StrongsHebrew; do
  dump="$("$mkmodule" dump "$work/root/My Documents/Orvane/$module.pdb")"
  for entry in "H430 \$W'ĕlôhîym" "H20 \$W'ăbaţţîyach" "H5646 \$W‛âb ‛ôb" "G9 \$WAbilēnḗ" \
               "G2949 \$Wkŷma" "G5516 \$Tχξστ"; do
    grep -q "^${entry%% *}	.*${entry#* }" <<<"$dump" || { echo "$module's ${entry%% *} does not read ${entry#* }" >&2; exit 1; }
  done
done
STUDY_DEMO_FOLDER="$work/root/My Documents/Orvane" "$study_tests" --gtest_filter='StudyDemoTest.*' > "$work/study.log" ||
  { cat "$work/study.log" >&2; exit 1; }
grep -q '^\[  PASSED  \] 2 tests' "$work/study.log" || { cat "$work/study.log" >&2; echo "the demo tests did not all run" >&2; exit 1; }
echo "The Strong's articles of G26, G25 and H430 and the commentary on John 3 found on the demo modules"
