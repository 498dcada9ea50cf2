#!/usr/bin/env bash
# Builds everything and runs every test twice: a plain build, then a clang build under
# AddressSanitizer and UndefinedBehaviorSanitizer, where any report fails the run. The clang
# build's reader then takes random input for a bounded number of runs, and its libFuzzer
# targets run from their seeds for a bounded time.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# BIBLE_TEST_JOBS: how many compile and test jobs run at once; one per core when unset.
jobs=${BIBLE_TEST_JOBS:-$(nproc)}
case "$jobs" in
  '' | *[!0-9]* | 0) echo "BIBLE_TEST_JOBS must be a whole number above 0, not '$jobs'" >&2; exit 2 ;;
esac

# The tests' files need not reach the disk: a sync waits behind every other test's writes (the
# demo builds write hundreds of megabytes) and stalled whole runs past their time limits.
export BIBLE_SYNC_FILES=0

# The compiler cache keys objects on paths below this clone, so a fresh clone elsewhere reuses
# what an earlier build compiled; a cold cache costs nothing but the first build's lookups.
if command -v ccache >/dev/null; then
  export CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache
  export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
  export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-time_macros,include_file_mtime,include_file_ctime,pch_defines}
fi

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs" --timeout 300

# Warnings fail this build as they fail the plain one: each compiler finds things the other
# does not.
cmake -S . -B build-sanitize -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=Debug -DBIBLE_SANITIZE=ON -DBIBLE_WERROR=ON -DBIBLE_FUZZ=ON
cmake --build build-sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:halt_on_error=1 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-sanitize --output-on-failure -j "$jobs" --timeout 600

# Random pen, key and text input over the whole reader in its three modes, on copies of the
# demo device, under the sanitizers: a fixed set of seeds, a couple of minutes at most.
bash scripts/soak.sh --build build-sanitize --content-build build --runs 300 --seed 1 --jobs "$jobs"
# The same on devices with one database file deleted, cut short, overwritten in part or
# replaced by a pipe: 30 seeds, well under a minute.
bash scripts/soak.sh --build build-sanitize --content-build build --runs 30 --seed 1000 --damage --jobs "$jobs"

bash scripts/fuzz.sh build-sanitize
