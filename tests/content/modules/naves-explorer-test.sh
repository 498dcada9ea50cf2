#!/usr/bin/env bash
# Nave's topics from Debian's package: built into an explorer module by the demo script, then
# read back line by line through the reader's classes by the NavesExplorer test.
# Usage: naves-explorer-test.sh BUILD_DIR MKMODULE TEST_BINARY
set -euo pipefail
build="$1"
mkmodule="$2"
tests="$3"
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

outputs="$("$repo/scripts/make-demo-content.sh" --naves-only --build "$build" --root "$work/root" --mkmodule "$mkmodule")"
export BIBLE_NAVES_TSV="$(sed -n 1p <<<"$outputs")"
export BIBLE_NAVES_MODULE="$(sed -n 2p <<<"$outputs")"
[ -s "$BIBLE_NAVES_MODULE" ] || { echo "no module was built" >&2; exit 1; }
"$tests" --gtest_filter='NavesExplorer.*'
