#!/usr/bin/env bash
# The device registry tool: values it sets are in the device's registry file, a second set of
# the same value replaces it and keeps the others, and a malformed key is refused.
# Usage: devreg-test.sh DEVREG WORK_DIR
set -euo pipefail
devreg="$1"
root="$2/devreg-root"
rm -rf "$root"
mkdir -p "$root"
key='HKEY_LOCAL_MACHINE\Software\ZEL\Common'
"$devreg" --root="$root" "$key" veskpath '\Old'
"$devreg" --root="$root" "$key" tolnpath '\Program Files\Travene'
"$devreg" --root="$root" "$key" veskpath '\Program Files\Sendrel'
expected='[HKEY_LOCAL_MACHINE\Software\ZEL\Common]
"veskpath"="\\Program Files\\Sendrel"
"tolnpath"="\\Program Files\\Travene"'
section="$(sed -n '/^\[HKEY_LOCAL_MACHINE\\Software\\ZEL\\Common\]/,$p' "$root/.registry.reg" | sed '/^$/d')"
[ "$section" = "$expected" ] || { echo "registry section differs:"; echo "$section"; exit 1; }
for bad in 'Software\ZEL' 'HKEY_NOWHERE\Software' 'HKEY_LOCAL_MACHINE\'; do
  status=0
  "$devreg" --root="$root" "$bad" name text 2>/dev/null || status=$?
  [ "$status" -eq 2 ] || { echo "key '$bad' gave status $status, not 2"; exit 1; }
done
rm -rf "$root"
echo "values set, replaced and refused as expected"
