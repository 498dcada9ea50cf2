# Turns the export of a topical dictionary (entries headed "$$$TOPIC", each a line of marked-up
# text whose "<lb/>" breaks start the subtopics) into the dictionary builder's lines:
# headword<TAB>article. The article keeps each subtopic as a paragraph of its own ("$" and a form
# feed in the markup), led by a bullet where the export marks it with an arrow; its references
# stay as the export writes them ("Ex 6:16-20"). A topic the export holds twice gets one article,
# its texts in export order. A "$" of the text is doubled for the markup.
# Usage: awk -f article-punctuation.awk -f naves-to-dictionary.awk export.imp > dictionary.tsv

function article(t) {
    gsub(/\$/, "$$", t)
    gsub(/<lb\/>|<item>/, "\003", t)
    gsub(/<[^>]*>/, "", t)
    gsub(/&lt;/, "<", t)
    gsub(/&gt;/, ">", t)
    gsub(/&quot;/, "\"", t)
    gsub(/&apos;/, "'", t)
    gsub(/&amp;/, "\\&", t)
    gsub(/→/, "•", t)
    gsub(/[ \t\r]+/, " ", t)
    gsub(/[ \003]*\003[ \003]*/, "\003", t)
    sub(/^[ \003]+/, "", t)
    sub(/[ \003]+$/, "", t)
    gsub(/\003/, "$\f", t)
    return tidy_punctuation(t)
}

/^\$\$\$/ {
    topic = substr($0, 4)
    sub(/[ \t\r]+$/, "", topic)
    next
}

topic != "" {
    text = article($0)
    if (text != "") {
        if (!(topic in articles))
            order[++count] = topic
        articles[topic] = topic in articles ? articles[topic] "$\f" text : text
    }
    topic = ""
}

END {
    for (i = 1; i <= count; ++i)
        print order[i] "\t" articles[order[i]]
}
