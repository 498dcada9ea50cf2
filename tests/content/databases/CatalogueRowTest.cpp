// The catalogue row the module builder reads: title, short name and version range of every
// module kind by creator and type, and the types that name no database.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "content/databases/BookInfoTables.h"
#include "content/databases/CatalogueRow.h"

namespace {

// Titles follow the rules of the display names, so the World English Bible gets a second "Bible".
// Explorers have a range here although IsVersionKnown does not check them. A type under the wrong
// creator, such as KJVB under the lexicon's, gives no row.
TEST(CatalogueRowTest, EveryModuleKindGivesItsTitleAndRange)
{
    BookInfoTables tables;
    ASSERT_TRUE(tables.Load());
    const struct {
        std::uint32_t creator;
        const char* type;
        const char* title;  // null: no row
        const char* shortName;
        std::uint16_t low, high;
    } cases[] = {
        {kReaderCreator, "KJVB", "King James Version Bible", "KJV", 121, 130},
        {kReaderCreator, "WEBB", "World English Bible Bible", "WEB", 121, 130},
        {kReaderCreator, "WEBX", "WEB Cross References", "WEB", 121, 130},
        {kReaderCreator, "TSKX", "Treasury of Scripture Knowledge", "TSK", 121, 130},
        {kCommentaryCreator, "MHC1", "Concise Commentary OT", "OT", 121, 130},
        {kCommentaryCreator, "MHC?", nullptr, "", 0, 0},  // a group head is no database
        {kLexiconCreator, "SHEB", "Strong's Hebrew Lexicon", "Hebrew", 121, 130},
        {kDictionaryCreator, "NAVD", "Topical Bible", "Topical", 121, 130},
        {kImageCreator, "MAPS", "Bible Maps", "Maps", 101, 110},
        {kConcordanceCreator, "WEBS", "WEB Strong's Concordance", "WEB", 121, 130},
        {kExplorerCreator, "ATLS", "Bible Atlas", "Atlas", 121, 130},
        {kExplorerCreator, "appl", nullptr, "", 0, 0},
        {kLexiconCreator, "KJVB", nullptr, "", 0, 0},
    };
    for (const auto& c : cases) {
        char type[5];
        std::memcpy(type, c.type, 5);
        CatalogueRow row{};
        // This is an ASSERT because the checks below read the row, which means something only
        // after a find.
        ASSERT_EQ(FindCatalogueRow(tables, c.creator, FourCharCode(type), &row), c.title != nullptr) << c.type;
        // Where no row is expected, the result alone is tested. The row's contents are not looked
        // at.
        if (!c.title)
            continue;
        EXPECT_STREQ(row.title, c.title);
        // The title is compared as a NUL-terminated string, but the short name is read within its
        // field's size, so one that fills the field is still read correctly.
        EXPECT_EQ(std::string(row.shortName, strnlen(row.shortName, sizeof row.shortName)), c.shortName);
        EXPECT_EQ(row.minVersion, c.low) << c.type;
        EXPECT_EQ(row.maxVersion, c.high) << c.type;
    }
}

}  // namespace
