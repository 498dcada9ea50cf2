// The book grid's model and layout over a book table of two sections and ten groups, the
// model's bounds under a book order of alternating groups, and the chapter labels.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "content/references/BookTableView.h"
#include "content/references/Versification.h"
#include "reader/navigation/BookGridModel.h"
#include "reader/navigation/ChapterLabel.h"

namespace {

// The 66 books in order; the Old Testament in section 0 with groups law 5, history 12,
// poetry 5, major 5 and minor prophets 12, the New in section 1 with gospels 4, Acts 1,
// Paul's letters 14, the general letters 7 and Revelation 1.
std::vector<u8> TwoTestamentTable(u8 (*groupOf)(u16 book))
{
    std::vector<u8> table(booktable::kSize, 0);
    table[booktable::kSectionWordsOffset + 1] = 1;  // the text has sections 0 and 1
    table[booktable::kSectionWordsOffset + 3] = 1;
    for (u16 book = 0; book < booktable::kEntryCount; ++book) {
        u8* entry = &table[booktable::kEntriesOffset + 4 * book];
        entry[0] = book < 66 ? static_cast<u8>(book) : booktable::kNotShown;
        entry[1] = book < 39 ? 0 : 1;
        entry[2] = groupOf(book);
    }
    return table;
}

u8 CanonicalGroup(u16 book)
{
    const u16 ends[] = {5, 17, 22, 27, 39, 43, 44, 58, 65, 66};
    u8 group = 0;
    while (group < 9 && book >= ends[group])
        ++group;
    return group;
}

class BookGridModelTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(versification.IsLoaded()); }

    Versification versification;
};

TEST_F(BookGridModelTest, SectionsHoldRunsOfOneGroup)
{
    const std::vector<u8> table = TwoTestamentTable(CanonicalGroup);
    BookGridModel model{};
    BuildBookGridModel(versification, BookTable(table.data()), &model);
    ASSERT_EQ(UsedSections(model), 2);
    EXPECT_EQ(model.sections[0].bookCount, 39);
    EXPECT_EQ(model.sections[1].bookCount, 27);
    std::vector<u16> sizes;
    for (const BookGridSection& s : model.sections)
        for (u16 g = 0; g < s.groupCount; ++g)
            sizes.push_back(s.groups[g].count);
    EXPECT_EQ(sizes, (std::vector<u16>{5, 12, 5, 5, 12, 4, 1, 14, 7, 1}));
    EXPECT_EQ(model.sections[1].groups[2].group, 7);
    EXPECT_EQ(model.sections[1].groups[2].books[0], 44);
}

TEST_F(BookGridModelTest, MoreRunsThanTheModelHoldsJoinTheLastOne)
{
    const std::vector<u8> table = TwoTestamentTable([](u16 book) { return static_cast<u8>(book % 2); });
    BookGridModel model{};
    BuildBookGridModel(versification, BookTable(table.data()), &model);
    EXPECT_EQ(model.sections[0].groupCount, kGridGroupsPerSection);
    EXPECT_EQ(model.sections[0].bookCount, 39);
    const BookGridGroup& last = model.sections[0].groups[kGridGroupsPerSection - 1];
    EXPECT_EQ(last.count, 39 - (kGridGroupsPerSection - 1));
    EXPECT_EQ(last.books[last.count - 1], 38);
    EXPECT_EQ(model.sections[1].bookCount, 27);
}

TEST_F(BookGridModelTest, TheRoomiestLayoutThatFitsIsChosen)
{
    const std::vector<u8> table = TwoTestamentTable(CanonicalGroup);
    BookGridModel model{};
    BuildBookGridModel(versification, BookTable(table.data()), &model);
    constexpr i32 L = 10;
    // Heights in lines: grouped needs 27 lines in 6 columns and 25 in 7 or 8; by section 14, 12
    // and 11; compact 12, 10 and 9.
    struct Case {
        i32 lines;
        BookLayout layout;
        u16 columns;
        u16 spacing;
    } cases[] = {
        {30, BookLayout::kGrouped, 6, 3 * L},   {27, BookLayout::kGrouped, 6, 0},
        {26, BookLayout::kGrouped, 7, 1 * L},   {24, BookLayout::kBySection, 6, 10 * L},
        {12, BookLayout::kBySection, 7, 0},     {11, BookLayout::kBySection, 8, 0},
        {10, BookLayout::kCompact, 7, 0},       {9, BookLayout::kCompact, 8, 0},
        {8, BookLayout::kCompact, 9, 0},
    };
    for (const Case& c : cases) {
        const BookLayoutChoice choice = ChooseBookLayout(model, c.lines * L, L, 6, 8);
        EXPECT_EQ(choice.layout, c.layout) << c.lines;
        EXPECT_EQ(choice.columns, c.columns) << c.lines;
        EXPECT_EQ(choice.spacing, c.spacing) << c.lines;
    }
}

TEST(ChapterLabelTest, TheLetteredBookIsLetteredWithinItsTable)
{
    const char* lettered[] = {"A", "1", "2", "3", "B", "4", "C", "D", "5", "6", "7", "8", "E", "9", "10", "F", "17"};
    for (u16 chapter = 0; chapter < std::size(lettered); ++chapter) {
        char label[kChapterLabelSize];
        FormatChapterLabel(nullptr, 0, label, 70, chapter);
        EXPECT_STREQ(label, lettered[chapter]) << chapter;
    }
    char label[kChapterLabelSize];
    FormatChapterLabel(nullptr, 7, label, 70, 0);  // a table of kind 7 numbers them
    EXPECT_STREQ(label, "1");
    FormatChapterLabel(nullptr, 0, label, 18, 149);
    EXPECT_STREQ(label, "150");
}

}  // namespace
