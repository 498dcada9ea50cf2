#!/usr/bin/env bash
# The KJV concordance: the demo script builds the KJV and, from it, its concordance with
# mkmodule (LORD and GOD kept apart as numbered keys); the concordance is dumped and checked
# against the verse TSV the KJV came from.
# Usage: kjv-concordance-test.sh BUILD_DIR MKMODULE CHECKER
set -euo pipefail
build="$1"
mkmodule="$2"
checker="$3"
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

outputs="$("$repo/scripts/make-demo-content.sh" --build "$build" --root "$work/root" --mkmodule "$mkmodule" --bibles-only)"
tsv="$(sed -n 1p <<<"$outputs")"
concordance="$(grep '/KJVC\.pdb$' <<<"$outputs")"
[ -s "$concordance" ] || { echo "no concordance was built" >&2; exit 1; }

# The dump reads every entry back through the reader's classes: one line per key.
"$mkmodule" dump "$concordance" > "$work/dump.tsv"
keys="$(wc -l < "$work/dump.tsv")"
[ "$keys" -gt 12000 ] || { echo "the dump holds $keys keys" >&2; exit 1; }
grep -q -P '^the\t[0-9]+\t24091\t1:1:1 ' "$work/dump.tsv" || { echo "the dump lacks the whole list of \"the\"" >&2; exit 1; }

BIBLE_KJV_CONCORDANCE="$concordance" BIBLE_KJV_TSV="$tsv" "$checker"
