// A module built for a catalogue row carries the row's creator, type and version, which the
// catalogue then knows; its book table, read back by the reader, holds the English book names.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <sstream>

#include "content/databases/BookInfoTables.h"
#include "content/modules/BibleTextModule.h"
#include "content/references/Versification.h"
#include "host/sys/DeviceFolder.h"
#include "tools/mkmodule/BibleTsv.h"
#include "tools/mkmodule/CatalogueBible.h"
#include "tools/mkmodule/EnglishBookNames.h"

namespace {

// Each test gets the loaded catalogue, a folder of its own that TearDown deletes, and Build, which
// leaves its result both in m_contents and as a file in the folder. Another Build replaces
// m_contents.
class CatalogueBibleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_catalogue.Load());
        // mkdtemp replaces the X's in place and creates the folder, so pattern must be writable
        // and holds the real path only after the call.
        std::string pattern = (std::filesystem::temp_directory_path() / "mkmodule-cat-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    // A one-verse-per-section text for the row, written as the device file \\name.
    void Build(const std::string& module, const char* file)
    {
        // One verse each of books 1, 40 and 67. The text counts books from 1 and the module's
        // table from 0, so there they are books 0, 39 and 66, one in each of the three sections.
        std::istringstream in("1\t1\t1\tIn the beginning\n40\t1\t1\tThe book\n67\t1\t1\tAnd Josias\n");
        BibleModuleInput input;
        TsvReport tsv;
        std::string error;
        ASSERT_TRUE(ReadBibleTsv(in, m_versification, &input, &tsv, &error)) << error;
        // The row's identity and the book names have to be in input before BuildBibleModule reads
        // it; set later, they would not reach m_contents.
        ASSERT_TRUE(UseCatalogueBible(m_catalogue, module, &input, &error)) << error;
        UseEnglishBookNames(&input);
        BibleModuleReport report;
        ASSERT_TRUE(BuildBibleModule(input, {}, &m_contents, &report, &error)) << error;
        ASSERT_TRUE(WritePdbFile(m_folder / file, m_contents));
    }

    BookInfoTables m_catalogue;
    Versification m_versification;
    std::filesystem::path m_folder;
    PdbContents m_contents;
};

TEST_F(CatalogueBibleTest, ModuleCarriesTheRowsCreatorTypeAndHighestVersion)
{
    const struct {
        const char* module;  // short name or type
        std::uint32_t type;
        const char* name;
    } cases[] = {
        {"KJV", FourCharCode("KJVB"), "King James Version Bible"},
        {"KJVB", FourCharCode("KJVB"), "King James Version Bible"},
        {"WEB", FourCharCode("WEBB"), "World English Bible Bible"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.module);
        Build(c.module, "bible.pdb");
        EXPECT_EQ(m_contents.creator, kReaderCreator);
        EXPECT_EQ(m_contents.type, c.type);
        EXPECT_EQ(m_contents.version, 130);
        EXPECT_EQ(m_contents.name, c.name);
        EXPECT_TRUE(m_catalogue.IsVersionKnown(m_contents.creator, m_contents.type, m_contents.version));
        // 130 is known and 131 is not, which shows that the answer depends on the version and is
        // not simply true for this creator and type.
        EXPECT_FALSE(m_catalogue.IsVersionKnown(m_contents.creator, m_contents.type, m_contents.version + 1));
    }
}

TEST_F(CatalogueBibleTest, UnknownModuleIsRefusedAndLeavesTheInput)
{
    // A lookup needs the whole name in its exact case: an empty name, the first letters alone,
    // lower case and one letter too many are each refused.
    for (const char* module : {"NOSUCH", "", "KJ", "kjv", "KJVX"}) {
        BibleModuleInput input;
        std::string error;
        EXPECT_FALSE(UseCatalogueBible(m_catalogue, module, &input, &error)) << module;
        EXPECT_NE(error.find("no Bible"), std::string::npos) << module;
        EXPECT_EQ(input.type, 0u);
    }
}

TEST_F(CatalogueBibleTest, ReaderFindsEnglishBookNamesInEachSection)
{
    Build("KJV", "names.pdb");
    // The reader opens device paths, so the folder Build wrote to has to become the device root
    // first; the path set below then means the file in it.
    host::sys::SetDeviceRoot(std::filesystem::absolute(m_folder));
    DatabaseIdentity identity{};
    ASSERT_TRUE(SetIdentityPath(&identity, "\\names.pdb"));
    DmDatabaseInfo(0, identity.path, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                   &identity.type, &identity.creator);
    CBibleTextModule module;
    ASSERT_TRUE(module.Open(&identity, 0, 0)) << module.Status();
    const std::uint8_t* table = module.Text().BookTable().Bytes();
    ASSERT_NE(table, nullptr);
    const struct {
        std::uint16_t book;
        const char* full;
        const char* abbreviation;
    } cases[] = {
        {0, "Genesis", "Gen"},         {18, "Psalms", "Ps"},          {38, "Malachi", "Mal"},
        {39, "Matthew", "Matt"},       {45, "1 Corinthians", "1Cor"}, {65, "Revelation", "Rev"},
        {66, "1 Esdras", "1Esd"},      {73, "Sirach", "Sir"},         {84, "Psalm 151", "P151"},
        {85, "", ""},  // past the last book: an empty field
    };
    for (const auto& c : cases) {
        // The table has 99 fields of each kind: full names of 25 bytes from 10, abbreviations of 5
        // from 10 + 25 * 99 = 2485, and entries of 4 from 2485 + 5 * 99 = 2980. Psalms, book 18,
        // has its full name at 10 + 450 = 460.
        const char* full = reinterpret_cast<const char*>(table + 10 + 25 * c.book);
        const char* abbreviation = reinterpret_cast<const char*>(table + 2485 + 5 * c.book);
        // strnlen stops at the field's end, so a name without a NUL shows as a wrong text and does
        // not run on into the next field.
        EXPECT_EQ(std::string(full, strnlen(full, 25)), c.full) << c.book;
        EXPECT_EQ(std::string(abbreviation, strnlen(abbreviation, 5)), c.abbreviation) << c.book;
    }
    // Every book has both names whole in their fields, each field keeping its NUL.
    for (std::uint16_t book = 0; book < 99; ++book) {
        // A last byte of 0 leaves 24 and 4 characters for the names, and makes the C string
        // comparisons below end inside their field.
        EXPECT_EQ(table[10 + 25 * book + 24], 0) << book;
        EXPECT_EQ(table[2485 + 5 * book + 4], 0) << book;
        const EnglishBookName* name = FindEnglishBookName(book);
        ASSERT_EQ(name != nullptr, book < kBookCount) << book;
        if (name) {
            EXPECT_STREQ(reinterpret_cast<const char*>(table + 10 + 25 * book), name->full) << book;
            EXPECT_STREQ(reinterpret_cast<const char*>(table + 2485 + 5 * book), name->abbreviation) << book;
            EXPECT_GT(std::strlen(name->abbreviation), 0u) << book;
        }
    }
    // Each book's section (entry byte 1) and group (byte 2) name themselves through the name
    // fields after the books: sections from 86, groups from 89.
    const struct {
        std::uint16_t book;
        const char* section;
        const char* group;
    } grouped[] = {
        {0, "Old Testament", "Law"},        {4, "Old Testament", "Law"},
        {5, "Old Testament", "History"},    {18, "Old Testament", "Poetry and Wisdom"},
        {26, "Old Testament", "Major Prophets"}, {38, "Old Testament", "Minor Prophets"},
        {42, "New Testament", "Gospels"},   {43, "New Testament", "Acts"},
        {56, "New Testament", "Letters of Paul"}, {64, "New Testament", "General Letters"},
        {65, "New Testament", "Prophecy"},  {73, "Deuterocanon", "Poetry and Wisdom"},
        {79, "Deuterocanon", "History"},
    };
    for (const auto& c : grouped) {
        // An entry has the book's place in the shown order at byte 0, its section at 1 and its
        // group at 2. For Sirach, book 73, it starts at 2980 + 292 = 3272.
        const std::uint8_t section = table[2980 + 4 * c.book + 1], group = table[2980 + 4 * c.book + 2];
        // Sections fill fields 86 to 88 and groups 89 to 98, the last of the 99, so these limits
        // keep the reads below inside the name fields.
        ASSERT_LT(section, 3) << c.book;
        ASSERT_LT(group, 10) << c.book;
        EXPECT_STREQ(reinterpret_cast<const char*>(table + 10 + 25 * (86 + section)), c.section) << c.book;
        EXPECT_STREQ(reinterpret_cast<const char*>(table + 10 + 25 * (89 + group)), c.group) << c.book;
        EXPECT_GT(std::strlen(reinterpret_cast<const char*>(table + 2485 + 5 * (86 + section))), 0u) << c.book;
    }
    // Shown in the order the text gives them: Genesis, Matthew, 1 Esdras.
    EXPECT_EQ(table[2980 + 4 * 0], 0);
    EXPECT_EQ(table[2980 + 4 * 39], 1);
    EXPECT_EQ(table[2980 + 4 * 66], 2);
    // 255 marks a book the text lacks: book 1 has no verse in what Build wrote.
    EXPECT_EQ(table[2980 + 4 * 1], 255);
}

}  // namespace
