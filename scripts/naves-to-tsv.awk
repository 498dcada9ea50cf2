# Turns the export of a topical dictionary (entries headed "$$$TOPIC", each a line of marked-up
# text whose "<lb/>" breaks start the subtopics) into the explorer builder's lines:
# topic<TAB>subtopic<TAB>references, references "B.C.V", "B.C.V-B.C.V" or "B.C", books numbered
# from 1 in the reader's order. A subtopic without references is left out, and so is a
# reference to a book outside the 66 or a verse outside the reader's versification, given as
# the data files CHAPTERS (chapters per book) and VERSES (verses per chapter); both are
# counted on standard error.
# Usage: awk -v CHAPTERS=... -v VERSES=... -f naves-to-tsv.awk export.imp > topics.tsv

# The numbers of a table data file, in order, into values[1..]; returns their count.
function read_numbers(file, values,    line, fields, n, i, count) {
    while ((getline line < file) > 0) {
        sub(/#.*/, "", line)
        n = split(line, fields, /[ \t,]+/)
        for (i = 1; i <= n; ++i)
            if (fields[i] ~ /^[0-9]+$/)
                values[++count] = fields[i] + 0
    }
    close(file)
    return count
}

BEGIN {
    names = "Gen Exod Lev Num Deut Josh Judg Ruth 1Sam 2Sam 1Kgs 2Kgs 1Chr 2Chr Ezra Neh Esth Job Ps Prov " \
            "Eccl Song Isa Jer Lam Ezek Dan Hos Joel Amos Obad Jonah Mic Nah Hab Zeph Hag Zech Mal Matt Mark " \
            "Luke John Acts Rom 1Cor 2Cor Gal Eph Phil Col 1Thess 2Thess 1Tim 2Tim Titus Phlm Heb Jas 1Pet " \
            "2Pet 1John 2John 3John Jude Rev"
    count = split(names, list, " ")
    for (i = 1; i <= count; ++i)
        number[list[i]] = i
    if (read_numbers(CHAPTERS, chapters) != 85 || read_numbers(VERSES, verses) != 1405) {
        print "naves-to-tsv: the versification tables are missing or of the wrong size" > "/dev/stderr"
        exit 1
    }
    first[1] = 0
    for (b = 2; b <= 85; ++b)
        first[b] = first[b - 1] + chapters[b - 1]
}

function clean(text) {
    gsub(/<[^>]*>/, " ", text)
    gsub(/&amp;/, "\\&", text)
    gsub(/&lt;/, "<", text)
    gsub(/&gt;/, ">", text)
    gsub(/&quot;/, "\"", text)
    gsub(/&#8220;/, "\342\200\234", text)
    gsub(/&#8221;/, "\342\200\235", text)
    gsub(/[\t\r ]+/, " ", text)
    sub(/^ /, "", text)
    sub(/ $/, "", text)
    sub(/[ ,;:]+$/, "", text)
    return text
}

# "Exod.6.16" to "2.6.16"; "" for an unknown book or form, or a place the versification lacks.
function place(ref,    parts, n, b) {
    n = split(ref, parts, ".")
    if (!(parts[1] in number) || n < 2 || n > 3 || parts[2] !~ /^[0-9]+$/ || (n == 3 && parts[3] !~ /^[0-9]+$/))
        return ""
    b = number[parts[1]]
    if (parts[2] < 1 || parts[2] > chapters[b] || (n == 3 && (parts[3] < 1 || parts[3] > verses[first[b] + parts[2]])))
        return ""
    return b "." (parts[2] + 0) (n == 3 ? "." (parts[3] + 0) : "")
}

function reference(ref,    dash, first, last, a, b) {
    dash = index(ref, "-")
    if (dash == 0)
        return place(ref)
    first = place(substr(ref, 1, dash - 1))
    last = place(substr(ref, dash + 1))
    # Only verse ranges are written as ranges; a range of chapters becomes its first chapter.
    if (first == "" || last == "")
        return ""
    if (split(first, a, ".") == 3 && split(last, b, ".") == 3)
        return first "-" last
    return first
}

function subtopic(topic, text,    title, refs, rest, value, r, one, refList) {
    title = text
    sub(/<ref .*/, "", title)
    sub(/^→/, "", title)
    title = clean(title)
    if (title == "")
        title = topic
    refList = ""
    rest = text
    while (match(rest, /osisRef="[^"]*"/)) {
        value = substr(rest, RSTART + 9, RLENGTH - 10)
        rest = substr(rest, RSTART + RLENGTH)
        split(value, r, " ")
        for (one in r) {
            value = reference(r[one])
            if (value == "") {
                ++skipped
                continue
            }
            refList = refList (refList == "" ? "" : ";") value
        }
    }
    if (refList != "") {
        print topic "\t" title "\t" refList
        ++written
    }
}

/^\$\$\$/ {
    topic = clean(substr($0, 4))
    next
}

topic != "" {
    text = $0
    sub(/^.*<def>/, "", text)
    sub(/<\/def>.*$/, "", text)
    n = split(text, pieces, /<lb\/>/)
    for (i = 1; i <= n; ++i)
        subtopic(topic, pieces[i])
}

END {
    printf "naves-to-tsv: %d subtopics; %d references outside the books or the versification left out\n", written, skipped > "/dev/stderr"
}
