// Display text, expansion, counts and comparisons of packed reference lists.
#include "content/references/ReferenceFormatter.h"

#include <cstring>

#include "PAL/system/MemBlock.h"
#include "content/references/BookTableView.h"
#include "content/references/MarkupNumbers.h"
#include "content/references/PackedReference.h"
#include "content/references/Versification.h"

namespace {

// Turns packed reference lists into display text or verse arrays and answers whether they cover a
// verse or equal each other. List operations go from reference to reference with NextReference,
// which relies on the list being terminated. FormatList reserves a fixed number of bytes per unit
// and lets FormatOne write through Output, while FormatState carries the last verse along so that
// an unchanged book or chapter is not repeated. ExpandList counts first and then fills, both
// through VisitReferenceVerses. Results are new blocks handed over to the caller.
constexpr char kNotAvailable[] = "N/A reference.";
constexpr u32 kNotAvailableLength = sizeof kNotAvailable - 1;
// Longest text of one unit: "$I", a full name, a blank, chapter label, ':', verse,
// separator, "$<" and "; " stay within this.
constexpr u32 kBytesPerUnit = 44;
constexpr u16 kThirdSection = 2;

// The next reference after the one at unit, or null after the list's last.
const u8* NextReference(const u8* unit)
{
    // The kind of the reference's last unit decides: ';' means that another reference follows,
    // while an end, whole-chapter or introduction unit closes the list.
    u32 length = ReferenceLength(unit);
    return UnitKind(unit + length - kUnitSize) == kReferenceEnd ? unit + length : nullptr;
}

u32 UnitCount(const u8* start, u32 bytes) { return start ? bytes / kUnitSize : 0; }

}  // namespace

// Writes into a block of fixed capacity; text that would not fit is dropped, never written
// past the block.
struct ReferenceFormatter::Output {
    u8* begin;
    u8* cursor;
    u8* end;

    void Put(const void* bytes, u32 count)
    {
        if (count > static_cast<u32>(end - cursor))
            count = static_cast<u32>(end - cursor);
        std::memcpy(cursor, bytes, count);
        cursor += count;
    }
    void Put(char c) { Put(&c, 1); }
    void PutText(const char* text) { Put(text, static_cast<u32>(std::strlen(text))); }
    // A name field up to its NUL, never beyond its width.
    void PutField(const char* field, u32 width) { Put(field, static_cast<u32>(strnlen(field, width))); }
    template <typename Append>
    void PutNumber(Append append)
    {
        // Eight bytes are enough because the numbers written here are at most 65535 + 1, five
        // digits.
        u8 digits[8];
        u8* p = digits;
        append(&p);
        Put(digits, static_cast<u32>(p - digits));
    }
    u32 Length() const { return static_cast<u32>(cursor - begin); }
};

struct ReferenceFormatter::FormatState {
    // 0xFFFF means that no reference has been handled yet, so the first one names its book and
    // chapter.
    u16 previousVerse = 0xFFFF;
};

// Without a book table (no Bible is open to name the books) every section lacks its text and
// every reference is hidden: a list then reads as not available.
bool ReferenceFormatter::IsSectionLacking(BookTable bookTable, u16 verse) const
{
    u16 section = m_versification->SectionIndexOfVerse(verse);
    // The tests run in this order because the table can be read only when it is there, and only at
    // a section index within its words.
    return !bookTable || section >= kSectionCount || bookTable.SectionFirstString(section) == 0;
}

bool ReferenceFormatter::IsReferenceHidden(BookTable bookTable, const u8* unit) const
{
    u16 verse = ReadVerseIndex(unit);
    // Hiding is narrower than lacking: it takes the third section, no first string for it and text
    // variant 0. References lacking for other reasons are still written, but marked.
    return !bookTable || (m_versification->SectionIndexOfVerse(verse) == kThirdSection &&
                          IsSectionLacking(bookTable, verse) && bookTable.TextVariant() == 0);
}

bool ReferenceFormatter::IsListNotAvailable(BookTable bookTable, const u8* list) const
{
    if (IsEmptyList(list))
        return true;
    for (const u8* unit = list; unit; unit = NextReference(unit))
        if (!IsReferenceHidden(bookTable, unit))
            return false;
    return true;
}

bool ReferenceFormatter::IsListOutsideText(BookTable bookTable, const u8* list) const
{
    if (IsEmptyList(list))
        return true;
    // Looks at the first verse of each reference only. A list can count as outside the text here
    // and still be formatted, since FormatList asks whether its references are hidden, not whether
    // their sections are lacking.
    for (const u8* unit = list; unit; unit = NextReference(unit))
        if (!IsSectionLacking(bookTable, ReadVerseIndex(unit)))
            return false;
    return true;
}

// Writes the reference at *cursor and moves the cursor to the next one, or to null after the last.
// The cursor moves on even when the reference is hidden and nothing is written.
void ReferenceFormatter::FormatOne(BookTable bookTable, const u8** cursor, bool fullNames, FormatState* state,
                                   Output* out) const
{
    const u8* unit = *cursor;
    *cursor = NextReference(unit);
    if (IsReferenceHidden(bookTable, unit)) {
        u32 length = ReferenceLength(unit);
        state->previousVerse = ReadVerseIndex(unit + length - kUnitSize);
        return;
    }
    bool marked = IsSectionLacking(bookTable, ReadVerseIndex(unit));
    // Opens the mark that "$<" closes at the end; both depend on the same flag, so they stay
    // paired.
    if (marked)
        out->PutText("$I");
    const BookTable table = bookTable;
    u16 variant = table.TextVariant();
    u8 kind = UnitKind(unit);
    // These kinds are a reference of a single unit. They use the full book name whatever fullNames
    // says.
    if (kind == kWholeChapter || kind == kIntroduction) {
        u16 verse = ReadVerseIndex(unit);
        u16 book, chapter, inChapter;
        m_versification->SplitVerseIndex(verse, &book, &chapter, &inChapter);
        // A verse beyond the tables names no book and no chapter to write.
        if (book != kNoBook) {
            out->PutField(table.FullName(book), booktable::kFullNameWidth);
            if (kind == kWholeChapter) {
                out->Put(' ');
                out->PutNumber([&](u8** p) { AppendChapterLabel(variant, p, book, chapter); });
            } else {
                out->PutText(" introduction");
            }
        }
        state->previousVerse = verse;
    } else {
        u16 previousBook = 0xFFFF, previousChapter = 0xFFFF, previousInChapter;
        // The previous place is split only if there is one; otherwise the 0xFFFF values stay, so
        // that book and chapter count as changed.
        if (state->previousVerse != 0xFFFF)
            m_versification->SplitVerseIndex(state->previousVerse, &previousBook, &previousChapter, &previousInChapter);
        // Each turn writes only what differs from the unit before. Verse index 15 of chapter index
        // 2 with kind '-', then index 17 of the same chapter, gives the book name and "3:16-18".
        for (;;) {
            u16 verse = ReadVerseIndex(unit);
            u16 book, chapter, inChapter;
            m_versification->SplitVerseIndex(verse, &book, &chapter, &inChapter);
            bool chapterChanged = chapter != previousChapter;
            if (book != previousBook) {
                // A new book needs its chapter written even if the number is the same, as from
                // chapter 3 of one book to chapter 3 of another.
                chapterChanged = true;
                if (book != kNoBook) {
                    if (fullNames)
                        out->PutField(table.FullName(book), booktable::kFullNameWidth);
                    else
                        out->PutField(table.ShortName(book), booktable::kShortNameWidth);
                    out->Put(' ');
                }
            }
            if (book != kNoBook) {
                if (chapterChanged) {
                    out->PutNumber([&](u8** p) { AppendChapterLabel(variant, p, book, chapter); });
                    out->Put(':');
                }
                out->PutNumber([&](u8** p) { AppendDecimal(p, inChapter + 1); });
            }
            // Kept in the state as well as in the locals, so that the next reference of the list
            // can leave out the same book and chapter.
            state->previousVerse = verse;
            previousBook = book;
            previousChapter = chapter;
            kind = UnitKind(unit);
            if (kind == kListEnd || kind == kReferenceEnd)
                break;
            // The kind byte is itself the separator shown between two verses, such as '-'.
            out->Put(static_cast<char>(kind));
            unit += kUnitSize;
        }
    }
    if (marked)
        out->PutText("$<");
}

char* ReferenceFormatter::FormatList(BookTable bookTable, const u8* list, bool nulTerminate, bool fullNames) const
{
    if (IsListNotAvailable(bookTable, list)) {
        auto* text = static_cast<char*>(MemBlockNew(kNotAvailableLength + 1));
        if (!text)
            return nullptr;
        std::memcpy(text, kNotAvailable, kNotAvailableLength + 1);
        // The NUL is in the block either way; nulTerminate only decides whether the recorded size
        // counts it, 15 against 14.
        MemBlockSetSize(text, kNotAvailableLength + (nulTerminate ? 1 : 0));
        return text;
    }
    // The extra byte allocated below lies beyond Output's end, so the closing NUL has room even
    // when the text fills its capacity. Two units give a capacity of 88 in a block of 89.
    u32 capacity = UnitCount(list, PackedListLength(list)) * kBytesPerUnit;
    auto* text = static_cast<u8*>(MemBlockNew(capacity + 1));
    if (!text)
        return nullptr;
    Output out{text, text, text + capacity};
    FormatState state;
    const u8* cursor = list;
    while (cursor) {
        // The length written so far decides on the separator, not the position in the list, so a
        // list that starts with hidden references does not open with "; ".
        u32 before = out.Length();
        // References the text hides leave no separator behind.
        if (before != 0 && !IsReferenceHidden(bookTable, cursor))
            out.PutText("; ");
        FormatOne(bookTable, &cursor, fullNames, &state, &out);
    }
    u32 length = out.Length();
    text[length] = 0;
    MemBlockSetSize(text, length + (nulTerminate ? 1 : 0));
    return reinterpret_cast<char*>(text);
}

char* ReferenceFormatter::FormatReference(BookTable bookTable, const u8** cursor, bool fullNames) const
{
    // Measured before FormatOne moves the cursor. No NUL is added here, so the block's size is the
    // only sign of where the text ends, and a hidden reference leaves it at 0.
    u32 capacity = UnitCount(*cursor, ReferenceLength(*cursor)) * kBytesPerUnit;
    auto* text = static_cast<u8*>(MemBlockNew(capacity));
    if (!text)
        return nullptr;
    Output out{text, text, text + capacity};
    // A fresh state for each call, so the reference names its book and chapter even when the one
    // before it shared them.
    FormatState state;
    FormatOne(bookTable, cursor, fullNames, &state, &out);
    MemBlockSetSize(text, out.Length());
    return reinterpret_cast<char*>(text);
}

// Counting and expansion share this walk, so a count always fits its expansion, even for a
// range that runs downwards (it gives its two ends only).
template <typename Visit>
u32 ReferenceFormatter::VisitReferenceVerses(const u8* unit, Visit visit) const
{
    u8 kind = UnitKind(unit);
    if (kind == kIntroduction)
        return 0;
    if (kind == kWholeChapter) {
        u16 book, chapter, inChapter;
        u16 verse = ReadVerseIndex(unit);
        // The returned count is used as the number of verses in the chapter. The unit may name any
        // verse of it: for verse 105 at place 4, the walk starts at 101.
        u16 count = m_versification->SplitVerseIndex(verse, &book, &chapter, &inChapter);
        u16 first = static_cast<u16>(verse - inChapter);
        for (u16 i = 0; i < count; ++i)
            visit(static_cast<u16>(first + i));
        return count;
    }
    u32 count = 0;
    for (;; unit += kUnitSize) {
        u16 verse = ReadVerseIndex(unit);
        visit(verse);
        ++count;
        kind = UnitKind(unit);
        if (kind == kListEnd || kind == kReferenceEnd)
            return count;
        if (kind == kRange) {
            u16 next = ReadVerseIndex(unit + kUnitSize);
            // The range's end is left to the next turn of the outer loop: 10 '-' 13 visits 10,
            // then 11 and 12 here, then 13, four in all. The 32-bit counter cannot wrap to 0 after
            // verse 65535.
            for (u32 between = verse + 1u; between < next; ++between, ++count)
                visit(static_cast<u16>(between));
        }
    }
}

u32 ReferenceFormatter::CountListVerses(BookTable bookTable, const u8* list) const
{
    if (IsListOutsideText(bookTable, list))
        return 0;
    u32 count = 0;
    // A verse named by two references counts twice, just as the expansion writes it twice.
    for (const u8* unit = list; unit; unit = NextReference(unit))
        count += VisitReferenceVerses(unit, [](u16) {});
    return count;
}

u16* ReferenceFormatter::ExpandList(BookTable bookTable, const u8* list) const
{
    // Null therefore means either that the list is outside the text or that memory ran out.
    if (IsListOutsideText(bookTable, list))
        return nullptr;
    // The array has no end mark; its length is the block's size at two bytes a verse. This count
    // must come from the same walk as the fill below, which does not check bounds.
    auto* verses = static_cast<u16*>(MemBlockNew(2 * CountListVerses(bookTable, list)));
    if (!verses)
        return nullptr;
    u16* out = verses;
    for (const u8* unit = list; unit; unit = NextReference(unit))
        VisitReferenceVerses(unit, [&](u16 verse) { *out++ = verse; });
    return verses;
}

u16* ReferenceFormatter::ExpandReference(const u8** cursor) const
{
    // The start is kept because the cursor moves on before the allocation, so a caller's loop
    // advances even when null is returned. No book table is asked, so references outside the text
    // are expanded too.
    const u8* unit = *cursor;
    *cursor = NextReference(unit);
    auto* verses = static_cast<u16*>(MemBlockNew(2 * VisitReferenceVerses(unit, [](u16) {})));
    if (!verses)
        return nullptr;
    u16* out = verses;
    VisitReferenceVerses(unit, [&](u16 verse) { *out++ = verse; });
    return verses;
}

bool ReferenceFormatter::ReferenceCovers(const u8* unit, u16 verse) const
{
    u8 kind = UnitKind(unit);
    // An introduction covers the chapter its unit points into, although it expands to no verses.
    // The kNoBook test keeps two verses beyond the tables from matching each other.
    if (kind == kWholeChapter || kind == kIntroduction) {
        u16 book = m_versification->BookOfVerse(ReadVerseIndex(unit));
        return book != kNoBook && book == m_versification->BookOfVerse(verse) &&
               m_versification->ChapterOfVerse(ReadVerseIndex(unit)) == m_versification->ChapterOfVerse(verse);
    }
    for (;; unit += kUnitSize) {
        u16 own = ReadVerseIndex(unit);
        kind = UnitKind(unit);
        // The following unit is read only for a range, which always has one. Verse indexes are
        // compared directly, so a range may cross chapters: 10 '-' 13 covers 12.
        if (own == verse || (kind == kRange && own <= verse && verse <= ReadVerseIndex(unit + kUnitSize)))
            return true;
        if (kind == kListEnd || kind == kReferenceEnd)
            return false;
    }
}

bool ReferenceFormatter::ListContainsVerse(BookTable bookTable, const u8* list, u16 verse) const
{
    if (IsListOutsideText(bookTable, list))
        return false;
    for (const u8* unit = list; unit; unit = NextReference(unit))
        if (ReferenceCovers(unit, verse))
            return true;
    return false;
}

bool ReferenceFormatter::ListsEqual(const u8* a, const u8* b) const
{
    if (!a || !b)
        return !a && !b;
    // Equal lengths let memcmp below read both lists, and equal first kinds let the switch on a
    // speak for b as well.
    u32 length = PackedListLength(a);
    if (length != PackedListLength(b) || UnitKind(a) != UnitKind(b))
        return false;
    u16 bookA = m_versification->BookOfVerse(ReadVerseIndex(a));
    u16 bookB = m_versification->BookOfVerse(ReadVerseIndex(b));
    switch (UnitKind(a)) {
    case kIntroduction:
        // The verse inside the unit is ignored, so introductions of one book are equal wherever in
        // it they point.
        return bookA == bookB;
    case kWholeChapter:
        // Two units naming different verses of the same chapter are equal.
        return bookA == bookB &&
               m_versification->ChapterOfVerse(ReadVerseIndex(a)) == m_versification->ChapterOfVerse(ReadVerseIndex(b));
    default:
        // Other lists must match byte for byte, so the same verses in another order or with other
        // separators are not equal.
        return std::memcmp(a, b, length) == 0;
    }
}

u16 ReferenceFormatter::WriteIntroUnit(u8* dst, u16 book) const
{
    // The unit points to the book's first verse, in its first chapter, and that index is also
    // returned.
    u16 verse = m_versification->VerseIndex(book, 0, 0);
    WriteVerseIndex(verse, dst);
    dst[2] = kIntroduction;
    return verse;
}
