# Turns the export of a topical dictionary (entries headed "$$$TOPIC", each a line of marked-up
# text whose "<lb/>" breaks start the subtopics) into the explorer builder's lines:
# group<TAB>subtopic<TAB>references, references "B.C.V", "B.C.V-B.C.V" or "B.C", books numbered
# from 1 in the reader's order. A group is a run of topics in order, named by its first and
# last, as many as a record holds; each topic is a heading row without references with its
# subtopics one level under it ('>' a level). Subtopics nested in a "<list>" of items keep their nesting as
# one leading '>' a level; a subtopic without references of its own is kept as a heading when
# subtopics are nested under it, and left out otherwise. A "See TOPIC" becomes a subtopic of its
# own holding the named topic's references (split into parts that a record holds). A reference
# to a book outside the 66 or a verse outside the reader's versification, given as the data
# files CHAPTERS (chapters per book) and VERSES (verses per chapter), is left out; both are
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

# The references of one piece of text, joined by ';'.
function references_of(text,    rest, value, r, one, refList) {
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
    return refList
}

# Keeps a line for the end, when every topic's references are known.
function keep(topic, level, title, refs, see) {
    ++lines
    lineTopic[lines] = topic
    lineTitle[lines] = substr(">>>>>>>>", 1, level) " " title
    lineRefs[lines] = refs
    lineSee[lines] = see
    lineLevel[lines] = level
    if (refs != "")
        topicRefs[topic] = topicRefs[topic] (topicRefs[topic] == "" ? "" : ";") refs
}

function piece(topic, text, level,    title, target, rest) {
    title = text
    sub(/<ref .*/, "", title)
    sub(/^[ ]*→/, "", title)
    title = clean(title)
    if (title ~ /^See( also)?$/ && text ~ /target="Nave:/) {
        rest = text
        while (match(rest, /target="Nave:[^"]*"/)) {
            target = substr(rest, RSTART + 13, RLENGTH - 14)
            rest = substr(rest, RSTART + RLENGTH)
            keep(topic, level, title " " target, "", target)
        }
        return
    }
    if (title == "")
        title = topic
    keep(topic, level, title, references_of(text), "")
}

# One subtopic: its own text, then the items of its lists, one level deeper for each list.
function subtopic(topic, text,    depth, rest, tag, before) {
    depth = 0
    rest = text
    while (match(rest, /<\/?(list|item)>/)) {
        before = substr(rest, 1, RSTART - 1)
        tag = substr(rest, RSTART, RLENGTH)
        rest = substr(rest, RSTART + RLENGTH)
        if (before ~ /[^ ]/)
            piece(topic, before, depth)
        if (tag == "<list>")
            ++depth
        else if (tag == "</list>" && depth > 0)
            --depth
    }
    if (rest ~ /[^ ]/)
        piece(topic, rest, depth)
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

# A line is written when it has references, or when lines nested under it follow.
function wanted(i) {
    return lineRefs[i] != "" || (i < lines && lineTopic[i + 1] == lineTopic[i] && lineLevel[i + 1] > lineLevel[i])
}

# Queues a row of the current group; a group is closed before its record would outgrow 64 KB.
function row(topic, title, refs,    cost) {
    cost = length(title) + 5
    if (groupBytes + cost > groupLimit || groupRows == 0) {
        ++groups
        groupFirst[groups] = topic
        groupBytes = 0
    }
    groupBytes += cost
    groupLast[groups] = topic
    ++groupRows
    rows[groups, ++groupSize[groups]] = title "\t" refs
}

END {
    # A record holds 65535 bytes of a list: at most three bytes a verse, six a range.
    partLimit = 10000
    groupLimit = 60000
    for (i = 1; i <= lines; ++i) {
        if (lineTopic[i] != shownTopic) {
            shownTopic = lineTopic[i]
            row(shownTopic, shownTopic, "")
        }
        if (lineSee[i] != "") {
            target = lineSee[i]
            if (!(target in topicRefs)) {
                ++unresolved
                continue
            }
            n = split(topicRefs[target], parts, ";")
            count = int((n + partLimit - 1) / partLimit)
            for (p = 0; p < count; ++p) {
                refs = ""
                for (k = p * partLimit + 1; k <= n && k <= (p + 1) * partLimit; ++k)
                    refs = refs (refs == "" ? "" : ";") parts[k]
                row(shownTopic, ">" lineTitle[i] (count > 1 ? " (" (p + 1) ")" : ""), refs)
                ++written
            }
            ++seeLinks
            continue
        }
        if (wanted(i)) {
            row(shownTopic, ">" lineTitle[i], lineRefs[i])
            ++written
        }
    }
    # Each group is named by its first and last topic.
    for (g = 1; g <= groups; ++g) {
        name = groupFirst[g] (groupLast[g] != groupFirst[g] ? " - " groupLast[g] : "")
        for (r = 1; r <= groupSize[g]; ++r)
            print name "\t" rows[g, r]
    }
    printf "naves-to-tsv: %d groups, %d subtopics, %d of them \"See\" links (%d to no known topic left out); %d references outside the books or the versification left out\n", groups, written, seeLinks, unresolved, skipped > "/dev/stderr"
}
