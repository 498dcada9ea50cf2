// The search range tree over a small book table: rows, their check states as books are
// toggled, expansion, and section and group bytes beyond the names a table has.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "PAL/system/MemBlock.h"
#include "content/references/BookTableView.h"
#include "content/references/Versification.h"
#include "study/concordance/SearchRange.h"
#include "study/concordance/SearchRangeTree.h"

namespace {

struct Book {
    u16 number;
    u8 section;
    u8 group;
};

// A native book table showing the books in the order given.
std::vector<u8> Table(const std::vector<Book>& books)
{
    std::vector<u8> table(booktable::kSize, 0);
    const u16 first = 1;
    for (u16 s = 0; s < 3; ++s)
        std::memcpy(&table[booktable::kSectionWordsOffset + 2 * s], &first, 2);
    for (u32 b = 0; b < booktable::kEntryCount; ++b)
        table[booktable::kEntriesOffset + 4 * b] = booktable::kNotShown;
    for (std::size_t order = 0; order < books.size(); ++order) {
        const Book& book = books[order];
        u8* entry = &table[booktable::kEntriesOffset + 4 * book.number];
        entry[0] = u8(order);
        entry[1] = book.section;
        entry[2] = book.group;
        std::snprintf(reinterpret_cast<char*>(&table[booktable::kFullNamesOffset + booktable::kFullNameWidth * book.number]),
                      booktable::kFullNameWidth, "Book %u", book.number);
    }
    std::strcpy(reinterpret_cast<char*>(&table[booktable::kFullNamesOffset + booktable::kFullNameWidth * 86]), "Old");
    std::strcpy(reinterpret_cast<char*>(&table[booktable::kFullNamesOffset + booktable::kFullNameWidth * 89]), "Law");
    std::strcpy(reinterpret_cast<char*>(&table[booktable::kFullNamesOffset + booktable::kFullNameWidth * 90]), "History");
    return table;
}

std::string Describe(const TreeListItem* rows)
{
    std::string out;
    for (u16 i = 0; i < RowCount(rows); ++i)
        out += std::string(rows[i].level, '.') + rows[i].text + "=" + std::to_string(rows[i].style) +
               ((rows[i].flags & kTreeItemShown) ? "" : "~") + " ";
    return out;
}

class SearchRangeTreeTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_versification.IsLoaded()); }
    TreeListItem* Build(const std::vector<Book>& books)
    {
        m_table = Table(books);
        return BuildSearchRangeRows(BookTable(m_table.data()), m_versification, m_range);
    }

    Versification m_versification;
    SearchRange m_range;
    std::vector<u8> m_table;
};

// Five books of the law and two of history in the first section.
const std::vector<Book> kBooks = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 1}, {6, 0, 1}};

TEST_F(SearchRangeTreeTest, ChecksFollowTheBooksAndThePartlyMarkTheirMix)
{
    TreeListItem* rows = Build(kBooks);
    ASSERT_EQ(RowCount(rows), 11);
    EXPECT_EQ(Describe(rows), "Whole Bible=1 .Old=1~ ..Law=1~ ...Book 0=1~ ...Book 1=1~ ...Book 2=1~ ...Book 3=1~ "
                              "...Book 4=1~ ..History=1~ ...Book 5=1~ ...Book 6=1~ ");
    // One book of five off: the group stays checked, partly (the grey tick).
    ToggleRow(rows, 3);
    EXPECT_EQ(rows[2].style, kRowChecked | kRowPartly);
    EXPECT_EQ(rows[1].style, kRowChecked | kRowPartly);
    // Three off: unchecked and partly (the grey box); all five: neither.
    ToggleRow(rows, 4);
    ToggleRow(rows, 5);
    EXPECT_EQ(rows[2].style, kRowPartly);
    ToggleRow(rows, 6);
    ToggleRow(rows, 7);
    EXPECT_EQ(rows[2].style, 0);
    EXPECT_EQ(rows[1].style, kRowPartly);
    // The root's box sets every row at once, and the range takes the books.
    ToggleRow(rows, 0);
    for (u16 i = 0; i < RowCount(rows); ++i)
        EXPECT_EQ(rows[i].style, kRowChecked) << i;
    ToggleRow(rows, 0);
    StoreRowsInRange(rows, &m_range);
    EXPECT_FALSE(m_range.IsBookSelected(0));
    EXPECT_FALSE(m_range.IsBookSelected(6));
    EXPECT_TRUE(m_range.IsBookSelected(7));
    MemBlockFree(rows);
}

TEST_F(SearchRangeTreeTest, ExpansionShowsDirectChildrenAndComesBackFromItsBits)
{
    TreeListItem* rows = Build(kBooks);
    SetExpanded(rows, 0, true);
    SetExpanded(rows, 1, true);
    EXPECT_EQ(Describe(rows), "Whole Bible=1 .Old=1 ..Law=1 ...Book 0=1~ ...Book 1=1~ ...Book 2=1~ ...Book 3=1~ "
                              "...Book 4=1~ ..History=1 ...Book 5=1~ ...Book 6=1~ ");
    SetExpanded(rows, 8, true);
    const u16 bits = ExpansionBits(rows);
    // Collapsing the section hides its groups and their books.
    SetExpanded(rows, 1, false);
    EXPECT_FALSE(rows[2].flags & kTreeItemShown);
    EXPECT_FALSE(rows[9].flags & kTreeItemShown);
    ApplyExpansionBits(rows, bits);
    EXPECT_TRUE(IsExpanded(rows, 1));
    EXPECT_TRUE(IsExpanded(rows, 8));
    EXPECT_FALSE(IsExpanded(rows, 2));
    EXPECT_EQ(ExpansionBits(rows), bits);
    MemBlockFree(rows);
}

TEST_F(SearchRangeTreeTest, SectionAndGroupBytesBeyondTheNamesAreBounded)
{
    // Section 7 has no name slot or bit: its book is left out; group 15 is taken as the last.
    TreeListItem* rows = Build({{0, 0, 0}, {1, 7, 0}, {2, 0, 15}});
    EXPECT_EQ(Describe(rows), "Whole Bible=1 .Old=1~ ..Law=1~ ...Book 0=1~ ..=1~ ...Book 2=1~ ");
    for (u16 row : {0, 1, 4})
        SetExpanded(rows, row, true);
    ApplyExpansionBits(rows, ExpansionBits(rows));
    EXPECT_TRUE(IsExpanded(rows, 4));
    MemBlockFree(rows);
    // No book table: the root alone.
    rows = BuildSearchRangeRows(BookTable(), m_versification, m_range);
    EXPECT_EQ(Describe(rows), "Whole Bible=0 ");
    MemBlockFree(rows);
}

}  // namespace
