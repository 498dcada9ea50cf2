# Puts a stored selection into a device's registry export: the comma-separated hex bytes SEL
# replace the preference record's bytes from byte 4 on (the selection's place in the record);
# every other line stays as it is.
# Usage: awk -v SEL=42,56,4a,4b,... -f store-selection.awk .registry.reg > .registry.reg.new
BEGIN { n = split(SEL, s, ",") }
/^"Preferences"=hex:/ {
    sub(/^"Preferences"=hex:/, "")
    m = split($0, b, ",")
    for (i = 1; i <= n; i++)
        b[i + 4] = s[i]
    out = b[1]
    for (i = 2; i <= m; i++)
        out = out "," b[i]
    print "\"Preferences\"=hex:" out
    next
}
{ print }
