// The reference formatter over the program's versification: display text with full and
// short names, hidden and marked references of a missing third section, expansion and counts
// that agree, membership, equality, and lists round-tripped through text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PAL/system/MemBlock.h"
#include "content/references/PackedReference.h"
#include "content/references/ReferenceFormatter.h"
#include "content/references/Versification.h"
#include "tests/content/references/TestBookTable.h"

namespace {

// Checks the formatter's views of a packed list: its text, its verses, its verse count, membership
// and equality. The fixture joins one Versification, which turns verse indexes into book, chapter
// and verse, with test book tables that decide which sections exist and what the books are called.
// Lists are handed over as bare pointers, so each must end in a unit that closes it. Format and
// Expand copy the returned blocks into standard containers and free them, while tests that call
// the formatter directly free the blocks themselves.
struct Unit {
    u16 verse;
    u8 kind;
};

std::vector<u8> List(std::initializer_list<Unit> units)
{
    std::vector<u8> bytes;
    for (const Unit& u : units)
        bytes.insert(bytes.end(), {static_cast<u8>(u.verse), static_cast<u8>(u.verse >> 8), u.kind});
    return bytes;
}

class ReferenceFormatterTest : public ::testing::Test {
protected:
    std::string Format(const TestBookTable& table, const std::vector<u8>& list, bool fullNames = true,
                       bool nulTerminate = false)
    {
        char* text = formatter.FormatList(table.data(), list.data(), nulTerminate, fullNames);
        EXPECT_NE(text, nullptr);
        // The block size, not a NUL, gives the length, since the text need not end in a NUL unless
        // one was asked for; when it was, the NUL is counted in the result.
        std::string result(text, MemBlockSize(text));
        MemBlockFree(text);
        return result;
    }
    std::vector<u16> Expand(const TestBookTable& table, const std::vector<u8>& list)
    {
        u16* verses = formatter.ExpandList(table.data(), list.data());
        // A null result has to stay distinct from an empty block, which gives an empty vector.
        // 0xDEAD is 57005, above the last verse 38042, so it cannot be mistaken for a verse of the
        // tables.
        if (!verses)
            return {0xDEAD};
        std::vector<u16> result(verses, verses + MemBlockSize(verses) / 2);
        MemBlockFree(verses);
        return result;
    }
    // All three numbers count from 0, while the text counts from 1: V(0, 1, 3) is 31 + 3 = 34 and
    // reads 2:4.
    u16 V(u16 book, u16 chapter, u16 verse) { return versification.VerseIndex(book, chapter, verse); }

    Versification versification;
    // Takes the address of the member above, which must stay declared first so that it is built
    // before the formatter and destroyed after it.
    ReferenceFormatter formatter{&versification};
    TestBookTable all;
    TestBookTable noThird{true, true, false};
    // The last argument goes into word 0 of the table; with 0 there, references to a missing third
    // section are hidden, with 1 they are shown between marks.
    TestBookTable noThirdShown{true, true, false, 1};
};

TEST_F(ReferenceFormatterTest, FormatsListsAsText)
{
    struct Case {
        // The book name is left out while the book stays the same, and ',' within a chapter leaves
        // out the chapter too, hence 5:3,7. Whole chapters and introductions take the full name
        // even when short names are asked for. A ';' is followed by a space and a ',' is not, even
        // before a new book.
        std::vector<u8> list;
        bool fullNames;
        const char* text;
    } cases[] = {
        {List({{0, '-'}, {2, ';'}, {V(0, 1, 3), 0}}), true, "Bk0 1:1-3; 2:4"},
        {List({{0, '-'}, {2, ';'}, {V(0, 1, 3), 0}}), false, "B0 1:1-3; 2:4"},
        {List({{V(0, 2, 5), 'C'}}), true, "Bk0 3"},
        {List({{V(0, 2, 5), 'C'}}), false, "Bk0 3"},
        {List({{V(5, 0, 0), 'I'}}), false, "Bk5 introduction"},
        {List({{V(1, 4, 2), ','}, {V(1, 4, 6), ','}, {V(2, 0, 0), 0}}), true, "Bk1 5:3,7,Bk2 1:1"},
        {List({{V(18, 118, 175), ';'}, {V(39, 0, 0), 0}}), true, "Bk18 119:176; Bk39 1:1"},
        {List({{V(70, 14, 0), 0}}), true, "Bk70 10:1"},
        {List({{V(70, 0, 2), 0}}), true, "Bk70 A:3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Format(all, c.list, c.fullNames), c.text);
}

TEST_F(ReferenceFormatterTest, SizeCountsTheNulOnlyWhenAsked)
{
    std::vector<u8> list = List({{0, 0}});
    char* text = formatter.FormatList(all.data(), list.data(), true, true);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(MemBlockSize(text), 8u);
    EXPECT_STREQ(text, "Bk0 1:1");
    MemBlockFree(text);
    EXPECT_EQ(Format(all, List({{0xFFFF, 0}})), "N/A reference.");
    // The length 15 takes in the literal's own NUL after its 14 characters.
    EXPECT_EQ(Format(all, List({{0xFFFF, 0}}), true, true), std::string("N/A reference.", 15));
}

TEST_F(ReferenceFormatterTest, MissingThirdSectionIsHiddenOrMarked)
{
    std::vector<u8> third = List({{V(70, 1, 0), ';'}, {V(80, 0, 0), 0}});
    EXPECT_TRUE(formatter.IsListNotAvailable(noThird.data(), third.data()));
    EXPECT_EQ(Format(noThird, third), "N/A reference.");
    EXPECT_FALSE(formatter.IsListNotAvailable(noThirdShown.data(), third.data()));
    EXPECT_EQ(Format(noThirdShown, third), "$IBk70 1:1$<; $IBk80 1:1$<");
    // Mixed: the shown reference keeps its text, the hidden one leaves no separator.
    std::vector<u8> mixed = List({{V(70, 1, 0), ';'}, {V(1, 0, 0), 0}});
    EXPECT_EQ(Format(noThird, mixed), "Bk1 1:1");
    // Lacking the first section is marked whatever word 0 says.
    TestBookTable noFirst{false, true, true};
    EXPECT_EQ(Format(noFirst, List({{0, 0}})), "$IBk0 1:1$<");
    // Neither book of this list has its section in the text. One reference that does, here to book
    // 1, is enough to keep the mixed list inside.
    EXPECT_TRUE(formatter.IsListOutsideText(noThird.data(), third.data()));
    EXPECT_FALSE(formatter.IsListOutsideText(noThird.data(), mixed.data()));
    EXPECT_EQ(formatter.CountListVerses(noThird.data(), third.data()), 0u);
    EXPECT_EQ(Expand(noThird, third), std::vector<u16>{0xDEAD});
    EXPECT_FALSE(formatter.ListContainsVerse(noThird.data(), third.data(), V(70, 1, 0)));
}

// With no Bible open there is no book table to name the books (the explorer shows a topic
// then): every list reads as not available and holds no verse, rather than reading nowhere.
TEST_F(ReferenceFormatterTest, WithoutABookTableEveryListIsNotAvailable)
{
    const std::vector<u8> list = List({{0, '-'}, {2, ';'}, {V(70, 1, 0), 0}});
    char* text = formatter.FormatList(BookTable(), list.data(), true, true);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "N/A reference.");
    MemBlockFree(text);
    EXPECT_TRUE(formatter.IsListNotAvailable(BookTable(), list.data()));
    EXPECT_TRUE(formatter.IsListOutsideText(BookTable(), list.data()));
    EXPECT_EQ(formatter.CountListVerses(BookTable(), list.data()), 0u);
    EXPECT_EQ(formatter.ExpandList(BookTable(), list.data()), nullptr);
    EXPECT_FALSE(formatter.ListContainsVerse(BookTable(), list.data(), 0));
    const u8* cursor = list.data();
    char* one = formatter.FormatReference(BookTable(), &cursor, true);
    ASSERT_NE(one, nullptr);
    // A single reference answers with an empty block that still has to be freed, where FormatList
    // gives the N/A text.
    EXPECT_EQ(MemBlockSize(one), 0u);
    MemBlockFree(one);
}

TEST_F(ReferenceFormatterTest, FormatReferenceAdvancesTheCursor)
{
    std::vector<u8> list = List({{0, '-'}, {2, ';'}, {V(0, 1, 3), 0}});
    const u8* cursor = list.data();
    std::vector<std::string> parts;
    // The call moves the cursor past the reference it formatted and sets it to null after the
    // last, which ends the loop. Each part starts afresh with the book name, so the second is "B0
    // 2:4" where FormatList writes "2:4".
    while (cursor) {
        char* text = formatter.FormatReference(all.data(), &cursor, false);
        ASSERT_NE(text, nullptr);
        parts.emplace_back(text, MemBlockSize(text));
        MemBlockFree(text);
    }
    EXPECT_EQ(parts, (std::vector<std::string>{"B0 1:1-3", "B0 2:4"}));
}

TEST_F(ReferenceFormatterTest, ExpansionAgreesWithCounts)
{
    struct Case {
        std::vector<u8> list;
        std::vector<u16> verses;
    } cases[] = {
        {List({{0, '-'}, {3, ';'}, {10, 0}}), {0, 1, 2, 3, 10}},
        {List({{V(0, 1, 5), 'C'}}), {}},  // filled below: the 25 verses of the chapter
        {List({{V(3, 0, 0), 'I'}}), {}},
        {List({{7, ','}, {9, 0}}), {7, 9}},
        {List({{7, '-'}, {8, 0}}), {7, 8}},
        // A range that runs downwards gives its two ends, in count and in expansion alike.
        {List({{9, '-'}, {5, 0}}), {9, 5}},
    };
    // Chapter 0 of book 0 has 31 verses, so chapter 1 runs from index 31 to 55, although the 'C'
    // unit carries a verse in the middle of it.
    for (u16 i = 0; i < 25; ++i)
        cases[1].verses.push_back(static_cast<u16>(31 + i));
    for (const Case& c : cases) {
        EXPECT_EQ(Expand(all, c.list), c.verses);
        EXPECT_EQ(formatter.CountListVerses(all.data(), c.list.data()), c.verses.size());
    }
    std::vector<u8> list = List({{0, '-'}, {3, ';'}, {10, 0}});
    const u8* cursor = list.data();
    u16* first = formatter.ExpandReference(&cursor);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(MemBlockSize(first), 8u);
    ASSERT_NE(cursor, nullptr);
    u16* second = formatter.ExpandReference(&cursor);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(MemBlockSize(second), 2u);
    EXPECT_EQ(second[0], 10);
    EXPECT_EQ(cursor, nullptr);
    MemBlockFree(first);
    MemBlockFree(second);
}

TEST_F(ReferenceFormatterTest, MembershipFollowsUnitKinds)
{
    // Both ends of a range belong to it, while 21 and 29 fall in the gap between the two
    // references.
    std::vector<u8> range = List({{10, '-'}, {20, ';'}, {30, 0}});
    for (u16 verse : {10, 15, 20, 30})
        EXPECT_TRUE(formatter.ListContainsVerse(all.data(), range.data(), verse)) << verse;
    for (u16 verse : {9, 21, 29, 31})
        EXPECT_FALSE(formatter.ListContainsVerse(all.data(), range.data(), verse)) << verse;
    std::vector<u8> chapter = List({{V(1, 2, 4), 'C'}});
    EXPECT_TRUE(formatter.ListContainsVerse(all.data(), chapter.data(), V(1, 2, 0)));
    EXPECT_TRUE(formatter.ListContainsVerse(all.data(), chapter.data(), V(1, 2, 21)));
    EXPECT_FALSE(formatter.ListContainsVerse(all.data(), chapter.data(), V(1, 3, 0)));
    u8 intro[3];
    EXPECT_EQ(formatter.WriteIntroUnit(intro, 1), V(1, 0, 0));
    EXPECT_TRUE(IsIntroUnit(intro));
    EXPECT_TRUE(formatter.ListContainsVerse(all.data(), intro, V(1, 0, 21)));
    EXPECT_FALSE(formatter.ListContainsVerse(all.data(), intro, V(1, 1, 0)));
    // Membership and expansion differ for introductions: the unit matches a verse of the book's
    // first chapter, yet expands to none.
    EXPECT_EQ(Expand(all, std::vector<u8>(intro, intro + 3)), std::vector<u16>{});
}

TEST_F(ReferenceFormatterTest, ListEquality)
{
    struct Case {
        // Units compare by what they cover: 'I' by book, 'C' by chapter, the others by exact
        // verse. Kinds must match too, so ';' against ',' or 'C' against 0 on the same verse makes
        // the lists differ.
        std::vector<u8> a, b;
        bool equal;
    } cases[] = {
        {List({{5, 0}}), List({{5, 0}}), true},
        {List({{5, 0}}), List({{6, 0}}), false},
        {List({{5, ';'}, {6, 0}}), List({{5, ';'}, {6, 0}}), true},
        {List({{5, ';'}, {6, 0}}), List({{5, ','}, {6, 0}}), false},
        {List({{5, ';'}, {6, 0}}), List({{5, 0}}), false},
        {List({{V(2, 0, 0), 'I'}}), List({{V(2, 3, 1), 'I'}}), true},
        {List({{V(2, 0, 0), 'I'}}), List({{V(3, 0, 0), 'I'}}), false},
        {List({{V(2, 4, 0), 'C'}}), List({{V(2, 4, 9), 'C'}}), true},
        {List({{V(2, 4, 0), 'C'}}), List({{V(2, 5, 0), 'C'}}), false},
        {List({{V(2, 4, 0), 'C'}}), List({{V(2, 4, 0), 0}}), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(formatter.ListsEqual(c.a.data(), c.b.data()), c.equal);
        EXPECT_EQ(formatter.ListsEqual(c.b.data(), c.a.data()), c.equal);
    }
    std::vector<u8> one = List({{5, 0}});
    EXPECT_TRUE(formatter.ListsEqual(nullptr, nullptr));
    EXPECT_FALSE(formatter.ListsEqual(one.data(), nullptr));
    EXPECT_FALSE(formatter.ListsEqual(nullptr, one.data()));
}

TEST_F(ReferenceFormatterTest, VersesBeyondTheTablesNameNoBook)
{
    // Unchecked lists with indexes past the last verse: no name is looked up for them, the
    // valid references keep their text, and whole chapters of no book cover nothing.
    std::vector<u8> list = List({{40000, ';'}, {0, 0}});
    // Index 40000 lies past the last verse 38042, so its marks enclose nothing, but the reference
    // keeps its place and its separator.
    EXPECT_EQ(Format(all, list), "$I$<; Bk0 1:1");
    EXPECT_EQ(Expand(all, list), (std::vector<u16>{40000, 0}));
    std::vector<u8> chapter = List({{0xFFFE, 'C'}});
    EXPECT_TRUE(formatter.IsListOutsideText(all.data(), chapter.data()));
    EXPECT_EQ(Format(all, chapter), "$I$<");
    const u8* cursor = chapter.data();
    u16* verses = formatter.ExpandReference(&cursor);
    ASSERT_NE(verses, nullptr);
    // A chapter of no book has no verses to list, so the block is empty but not null; the single
    // verse 40000 above is passed on as it stands.
    EXPECT_EQ(MemBlockSize(verses), 0u);
    MemBlockFree(verses);
    EXPECT_FALSE(formatter.ListContainsVerse(noThird.data(), chapter.data(), 0xFFFE));
}

TEST_F(ReferenceFormatterTest, TokensRoundTripThroughText)
{
    // Article tokens parsed into a list, formatted, and the list's verses recovered from
    // the text's chapter and verse numbers agree with the expansion.
    u16 a = V(42, 2, 15), b = V(42, 2, 17), c = V(44, 7, 27);
    auto token = [](u16 verse, char kind) {
        // Digits 0 to 25 are a to z and 26 to 51 are A to Z, so 78 becomes "abA": 0, 1, 26. The
        // first digit needs no remainder, since a 16-bit index divided by 2704 is at most 24.
        auto digit = [](int d) { return static_cast<char>(d < 26 ? 'a' + d : 'A' + d - 26); };
        return std::string{digit(verse / 2704), digit(verse / 52 % 52), digit(verse % 52), kind};
    };
    std::string tokens = token(a, '-') + token(b, ';') + token(c, '.');
    u8* list = ParseReferenceTokens(tokens.c_str());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(CheckedPackedListLength(list, MemBlockSize(list)), 9u);
    char* text = formatter.FormatList(all.data(), list, true, true);
    EXPECT_STREQ(text, "Bk42 3:16-18; Bk44 8:28");
    EXPECT_EQ(Expand(all, std::vector<u8>(list, list + 9)), (std::vector<u16>{a, static_cast<u16>(a + 1), b, c}));
    MemBlockFree(text);
    MemBlockFree(list);
}

}  // namespace
