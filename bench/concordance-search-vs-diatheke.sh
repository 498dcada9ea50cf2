#!/usr/bin/env bash
# concordance-search as a whole process for "faith hope" on the demo KJV beside Debian's
# diatheke's multi-word search of the same KJV, each run ROUNDS times; prints the medians and
# the ratio (target: at least 100 times faster).
#   concordance-search-vs-diatheke.sh ROOT CONCORDANCE_SEARCH [ROUNDS]
set -euo pipefail
root="$1"
search="$2"
rounds="${3:-21}"
command -v diatheke > /dev/null || { echo "diatheke is not installed (apt-get install diatheke)" >&2; exit 2; }

# median_ms COMMAND...: the median wall time of the command's runs in milliseconds.
median_ms() {
  local times=()
  for _ in $(seq "$rounds"); do
    local start end
    start=$(date +%s%N)
    "$@" > /dev/null
    end=$(date +%s%N)
    times+=($(( (end - start) / 1000 )))
  done
  printf '%s\n' "${times[@]}" | sort -n | sed -n "$(( (rounds + 1) / 2 ))p"
}

ours=$(median_ms "$search" --root="$root" --bible=KJV "faith hope")
theirs=$(median_ms diatheke -b engKJV2006eb -s multiword -k "faith hope")
echo "concordance-search: ${ours} us, diatheke: ${theirs} us, ratio $(awk -v a="$theirs" -v b="$ours" 'BEGIN { printf "%.1f", a / b }') times faster"
