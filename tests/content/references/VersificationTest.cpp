// Versification over the program's BV_I and BV_B resources: the tables agree, verse indexes
// split and rebuild at every section and chapter edge, the 'CJBb' boundaries move, and the
// walk through a text's books honours its order and sections.
#include <gtest/gtest.h>

#include <vector>

#include "content/references/Versification.h"
#include "tests/content/references/TestBookTable.h"

namespace {

TEST(Versification, TablesAgreeWithTheirTotals)
{
    Versification v;
    ASSERT_TRUE(v.IsLoaded());
    EXPECT_EQ(v.BookCount(), 85);
    const u16 sectionChapters[3] = {929, 260, 216};
    u32 allVerses = 0;
    for (u16 section = 0; section < 3; ++section) {
        u32 verses = 0, chapters = 0;
        for (u16 book = 0; book < 85; ++book) {
            if (v.SectionOfBook(book) != section)
                continue;
            u32 bookVerses = 0;
            for (u16 c = 0; c < v.ChaptersInBook(book); ++c) {
                EXPECT_GE(v.VersesInChapter(book, c), 2) << book << ":" << c;
                bookVerses += v.VersesInChapter(book, c);
            }
            EXPECT_EQ(bookVerses, v.VersesInBook(book)) << "book " << book;
            verses += bookVerses;
            chapters += v.ChaptersInBook(book);
        }
        EXPECT_EQ(verses, v.VersesInSection(section));
        EXPECT_EQ(chapters, sectionChapters[section]);
        allVerses += verses;
    }
    EXPECT_EQ(allVerses, kVerseCount);
    EXPECT_EQ(v.VersesInSection(0), 23145);
    EXPECT_EQ(v.VersesInSection(1), 7959);
    EXPECT_EQ(v.VersesInSection(2), 6939);
    EXPECT_EQ(v.VersesInChapter(18, 118), 176);
    EXPECT_EQ(v.GlobalChapterIndex(84, 0), 1404);
}

struct SplitCase {
    VerseIndex verse;
    u16 book, chapter, verseInChapter, section, inSection;
};

// First and last verses of each section, and chapter and book boundaries.
const SplitCase kSplitCases[] = {
    {0, 0, 0, 0, 0, 0},
    {30, 0, 0, 30, 0, 0 + 30},
    {31, 0, 1, 0, 0, 31},
    {1532, 0, 49, 25, 0, 1532},
    {1533, 1, 0, 0, 0, 1533},
    {23144, 38, 3, 5, 0, 23144},
    {23145, 39, 0, 0, 1, 0},
    {31103, 65, 21, 20, 1, 7958},
    {31104, 66, 0, 0, 2, 0},
    {38042, 84, 0, 6, 2, 6938},
};

TEST(Versification, SplitsAndRebuildsEdgeVerses)
{
    Versification v;
    for (const SplitCase& c : kSplitCases) {
        SCOPED_TRACE(c.verse);
        u16 book, chapter, inChapter;
        u16 count = v.SplitVerseIndex(c.verse, &book, &chapter, &inChapter);
        EXPECT_EQ(book, c.book);
        EXPECT_EQ(chapter, c.chapter);
        EXPECT_EQ(inChapter, c.verseInChapter);
        EXPECT_EQ(count, v.VersesInChapter(book, chapter));
        EXPECT_EQ(v.BookOfVerse(c.verse), c.book);
        EXPECT_EQ(v.ChapterOfVerse(c.verse), c.chapter);
        EXPECT_EQ(v.VerseInChapter(c.verse), c.verseInChapter);
        EXPECT_EQ(v.SectionOfVerse(c.verse).section, c.section);
        EXPECT_EQ(v.SectionOfVerse(c.verse).verseInSection, c.inSection);
        EXPECT_EQ(v.SectionIndexOfVerse(c.verse), c.section);
        EXPECT_EQ(v.VerseIndex(c.book, c.chapter, c.verseInChapter), c.verse);
    }
}

TEST(Versification, EveryVerseRoundTrips)
{
    Versification v;
    for (u32 verse = 0; verse < kVerseCount; ++verse) {
        u16 book, chapter, inChapter;
        v.SplitVerseIndex(static_cast<u16>(verse), &book, &chapter, &inChapter);
        ASSERT_EQ(v.VerseIndex(book, chapter, inChapter), verse);
        ASSERT_LT(inChapter, v.VersesInChapter(book, chapter));
    }
}

TEST(Versification, IndexesBeyondTheTablesNameNothing)
{
    Versification v;
    u16 book, chapter, inChapter;
    for (u16 verse : {u16(38043), u16(40000), u16(0xFFFF)}) {
        EXPECT_EQ(v.SplitVerseIndex(verse, &book, &chapter, &inChapter), 0);
        EXPECT_EQ(book, kNoBook);
        EXPECT_EQ(v.BookOfVerse(verse), kNoBook);
        EXPECT_EQ(v.SectionOfVerse(verse).section, 0xFFFF);
    }
    EXPECT_EQ(v.ChaptersInBook(85), 0);
    EXPECT_EQ(v.VerseIndex(85, 0, 0), kNoVerse);
    EXPECT_EQ(v.VerseIndex(0, 50, 0), kNoVerse);
    EXPECT_EQ(v.VersesInChapter(0, 50), 0);
    EXPECT_EQ(v.VersesInGlobalChapter(1405), 0);
    EXPECT_EQ(v.SectionOfBook(85), 0xFFFF);
}

TEST(Versification, CjbMovesChapterBoundariesOnly)
{
    Versification plain;
    Versification cjb;
    cjb.SetTranslationCode(kCjbTranslation);
    EXPECT_EQ(plain.VersesInChapter(0, 30), 55);
    EXPECT_EQ(cjb.VersesInChapter(0, 30), 54);
    EXPECT_EQ(cjb.VersesInChapter(0, 31), 33);
    EXPECT_EQ(cjb.VerseIndex(0, 31, 0), plain.VerseIndex(0, 31, 0) - 1);
    // Every corrected chapter pair keeps its book's total, and each verse keeps its book.
    for (u16 book = 0; book < 85; ++book) {
        u32 total = 0;
        for (u16 c = 0; c < cjb.ChaptersInBook(book); ++c) {
            EXPECT_GT(cjb.VersesInChapter(book, c), 0);
            total += cjb.VersesInChapter(book, c);
        }
        EXPECT_EQ(total, plain.VersesInBook(book)) << "book " << book;
    }
    u32 changed = 0;
    for (u16 g = 0; g < 1405; ++g)
        changed += cjb.VersesInGlobalChapter(g) != plain.VersesInGlobalChapter(g);
    EXPECT_EQ(changed, 74u);
    for (u32 verse = 0; verse < kVerseCount; verse += 7)
        ASSERT_EQ(cjb.BookOfVerse(static_cast<u16>(verse)), plain.BookOfVerse(static_cast<u16>(verse)));
    u16 book, chapter, inChapter;
    cjb.SplitVerseIndex(plain.VerseIndex(0, 30, 54), &book, &chapter, &inChapter);
    EXPECT_EQ(chapter, 31);
    EXPECT_EQ(inChapter, 0);
}

TEST(Versification, WalksTheTextsBookOrder)
{
    Versification v;
    TestBookTable all;
    EXPECT_EQ(v.FirstBook(all.data()), 0);
    EXPECT_EQ(v.FirstVerse(all.data()), 0);
    EXPECT_EQ(v.PreviousBook(all.data(), 0), kNoBook);
    EXPECT_EQ(v.PreviousVerse(all.data(), 0), kNoVerse);
    EXPECT_EQ(v.NextBook(all.data(), 84), kNoBook);
    EXPECT_EQ(v.NextVerse(all.data(), 38042), kNoVerse);
    EXPECT_EQ(v.NextVerse(all.data(), 30), 31);
    EXPECT_EQ(v.PreviousVerse(all.data(), 31), 30);
    EXPECT_EQ(v.NextVerse(all.data(), 1532), 1533);
    EXPECT_EQ(v.PreviousVerse(all.data(), 1533), 1532);

    // Without the third section the walk ends at the last book of the second.
    TestBookTable twoSections(true, true, false);
    EXPECT_EQ(v.NextBook(twoSections.data(), 65), kNoBook);
    EXPECT_EQ(v.NextVerse(twoSections.data(), 31103), kNoVerse);
    EXPECT_EQ(v.NextBook(twoSections.data(), 85), kNoBook);

    // A text that shows the second section first: book 39 has order 0, book 0 comes after 65.
    TestBookTable reordered(true, true, false);
    for (u16 book = 0; book < 66; ++book)
        reordered.SetOrder(book, static_cast<u8>(book < 39 ? book + 27 : book - 39));
    EXPECT_EQ(v.FirstBook(reordered.data()), 39);
    EXPECT_EQ(v.FirstVerse(reordered.data()), 23145);
    EXPECT_EQ(v.NextBook(reordered.data(), 65), 0);
    EXPECT_EQ(v.NextVerse(reordered.data(), 31103), 0);
    EXPECT_EQ(v.PreviousVerse(reordered.data(), 0), 31103);
    EXPECT_EQ(v.PreviousBook(reordered.data(), 39), kNoBook);
    EXPECT_EQ(v.NextBook(reordered.data(), 38), kNoBook);

    // A book that is not shown ends its neighbours' walk there, and equal orders pick the
    // lower book.
    TestBookTable gap;
    gap.SetOrder(1, booktable::kNotShown);
    EXPECT_EQ(v.NextBook(gap.data(), 0), 2);
    EXPECT_EQ(v.NextBook(gap.data(), 1), kNoBook);
    gap.SetOrder(5, 0);
    EXPECT_EQ(v.FirstBook(gap.data()), 0);
}

// With no Bible open there is no book table: the walks find no book and no verse, as for a
// text without any section (a chapter step on the reading form then goes nowhere).
TEST(Versification, WithoutABookTableNoBookHasText)
{
    Versification v;
    u16 books[kBookCount];
    EXPECT_EQ(v.FirstBook(BookTable()), kNoBook);
    EXPECT_EQ(v.FirstVerse(BookTable()), kNoVerse);
    EXPECT_EQ(v.BooksInDisplayOrder(BookTable(), books), 0);
    for (u16 book : {u16{0}, u16{1}, u16{65}}) {
        EXPECT_EQ(v.NextBook(BookTable(), book), kNoBook);
        EXPECT_EQ(v.PreviousBook(BookTable(), book), kNoBook);
        EXPECT_FALSE(v.TextHasBookSection(BookTable(), book));
    }
    // Inside a book the steps need no table; across books there is none to go to.
    EXPECT_EQ(v.NextVerse(BookTable(), 30), 31);
    EXPECT_EQ(v.NextVerse(BookTable(), 1532), kNoVerse);
    EXPECT_EQ(v.PreviousVerse(BookTable(), 1533), kNoVerse);
}

// The whole walk at once lists the books FirstBook and NextBook step through, whatever the
// table's orders: shuffled, with gaps, shared, or held by a book the text lacks.
TEST(Versification, ListsTheBooksInTheWalksOrder)
{
    Versification v;
    auto walked = [&](const TestBookTable& table) {
        std::vector<u16> books;
        for (u16 b = v.FirstBook(table.data()); b != kNoBook; b = v.NextBook(table.data(), b))
            books.push_back(b);
        return books;
    };
    auto listed = [&](const TestBookTable& table) {
        u16 books[kBookCount];
        return std::vector<u16>(books, books + v.BooksInDisplayOrder(table.data(), books));
    };
    TestBookTable all, twoSections(true, true, false), reordered(true, true, false), gap, shared;
    TestBookTable none(false, false, false);
    for (u16 book = 0; book < 66; ++book)
        reordered.SetOrder(book, static_cast<u8>(book < 39 ? book + 27 : book - 39));
    gap.SetOrder(1, booktable::kNotShown);
    gap.SetOrder(5, 0);
    shared.SetOrder(70, 40);  // books 40 and 70 share an order
    // Order 50 is first held by a book of the missing first section.
    TestBookTable missingHolder(false, true, true);
    missingHolder.SetOrder(5, 50);
    for (const TestBookTable* table : {&all, &twoSections, &reordered, &gap, &shared, &none, &missingHolder})
        EXPECT_EQ(listed(*table), walked(*table));
    EXPECT_EQ(listed(all).size(), 85u);
    EXPECT_TRUE(listed(none).empty());
}

}  // namespace
