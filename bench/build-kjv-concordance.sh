#!/usr/bin/env bash
# Builds the benchmark's concordance: the KJV module of build-kjv-module.sh and, from it,
# FOLDER/kjvc.pdb with LORD and GOD kept apart.
set -euo pipefail
mkmodule=${1:?usage: build-kjv-concordance.sh MKMODULE FOLDER}
out=${2:?usage: build-kjv-concordance.sh MKMODULE FOLDER}
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
[ -s "$out/kjv.pdb" ] || bash "$here/build-kjv-module.sh" "$mkmodule" "$out"
"$mkmodule" concordance "$out/kjv.pdb" "$out/kjvc.pdb" --forms-apart LORD,GOD
