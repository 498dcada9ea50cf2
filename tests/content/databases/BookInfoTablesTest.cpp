// The catalogue loaded from the program's resources: its tables' sizes and converted rows,
// the lookups by type and creator, the display names and their cuts, and resources that
// stand in for the program's to show the rules the shipped rows do not reach.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "content/databases/BookInfoTables.h"
#include "host/res/ResourceTesting.h"

namespace {

using Bytes = std::vector<unsigned char>;

// A book row as stored: title[32], short name[8], type, minimum and maximum version, big-endian.
void AppendBook(Bytes& out, const char* name, const char* shortName, const char (&type)[5], std::uint16_t low,
                std::uint16_t high)
{
    // The fields are 32 + 8 + 4 + 2 + 2 = 48 bytes. The zero fill supplies the padding after each
    // text. Nothing checks the lengths, so a title over 32 bytes would run into the short name,
    // and a short name over 8 into the type.
    Bytes row(48, 0);
    std::memcpy(row.data(), name, std::strlen(name));
    std::memcpy(row.data() + 32, shortName, std::strlen(shortName));
    // The parameter is a reference to five characters, so only a literal of exactly four letters
    // compiles. Its NUL is left out, because the version starts right after the type.
    std::memcpy(row.data() + 40, type, 4);
    // High byte first: 121 is stored as 00 79 and 130 as 00 82.
    row[44] = std::uint8_t(low >> 8), row[45] = std::uint8_t(low);
    row[46] = std::uint8_t(high >> 8), row[47] = std::uint8_t(high);
    // Rows are appended, so the order of the calls is the order of the table. Commentary groups
    // depend on it.
    out.insert(out.end(), row.begin(), row.end());
}

// A stored text may fill its field and then has no NUL, so the length is bounded by the field's
// size.
std::string Name(const char* field, std::size_t size) { return std::string(field, strnlen(field, size)); }

// GoogleTest makes a new fixture for each test, so each one loads its own catalogue. When the load
// fails, the ASSERT in SetUp keeps the test body from running.
class BookInfoTablesTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(tables.Load()); }
    BookInfoTables tables;
};

TEST_F(BookInfoTablesTest, EveryTableLoadsWithItsRecordCount)
{
    // The first column is only the label printed on a mismatch. The counts are read while the
    // array is built, so the tables must be loaded by then.
    const struct {
        const char* table;
        std::uint16_t count;
        std::uint16_t expected;
    } cases[] = {
        {"BDBI 7000", tables.BibleInfoCount1(), 54},        {"BDBI 7001", tables.BibleInfoCount2(), 54},
        {"BDBI 7010", tables.BibleInfoCount3(), 1},         {"DBBI 7000", tables.CommentaryInfoCount(), 35},
        {"BEBI 7000", tables.ExplorerInfoCount(), 6},       {"DBBI 7001", tables.CrossRefInfoCount(), 11},
        {"DBDI 7002", tables.LexiconInfoCount(), 2},        {"DBDI 7003", tables.DictionaryInfoCount(), 17},
        {"DBBI 7004", tables.ImageInfoCount(), 2},          {"SBBI 7000", tables.ConcordanceInfoCount(), 46},
        {"SBBI 7001", tables.StrongsConcordanceInfoCount(), 3}, {"BbCs 7000", tables.ConcordancePairCount(), 49},
        {"BbCs 7001", tables.StrongsConcordancePairCount(), 6},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.count, c.expected) << c.table;
}

// The first row of a table is enough to show the conversion. Left in stored order, 121 (00 79)
// would read as 0x7900 = 30976 on a little-endian machine.
TEST_F(BookInfoTablesTest, RowsAreConvertedToNativeOrder)
{
    const BibleBookInfo& kjv = tables.BibleInfos1()[0];
    EXPECT_EQ(Name(kjv.name, 32), "King James Version");
    EXPECT_EQ(Name(kjv.shortName, 8), "KJV");
    EXPECT_EQ(Name(kjv.companionName, 32), "KJV Cross References");
    EXPECT_EQ(kjv.type, FourCharCode("KJVB"));
    EXPECT_EQ(kjv.minVersion, 121);
    EXPECT_EQ(kjv.maxVersion, 130);
    EXPECT_EQ(kjv.companionType, FourCharCode("KJVX"));
    EXPECT_EQ(kjv.companionMinVersion, 121);
    EXPECT_EQ(kjv.companionMaxVersion, 130);

    // A dictionary row carries two types, here NAVD and NAVP. The lookups below tell them apart,
    // so a swap of the two fields must show here.
    const DictionaryBookInfo& topical = tables.DictionaryInfos()[0];
    EXPECT_EQ(topical.type, FourCharCode("NAVD"));
    EXPECT_EQ(topical.secondType, FourCharCode("NAVP"));
    EXPECT_EQ(topical.unused, 0);
    EXPECT_EQ(tables.ImageInfos()[0].minVersion, 101);
    EXPECT_EQ(tables.ImageInfos()[0].maxVersion, 110);
    EXPECT_EQ(tables.ConcordancePairs()[0].bibleType, FourCharCode("KJVB"));
    EXPECT_EQ(tables.ConcordancePairs()[0].concordanceType, FourCharCode("KJVC"));

    const std::uint32_t colours[] = {0xFFE8B8, 0xC0FFFF, 0xFFB9B9, 0x90FFCF, 0xD9FFDF,
                                     0xC0FFFF, 0xFFE8B8, 0xFFFFAE, 0xD9FFDF, 0xFF8080};
    for (std::uint16_t i = 0; i < 10; ++i) {
        // Both start values differ from what is expected (text 0, and no background is 0), so a
        // call that writes nothing fails the checks.
        std::uint32_t text = 1, back = 0;
        tables.GetGroupColours(i, &text, &back);
        EXPECT_EQ(text, 0u);
        EXPECT_EQ(back, colours[i]) << i;
    }
    // The list is flat: a creator, its types, a 0 that ends the row, then the next creator. Here
    // the types are at 1 and 2, the 0 is at 3, and the next row starts at 4.
    const std::uint32_t* list = tables.CreatorTypeList();
    EXPECT_EQ(list[0], kLexiconCreator);
    EXPECT_EQ(list[1], FourCharCode("SGRK"));
    EXPECT_EQ(list[2], FourCharCode("SHEB"));
    EXPECT_EQ(list[3], 0u);
    EXPECT_EQ(list[4], kDictionaryCreator);
}

// Every range is 121..130 but the image row's and the commentary group heads', and the
// Bibles without a companion carry type 0 with range 0..0.
TEST_F(BookInfoTablesTest, VersionRangesFollowTheProgramsRule)
{
    int companions = 0;
    // The fixed 54 below is the size of both tables, as the record count test checks. A change in
    // the shipped rows has to be made in both tests.
    for (const BibleBookInfo* table : {tables.BibleInfos1(), tables.BibleInfos2()}) {
        for (int i = 0; i < 54; ++i) {
            const BibleBookInfo& b = table[i];
            EXPECT_TRUE(b.minVersion == 121 && b.maxVersion == 130) << b.name;
            if (b.companionType != 0) {
                ++companions;
                EXPECT_TRUE(b.companionMinVersion == 121 && b.companionMaxVersion == 130) << b.name;
            } else {
                EXPECT_TRUE(b.companionMinVersion == 0 && b.companionMaxVersion == 0) << b.name;
            }
        }
    }
    EXPECT_EQ(companions, 30);  // 15 in each of the two tables
    int heads = 0;
    for (int i = 0; i < tables.CommentaryInfoCount(); ++i) {
        const BookInfo& c = tables.CommentaryInfos()[i];
        // A minimum version of 0 marks a group head, whose maximum must then be 0 too. Any other
        // row is a part and has the usual range.
        if (c.minVersion == 0) {
            ++heads;
            EXPECT_EQ(c.maxVersion, 0) << c.name;
            // The command toolbar names an open commentary by its head's short name.
            const std::string shortName = Name(c.shortName, sizeof c.shortName);
            EXPECT_FALSE(shortName.empty()) << c.name;
            EXPECT_LE(shortName.size(), 4u) << c.name << ": a short name fits the toolbar's button";
        } else {
            EXPECT_TRUE(c.minVersion == 121 && c.maxVersion == 130) << c.name;
        }
    }
    // With 35 commentary rows, 9 heads leave 26 parts.
    EXPECT_EQ(heads, 9);
}

TEST_F(BookInfoTablesTest, LookupsFindTheFirstMatchingRowOfTheirTables)
{
    // Addresses are compared, not contents, which proves the very row found. A companion type of 0
    // accepts any companion. Any other value must match the row's own, so WEBB with WEBX is found
    // and WEBB with KJVX is not.
    EXPECT_EQ(tables.FindBibleInfo(FourCharCode("WEBB"), 0), &tables.BibleInfos1()[1]);
    EXPECT_EQ(tables.FindBibleInfo(FourCharCode("WEBB"), FourCharCode("WEBX")), &tables.BibleInfos1()[1]);
    EXPECT_EQ(tables.FindBibleInfo(FourCharCode("WEBB"), FourCharCode("KJVX")), nullptr);
    // The third table is searched only by the Any form.
    EXPECT_EQ(tables.FindBibleInfo(FourCharCode("KJVI"), 0), nullptr);
    EXPECT_EQ(tables.FindBibleInfoAny(FourCharCode("KJVI"), 0), &tables.BibleInfos3()[0]);
    // The Any form covers the first table as well, and a type found there gives the same row as
    // the narrower lookup.
    EXPECT_EQ(tables.FindBibleInfoAny(FourCharCode("KJVB"), 0), &tables.BibleInfos1()[0]);

    // This one is an ASSERT because the next line reads through the pointer.
    ASSERT_NE(tables.FindCommentaryGroup(FourCharCode("MHC?")), nullptr);
    EXPECT_EQ(Name(tables.FindCommentaryGroup(FourCharCode("MHC?"))->name, 32), "Concise Commentary");
    EXPECT_EQ(tables.FindCommentaryGroup(FourCharCode("MHC1")), nullptr);  // a part, not a head
    EXPECT_NE(tables.FindCrossRefInfo(FourCharCode("TSKX")), nullptr);
    EXPECT_NE(tables.FindLexiconInfo(FourCharCode("SGRK")), nullptr);
    EXPECT_EQ(tables.FindDictionaryInfo(FourCharCode("NAVD")), nullptr);  // by the part's type only
    EXPECT_EQ(tables.FindDictionaryInfo(FourCharCode("NAVP")), &tables.DictionaryInfos()[0]);
    EXPECT_NE(tables.FindImageInfo(FourCharCode("MAPS")), nullptr);
    EXPECT_NE(tables.FindExplorerInfo(FourCharCode("ATLS")), nullptr);
    EXPECT_EQ(tables.FindConcordanceInfo(FourCharCode("KJVC")), &tables.ConcordanceInfos()[0]);
    // A Strong's concordance is found after the whole concordance table.
    EXPECT_EQ(tables.FindConcordanceInfo(FourCharCode("KJVS")), &tables.StrongsConcordanceInfos()[0]);
    EXPECT_EQ(tables.FindExplorerInfo(FourCharCode("KJVB")), nullptr);
}

// The creator chooses which tables are searched, and both ends of a range belong to it: KJVB is
// known at 121 but not at 120 or 131. MAPS has 101 to 110, so 110 passes and 121 fails. A
// dictionary is checked by its first type, so NAVD is known and NAVP is not, the reverse of
// FindDictionaryInfo. KJVB is unknown under ZELc although VADa has it.
TEST_F(BookInfoTablesTest, VersionsAreKnownByTheCreatorsTables)
{
    const struct {
        const char* creator;
        const char* type;
        std::uint16_t version;
        bool known;
    } cases[] = {
        {"VADa", "KJVB", 121, true},  {"VADa", "KJVB", 131, false}, {"VADa", "KJVB", 120, false},
        {"VADa", "KJVX", 130, true},  // the companion's range
        {"VADa", "TYNX", 125, false}, {"VADa", "KJVI", 125, true},  {"ZELc", "KJVC", 125, true},
        {"ZELc", "WEBS", 125, true},  {"ZELd", "SHEB", 121, true},  {"ZELi", "MAPS", 110, true},
        {"ZELi", "MAPS", 121, false}, {"VORa", "NAVD", 125, true},  {"VORa", "NAVP", 125, false},
        {"ZELo", "MHC1", 125, true},  {"ZELe", "ATLS", 125, false},  // explorers are not checked
        {"ZELc", "KJVB", 125, false},
    };
    for (const auto& c : cases) {
        // The codes are copied into arrays of five, four letters and the NUL, because FourCharCode
        // is given arrays throughout and the table holds only pointers.
        char creator[5], type[5];
        std::memcpy(creator, c.creator, 5);
        std::memcpy(type, c.type, 5);
        EXPECT_EQ(tables.IsVersionKnown(FourCharCode(creator), FourCharCode(type), c.version), c.known)
            << c.creator << " " << c.type << " " << c.version;
    }
}

TEST_F(BookInfoTablesTest, TypesAreInTheListOnlyInTheirCreatorsRow)
{
    // The list is passed in on each call, as these lookups are static and keep no table of their
    // own.
    const std::uint32_t* list = tables.CreatorTypeList();
    EXPECT_TRUE(BookInfoTables::IsTypeInList(kReaderCreator, FourCharCode("KJVB"), list));
    EXPECT_TRUE(BookInfoTables::IsTypeInList(kReaderCreator, FourCharCode("WEBX"), list));
    // The Greek morphology database, which Set Highlight-Greek looks for in the list.
    EXPECT_TRUE(BookInfoTables::IsTypeInList(kReaderCreator, FourCharCode("GRKr"), list));
    EXPECT_TRUE(BookInfoTables::IsTypeInList(kDictionaryCreator, FourCharCode("NAVD"), list));
    EXPECT_TRUE(BookInfoTables::IsTypeInList(kExplorerCreator, kApplicationType, list));
    // KJVB does stand in the list, but in the reader's row. A search that ran on past the 0 at the
    // end of a row would wrongly find types of another creator.
    EXPECT_FALSE(BookInfoTables::IsTypeInList(kConcordanceCreator, FourCharCode("KJVB"), list));
    EXPECT_FALSE(BookInfoTables::IsTypeInList(FourCharCode("ZELz"), FourCharCode("KJVB"), list));
    EXPECT_TRUE(BookInfoTables::IsCreatorInList(kImageCreator, list));
    EXPECT_FALSE(BookInfoTables::IsCreatorInList(FourCharCode("ZELz"), list));
    // Without a list nothing matches, so a caller whose catalogue is not loaded gets false.
    EXPECT_FALSE(BookInfoTables::IsTypeInList(kReaderCreator, FourCharCode("KJVB"), nullptr));
}

TEST_F(BookInfoTablesTest, DisplayNamesByCreatorAndTheirCuts)
{
    // The length counts the NUL. A name that does not fit is cut to length - 4 characters and
    // "...": 28 at length 32, one at 5, none at 4. At 3 there is no room for the dots, so two
    // letters and the NUL remain. A Bible's title gets " Bible" added before the cut, and a
    // commentary part is named after its group, with an ending such as "NT" only when the group
    // has several parts.
    const struct {
        std::uint32_t creator;
        const char* type;
        std::uint16_t len;
        const char* expected;  // null: no name
    } cases[] = {
        {kReaderCreator, "appl", 32, "Lumera"},
        {kReaderCreator, "KJVB", 32, "King James Version Bible"},
        {kReaderCreator, "KJVX", 32, "KJV Cross References"},
        {kReaderCreator, "TSKX", 32, "Treasury of Scripture Knowledge"},
        // 26 characters and " Bible" are 32: cut to 28 and "...".
        {kReaderCreator, "RWBB", 32, "Rotherham Emphasized Bible B..."},
        {kReaderCreator, "KJVB", 5, "K..."},
        {kReaderCreator, "KJVB", 4, "..."},
        {kReaderCreator, "KJVB", 3, "Ki"},  // too short for "..."
        {kConcordanceCreator, "KJVS", 32, "KJV Strong's Concordance"},
        {kLexiconCreator, "SGRK", 32, "Strong's Greek Lexicon"},
        {kImageCreator, "MAPS", 32, "Bible Maps"},
        {kDictionaryCreator, "NAVP", 32, "Topical Bible"},
        {kDictionaryCreator, "NAVD", 32, "Topical Bible"},  // the database's own type names it too
        {kDictionaryCreator, "SGRK", 32, nullptr},
        {kExplorerCreator, "appl", 32, "Travene"},
        {kExplorerCreator, "PEOP", 32, "People of the Bible"},
        {kCommentaryCreator, "MHC2", 32, "Concise Commentary NT"},  // a group of several parts
        {kCommentaryCreator, "WPN1", 32, "Word Pictures"},          // a group of one part
        {kCommentaryCreator, "SCO1", 32, "Scofield Notes"},
        {FourCharCode("ZELz"), "KJVB", 32, nullptr},
        {kReaderCreator, "ZZZZ", 32, nullptr},
    };
    for (const auto& c : cases) {
        char type[5];
        std::memcpy(type, c.type, 5);
        char name[32];
        // The buffer starts full of 'x', so a missing NUL shows up. It also proves that a failed
        // call leaves an empty name and not the old contents.
        std::memset(name, 'x', sizeof name);
        EXPECT_EQ(tables.GetDisplayName(c.creator, FourCharCode(type), name, c.len), c.expected != nullptr) << c.type;
        EXPECT_EQ(std::string(name), c.expected ? c.expected : "") << c.type;
    }
}

// Resources registered by the test stand in for the program's own.
TEST(BookInfoTablesStandInTest, ACommentaryHeadAtTheEndIsNoGroupAndAPartBeforeAnyHeadHasNoName)
{
    // The order of the rows is what is tested: a part with no head before it, a head followed by
    // its one part, and a head with nothing after it.
    Bytes commentaries;
    AppendBook(commentaries, "Orphan Notes", "Orph", "ORP1", 121, 130);
    AppendBook(commentaries, "Short Notes", "", "SHN?", 0, 0);
    AppendBook(commentaries, "Short Notes", "All", "SHN1", 121, 130);
    AppendBook(commentaries, "Lone Head", "", "LON?", 0, 0);
    host::res::ExtraResources extra;
    extra.Add(u"DBBI", MAKEINTRESOURCEW(7000), commentaries);
    BookInfoTables tables;
    ASSERT_TRUE(tables.Load());
    EXPECT_EQ(tables.CommentaryInfoCount(), 4);
    // LON? is the last row, so no part follows it and it makes no group. SHN? has one and is found
    // at row 1.
    EXPECT_EQ(tables.FindCommentaryGroup(FourCharCode("LON?")), nullptr);
    EXPECT_EQ(tables.FindCommentaryGroup(FourCharCode("SHN?")), &tables.CommentaryInfos()[1]);
    char name[32];
    // The row of ORP1 exists and has a title, yet the call fails, because a part takes its name
    // from the head above it.
    EXPECT_FALSE(tables.GetDisplayName(kCommentaryCreator, FourCharCode("ORP1"), name, sizeof name));
    EXPECT_TRUE(tables.GetDisplayName(kCommentaryCreator, FourCharCode("SHN1"), name, sizeof name));
    // The group has a single part, so its short name "All" is not added.
    EXPECT_STREQ(name, "Short Notes");
}

TEST(BookInfoTablesStandInTest, ACreatorTypeListWithoutItsEndFailsTheLoad)
{
    // These 16 bytes are four values: ZELd, SGRK, 0 and VORa. The first row is closed by its 0 but
    // the second is not, and a search of that row would run past the end of the data.
    const Bytes unended = {'Z', 'E', 'L', 'd', 'S', 'G', 'R', 'K', 0, 0, 0, 0, 'V', 'O', 'R', 'a'};
    host::res::ExtraResources extra;
    extra.Add(u"CTFr", MAKEINTRESOURCEW(7000), unended);
    BookInfoTables tables;
    EXPECT_FALSE(tables.Load());
    // After a failed load and Free the list is null, which IsTypeInList answers with false.
    tables.Free();
    EXPECT_EQ(tables.CreatorTypeList(), nullptr);
}

}  // namespace
