# Turns a plain-text module export (entries headed "$$$Book C:V") into the verse TSV of the
# module builder: book<TAB>chapter<TAB>verse<TAB>text, books numbered from 1 in the reader's
# order. Headings ("[ ... ]" keys) and introductions (":0" keys) are left out; every verse is
# checked against the reader's versification tables, given as the two data files
# CHAPTERS (chapters per book) and VERSES (verses per chapter).
# Usage: awk -v CHAPTERS=... -v VERSES=... -f imp-to-tsv.awk export.imp > verses.tsv

function load_table(file, values,    line, n, i, fields, count) {
    count = 0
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

function fail(message) {
    print "imp-to-tsv: " message > "/dev/stderr"
    failed = 1
    exit 1
}

function flush(    text) {
    if (book == 0)
        return
    text = pending
    gsub(/\t/, " ", text)
    sub(/^[ \t\r]+/, "", text)
    sub(/[ \t\r]+$/, "", text)
    print book "\t" chapter "\t" verse "\t" text
    ++written
    book = 0
}

BEGIN {
    names = "Genesis|Exodus|Leviticus|Numbers|Deuteronomy|Joshua|Judges|Ruth|I Samuel|II Samuel|I Kings|II Kings|" \
            "I Chronicles|II Chronicles|Ezra|Nehemiah|Esther|Job|Psalms|Proverbs|Ecclesiastes|Song of Solomon|" \
            "Isaiah|Jeremiah|Lamentations|Ezekiel|Daniel|Hosea|Joel|Amos|Obadiah|Jonah|Micah|Nahum|Habakkuk|" \
            "Zephaniah|Haggai|Zechariah|Malachi|Matthew|Mark|Luke|John|Acts|Romans|I Corinthians|II Corinthians|" \
            "Galatians|Ephesians|Philippians|Colossians|I Thessalonians|II Thessalonians|I Timothy|II Timothy|" \
            "Titus|Philemon|Hebrews|James|I Peter|II Peter|I John|II John|III John|Jude|Revelation of John"
    count = split(names, list, "|")
    for (i = 1; i <= count; ++i)
        number[list[i]] = i
    if (load_table(CHAPTERS, chapters) != 85)
        fail("the chapters table " CHAPTERS " does not hold 85 books")
    if (load_table(VERSES, verses) != 1405)
        fail("the verses table " VERSES " does not hold 1405 chapters")
    first[1] = 0
    for (b = 2; b <= 85; ++b)
        first[b] = first[b - 1] + chapters[b - 1]
}

/^\$\$\$/ {
    flush()
    key = substr($0, 4)
    if (key ~ /^\[/)
        next
    if (!match(key, / [0-9]+:[0-9]+$/))
        fail("line " NR ": key without chapter and verse: " key)
    name = substr(key, 1, RSTART - 1)
    split(substr(key, RSTART + 1), cv, ":")
    if (cv[1] == 0 || cv[2] == 0)
        next
    if (!(name in number))
        fail("line " NR ": unknown book " name)
    b = number[name]
    if (cv[1] > chapters[b] || cv[2] > verses[first[b] + cv[1]])
        fail("line " NR ": " key " lies outside the versification")
    book = b
    chapter = cv[1] + 0
    verse = cv[2] + 0
    pending = ""
    next
}

book && NF {
    pending = pending == "" ? $0 : pending " " $0
}

END {
    if (failed)
        exit 1
    flush()
    if (written == 0)
        fail("no verses in the export")
}
