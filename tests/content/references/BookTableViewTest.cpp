// The book table's names read as texts within their fixed fields, and a book's group kept
// within the ten group colours.
#include <gtest/gtest.h>

#include <cstring>

#include "TestBookTable.h"

TEST(BookTableViewTest, NamesThatFillTheirFieldsAreCutAtTheirWidth)
{
    TestBookTable table;
    std::memcpy(&table.bytes[booktable::kShortNamesOffset + 5 * 3], "ABCDE", 5);
    // Short names stand in 5-byte fields without a gap, so book 4's field follows ABCDE directly.
    // A read that went on to the next NUL would give ABCDExyz.
    std::memcpy(&table.bytes[booktable::kShortNamesOffset + 5 * 4], "xyz", 3);  // the next field
    std::memset(&table.bytes[booktable::kFullNamesOffset + 25 * 3], 'F', 25);
    char shortName[booktable::kShortNameWidth + 1];
    char fullName[booktable::kFullNameWidth + 1];

    table.data().CopyShortName(3, shortName);
    EXPECT_STREQ(shortName, "ABCDE");
    table.data().CopyFullName(3, fullName);
    EXPECT_EQ(std::strlen(fullName), 25u);

    table.data().CopyShortName(7, shortName);
    EXPECT_STREQ(shortName, "B7");
    table.data().CopyFullName(7, fullName);
    EXPECT_STREQ(fullName, "Bk7");
}

TEST(BookTableViewTest, AGroupPastTheColourTableIsTheLastGroup)
{
    TestBookTable table;
    const struct {
        u8 stored;
        u8 group;
    } cases[] = {{0, 0}, {4, 4}, {9, 9}, {10, 9}, {255, 9}};
    for (const auto& c : cases) {
        // Entries are 4 bytes wide with the group in the third byte, so book 5's group lies 4 * 5
        // + 2 = 22 bytes into the entries. Stored values above 9 read as 9.
        table.bytes[booktable::kEntriesOffset + 4 * 5 + 2] = c.stored;
        EXPECT_EQ(table.data().Group(5), c.group) << int(c.stored);
    }
}
