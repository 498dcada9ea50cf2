// The concordance result: the record, its pages and excerpt lines, and the taps on them.
#include "study/concordance/ConcordanceFormatter.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "PAL/system/MemBlock.h"
#include "PAL/system/ResourceAccess.h"
#include "PAL/textview/TextView.h"
#include "content/formatters/MarkupWriter.h"
#include "content/formatters/SheetStyle.h"
#include "content/modules/BibleTextModule.h"
#include "content/modules/ConcordanceModule.h"
#include "content/references/BookTableView.h"
#include "content/references/LocationRecord.h"
#include "content/references/PackedReference.h"
#include "content/references/StripMarkup.h"
#include "study/concordance/SearchExpression.h"

namespace {

// Closes the verse entries of a record. Both expanders test for it before they treat an entry as a
// verse, so no verse index may have this value.
constexpr u16 kEndMark = 0xFFFF;
// Holds the place of a verse that gives no text: an expander takes its two bytes and moves on
// without a phrase check.
constexpr u16 kDroppedMark = 0xFFFE;
constexpr u16 kConcordanceSheet = 6;
constexpr u16 kEstimateLimit = 0xFFFF;
constexpr u16 kLinkKindVerse = 1;
// Behind the end mark the record holds "$" and its NUL; the last expansion takes the "$".
constexpr u16 kEndBytes = 3;
// Room between the lines and the view's scroll bar: the view keeps the bar's width free and
// no more, so a line that fills its width would touch the bar.
constexpr i16 kScrollBarGap = 4;

// Built byte by byte, high byte first, so an entry may start at an odd address, as it does behind
// a notice of odd length. Bytes 01 02 give 258.
u16 EntryAt(const u8* entries, u32 i) { return u16(entries[2 * i] << 8 | entries[2 * i + 1]); }

const char kLineBreak[] = "$\x0c";

// The paragraph style of the view's lines: kept clear of the scroll bar and, for a message
// (flush), without the hanging indent of the result's entries.
void FitParagraphStyle(TextStyle* style, bool flush)
{
    // Moves the left margin to where the first line began and drops the indent, so wrapped lines
    // start below the first one. A margin of 20 with an indent of -12 becomes a margin of 8 with
    // none.
    if (flush && style->leftMarginPresent && style->firstLineIndentPresent) {
        style->leftMargin = i16(style->leftMargin + style->firstLineIndent);
        style->firstLineIndent = 0;
    }
    // The stored right margin counts only when both presence flags are set, otherwise the gap is
    // added to 0. Both flags are then set, as the new margin would not count without them.
    const i16 right = style->marginGroupPresent && style->rightMarginPresent ? style->rightMargin : 0;
    style->rightMargin = i16(right + kScrollBarGap);
    style->marginGroupPresent = style->rightMarginPresent = 1;
}

}  // namespace

// The three pointers are borrowed: the destructor frees only the links' reference lists, so
// context, terms and counter must stay alive while the formatter is in use.
CConcordanceFormatter::CConcordanceFormatter(SearchContext* context, SearchTermList* terms, CMatchCountHost* counter)
    : m_context(context), m_terms(terms), m_counter(counter)
{
}

CConcordanceFormatter::~CConcordanceFormatter() { Clear(); }

// Neither RunSearch nor LoadMessage empties these lists. Links left from an earlier text would
// still answer LinkAt with their old positions.
void CConcordanceFormatter::Clear()
{
    // A LinkEntry holds a plain pointer and has no destructor, so each list must be freed before
    // the array is shortened.
    for (LinkEntry& link : m_links)
        MemBlockFree(link.references);
    m_links.Resize(0);
    m_positions.Resize(0);
}

::BookTable CConcordanceFormatter::BookTable() const { return ResultBookTable(*m_context); }

// The verses are packed as a tag, two bytes for each verse, the end mark, "$" and NUL. Only the
// word look-up is done here. Phrases in the search are checked later, verse by verse, as
// ExpandRecord reaches them, so the count given here can still fall.
void* CConcordanceFormatter::RunSearch(const char* expression, bool* found)
{
    m_recordVerses = 0;
    m_versesConsumed = 0;
    m_bytesProduced = 0;
    *found = false;
    // Stays false until a record is really built, so that each early return below leaves the
    // message styles in force.
    m_showsRecord = false;
    // FindVersesWithAllTerms keeps a flag that is already true, so the cut of an earlier search
    // would otherwise bring its notice into this result.
    m_context->cut = false;
    VerseList verses = nullptr;
    // An expression without terms changes nothing but the text: the count stays as it was.
    if (!EvaluateSearchExpression(*m_context, expression, m_terms, &verses))
        return nullptr;
    const u32 n = VerseCount(verses);
    if (n == 0) {
        m_counter->SetSearchMatchCount(0, false);
        return LoadMessage(kConcordanceNothingFoundText);
    }
    *found = true;
    m_recordVerses = u16(n);
    // Without a phrase to check the count is final at once. With one it is provisional: DropVerse
    // lowers it, and the end of the record makes it final.
    m_counter->SetSearchMatchCount(u16(n), m_terms->hasPhrase == 0);
    // Four bytes of tag, two for each verse, two of end mark, then "$" and NUL: three verses take
    // 14 bytes.
    const u32 recordBytes = 2 * n + 8;
    char* cutNotice = m_context->cut ? LoadStringResource(kConcordanceCutText) : nullptr;
    const u32 noticeBytes = cutNotice ? u32(std::strlen(cutNotice)) : 0;
    // The notice stands in the same text as the record, so both together must fit the view.
    if (recordBytes + noticeBytes > kTextViewMaxBytes) {
        // The view would refuse the record and stay empty; the count stays on the button.
        MemBlockFree(verses);
        MemBlockFree(cutNotice);
        // No expansion will follow to settle the count, so it is declared final here even if the
        // search has a phrase.
        m_counter->SetSearchMatchCount(u16(n), true);
        return LoadMessage(kConcordanceTooManyText);
    }
    MarkupWriter record;
    if (cutNotice)
        record.Append(cutNotice);
    // Excerpts are cut from the Bible's text. Without an open Bible the result falls back to pages
    // of references, whatever the display setting says.
    const bool excerpts = m_display.excerpts && m_context->bible;
    record.Append(excerpts ? "$@VC" : "$@VE");
    for (u32 i = 0; i < n; ++i)
        record.AppendVerseBE(verses[i]);
    record.AppendVerseBE(kEndMark);
    record.AppendByte('$');
    record.AppendByte(0);
    MemBlockFree(verses);
    MemBlockFree(cutNotice);
    m_showsRecord = true;
    return record.Take();
}

void* CConcordanceFormatter::LoadMessage(u16 textID)
{
    m_showsRecord = false;
    return LoadStringResource(textID);
}

// Stops at 0, as the unsigned count would otherwise wrap to 65535. The count stays provisional
// because later entries may fail too.
void CConcordanceFormatter::DropVerse()
{
    const u16 count = m_counter->SearchMatchCount();
    m_counter->SetSearchMatchCount(count ? u16(count - 1) : 0, false);
}

// Keeps the running totals behind the view's guess of how much text is still to come. Dropped
// verses count as consumed, so the average also reflects verses that gave no text.
void CConcordanceFormatter::NoteExpansion(const void* block, u32 verses, u16* estimate)
{
    m_versesConsumed = u16(m_versesConsumed + verses);
    m_bytesProduced += block ? MemBlockSize(block) : 0;
    // The totals are brought up to date before this return, so a call that wants no estimate still
    // counts towards later ones.
    if (!estimate)
        return;
    // Remaining verses times the bytes a verse has taken so far, saturated.
    const u32 remaining = m_recordVerses > m_versesConsumed ? u32(m_recordVerses - m_versesConsumed) : 0;
    // With 100 verses, 20 of them consumed for 500 bytes, the guess is 80 * 500 / 20 = 2000. The
    // product is taken in 64 bits because it can pass 32, and the division is skipped while
    // nothing has been consumed.
    const std::uint64_t bytes = m_versesConsumed ? std::uint64_t(remaining) * m_bytesProduced / m_versesConsumed : 0;
    *estimate = bytes > kEstimateLimit ? kEstimateLimit : u16(bytes);
}

// Runs when an expansion meets the end mark with no verse left to show. It takes the mark and the
// closing "$", settles the count, and returns text only if that count has come down to 0.
void* CConcordanceFormatter::FinalText(u16* consumed)
{
    *consumed = u16(*consumed + kEndBytes);
    const u16 count = m_counter->SearchMatchCount();
    m_counter->SetSearchMatchCount(count, true);
    if (count != 0)
        return nullptr;
    // The phrase check dropped every verse: the view holds the message alone from here. The
    // text has no NUL of its own in the middle of the view's.
    m_showsRecord = false;
    char* text = LoadStringResource(kConcordanceNothingFoundText);
    if (text)
        MemBlockSetSize(text, u32(std::strlen(text)));
    return text;
}

// Serves one tag at a time. The consumed count starts with the two tag letters and the expander
// adds the entries it took. Except at the end, the new text closes with a fresh tag that lands
// right before the untaken entries, which is how the next call finds its place.
void* CConcordanceFormatter::ExpandRecord(const u8* tag, u16* consumed, u16* estimate, u16 tagPosition)
{
    // No tag: the view asks for a text of the formatter's own, and the result view has none.
    if (!tag || !consumed)
        return nullptr;
    *consumed = 0;
    // An unknown tag reports 0 bytes consumed and changes neither the links nor the totals.
    if (tag[0] != 'V' || (tag[1] != 'E' && tag[1] != 'C'))
        return nullptr;
    *consumed = 2;
    u32 verses = 0;
    void* block = tag[1] == 'E' ? ExpandReferencePage(tag + 2, consumed, tagPosition, &verses)
                                : ExpandExcerptLine(tag + 2, consumed, tagPosition, &verses);
    // Must follow the expansion, which sets the number of verses. At the end of the record that
    // number stays 0.
    NoteExpansion(block, verses, estimate);
    return block;
}

// Gathers the matching verses of one book, then writes them as one line and one link. The first
// matching verse of another book ends the page and is left in the record for the next tag.
void* CConcordanceFormatter::ExpandReferencePage(const u8* entries, u16* consumed, u16 tagPosition, u32* verses)
{
    const Versification& versification = *m_context->versification;
    struct Kept {
        VerseIndex verse;
        u16 chapter;
        u16 verseInChapter;
    };
    std::vector<Kept> page;
    u16 pageBook = kNoBook;
    u32 taken = 0;
    bool atEnd = false;
    // Every continue counts its entry as taken, while a break leaves the entry untaken. Dropped
    // and failing verses are thus consumed, but the end mark and the next book's first verse are
    // not.
    for (;; ++taken) {
        const u16 entry = EntryAt(entries, taken);
        if (entry == kEndMark) {
            atEnd = true;
            break;
        }
        if (entry == kDroppedMark)
            continue;
        // A verse that opens the next book is matched here and again on its own page. A failing
        // verse is taken at once, so it lowers the count only once.
        if (!VerseMatchesPhrases(*m_context, entry, m_terms)) {
            DropVerse();
            continue;
        }
        u16 book = 0, chapter = 0, verse = 0;
        versification.SplitVerseIndex(entry, &book, &chapter, &verse);
        if (pageBook == kNoBook)
            pageBook = book;
        else if (book != pageBook)
            break;
        page.push_back({entry, chapter, verse});
    }
    *consumed = u16(*consumed + 2 * taken);
    *verses = taken;
    // Only the end mark can leave the page empty, since a change of book needs a verse already on
    // it. FinalText may therefore take the end bytes.
    if (page.empty())
        return FinalText(consumed);

    const ::BookTable table = BookTable();
    MarkupWriter out;
    out.Append("$n$c");
    if (table && pageBook < booktable::kEntryCount)
        out.AppendField(table.FullName(pageBook), booktable::kFullNameWidth);
    out.Append(" $v");
    // Each verse takes three bytes, its index and a separator. If the block can't be had, the page
    // is still shown but gets no link.
    u8* references = static_cast<u8*>(MemBlockNew(u32(3 * page.size())));
    for (std::size_t i = 0; i < page.size(); ++i) {
        const bool newChapter = i == 0 || page[i].chapter != page[i - 1].chapter;
        if (i > 0)
            out.Append(", ");
        // Noted after the separator, so the position is that of the verse's first digit. LinkAt
        // compares against it exactly.
        m_positions.Append({u16(tagPosition + out.Size()), page[i].verse});
        // The chapter is written only where it changes, and both numbers are stored from 0:
        // chapter 2 verse 15, chapter 2 verse 17 and chapter 3 verse 0 read "3:16, 18, 4:1".
        if (newChapter) {
            out.AppendDecimal(page[i].chapter + 1);
            out.AppendByte(':');
        }
        out.AppendDecimal(page[i].verseInChapter + 1);
        if (references) {
            WriteVerseIndex(page[i].verse, references + 3 * i);
            // Commas part the verses and a 0 ends the list. The line below turns the comma before
            // a new chapter into a semicolon: for i = 2 that is byte 5, the last byte of verse 1's
            // group.
            references[3 * i + 2] = i + 1 == page.size() ? 0 : ',';
            if (i > 0 && newChapter)
                references[3 * i - 1] = ';';
        }
    }
    // Added before the line break and the next tag, so that neither belongs to the link. The array
    // owns the list only if the append succeeds.
    if (references && !m_links.Append({tagPosition, u16(out.Size() - 1), references}))
        MemBlockFree(references);
    if (atEnd) {
        *consumed = u16(*consumed + kEndBytes);
        m_counter->SetSearchMatchCount(m_counter->SearchMatchCount(), true);
    } else {
        out.Append(kLineBreak);
        out.Append("$@VE");
    }
    return out.Take();
}

// Takes a single entry per call, so a verse's text is decompressed only when the view reaches its
// line.
void* CConcordanceFormatter::ExpandExcerptLine(const u8* entries, u16* consumed, u16 tagPosition, u32* verses)
{
    const u16 entry = EntryAt(entries, 0);
    if (entry == kEndMark)
        return FinalText(consumed);
    *consumed = u16(*consumed + 2);
    *verses = 1;
    // Answer for a verse without a line: just the next tag, so the expansion goes on behind it. A
    // verse whose text can't be had ends this way too, but stays in the count.
    MarkupWriter out;
    out.Append("$@VC");
    if (entry == kDroppedMark)
        return out.Take();
    if (!VerseMatchesPhrases(*m_context, entry, m_terms)) {
        DropVerse();
        return out.Take();
    }
    CBibleTextModule* bible = m_context->bible;
    const SectionPosition at = m_context->versification->SectionOfVerse(entry);
    const TextAddress address = bible ? bible->Text().VerseTextAddress({at.section, at.verseInSection}) : TextAddress{};
    // An address of all zeros stands for no text. It is also what a missing Bible yields, so the
    // pointer is not used in that case.
    char* text = address.record || address.offset ? bible->Text().Decompress(address) : nullptr;
    if (!text)
        return out.Take();
    StripMarkup(text);
    char* excerpt = BuildExcerpt(text);
    MemBlockFree(text);

    u16 book = 0, chapter = 0, verse = 0;
    m_context->versification->SplitVerseIndex(entry, &book, &chapter, &verse);
    const ::BookTable table = BookTable();
    MarkupWriter line;
    line.Append("$c");
    if (table && book < booktable::kEntryCount)
        line.AppendField(table.ShortName(book), booktable::kShortNameWidth);
    line.Append(" $v");
    line.AppendDecimal(chapter + 1);
    line.AppendByte(':');
    line.AppendDecimal(verse + 1);
    line.Append("$p - ");
    if (excerpt)
        line.Append(excerpt);
    MemBlockFree(excerpt);
    // Measured before the break and the next tag are added, so the link ends with the excerpt's
    // last byte.
    const u32 lineLength = line.Size();
    line.Append(kLineBreak);
    line.Append("$@VC");
    u8* references = static_cast<u8*>(MemBlockNew(3));
    if (references) {
        WriteChapterUnit(references, entry);
        references[2] = 0;
        if (!m_links.Append({tagPosition, u16(lineLength - 1), references}))
            MemBlockFree(references);
    }
    return line.Take();
}

// Works in three passes: split the text into words with the gaps before them, mark the hits and
// their neighbours, then write what is marked. A text without hits comes out as a lone " ... ".
char* CConcordanceFormatter::BuildExcerpt(const char* text) const
{
    const WordCharTable& wordChars = m_context->WordChars();
    struct Word {
        u32 gap;     // non-word bytes in front
        u32 start;
        u32 length;
        u8 mark;  // 0 hidden, 1 context, 2 hit
    };
    // Sized from the verse itself: a module's per-verse word bound is not trusted.
    std::vector<Word> words;
    const u32 length = u32(std::strlen(text));
    for (u32 i = 0; i <= length;) {
        const u32 gapStart = i;
        while (i < length && !wordChars[u8(text[i])])
            ++i;
        const u32 start = i;
        while (i < length && wordChars[u8(text[i])])
            ++i;
        if (i == start && start == gapStart && !words.empty() && i == length)
            break;
        // Punctuation behind the last word is kept as a word of length 0: "ab, cd." gives "ab",
        // "cd" and an empty word with the gap ".". An empty text also gives one entry, so the list
        // is never empty.
        words.push_back({start - gapStart, start, i - start, 0});
        if (i == length)
            break;
    }
    const u32 before = m_display.wordsBefore, after = m_display.wordsAfter;
    for (u32 w = 0; w < words.size(); ++w) {
        if (words[w].length == 0)
            continue;
        bool hit = false;
        for (i32 t = 0; t < m_terms->count && !hit; ++t)
            hit = WordStartsWithAny(wordChars, m_terms->terms[t].forms, text + words[w].start);
        if (!hit)
            continue;
        // The window is clamped to the text. With two words on each side, a hit at word 1 of 10
        // shows words 0 to 3.
        const u32 first = w > before ? w - before : 0;
        const u32 last = w + after < words.size() ? w + after : u32(words.size() - 1);
        // Only hidden words are raised to context, so a window reaching back over an earlier hit
        // does not take its mark away.
        for (u32 c = first; c <= last; ++c)
            if (words[c].mark == 0)
                words[c].mark = 1;
        words[w].mark = 2;
    }
    MarkupWriter out;
    // Differs from all three marks, so the first word always counts as a change and a hidden
    // beginning gets its " ... ".
    constexpr u8 kNone = 0xFF;
    u8 previous = kNone;
    for (u32 w = 0; w < words.size(); ++w) {
        const u8 mark = words[w].mark;
        // The hit style is closed before the gap is written and opened after it, which leaves the
        // gaps around a hit plain. A run of hits shares one pair, and a run of hidden words gives
        // one " ... ".
        if (mark != previous) {
            if (previous == 2)
                out.Append("$<");
            if (mark == 0)
                out.Append(" ... ");
        }
        // A gap is copied only between two shown words; next to hidden ones the " ... " already
        // parts them.
        if (mark != 0 && w > 0 && words[w - 1].mark != 0)
            out.Append(text + words[w].start - words[w].gap, words[w].gap);
        if (mark != previous && mark == 2)
            out.Append("$R");
        if (mark != 0)
            out.Append(text + words[w].start, words[w].length);
        previous = mark;
    }
    if (previous == 2)
        out.Append("$<");
    out.AppendByte(0);
    return static_cast<char*>(out.Take());
}

const u8* CConcordanceFormatter::StyleForLetter(u8 letter, u16* outFontClass, u16)
{
    // Without an open concordance the language set by an earlier call stays in use.
    if (CConcordanceModule* module = m_context->concordance; module && module->Words().Header())
        m_style.language = module->Words().KeyType();
    u16 entry = 0;
    bool bold = true;
    switch (letter) {
    case 'n':
    case 'p':
        break;
    case 'c':
        entry = 1;
        break;
    case 'v':
        entry = 2;
        break;
    case 'r':
        // The found words' style; a message has none, and the sentence it marks so is not
        // drawn as found words are, which read as links.
        entry = m_showsRecord ? 3 : 0;
        break;
    // Other letters get the base entry with font class 1 and are left out of the bold setting.
    default:
        bold = false;
        if (outFontClass)
            *outFontClass = 1;
        break;
    }
    if (!LoadSheetStyle(kConcordanceSheet, entry, false, &m_style))
        return nullptr;
    if (bold && m_display.bold)
        ForceBoldStyle(&m_style.style);
    // Entry 0 alone carries the view's paragraph layout. Outside a record it is laid out flush,
    // which includes the letter r, mapped to 0 above.
    if (entry == 0)
        FitParagraphStyle(&m_style.style, !m_showsRecord);
    // Points into the formatter's own member, which the next call overwrites.
    return reinterpret_cast<const u8*>(&m_style);
}

// Turns a tap into a location that carries the link's whole reference list, opened at the verse
// tapped or else at the list's first.
LocationRecord* CConcordanceFormatter::LinkAt(CTextView* view, u32* point)
{
    u16 offset = 0, chars = 0;
    i16 rect[4] = {};
    if (!view || !point || !view->HitTest(*point, &offset, rect, &chars))
        return nullptr;
    const LinkEntry* link = nullptr;
    for (const LinkEntry& entry : m_links) {
        // Relies on links being stored by rising position, which holds as long as the record is
        // expanded from front to back.
        if (entry.position > offset)
            break;
        // Both ends belong to the link: position 40 with length 12 covers offsets 40 to 52.
        if (offset <= u32(entry.position) + entry.length) {
            link = &entry;
            break;
        }
    }
    if (!link)
        return nullptr;
    VerseIndex verse = ReadVerseIndex(link->references);
    // Only reference pages note positions. A tap that hits none of them keeps the first verse,
    // which on an excerpt line is the only one.
    for (const ReferencePosition& position : m_positions)
        if (position.position == offset)
            verse = position.verse;
    return LocationRecord::Create(kLinkKindVerse, verse, u16(PackedListLength(link->references)), link->references, "");
}
