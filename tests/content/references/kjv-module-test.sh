#!/usr/bin/env bash
# The whole KJV from Debian's package: built into a module by the demo script, opened by the
# reader's classes with status 0, and dumped back equal, verse for verse, to the TSV it came from.
# Usage: kjv-module-test.sh BUILD_DIR MKMODULE
set -euo pipefail
build="$1"
mkmodule="$2"
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

outputs="$("$repo/scripts/make-demo-content.sh" --build "$build" --root "$work/root" --mkmodule "$mkmodule")"
tsv="$(sed -n 1p <<<"$outputs")"
module="$(sed -n 2p <<<"$outputs")"
[ -s "$module" ] || { echo "no module was built" >&2; exit 1; }

verses="$(wc -l < "$tsv")"
[ "$verses" -eq 31102 ] || { echo "the TSV holds $verses verses, not 31102" >&2; exit 1; }

# The dump opens the module through the reader's classes and fails unless it opens with status 0.
"$mkmodule" dump "$module" > "$work/dump.tsv"
if ! cmp -s "$tsv" "$work/dump.tsv"; then
  echo "the dump differs from the TSV:" >&2
  diff "$tsv" "$work/dump.tsv" | head -20 >&2
  exit 1
fi
echo "31102 verses built, opened and dumped back equal"
