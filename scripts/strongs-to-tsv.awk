# Turns a plain-text export of a Strong's dictionary (entries headed "$$$00042", TEI markup)
# into the lexicon TSV of the module builder: number<TAB>article, the number as PREFIX and the
# entry's number without its zeros, the article as plain text with "$" doubled for the markup.
# An entry that the export repeats is taken once.
# Usage: awk -v PREFIX=G -f strongs-to-tsv.awk export.imp > lexicon.tsv

function flush(    t, number) {
    if (key !~ /^[0-9]+$/)
        return
    number = key + 0
    t = text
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
    if (number >= 1 && number <= 9999 && t != "" && !(number in seen)) {
        seen[number] = 1
        print PREFIX number "\t" t
    }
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
