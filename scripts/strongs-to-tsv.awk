# Turns a plain-text export of a Strong's dictionary (entries headed "$$$00042", TEI markup)
# into the lexicon TSV of the module builder: number<TAB>article, the number as PREFIX and the
# entry's number without its zeros, the article as plain text with "$" doubled for the markup.
# An entry that the export repeats is taken once. With HEADWORDS=1 the lines are a dictionary's
# instead: the entry's first transliteration<TAB>the number and the article (entries without
# one are left out).
# Usage: awk -v PREFIX=G [-v HEADWORDS=1] -f strongs-to-tsv.awk export.imp > lexicon.tsv

function flush(    t, number, headword) {
    if (key !~ /^[0-9]+$/)
        return
    number = key + 0
    t = text
    headword = ""
    if (match(t, /<orth rend="bold" type="trans">([^<]|<hi[^>]*>[^<]*<\/hi>)*<\/orth>/)) {
        headword = substr(t, RSTART, RLENGTH)
        gsub(/<[^>]*>/, "", headword)
        gsub(/[ \t\r]+/, " ", headword)
        sub(/^ /, "", headword)
        sub(/ $/, "", headword)
    }
    gsub(/<lb\/>/, " ", t)
    gsub(/<[^>]*>/, "", t)
    gsub(/&lt;/, "<", t)
    gsub(/&gt;/, ">", t)
    gsub(/&quot;/, "\"", t)
    gsub(/&apos;/, "'", t)
    gsub(/&amp;/, "\\&", t)
    gsub(/\$/, "$$", t)
    gsub(/[ \t\r]+/, " ", t)
    sub(/^ /, "", t)
    sub(/ $/, "", t)
    if (number < 1 || number > 9999 || t == "" || (number in seen))
        return
    seen[number] = 1
    if (!HEADWORDS)
        print PREFIX number "\t" t
    else if (headword != "")
        print headword "\t" PREFIX number " " t
}

/^\$\$\$/ {
    flush()
    key = substr($0, 4)
    sub(/[ \t\r]+$/, "", key)
    text = ""
    next
}

{ text = text " " $0 }

END { flush() }
