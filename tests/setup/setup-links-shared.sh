#!/usr/bin/env bash
# The installer loads Debian's libraries shared, as the distribution ships them, so that their
# security fixes reach it without a rebuild.
#
#   setup-links-shared.sh SETUP
set -euo pipefail
setup="${1:?usage: setup-links-shared.sh SETUP}"
needed="$(readelf -d "$setup" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')"
failed=0
for library in libxml2 libpng16 liblitehtml libfreetype libfribidi; do
  if ! grep -q "^$library\.so" <<< "$needed"; then
    echo "setup does not load $library shared; it loads: $(tr '\n' ' ' <<< "$needed")" >&2
    failed=1
  fi
done
exit "$failed"
