# Turns a tagged module export (entries headed "$$$Book C:V", OSIS markup kept) into the
# inputs of the module builder, with the markup the reader shows:
#   VERSES_OUT  verse lines book<TAB>chapter<TAB>verse<TAB>text; Strong's lemmas become "$@Z"
#               tags glued to their words, footnotes "$@F" tags, titles "$@S" tags at the verse's
#               start (or where they stand once the verse has begun, as an epistle's subscription
#               after its last verse), added words an italic run, the words of Christ a red
#               run; a chapter's first verse opens with "$@C_", followed by the headings of the
#               chapter's verse-0 entry (Psalm 119's first acrostic letter).
#   NOTES_OUT   the footnote ("F<TAB>text") and heading ("S<TAB>text") strings, numbered in order.
#   XREFS_OUT   (optional) one line per cross-reference note: book, chapter, verse, the note's
#               byte position in the verse text (without Strong's tags) and its references.
# Books are numbered from 1 in the reader's order; CHAPTERS and VERSES are the reader's
# versification tables. With STRICT=1 a verse outside them fails the conversion; otherwise
# books the reader does not list and verses outside the tables are skipped and counted.
# Usage: awk -v CHAPTERS=... -v VERSES=... -v VERSES_OUT=... -v NOTES_OUT=... [-v XREFS_OUT=...]
#            [-v STRICT=1] -f imp-tagged-to-tsv.awk export.imp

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
    print "imp-tagged-to-tsv: " message > "/dev/stderr"
    failed = 1
    exit 1
}

function base52(n,    d, s, i) {
    s = ""
    for (i = 0; i < 3; ++i) {
        d = n % 52
        s = substr(letters, d + 1, 1) s
        n = int(n / 52)
    }
    return s
}

function valid_verse(b, c, v) {
    return b >= 1 && b <= 85 && c >= 1 && c <= chapters[b] && v >= 1 && v <= verses[first[b] + c]
}

# Plain text of the export: entities decoded, and no "$", which would start markup.
function plain(text) {
    gsub(/&lt;/, "<", text)
    gsub(/&gt;/, ">", text)
    gsub(/&quot;/, "\"", text)
    gsub(/&apos;/, "'", text)
    gsub(/&amp;/, "\\&", text)
    gsub(/\$/, "", text)
    return text
}

function squeeze(text) {
    gsub(/[ \t\r\n]+/, " ", text)
    sub(/^ /, "", text)
    sub(/ $/, "", text)
    return text
}

function strip_tags(text) {
    gsub(/<[^>]*>/, "", text)
    return squeeze(plain(text))
}

# The book number of a reference's book name, 0 for one the reader does not list.
function reference_book(name) {
    sub(/^See /, "", name)
    sub(/^1 /, "I ", name)
    sub(/^2 /, "II ", name)
    sub(/^3 /, "III ", name)
    if (name == "Psalm")
        name = "Psalms"
    if (name == "Revelation")
        name = "Revelation of John"
    if (name == "Song of Songs")
        name = "Song of Solomon"
    return (name in number) ? number[name] : 0
}

# "Exodus 23:13; Psalm 16:4-6; 5:1,3" in the builder's "B.C.V" form; references outside the
# reader's books or versification are left out.
function convert_references(text,    parts, n, i, piece, book, out, cv, verses_part, items, k, m, ends, e, one, chapter, good, ref) {
    out = ""
    book = 0
    n = split(text, parts, /;/)
    for (i = 1; i <= n; ++i) {
        piece = parts[i]
        gsub(/^[ \t]+|[ \t.]+$/, "", piece)
        if (match(piece, /[0-9]+:[0-9]/)) {
            if (RSTART > 1) {
                book = reference_book(substr(piece, 1, RSTART - 2))
                piece = substr(piece, RSTART)
            }
        } else {
            continue
        }
        if (book == 0)
            continue
        split(piece, cv, ":")
        chapter = cv[1] + 0
        verses_part = substr(piece, length(cv[1]) + 2)
        m = split(verses_part, items, /,/)
        ref = ""
        good = 1
        for (k = 1; k <= m && good; ++k) {
            e = split(items[k], ends, /-/)
            one = book "." chapter "." (ends[1] + 0)
            if (!valid_verse(book, chapter, ends[1] + 0) || e > 2)
                good = 0
            if (e == 2) {
                if (!valid_verse(book, chapter, ends[2] + 0) || ends[2] + 0 < ends[1] + 0)
                    good = 0
                one = one "-" book "." chapter "." (ends[2] + 0)
            }
            ref = ref (k > 1 ? "," : "") one
        }
        if (good && ref != "")
            out = out (out == "" ? "" : ";") ref
    }
    return out
}

# A footnote's tag, its text written to the strings; nothing for an empty note.
function footnote_tag(body,    note) {
    gsub(/<reference[^>]*annotateRef[^>]*>[^<]*<\/reference>/, "", body)
    note = strip_tags(body)
    if (note == "")
        return ""
    print "F\t" note > NOTES_OUT
    return "$@F" base52(footnotes++)
}

# A title's text: its footnotes become footnote tags inside the heading, its cross-reference
# notes are left out.
function title_text(body,    out, at, stop, note, tags, k, n) {
    out = ""
    n = 0
    while ((at = index(body, "<note")) > 0) {
        out = out substr(body, 1, at - 1)
        body = substr(body, at)
        stop = index(body, "</note>")
        note = stop ? substr(body, 1, stop - 1) : body
        body = stop ? substr(body, stop + 7) : ""
        if (note !~ /^<note[^>]*crossReference/) {
            sub(/^<note[^>]*>/, "", note)
            tags[++n] = footnote_tag(note)
            out = out "\002"
        }
    }
    out = strip_tags(out body)
    for (k = 1; k <= n; ++k)
        sub(/\002/, tags[k], out)
    return out
}

# True when converted markup holds text beyond tags and style codes.
function has_text(markup) {
    gsub(/\$@[A-Za-z_][A-Za-z_][A-Za-z_][A-Za-z_]/, "", markup)
    gsub(/\$./, "", markup)
    gsub(/[ \t\001]/, "", markup)
    return markup != ""
}

# The verse's markup, the tags of the export turned into the reader's.
function convert(raw,    out, heads, rest, at, close_at, tag, name, body, lemmas, pending, n, i, code, num, suffix, note, refs, red, quotes) {
    out = ""
    heads = ""
    pending = ""
    quotes = 0
    xref_count = 0
    rest = raw
    while ((at = index(rest, "<")) > 0) {
        out = out plain(substr(rest, 1, at - 1))
        rest = substr(rest, at)
        close_at = index(rest, ">")
        if (close_at == 0)
            break
        tag = substr(rest, 1, close_at)
        rest = substr(rest, close_at + 1)
        name = tag
        sub(/^<\/?/, "", name)
        sub(/[ \/>].*/, "", name)
        if (tag ~ /^<note/) {
            close_at = index(rest, "</note>")
            body = close_at ? substr(rest, 1, close_at - 1) : rest
            rest = close_at ? substr(rest, close_at + 7) : ""
            if (tag ~ /crossReference/) {
                gsub(/<reference[^>]*annotateRef[^>]*>[^<]*<\/reference>/, "", body)
                refs = convert_references(strip_tags(body))
                if (refs != "") {
                    xref_refs[++xref_count] = refs
                    out = out "\001"
                }
            } else {
                out = out footnote_tag(body)
                # The note took the space before a word that follows it directly.
                if (rest ~ /^<w[ >]/ || rest ~ /^[A-Za-z]/)
                    out = out " "
            }
        } else if (tag ~ /^<title/ && tag !~ /\/>$/) {
            close_at = index(rest, "</title>")
            body = close_at ? substr(rest, 1, close_at - 1) : rest
            rest = close_at ? substr(rest, close_at + 8) : ""
            note = title_text(body)
            if (note != "") {
                print "S\t" note > NOTES_OUT
                if (!has_text(out))
                    heads = heads "$@S" base52(headings++)
                else
                    out = out "$@S" base52(headings++)
            }
        } else if (name == "w" && substr(tag, 2, 1) != "/") {
            pending = ""
            if (match(tag, /lemma="[^"]*"/)) {
                lemmas = substr(tag, RSTART + 7, RLENGTH - 8)
                n = split(lemmas, code, / /)
                for (i = 1; i <= n; ++i) {
                    if (!match(code[i], /^strong:[HG][0-9]+[a-d]?$/))
                        continue
                    num = substr(code[i], 9) + 0
                    suffix = index("abcd", substr(code[i], length(code[i])))
                    if (substr(code[i], 8, 1) == "G")
                        num += 10000
                    if (num >= 1 && num < 20000)
                        pending = pending "$@Z" base52(num * 5 + suffix)
                }
            }
        } else if (tag == "</w>") {
            out = out pending
            pending = ""
        } else if (name == "transChange") {
            out = out (substr(tag, 2, 1) == "/" ? "$<" : "$I")
        } else if (name == "q" && tag !~ /\/>$/) {
            # Only a quotation that opened a red run closes one.
            if (substr(tag, 2, 1) != "/") {
                red[++quotes] = tag ~ /who="Jesus"/
                if (red[quotes])
                    out = out "$J"
            } else if (quotes > 0 && red[quotes--]) {
                out = out "$<"
            }
        }
    }
    return heads squeeze(out plain(rest))
}

# Where each placeholder stands, counted in the module's 8-bit bytes without Strong's tags;
# the placeholders are taken out of the text.
function place_markers(text,    i, c, counted, out, k) {
    counted = 0
    out = ""
    k = 0
    for (i = 1; i <= length(text); ++i) {
        c = substr(text, i, 1)
        if (c == "$" && substr(text, i, 3) == "$@Z") {
            out = out substr(text, i, 6)
            i += 5
            continue
        }
        if (c == "\001") {
            xref_position[++k] = counted
            continue
        }
        out = out c
        if (!(c in continuation))
            ++counted
    }
    return out
}

function flush(    text, k) {
    if (book == 0)
        return
    text = convert(pending_text)
    # A chapter's verse-0 entry holds headings of its first verse.
    if (verse == 0) {
        gsub(/\001/, "", text)
        chapter_heads[book "." chapter] = text
        book = 0
        return
    }
    if (verse == 1)
        text = "$@C_" chapter_heads[book "." chapter] text
    text = place_markers(text)
    print book "\t" chapter "\t" verse "\t" text > VERSES_OUT
    if (XREFS_OUT != "")
        for (k = 1; k <= xref_count; ++k)
            print book "\t" chapter "\t" verse "\t" xref_position[k] "\t" xref_refs[k] > XREFS_OUT
    ++written
    book = 0
}

BEGIN {
    letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
    names = "Genesis|Exodus|Leviticus|Numbers|Deuteronomy|Joshua|Judges|Ruth|I Samuel|II Samuel|I Kings|II Kings|" \
            "I Chronicles|II Chronicles|Ezra|Nehemiah|Esther|Job|Psalms|Proverbs|Ecclesiastes|Song of Solomon|" \
            "Isaiah|Jeremiah|Lamentations|Ezekiel|Daniel|Hosea|Joel|Amos|Obadiah|Jonah|Micah|Nahum|Habakkuk|" \
            "Zephaniah|Haggai|Zechariah|Malachi|Matthew|Mark|Luke|John|Acts|Romans|I Corinthians|II Corinthians|" \
            "Galatians|Ephesians|Philippians|Colossians|I Thessalonians|II Thessalonians|I Timothy|II Timothy|" \
            "Titus|Philemon|Hebrews|James|I Peter|II Peter|I John|II John|III John|Jude|Revelation of John"
    count = split(names, list, "|")
    for (i = 1; i <= count; ++i)
        number[list[i]] = i
    for (i = 128; i < 192; ++i)
        continuation[sprintf("%c", i)] = 1
    if (load_table(CHAPTERS, chapters) != 85)
        fail("the chapters table " CHAPTERS " does not hold 85 books")
    if (load_table(VERSES, verses) != 1405)
        fail("the verses table " VERSES " does not hold 1405 chapters")
    first[1] = 0
    for (b = 2; b <= 85; ++b)
        first[b] = first[b - 1] + chapters[b - 1]
    printf "" > NOTES_OUT
    if (XREFS_OUT != "")
        printf "" > XREFS_OUT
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
    if (cv[1] == 0)
        next
    if (!(name in number)) {
        if (STRICT)
            fail("line " NR ": unknown book " name)
        ++skipped
        next
    }
    b = number[name]
    if (cv[2] == 0 ? !valid_verse(b, cv[1] + 0, 1) : !valid_verse(b, cv[1] + 0, cv[2] + 0)) {
        if (STRICT)
            fail("line " NR ": " key " lies outside the versification")
        ++skipped
        next
    }
    book = b
    chapter = cv[1] + 0
    verse = cv[2] + 0
    pending_text = ""
    next
}

book && NF {
    pending_text = pending_text == "" ? $0 : pending_text " " $0
}

END {
    if (failed)
        exit 1
    flush()
    if (written == 0)
        fail("no verses in the export")
    if (skipped)
        print "imp-tagged-to-tsv: " skipped " verses of books or places the reader does not list were left out" > "/dev/stderr"
}
