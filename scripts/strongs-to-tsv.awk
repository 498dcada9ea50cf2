# Turns a plain-text export of a Strong's dictionary (entries headed "$$$00042", TEI markup)
# into the lexicon TSV of the module builder: number<TAB>article, the number as PREFIX and the
# entry's number without its zeros. The article keeps its structure in the lexicon's style
# letters: the headword ("$T"), its transliteration ("$W") and pronunciation ("$P") on the first
# line, then the definition ("$D") with its origin note ("$O"), italic ("$I") and bold ("$A")
# words, line breaks as paragraph breaks; "$" of the text is doubled for the markup, the
# machine spelling of the Greek (its beta code) is left out, and each reference to a Strong's
# number becomes the markup's reference tag ("$@R" and the number code, number x 5 + 50000 for
# Greek, in three base-52 letters). Greek and Hebrew words stay in UTF-8 for the builder.
# An entry that the export repeats is taken once. With HEADWORDS=1 the lines are a dictionary's
# instead: the entry's first transliteration<TAB>the number and the article (entries without
# one are left out).
# Usage: awk -v PREFIX=G [-v HEADWORDS=1] -f article-punctuation.awk -f strongs-to-tsv.awk export.imp > lexicon.tsv

function base52(n,    d) {
    d = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
    return substr(d, int(n / 2704) + 1, 1) substr(d, int(n / 52) % 52 + 1, 1) substr(d, n % 52 + 1, 1)
}

# The references whose text is a Strong's number (H or G and up to four digits) as tags.
function reference_tags(t,    out, ref, shown, code) {
    out = ""
    while (match(t, /<ref [^>]*>[GH][0-9]+<\/ref>/)) {
        ref = substr(t, RSTART, RLENGTH)
        shown = ref
        sub(/^<ref [^>]*>/, "", shown)
        sub(/<\/ref>$/, "", shown)
        code = (substr(shown, 2) + (substr(shown, 1, 1) == "G" ? 10000 : 0)) * 5
        out = out substr(t, 1, RSTART - 1)
        if (substr(shown, 2) + 0 >= 1 && substr(shown, 2) + 0 <= 9999)
            out = out "$@R" base52(code)
        else
            out = out shown
        t = substr(t, RSTART + RLENGTH)
    }
    return out t
}

# The entry's TEI elements as style runs and paragraph breaks.
function structure(t,    first, word) {
    # Other renderings (superscript letters of a transliteration) keep their text only.
    while (match(t, /<hi rend="[^ib"][^"]*">[^<]*<\/hi>/)) {
        word = substr(t, RSTART, RLENGTH)
        sub(/^<hi[^>]*>/, "", word)
        sub(/<\/hi>$/, "", word)
        t = substr(t, 1, RSTART - 1) word substr(t, RSTART + RLENGTH)
    }
    gsub(/<orth type="writing">[^<]*<\/orth>/, "", t)
    # The first plain spelling is the headword; the later ones are words of the text.
    for (first = 1; match(t, /<orth>[^<]*<\/orth>/); first = 0) {
        word = substr(t, RSTART + 6, RLENGTH - 13)
        t = substr(t, 1, RSTART - 1) (first ? "$T" word "\004" : word) substr(t, RSTART + RLENGTH)
    }
    gsub(/<orth rend="bold" type="trans">/, "$W", t)
    gsub(/<pron[^>]*>/, "$P", t)
    gsub(/<\/pron>|<\/orth>/, "\004", t)
    gsub(/<def>/, "\003$D", t)
    gsub(/<\/def>|<\/orig>|<\/hi>/, "\004", t)
    gsub(/<orig>/, "$O", t)
    gsub(/<hi rend="italic">/, "$I", t)
    gsub(/<hi rend="bold">/, "$A", t)
    gsub(/<lb\/>/, "\003", t)
    gsub(/<[^>]*>/, "", t)
    gsub(/[ \t\r]+/, " ", t)
    gsub(/[ \003]*\003[ \003]*/, "\003", t)
    sub(/^[ \003]+/, "", t)
    sub(/[ \003]+$/, "", t)
    gsub(/\003/, "$\f", t)
    gsub(/\004/, "$<", t)
    return t
}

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
    gsub(/\$/, "$$", t)
    t = reference_tags(t)
    t = structure(t)
    gsub(/&lt;/, "<", t)
    gsub(/&gt;/, ">", t)
    gsub(/&quot;/, "\"", t)
    gsub(/&apos;/, "'", t)
    gsub(/&amp;/, "\\&", t)
    t = tidy_punctuation(t)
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
