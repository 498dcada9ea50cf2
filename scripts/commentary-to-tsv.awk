# Turns a plain-text export of a verse-keyed commentary (entries headed "$$$Book C:V", OSIS
# markup) into the commentary TSV of the module builder: book<TAB>chapter<TAB>verses<TAB>text,
# books numbered from 1 in the reader's order. An entry covers the passage up to the chapter's
# next entry, or up to the last verse its headings name ("Verses 22-36"), and is given as that
# verse range ("1-21"), so that every verse of the passage finds the article. The introduction that stands before a chapter's first verse becomes the
# book's article (chapter 1) or the chapter's (the others); headings ("[ ... ]" keys) are left
# out. The text keeps its paragraphs as paragraph breaks and its titles and passage headings as
# heading runs ("$H" ... "$<"); a "$" of the text is doubled for the markup.
# Usage: awk -f article-punctuation.awk -f commentary-to-tsv.awk export.imp > commentary.tsv

function markup(t) {
    gsub(/\$/, "$$", t)
    gsub(/<title[^>]*>|<hi type="bold">/, "\001", t)
    gsub(/<\/title>|<\/hi>/, "\002", t)
    gsub(/<div[^>]*type="x-p"[^>]*>|<row>/, "\003", t)
    gsub(/<[^>]*>/, " ", t)
    gsub(/&lt;/, "<", t)
    gsub(/&gt;/, ">", t)
    gsub(/&quot;/, "\"", t)
    gsub(/&apos;/, "'", t)
    gsub(/&amp;/, "\\&", t)
    gsub(/[ \t\r]+/, " ", t)
    # A heading stands as a paragraph of its own; runs of breaks and spaces become one break.
    gsub(/\001 */, "\003$H", t)
    gsub(/ *\002/, "$<\003", t)
    gsub(/[ \003]*\003[ \003]*/, "\003", t)
    sub(/^[ \003]+/, "", t)
    sub(/[ \003]+$/, "", t)
    gsub(/\003/, "$\f", t)
    return tidy_punctuation(t)
}

# The last verse of the passages an entry's headings name ("Verses 9-21", "Verse 5"), at least
# the entry's own verse.
function passage_end(t, verse,    heading, numbers, n, last) {
    last = verse
    while (match(t, /<hi type="bold">Verses? [0-9]+(-[0-9]+)?<\/hi>/)) {
        heading = substr(t, RSTART, RLENGTH)
        t = substr(t, RSTART + RLENGTH)
        n = split(heading, numbers, /[^0-9]+/)
        while (n > 0 && numbers[n] == "")
            --n
        if (n > 0 && numbers[n] + 0 > last)
            last = numbers[n] + 0
    }
    return last
}

# through: the verse before the chapter's next entry (0 when none follows in the chapter).
function emit(b, c, v, t, through,    last) {
    last = v > 0 ? passage_end(t, through > v ? through : v) : v
    t = markup(t)
    if (t != "")
        print b "\t" c "\t" (last > v ? v "-" last : v) "\t" t
}

# Ends the entry; the key that follows (book, chapter, verse, 0 for none) closes its passage.
function flush(next_book, next_chapter, next_verse,    start, stop, before, rest) {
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
            emit(book, chapter == 1 ? 0 : chapter, 0, intro, 0)
        }
    }
    emit(book, chapter, verse, rest,
         next_book == book && next_chapter == chapter && next_verse > verse ? next_verse - 1 : 0)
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
    key = substr($0, 4)
    sub(/[ \t\r]+$/, "", key)
    next_book = next_chapter = next_verse = 0
    if (match(key, / [0-9]+:[0-9]+$/) && (substr(key, 1, RSTART - 1) in number)) {
        next_book = number[substr(key, 1, RSTART - 1)]
        split(substr(key, RSTART + 1), place, ":")
        next_chapter = place[1] + 0
        # Book and chapter introductions of the export stand as ":0" keys.
        next_verse = next_chapter == 0 ? 0 : place[2] + 0
    }
    flush(next_book, next_chapter, next_verse)
    book = next_book
    chapter = next_chapter
    verse = next_verse
    text = ""
    next
}

{ text = text " " $0 }

END { flush(0, 0, 0) }
