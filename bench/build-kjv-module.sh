#!/usr/bin/env bash
# Builds the benchmark's module: the KJV of Debian's sword-text-kjv exported with mod2imp
# (markup stripped), turned into mkmodule's verse lines and built into FOLDER/kjv.pdb.
# Headings ("[ ... ]" keys) and introductions (chapter or verse 0) are left out.
set -euo pipefail
mkmodule=${1:?usage: build-kjv-module.sh MKMODULE FOLDER}
out=${2:?usage: build-kjv-module.sh MKMODULE FOLDER}
mkdir -p "$out"
if [ ! -s "$out/kjv.tsv" ]; then
  mod2imp engKJV2006eb -s | python3 -c '
import re, sys
books, key, lines = [], None, []
def flush():
    if key is None or key.startswith("["):
        return
    m = re.match(r"^(.*) (\d+):(\d+)$", key)
    if not m or int(m.group(2)) == 0 or int(m.group(3)) == 0:
        return
    if m.group(1) not in books:
        books.append(m.group(1))
    text = " ".join(l.strip() for l in lines).strip()
    sys.stdout.write(f"{books.index(m.group(1)) + 1}\t{m.group(2)}\t{m.group(3)}\t{text}\n")
for line in sys.stdin:
    line = line.rstrip("\n")
    if line.startswith("$$$"):
        flush()
        key, lines = line[3:], []
    else:
        lines.append(line)
flush()
' > "$out/kjv.tsv.part"
  mv "$out/kjv.tsv.part" "$out/kjv.tsv"
fi
"$mkmodule" bible "$out/kjv.tsv" "$out/kjv.pdb" --name "King James Version"
