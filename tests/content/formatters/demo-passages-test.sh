#!/usr/bin/env bash
# Genesis 1 and John 3 of the KJV and the WEB of Debian's packages: the demo script builds the
# Bibles with their markup and the WEB's companion, and the passage tests lay them out, draw them
# to PNGs in the test's temporary folder and check them against the modules.
# Usage: demo-passages-test.sh BUILD_DIR MKMODULE PASSAGE_TESTS
set -euo pipefail
build="$1"
mkmodule="$2"
tests="$3"
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

outputs="$("$repo/scripts/make-demo-content.sh" --bibles-only --build "$build" --root "$work/root" --mkmodule "$mkmodule")"
export BIBLE_KJV_MODULE="$(sed -n 2p <<<"$outputs")"
export BIBLE_WEB_MODULE="$(sed -n 3p <<<"$outputs")"
export BIBLE_WEB_COMPANION="$(sed -n 4p <<<"$outputs")"
for m in "$BIBLE_KJV_MODULE" "$BIBLE_WEB_MODULE" "$BIBLE_WEB_COMPANION"; do
  [ -s "$m" ] || { echo "the demo script built no $m" >&2; exit 1; }
done
# A skipped test would pass silently: every passage test must run.
"$tests" --gtest_brief=1 2>&1 | tee "$work/log"
if grep -q "SKIPPED" "$work/log"; then
  echo "a passage test was skipped although the modules were built" >&2
  exit 1
fi
