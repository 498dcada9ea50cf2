# Turns a module configuration of Debian's Bible packages (Key=Value lines) into one line of the
# module builder's about file: the module's description as the article's title, then its
# paragraphs, tab-separated: LEAD when given (what the built module holds of it), the About
# text split at its paragraph marks, and where it came from (PACKAGE, the version, its date
# and the licence the configuration names).
# Usage: awk -v PACKAGE=NAME [-v LEAD=TEXT] -f conf-about.awk MODULE.conf >> about.tsv

# A line ending in a backslash goes on in the next one.
{
    line = $0
    sub(/\r$/, "", line)
    while (line ~ /\\$/ && (getline more) > 0) {
        sub(/\\$/, "", line)
        line = line more
    }
    at = index(line, "=")
    if (at < 2 || line ~ /^#/)
        next
    key = substr(line, 1, at - 1)
    if (!(key in value))
        value[key] = substr(line, at + 1)
}

function clean(text) {
    gsub(/[ \t]+/, " ", text)
    sub(/^ /, "", text)
    sub(/ $/, "", text)
    return text
}

END {
    if (!("Description" in value)) {
        print "conf-about: no Description in " FILENAME > "/dev/stderr"
        exit 1
    }
    out = clean(value["Description"])
    if (LEAD != "")
        out = out "\t" LEAD
    # The About text's own markup: \par ends a paragraph, "\\" is a backslash, the other
    # control words only lay it out.
    about = value["About"]
    gsub(/\\\\/, "\001", about)
    gsub(/\\par(d)?/, "\002", about)
    gsub(/\\[a-z]+[0-9]*/, "", about)
    gsub(/\001/, "\\", about)
    count = split(about, paragraphs, "\002")
    for (p = 1; p <= count; p++)
        if ((paragraph = clean(paragraphs[p])) != "")
            out = out "\t" paragraph
    source = "From Debian's package " PACKAGE
    if ("Version" in value)
        source = source ", module version " clean(value["Version"])
    if ("SwordVersionDate" in value)
        source = source " of " clean(value["SwordVersionDate"])
    source = source "."
    if ("DistributionLicense" in value)
        source = source " Licence: " clean(value["DistributionLicense"]) "."
    print out "\t" source
}
