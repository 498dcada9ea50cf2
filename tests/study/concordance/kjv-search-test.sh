#!/usr/bin/env bash
# concordance-search on the demo KJV with its two concordances: single words, AND, OR, NOT,
# wildcards, phrases, Strong's numbers and numbered keys give the verses a plain scan of the
# verse lines finds (kjv_search_oracle.py, written apart from the engine).
# Usage: kjv-search-test.sh BUILD_DIR MKMODULE CONCORDANCE_SEARCH
set -euo pipefail
build="$1"
mkmodule="$2"
search="$3"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
repo="$(cd "$here/../../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

outputs="$("$repo/scripts/make-demo-content.sh" --build "$build" --root "$work/root" --mkmodule "$mkmodule" --bibles-only)"
tsv="$(sed -n 1p <<<"$outputs")"
grep -q '/KJVS\.pdb$' <<<"$outputs" || { echo "no Strong's concordance was built" >&2; exit 1; }

failures=0
# check EXPRESSION ORACLE-KIND ARGS...
check() {
  local expression="$1"
  shift
  "$search" --root="$work/root" --bible=KJV "$expression" > "$work/found"
  local count
  count="$(tail -n 1 "$work/found")"
  sed '$d' "$work/found" > "$work/verses"
  "$here/kjv_search_oracle.py" "$tsv" "$@" > "$work/expected"
  if ! cmp -s "$work/verses" "$work/expected" || [ "$count" != "$(wc -l < "$work/expected") verses" ]; then
    echo "\"$expression\": $count, the oracle $(wc -l < "$work/expected")" >&2
    diff "$work/expected" "$work/verses" | head -5 >&2 || true
    failures=$((failures + 1))
  fi
  [ -s "$work/expected" ] || { echo "\"$expression\" is no test: the oracle finds nothing" >&2; failures=$((failures + 1)); }
}
check "faith" all faith
check "Charity" all charity
check "faith hope" all faith hope
check "love|hate" any love hate
check "love !hate" not love hate
check "lov*" prefix lov
check '"in the beginning"' phrase in the beginning
check '"my beloved son"' phrase my beloved son
check "H430" strongs H430
check "G26" strongs G26
# LORD in capitals is kept apart: the word finds every spelling, its numbered key the capitals.
check "lord" all lord
check "LORD(2)" spelled LORD
# No term: nothing, and still a run that worked.
"$search" --root="$work/root" ",." | grep -qx "0 verses"
# A usage error and an unknown Bible.
if "$search" --root="$work/root" 2>/dev/null; then echo "no expression was accepted" >&2; failures=$((failures + 1)); fi
set +e
"$search" --root="$work/root" --bible=NONE love 2>/dev/null
[ $? -eq 2 ] || { echo "an unknown Bible did not exit with 2" >&2; failures=$((failures + 1)); }
set -e
[ "$failures" -eq 0 ]
