// The versification tables and the arithmetic between verse indexes and book, chapter and verse.
#include "content/references/Versification.h"

#include <algorithm>
#include <iterator>

#include "PAL/system/MemBlock.h"
#include "PAL/system/ResourceAccess.h"
#include "content/references/BookTableView.h"

namespace {

// Loads five fixed-size tables once, in the constructor, and answers questions about books,
// chapters and verses from them. Load adds up the per-book counts into running totals; BookOfVerse
// bisects these and SplitVerseIndex then walks the chapters of that one book, while VerseIndex
// goes the opposite way. Books, chapters and verses count from 0, and 0xFFFF means none. The walks
// through books and verses also need a text's book table, which decides the order and the sections
// present. The translation code changes chapter lengths only, so it must be set before indexes are
// split or built for that text.
constexpr u32 kVersesTableType = 0x42565F49;    // 'BV_I'
constexpr u32 kChaptersTableType = 0x42565F42;  // 'BV_B'
constexpr u16 kSectionVersesId = 6;
constexpr u16 kBookVersesId = 2;
constexpr u16 kChapterVersesId = 3;
constexpr u16 kBookChaptersId = 1;
constexpr u16 kSectionBooksId = 4;
// The chapter table holds one byte per chapter over all books, so this is both its size in bytes
// and the bound of a global chapter index.
constexpr u16 kChapterTotal = 1405;

// The signed correction is added to the table's verse count: {30, -1} and {31, 1} make global
// chapter 31 begin one verse earlier.
struct ChapterCorrection {
    u16 globalChapter;
    i16 correction;
};

// Chapter boundaries of the 'CJBb' translation: verses move between neighbouring chapters,
// so book totals and verse indexes stay as they are. Sorted by chapter.
constexpr ChapterCorrection kCjbCorrections[] = {
    {30, -1},  {31, 1},   {56, 4},   {57, -4},  {70, 1},   {71, -1},  {94, 7},   {95, -7},  {132, -15}, {133, 15},
    {146, -1}, {147, 1},  {164, -1}, {165, 1},  {174, -1}, {175, 1},  {180, 1},  {181, -1}, {258, -1},  {259, 1},
    {284, -1}, {285, 1},  {294, -14}, {295, 14}, {323, -1}, {324, 1}, {342, 15}, {343, -15}, {367, 1},  {378, -1},
    {379, 1},  {380, -1}, {415, 6},  {416, -6}, {421, -1}, {422, 1},  {437, 1},  {438, -1}, {475, 8},   {476, -8},
    {662, 1},  {663, -1}, {676, -1}, {677, 1},  {686, 1},  {687, -1}, {741, 1},  {742, -1}, {752, 1},   {753, -1},
    {774, 1},  {775, -1}, {821, -5}, {822, 5},  {852, 3},  {853, -3}, {854, -1}, {855, 1},  {862, -2},  {863, 2},
    {872, -1}, {873, 1},  {874, -1}, {875, 1},  {877, -5}, {878, 5},  {889, -1}, {890, 1},  {896, 1},   {897, -1},
    {900, -1}, {901, 1},  {911, -4}, {912, 4},
};

// The exact size check is what lets the other methods index the tables by constant bounds. On a
// wrong size the handle stays with the caller, whose destructor releases it.
const u8* LoadTable(u32 type, u16 id, u32 wantedSize, u32* handle)
{
    const void* data = DmGetResource(type, id, handle);
    if (!data || GetResourceSize(*handle) != wantedSize)
        return nullptr;
    return static_cast<const u8*>(data);
}

// A native copy of a big-endian u16 table in a size-prefixed block; the resource is released.
u16* ConvertWordTable(const u8* bytes, u32 size, u32* handle)
{
    auto* words = static_cast<u16*>(MemBlockNew(size));
    if (!words)
        return nullptr;
    // The high byte comes first: bytes 0x12, 0x34 become 0x1234 whatever the platform's byte
    // order.
    for (u32 i = 0; i < size / 2; ++i)
        words[i] = static_cast<u16>(bytes[2 * i] << 8 | bytes[2 * i + 1]);
    // Released only after the copy, since bytes points into the resource. The zeroed handle keeps
    // the destructor from releasing it again; when the allocation fails, the handle stays set for
    // the destructor.
    DmReleaseResource(*handle);
    *handle = 0;
    return words;
}

}  // namespace

Versification::Versification() { m_loaded = Load(); }

// Works on the raw arrays, because m_loaded is still false here and the guarded accessors would
// return 0.
bool Versification::Load()
{
    const u8* sectionVerses = LoadTable(kVersesTableType, kSectionVersesId, 2 * kSectionCount, &m_sectionVersesHandle);
    const u8* bookVerses = LoadTable(kVersesTableType, kBookVersesId, 2 * kBookCount, &m_bookVersesHandle);
    m_chapterVerses = LoadTable(kChaptersTableType, kChapterVersesId, kChapterTotal, &m_chapterVersesHandle);
    m_bookChapters = LoadTable(kChaptersTableType, kBookChaptersId, kBookCount, &m_bookChaptersHandle);
    m_sectionBooks = LoadTable(kChaptersTableType, kSectionBooksId, kSectionCount, &m_sectionBooksHandle);
    if (!sectionVerses || !bookVerses || !m_chapterVerses || !m_bookChapters || !m_sectionBooks)
        return false;
    // Must come before the conversion below, which releases this resource and zeroes its handle.
    m_bookCount = static_cast<u16>(GetResourceSize(m_bookVersesHandle) / 2);
    m_sectionVerses = ConvertWordTable(sectionVerses, 2 * kSectionCount, &m_sectionVersesHandle);
    m_bookVerses = ConvertWordTable(bookVerses, 2 * kBookCount, &m_bookVersesHandle);
    if (!m_sectionVerses || !m_bookVerses)
        return false;
    // Entry b + 1 is where book b ends and the next one starts, so books of 10 and 20 verses give
    // 0, 10, 30. The last entry is the total, which BookOfVerse needs as the end of the last book.
    for (u16 b = 0; b < kBookCount; ++b) {
        m_bookStarts[b + 1] = static_cast<u16>(m_bookStarts[b] + m_bookVerses[b]);
        m_bookFirstChapters[b + 1] = static_cast<u16>(m_bookFirstChapters[b] + m_bookChapters[b]);
    }
    return true;
}

// The two word tables are own copies, while the three byte tables are read straight from their
// resources, so those handles are held until now.
Versification::~Versification()
{
    MemBlockFree(m_sectionVerses);
    MemBlockFree(m_bookVerses);
    for (u32 handle : {m_sectionVersesHandle, m_bookVersesHandle, m_chapterVersesHandle, m_bookChaptersHandle,
                       m_sectionBooksHandle})
        if (handle)
            DmReleaseResource(handle);
}

u16 Versification::ChaptersInBook(u16 book) const { return m_loaded && book < kBookCount ? m_bookChapters[book] : 0; }

u16 Versification::VersesInBook(u16 book) const { return m_loaded && book < kBookCount ? m_bookVerses[book] : 0; }

u16 Versification::VersesInSection(u16 section) const
{
    return m_loaded && section < kSectionCount ? m_sectionVerses[section] : 0;
}

// The chapter is not checked against the book; one past its end gives a chapter of a following
// book. VersesInGlobalChapter answers 0 for the 0xFFFF returned here.
u16 Versification::GlobalChapterIndex(u16 book, u16 chapter) const
{
    if (!m_loaded || book >= kBookCount)
        return 0xFFFF;
    return static_cast<u16>(m_bookFirstChapters[book] + chapter);
}

u16 Versification::VersesInGlobalChapter(u16 globalChapter) const
{
    if (!m_loaded || globalChapter >= kChapterTotal)
        return 0;
    int verses = m_chapterVerses[globalChapter];
    if (m_translationCode == kCjbTranslation) {
        // The bisection finds the first correction at or after the chapter and relies on the list
        // being sorted; the equality test then rejects chapters that have no correction.
        const auto* found = std::lower_bound(std::begin(kCjbCorrections), std::end(kCjbCorrections), globalChapter,
                                             [](const ChapterCorrection& c, u16 g) { return c.globalChapter < g; });
        if (found != std::end(kCjbCorrections) && found->globalChapter == globalChapter)
            verses += found->correction;
    }
    return static_cast<u16>(verses);
}

u8 Versification::VersesInChapter(u16 book, u16 chapter) const
{
    if (chapter >= ChaptersInBook(book))
        return 0;
    return static_cast<u8>(VersesInGlobalChapter(GlobalChapterIndex(book, chapter)));
}

::VerseIndex Versification::VerseIndex(u16 book, u16 chapter, u16 verse) const
{
    // Also covers a bad book and unloaded tables, for which ChaptersInBook is 0.
    if (chapter >= ChaptersInBook(book))
        return kNoVerse;
    // The verse itself is not checked: one beyond the chapter's end runs on into the next chapter.
    // In a book starting at 100 whose first chapter has 31 verses, chapter 1, verse 2 gives 100 +
    // 2 + 31 = 133.
    u16 index = static_cast<u16>(BookStart(book) + verse);
    u16 global = m_bookFirstChapters[book];
    for (u16 c = 0; c < chapter; ++c)
        index = static_cast<u16>(index + VersesInGlobalChapter(static_cast<u16>(global + c)));
    return index;
}

u16 Versification::SplitVerseIndex(::VerseIndex verse, u16* book, u16* chapter, u16* verseInChapter) const
{
    *book = *chapter = *verseInChapter = 0xFFFF;
    if (!m_loaded)
        return 0;
    const u16 b = BookOfVerse(verse);
    if (b >= kBookCount)
        return 0;
    u16 rest = static_cast<u16>(verse - BookStart(b));
    const u16 global = m_bookFirstChapters[b];
    // The chapter walk stays inside the book, so a table whose chapters fall short of the
    // book's total ends at the book's last chapter instead of running into the next book.
    u16 c = 0;
    u16 last = static_cast<u16>(m_bookChapters[b] ? m_bookChapters[b] - 1 : 0);
    u16 count = VersesInGlobalChapter(global);
    // With chapters of 31 and 25 verses, a rest of 33 passes the first chapter and leaves chapter
    // 1, verse 2. A rest equal to the count already belongs to the next chapter.
    while (c < last && rest >= count) {
        rest = static_cast<u16>(rest - count);
        ++c;
        count = VersesInGlobalChapter(static_cast<u16>(global + c));
    }
    *book = b;
    *chapter = c;
    *verseInChapter = rest;
    return count;
}

u16 Versification::BookOfVerse(::VerseIndex verse) const
{
    if (!m_loaded)
        return 0xFFFF;
    // The first book that ends after the verse.
    const auto* ends = m_bookStarts.data() + 1;
    // With book ends 10 and 30, verse 9 gives book 0 and verse 10 gives book 1. A book without
    // verses ends where it starts and is never returned.
    const u16 b = static_cast<u16>(std::upper_bound(ends, ends + kBookCount, verse) - ends);
    return b < kBookCount ? b : 0xFFFF;
}

u16 Versification::ChapterOfVerse(::VerseIndex verse) const
{
    u16 book, chapter, inChapter;
    SplitVerseIndex(verse, &book, &chapter, &inChapter);
    return chapter;
}

u16 Versification::VerseInChapter(::VerseIndex verse) const
{
    u16 book, chapter, inChapter;
    SplitVerseIndex(verse, &book, &chapter, &inChapter);
    return inChapter;
}

SectionPosition Versification::SectionOfVerse(::VerseIndex verse) const
{
    u16 rest = verse;
    u16 section = 0;
    // Unloaded tables make every section 0 verses long, so the loop runs through them all and
    // reports no section.
    while (section < kSectionCount && rest >= VersesInSection(section)) {
        rest = static_cast<u16>(rest - VersesInSection(section));
        ++section;
    }
    if (section == kSectionCount)
        return {0xFFFF, 0xFFFF};
    return {section, rest};
}

u16 Versification::SectionIndexOfVerse(::VerseIndex verse) const { return SectionOfVerse(verse).section; }

u16 Versification::SectionOfBook(u16 book) const
{
    if (!m_loaded)
        return 0xFFFF;
    // Takes off the book count of each section passed: with sections of 5 and 3 books, book 6
    // leaves 1 and lies in section 1.
    u16 rest = book;
    for (u16 section = 0; section < kSectionCount; ++section) {
        if (rest < m_sectionBooks[section])
            return section;
        rest = static_cast<u16>(rest - m_sectionBooks[section]);
    }
    return 0xFFFF;
}

// Without a book table (no Bible open) no book has text: the walks over the books find none.
bool Versification::TextHasBookSection(BookTable bookTable, u16 book) const
{
    // The answer is per section: all books of a section share it. The 0xFFFF of an unknown book
    // fails the section test before the table is read.
    u16 section = book < kBookCount ? SectionOfBook(book) : 0xFFFF;
    return bookTable && section < kSectionCount &&
           bookTable.SectionFirstString(section) != 0;
}

u16 Versification::FirstBook(BookTable bookTable) const
{
    u16 best = kNoBook;
    for (u16 book = 0; book < kBookCount; ++book) {
        if (!TextHasBookSection(bookTable, book))
            continue;
        // The strict comparison keeps the lower book number when two share an order.
        if (best == kNoBook || bookTable.DisplayOrder(book) < bookTable.DisplayOrder(best))
            best = book;
    }
    return best;
}

u16 Versification::NextBook(BookTable bookTable, u16 book) const
{
    if (!bookTable || book >= booktable::kEntryCount)
        return kNoBook;
    // Orders may have gaps, so each higher order is tried in turn until one belongs to a book the
    // text has.
    for (u16 order = static_cast<u16>(bookTable.DisplayOrder(book) + 1); order <= kBookCount; ++order) {
        for (u16 b = 0; b < booktable::kEntryCount; ++b) {
            if (bookTable.DisplayOrder(b) != order)
                continue;
            if (TextHasBookSection(bookTable, b))
                return b;
            // Only the first entry with this order counts; if the text lacks its book, the walk
            // goes on to the next order.
            break;
        }
    }
    return kNoBook;
}

u16 Versification::PreviousBook(BookTable bookTable, u16 book) const
{
    if (!bookTable || book >= booktable::kEntryCount)
        return kNoBook;
    // The order is signed so that it can fall below 0 and end the loop; a book of order 0 has no
    // predecessor.
    for (int order = bookTable.DisplayOrder(book) - 1; order >= 0; --order) {
        for (u16 b = 0; b < booktable::kEntryCount; ++b) {
            if (bookTable.DisplayOrder(b) != order)
                continue;
            if (TextHasBookSection(bookTable, b))
                return b;
            break;
        }
    }
    return kNoBook;
}

u16 Versification::BooksInDisplayOrder(BookTable bookTable, u16* books) const
{
    // NextBook's walk in one pass: the first entry that holds each order comes next, where
    // the text has its book.
    const u16 first = FirstBook(bookTable);
    if (first == kNoBook)
        return 0;
    std::array<u16, kBookCount + 1> holders;
    holders.fill(kNoBook);
    for (u16 b = 0; b < booktable::kEntryCount; ++b) {
        const u8 order = bookTable.DisplayOrder(b);
        // The bound keeps the write inside the array, and the empty test keeps the first entry of
        // an order, as NextBook does.
        if (order <= kBookCount && holders[order] == kNoBook)
            holders[order] = b;
    }
    u16 count = 0;
    books[count++] = first;
    for (u16 order = static_cast<u16>(bookTable.DisplayOrder(first) + 1); order <= kBookCount; ++order)
        if (holders[order] != kNoBook && TextHasBookSection(bookTable, holders[order]))
            books[count++] = holders[order];
    return count;
}

::VerseIndex Versification::FirstVerse(BookTable bookTable) const
{
    u16 book = FirstBook(bookTable);
    return book == kNoBook ? kNoVerse : VerseIndex(book, 0, 0);
}

::VerseIndex Versification::NextVerse(BookTable bookTable, ::VerseIndex verse) const
{
    u16 book, chapter, inChapter;
    u16 count = SplitVerseIndex(verse, &book, &chapter, &inChapter);
    // SplitVerseIndex reports a verse outside all books as 0xFFFF, the same value as kNoBook;
    // kNoVerse itself ends here too.
    if (book == kNoBook)
        return kNoVerse;
    if (inChapter + 1 < count)
        return static_cast<u16>(verse + 1);
    if (chapter + 1 < ChaptersInBook(book))
        return VerseIndex(book, static_cast<u16>(chapter + 1), 0);
    // The next book in display order need not follow in index order, so its start is looked up
    // instead of adding 1.
    u16 next = NextBook(bookTable, book);
    return next == kNoBook ? kNoVerse : VerseIndex(next, 0, 0);
}

::VerseIndex Versification::PreviousVerse(BookTable bookTable, ::VerseIndex verse) const
{
    u16 book, chapter, inChapter;
    SplitVerseIndex(verse, &book, &chapter, &inChapter);
    if (book == kNoBook)
        return kNoVerse;
    // Indexes run on without gaps inside a book, so stepping back over a chapter border is also
    // just 1 less.
    if (inChapter > 0 || chapter > 0)
        return static_cast<u16>(verse - 1);
    u16 previous = PreviousBook(bookTable, book);
    if (previous == kNoBook)
        return kNoVerse;
    u16 lastChapter = static_cast<u16>(ChaptersInBook(previous) - 1);
    // Start of the last chapter plus its length, less 1: a chapter starting at 100 with 20 verses
    // ends at 119.
    return static_cast<u16>(VerseIndex(previous, lastChapter, 0) + VersesInChapter(previous, lastChapter) - 1);
}
