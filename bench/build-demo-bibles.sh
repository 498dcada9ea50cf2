#!/usr/bin/env bash
# Builds the memory benchmark's device: the demo KJV, WEB and WEB companion made by the demo
# script into ROOT/My Documents/Orvane/, with the TSV cache in BUILD.
set -euo pipefail
usage="usage: build-demo-bibles.sh BUILD ROOT"
build=${1:?$usage}
root=${2:?$usage}
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$here/../scripts/make-demo-content.sh" --build "$build" --root "$root" --bibles-only > /dev/null
ls -l "$root/My Documents/Orvane/KJV.pdb" "$root/My Documents/Orvane/WEBX.pdb"
