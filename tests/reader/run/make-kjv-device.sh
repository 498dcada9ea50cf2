#!/usr/bin/env bash
# A device folder holding the KJV alone, built by mkmodule from the demo script's cached export
# of Debian's package, for the scripted runs of the reader.
# Usage: make-kjv-device.sh BUILD_DIR MKMODULE ROOT
set -euo pipefail
build="$1"
mkmodule="$2"
root="$3"
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)"
folder="$root/My Documents/Orvane"
mkdir -p "$folder"
tsv="$("$repo/scripts/make-demo-content.sh" --build "$build" --tsv-only)"
"$mkmodule" annotated "$tsv" "${tsv%.tsv}-strings.tsv" "$folder/KJV.pdb" --module KJV > /dev/null
