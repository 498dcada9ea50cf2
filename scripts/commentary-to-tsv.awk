# Turns a plain-text export of a verse-keyed commentary (entries headed "$$$Book C:V", OSIS
# markup) into the commentary TSV of the module builder: book<TAB>chapter<TAB>verse<TAB>text,
# books numbered from 1 in the reader's order. The introduction that stands before a chapter's
# first verse becomes the book's article (chapter 1) or the chapter's (the others); headings
# ("[ ... ]" keys) are left out. Text is plain, with "$" doubled for the markup.
# Usage: awk -f commentary-to-tsv.awk export.imp > commentary.tsv

function plain(t) {
    gsub(/<[^>]*>/, " ", t)
    gsub(/&lt;/, "<", t)
    gsub(/&gt;/, ">", t)
    gsub(/&quot;/, "\"", t)
    gsub(/&apos;/, "'", t)
    gsub(/&amp;/, "\\&", t)
    gsub(/\$/, "$$", t)
    gsub(/[ \t\r]+/, " ", t)
    sub(/^ /, "", t)
    sub(/ $/, "", t)
    return t
}

function emit(b, c, v, t) {
    t = plain(t)
    if (t != "")
        print b "\t" c "\t" v "\t" t
}

function flush(    start, stop, before, rest) {
    if (book == 0)
        return
    rest = text
    # The introduction between the preverse milestone's start and its end.
    start = index(rest, "<div type=\"x-milestone\" subType=\"x-preverse\" sID=")
    if (start > 0) {
        before = substr(rest, 1, start - 1)
        rest = substr(rest, start)
        sub(/^[^>]*>/, "", rest)
        stop = index(rest, "<div type=\"x-milestone\" subType=\"x-preverse\" eID=")
        if (stop > 0) {
            intro = substr(rest, 1, stop - 1)
            rest = before substr(rest, stop)
            sub(/^[^>]*>/, "", rest)
            emit(book, chapter == 1 ? 0 : chapter, 0, intro)
        }
    }
    emit(book, chapter, verse, rest)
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
}

/^\$\$\$/ {
    flush()
    key = substr($0, 4)
    sub(/[ \t\r]+$/, "", key)
    text = ""
    if (match(key, / [0-9]+:[0-9]+$/) && (substr(key, 1, RSTART - 1) in number)) {
        book = number[substr(key, 1, RSTART - 1)]
        split(substr(key, RSTART + 1), place, ":")
        chapter = place[1] + 0
        verse = place[2] + 0
        # Book and chapter introductions of the export stand as ":0" keys.
        if (chapter == 0)
            verse = 0
    }
    next
}

{ text = text " " $0 }

END { flush() }
