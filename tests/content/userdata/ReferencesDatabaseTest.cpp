// The references database over a real device root: creation and upgrades, categories as
// chains with continuation records, deleting and relinking, sorting, browsing, and every
// change surviving a close and reopen byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "UserDataFixture.h"
#include "content/userdata/HistoryList.h"
#include "content/userdata/NativeWords.h"
#include "content/userdata/ReferencesDatabase.h"
#include "content/userdata/RibbonList.h"
#include "host/sys/FileFaults.h"

namespace {

constexpr char kPath[] = "\\My Documents\\Orvane\\VADa ReferencesDatabase.pdb";

// Unlike the notes database, this one is a plain member, so each test has its own. The helpers
// read the stored bytes directly, so that layout and links are checked apart from the class's own
// answers.
class ReferencesDatabaseTest : public UserDataFixture {
protected:
    void TearDown() override
    {
        // Closed while the device root of the test still exists, because the close writes the
        // file.
        m_refs.Close();
        UserDataFixture::TearDown();
    }

    // Type comes before creator here; the Open of the notes database takes them the other way
    // round.
    void Open() { ASSERT_EQ(m_refs.Open(kReferencesDbType, kReaderCreator, kReferencesDbName), 1); }

    // Includes records 0 and 1, the history and the ribbons, which the category count leaves out.
    std::vector<Bytes> AllRecords()
    {
        std::vector<Bytes> records;
        for (u16 i = 0; i < DmNumRecords(m_refs.Database()); ++i)
            records.push_back(RecordBytes(m_refs.Database(), i));
        return records;
    }

    // Closes and reopens, and checks that every record came back as it was.
    void ReopenAndCompare()
    {
        std::vector<Bytes> before = AllRecords();
        ASSERT_EQ(m_refs.Close(), errNone);
        Open();
        EXPECT_EQ(AllRecords(), before);
    }

    // Category c is stored in record c + 2, behind the history and the ribbons. The header is
    // copied out, so it stays valid after the record changes. The record must be at least as long
    // as a header.
    CategoryHeader HeaderOf(u16 category)
    {
        Bytes bytes = RecordBytes(m_refs.Database(), u16(category + 2));
        CategoryHeader header{};
        std::memcpy(&header, bytes.data(), sizeof header);
        return header;
    }

    // {head, next} of every category record.
    std::vector<std::pair<u16, u16>> Links()
    {
        std::vector<std::pair<u16, u16>> links;
        for (u16 c = 0; c + 2 < DmNumRecords(m_refs.Database()); ++c)
            links.emplace_back(u16(HeaderOf(c).head), u16(HeaderOf(c).next));  // copied: the header is packed
        return links;
    }

    // Items of one chain, in storage order.
    std::vector<Bytes> ChainItems(u16 category)
    {
        std::vector<Bytes> items;
        for (u16 c = category; c != kNoCategory; c = HeaderOf(c).next) {
            CBookmarkCategory* record = m_refs.GetCategory(c);
            // NextItem gives the first item for null and null after the last. Each item is copied,
            // because its pointer leads into the record.
            for (LocationRecord* item = record->NextItem(nullptr); item; item = record->NextItem(item))
                items.push_back(ItemBytes(item));
        }
        return items;
    }

    // A category holding the items with these values, one kind-1 item of `textLength` letters each.
    u16 CategoryWith(const char* name, std::initializer_list<u16> values, u32 textLength = 20)
    {
        CategoryHeader header = DefaultCategoryHeader();
        EXPECT_EQ(m_refs.AddCategory(name, &header), 0);
        // Heads are stored before all continuation records, and the count covers heads alone, so
        // the newest category is the last one counted.
        u16 category = u16(m_refs.GetCategoryCount() - 1);
        std::string text(textLength, 'a');
        for (u16 value : values) {
            // An item takes 12 bytes plus its letters: 32 with the usual 20. To remove it later, a
            // test builds the same item again with the same text.
            Item item(1, value, text.c_str());
            EXPECT_NE(m_refs.AddItem(category, category, item, nullptr, false), kNoCategory);
        }
        return category;
    }

    CReferencesDatabase m_refs;
};

TEST_F(ReferencesDatabaseTest, ANewDatabaseHoldsTheHistoryAndTheRibbons)
{
    Open();
    EXPECT_EQ(m_refs.GetCategoryCount(), 0);
    // Closed first, so that version, attributes, type and creator are read from the stored file.
    ASSERT_EQ(m_refs.Close(), errNone);
    u16 version = 0, attributes = 0;
    u32 type = 0, creator = 0;
    ASSERT_EQ(DmDatabaseInfo(0, kPath, nullptr, &attributes, &version, nullptr, nullptr, nullptr, nullptr, nullptr,
                             nullptr, &type, &creator),
              errNone);
    EXPECT_EQ(version, 2);
    EXPECT_EQ(attributes & 0x0008, 0x0008);
    EXPECT_EQ(type, kReferencesDbType);
    EXPECT_EQ(creator, kReaderCreator);
    Open();
    EXPECT_EQ(AllRecords(), (std::vector<Bytes>{NameBytes("History"), NameBytes("Ribbons")}));
}

TEST_F(ReferencesDatabaseTest, AVersionOneDatabaseGainsDefaultHeaders)
{
    Item item(1, 42);
    // A version 1 category is its name followed directly by its items, with no header in front.
    Bytes category = NameBytes("Old");
    Bytes itemBytes = item.bytes();
    category.insert(category.end(), itemBytes.begin(), itemBytes.end());
    // Three equal categories, so a header missed on a later record would show, as would one added
    // twice.
    DmOpenRef db = MakeDatabase({NameBytes("History"), NameBytes("Ribbons"), category, category, category});
    DmCloseDatabase(db);
    // Set by hand, as the file must claim the older version for the upgrade to run.
    u16 version = 1;
    u32 type = kReferencesDbType, creator = kReaderCreator;
    const char* listsPath = "\\My Documents\\Orvane\\Lists.pdb";
    ASSERT_EQ(DmSetDatabaseInfo(0, listsPath, nullptr, nullptr, &version, nullptr, nullptr, nullptr, nullptr, nullptr,
                                nullptr, &type, &creator),
              errNone);
    Open();
    std::vector<Bytes> records = AllRecords();
    ASSERT_EQ(records.size(), 5u);
    EXPECT_EQ(records[0], NameBytes("History"));
    EXPECT_EQ(records[1], NameBytes("Ribbons"));
    CategoryHeader header = DefaultCategoryHeader();
    // The upgrade puts a default header in front and keeps the old bytes unchanged behind it. The
    // history and the ribbons get none.
    Bytes expected(sizeof header);
    std::memcpy(expected.data(), &header, sizeof header);
    expected.insert(expected.end(), category.begin(), category.end());
    for (size_t i = 2; i < 5; ++i)
        EXPECT_EQ(records[i], expected);
    EXPECT_EQ(m_refs.GetCategoryCount(), 3);
    // The item is found behind the new header, so the record is read by the new layout.
    EXPECT_EQ(m_refs.GetCategory(1)->ItemCount(), 1);
}

TEST_F(ReferencesDatabaseTest, AnUnknownVersionIsKeptAsABackupBeforeItIsEmptied)
{
    DmOpenRef db = MakeDatabase({NameBytes("History"), NameBytes("Ribbons"), NameBytes("Future")});
    DmCloseDatabase(db);
    const char* listsPath = "\\My Documents\\Orvane\\Lists.pdb";
    // One above the version a new database gets, as a later program might write it.
    u16 version = 3;
    u32 type = kReferencesDbType, creator = kReaderCreator;
    ASSERT_EQ(DmSetDatabaseInfo(0, listsPath, nullptr, nullptr, &version, nullptr, nullptr, nullptr, nullptr, nullptr,
                                nullptr, &type, &creator),
              errNone);
    // Read before the open empties the database, to compare with the backup.
    Bytes original = ReadDeviceFile(listsPath);
    Open();
    EXPECT_EQ(AllRecords(), (std::vector<Bytes>{NameBytes("History"), NameBytes("Ribbons")}));
    EXPECT_EQ(ReadDeviceFile(std::string(listsPath) + ".bak"), original);
}

// A crash between removing the old file and the rename (or a first creation cut short) leaves
// only the ".new": it is the one copy, found before the search and kept, not replaced.
TEST_F(ReferencesDatabaseTest, AWriteBackLeftWithoutItsDatabaseIsRecoveredNotReplaced)
{
    Open();
    CategoryWith("General", {1, 2});
    ASSERT_EQ(m_refs.Close(), errNone);
    // Serves twice: as the content of the ".new" file and as what the final close must write
    // again, byte for byte.
    const Bytes whole = ReadDeviceFile(kPath);
    ASSERT_TRUE(std::filesystem::remove(MachinePath(kPath)));
    WriteDeviceFile(std::string(kPath) + ".new", whole);
    Open();
    ASSERT_EQ(m_refs.GetCategoryCount(), 1);
    EXPECT_EQ(m_refs.GetCategory(0)->ItemCount(), 2);
    // The recovered file has taken the database's own name, so nothing is left to recover at the
    // next open.
    EXPECT_FALSE(DeviceFileExists(std::string(kPath) + ".new"));
    ASSERT_EQ(m_refs.Close(), errNone);
    EXPECT_EQ(ReadDeviceFile(kPath), whole);
}

// A file the search cannot read, and one it finds by its header whose record list the data
// manager calls corrupt, under the database's own name and under another.
TEST_F(ReferencesDatabaseTest, ADamagedFileIsKeptAsABackupBeforeANewOneTakesItsPlace)
{
    Open();
    CategoryWith("General", {1, 2});
    ASSERT_EQ(m_refs.Close(), errNone);
    Bytes whole = ReadDeviceFile(kPath);
    // A Palm database has a 78-byte header and 8 bytes for each record entry. Three records need
    // 78 + 24 = 102 bytes, so at 90 the list breaks off within its second entry.
    Bytes cutShort(whole.begin(), whole.begin() + 90);  // the header and part of the record list
    ASSERT_TRUE(std::filesystem::remove(MachinePath(kPath)));
    const struct {
        const char* what;
        Bytes bytes;
        const char* path;
    } cases[] = {
        {"no header", Bytes(40, 0xEE), kPath},
        {"record list cut short", cutShort, kPath},
        {"record list cut short, another name", cutShort, "\\My Documents\\Orvane\\Lists.pdb"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteDeviceFile(c.path, c.bytes);
        Open();
        EXPECT_EQ(AllRecords(), (std::vector<Bytes>{NameBytes("History"), NameBytes("Ribbons")}));
        EXPECT_EQ(ReadDeviceFile(std::string(c.path) + ".bak"), c.bytes);
        ASSERT_EQ(m_refs.Close(), errNone);
        // The new database and the backup are both removed, or the next case would find them and
        // prove nothing.
        std::filesystem::remove(MachinePath(kPath));
        std::filesystem::remove(MachinePath(std::string(c.path) + ".bak"));
    }
}

// A header whose record count was lowered is still a well-formed file: the records it no
// longer counts are found again where the data begins, and the file as it was is kept.
TEST_F(ReferencesDatabaseTest, ALoweredRecordCountLosesNoRecord)
{
    Open();
    CategoryWith("General", {1, 2});
    CategoryWith("Psalms", {3});
    // Gives the history an entry, so record 0 also has something to lose.
    ASSERT_EQ(m_refs.GetHistory()->Push(Item(1, 7, "", {7, 0, 0})), 1);
    const std::vector<Bytes> before = AllRecords();
    ASSERT_EQ(m_refs.Close(), errNone);
    // The file holds four records: history, ribbons and two categories. With 0 or 1 even the
    // ribbons are no longer counted; with 3 just the last category is missing.
    for (u8 count : {0, 1, 3}) {
        SCOPED_TRACE(count);
        Bytes lowered = ReadDeviceFile(kPath);
        // The low byte of the record count in the header of the file; the high byte is already 0.
        lowered[77] = count;
        WriteDeviceFile(kPath, lowered);
        Open();
        EXPECT_EQ(AllRecords(), before);
        EXPECT_EQ(m_refs.GetCategoryCount(), 2);
        EXPECT_EQ(ReadDeviceFile(std::string(kPath) + ".bak"), lowered);
        ASSERT_EQ(m_refs.Close(), errNone);
        std::filesystem::remove(MachinePath(std::string(kPath) + ".bak"));
    }
}

TEST_F(ReferencesDatabaseTest, ItemsBeyondFourHundredBytesGoToAContinuationRecord)
{
    Open();
    // Header 30 + "Marks" 6 = 36; items of 12 + 18 letters = 30 bytes each.
    u16 category = CategoryWith("Marks", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 18);
    EXPECT_EQ(m_refs.GetCategory(category)->RecordSize(), 36u + 11 * 30);  // 366
    std::string text(18, 'a');
    Item fits(1, 12, "abcdefghijklmnop");  // 28 bytes: 394
    // 366 + 28 = 394 stays within 400, so the item goes into the head record and its index comes
    // back.
    EXPECT_EQ(m_refs.AddItem(category, category, fits, nullptr, false), category);
    Item overflows(1, 13, text.c_str());  // 30 bytes: 424
    // 394 + 30 = 424 would pass 400, so a new record is made. AddItem returns the index of the
    // record that took the item, which is why it is 1 here.
    EXPECT_EQ(m_refs.AddItem(category, category, overflows, nullptr, false), 1);
    // A continuation is no category of its own, so the count stays at 1 though there are now two
    // records.
    EXPECT_EQ(m_refs.GetCategoryCount(), 1);
    EXPECT_EQ(Links(), (std::vector<std::pair<u16, u16>>{{kNoCategory, 1}, {0, kNoCategory}}));
    // Each record of a chain carries the name, the continuation too.
    EXPECT_STREQ(m_refs.GetCategory(1)->GetName(), "Marks");
    EXPECT_EQ(m_refs.GetCursorItem()->Value(), 13);
    // An item already in the chain changes nothing.
    std::vector<Bytes> before = AllRecords();
    Item again(1, 3, text.c_str());
    // Value 3 is already in record 0, and that index comes back. It is not kNoCategory, so a
    // duplicate does not count as a failure.
    EXPECT_EQ(m_refs.AddItem(category, category, again, nullptr, false), 0);
    EXPECT_EQ(AllRecords(), before);
    ReopenAndCompare();
    // 11 items from the start, one that fitted and one that overflowed; the duplicate is not among
    // them.
    EXPECT_EQ(ChainItems(0).size(), 13u);
}

TEST_F(ReferencesDatabaseTest, RemovingTheLastItemOfAContinuationRecordRelinksTheChain)
{
    Open();
    // 20 items of 40 bytes: 9 in each record (36 + 9 x 40 = 396), 2 in the last.
    u16 marks = CategoryWith("Marks", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}, 28);
    ASSERT_EQ(Links(), (std::vector<std::pair<u16, u16>>{{kNoCategory, 1}, {0, 2}, {0, kNoCategory}}));
    u16 middleValue = 10;  // the first item of the continuation record
    EXPECT_EQ(m_refs.GetCategory(1)->NextItem(nullptr)->Value(), middleValue);
    // A new head is put in at index 1, so the continuation records move from 1 and 2 to 3 and 2
    // respectively in reach of the chain: each stored link above the new index must grow by one,
    // and the chain reads 0, 2, 3.
    u16 other = CategoryWith("Other", {100});
    EXPECT_EQ(other, 1);  // heads come before continuations
    EXPECT_EQ(Links(), (std::vector<std::pair<u16, u16>>{{kNoCategory, 2}, {kNoCategory, kNoCategory}, {0, 3}, {0, kNoCategory}}));

    // Empty the middle record of the chain (category 2) item by item: the last removal drops it.
    std::vector<Bytes> tail;
    // The items are copied first, since each removal changes the record they lie in.
    for (LocationRecord* item = m_refs.GetCategory(2)->NextItem(nullptr); item; item = m_refs.GetCategory(2)->NextItem(item))
        tail.push_back(ItemBytes(item));
    for (size_t i = 0; i < tail.size(); ++i) {
        int result = m_refs.RemoveItem(marks, reinterpret_cast<const LocationRecord*>(tail[i].data()));
        // 1 means the item is gone and its record remains; 0 means the record was dropped with its
        // last item. A caller must not go on using the index of that record after a 0.
        EXPECT_EQ(result, i + 1 < tail.size() ? 1 : 0);
    }
    // The dropped record was in the middle, so the head now links to the record behind it, which
    // moved from 3 to 2.
    EXPECT_EQ(Links(), (std::vector<std::pair<u16, u16>>{{kNoCategory, 2}, {kNoCategory, kNoCategory}, {0, kNoCategory}}));
    // 9 items in the head and 2 in the last record are left.
    EXPECT_EQ(ChainItems(marks).size(), 11u);
    // The only item of a head record goes, and the head stays.
    Item hundred(1, 100, std::string(20, 'a').c_str());
    // A head is kept even when empty, because it is the category itself; the result is 1, not 0.
    EXPECT_EQ(m_refs.RemoveItem(other, hundred), 1);
    EXPECT_EQ(m_refs.GetCategoryCount(), 2);
    EXPECT_TRUE(m_refs.GetCategory(other)->IsEmpty());
    ReopenAndCompare();
}

TEST_F(ReferencesDatabaseTest, DeletingAChainShiftsTheLinksOfTheChainsAfterIt)
{
    Open();
    std::initializer_list<u16> many = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22};
    // 22 items of 40 bytes fill three records with 9, 9 and 4 items. "Second" gets as many, so its
    // links must survive the removal of records both before and between its own.
    CategoryWith("First", many, 28);   // head 0, continuations
    CategoryWith("Second", many, 28);  // head 1
    CategoryWith("Third", {7});        // head 2
    // Records: heads 0 1 2, then First's and Second's continuations interleaved.
    std::vector<Bytes> second = ChainItems(1);
    std::vector<Bytes> third = ChainItems(2);
    size_t records = DmNumRecords(m_refs.Database());
    u16 firstRecords = 0;
    for (u16 c = 0; c != kNoCategory; c = HeaderOf(c).next)
        ++firstRecords;
    // Makes sure the test really deletes a chain with two continuations; the record count below
    // relies on it.
    ASSERT_EQ(firstRecords, 3);
    m_refs.DeleteCategory(0);
    EXPECT_EQ(DmNumRecords(m_refs.Database()), records - 3);
    EXPECT_EQ(m_refs.GetCategoryCount(), 2);
    EXPECT_STREQ(m_refs.GetCategory(0)->GetName(), "Second");
    EXPECT_EQ(ChainItems(0), second);
    EXPECT_EQ(ChainItems(1), third);
    for (auto [head, next] : Links()) {
        // Just "Second" has continuations now, and its head moved to 0, so no other head index may
        // remain.
        EXPECT_TRUE(head == kNoCategory || head == 0);
        // The two leading records are not categories, so an index must stay below the record count
        // less 2. A link that was not moved down could point past the end.
        EXPECT_TRUE(next == kNoCategory || next < DmNumRecords(m_refs.Database()) - 2);
    }
    ReopenAndCompare();
    EXPECT_EQ(ChainItems(0), second);
}

TEST_F(ReferencesDatabaseTest, SortByVerseOrdersRangesAndVersesAndKeepsEveryItem)
{
    Open();
    CategoryHeader header = DefaultCategoryHeader();
    ASSERT_EQ(m_refs.AddCategory("Marks", &header), 0);
    // Three of the items start at verse 9, so the order among equal starts is tested too. They are
    // stored out of order, and the padding items run downward from 40 to 21.
    std::vector<Item> items;
    items.push_back(Item::Range(9, 0, 11, 4, "long range"));
    items.push_back(Item(1, 9, "verse nine"));
    items.push_back(Item::Range(9, 0, 9, 8, "one-verse range"));
    items.push_back(Item::Range(3, 0, 4, 0, "early"));
    // Enough further items to need continuation records.
    for (u16 v = 40; v > 20; --v)
        items.push_back(Item(1, v, "padding text for the records"));
    for (const Item& item : items)
        ASSERT_NE(m_refs.AddItem(0, 0, item, nullptr, false), kNoCategory);
    // More than three records means that the category has at least one continuation, so the sort
    // must move items between records.
    ASSERT_GT(DmNumRecords(m_refs.Database()), 3);
    std::vector<u32> percents;
    auto progress = [](u32 percent, void* context) { static_cast<std::vector<u32>*>(context)->push_back(percent); };
    ASSERT_TRUE(m_refs.SortByVerse(0, progress, &percents));
    // Progress is reported once for each item, and the last call says 100.
    EXPECT_EQ(percents.size(), items.size());
    EXPECT_EQ(percents.back(), 100u);
    // The sort moves the items about, so the cursor is cleared and not left pointing at an old
    // place.
    EXPECT_EQ(m_refs.GetCursorItem(), nullptr);
    std::vector<Bytes> sorted = ChainItems(0);
    ASSERT_EQ(sorted.size(), items.size());
    // The range from verse 3 comes first. Of those starting at verse 9, the range within the verse
    // comes before the whole verse, and the range reaching verse 11 comes last.
    EXPECT_EQ(sorted[0], items[3].bytes());
    EXPECT_EQ(sorted[1], items[2].bytes());
    EXPECT_EQ(sorted[2], items[1].bytes());
    EXPECT_EQ(sorted[3], items[0].bytes());
    for (size_t i = 4; i < sorted.size(); ++i)
        EXPECT_EQ(LoadU16(sorted[i].data(), 4), 21 + (i - 4));
    EXPECT_EQ(m_refs.GetCategoryCount(), 1);
    ReopenAndCompare();
}

TEST_F(ReferencesDatabaseTest, SortByTitleOverAllCategories)
{
    Open();
    CategoryHeader header = DefaultCategoryHeader();
    ASSERT_EQ(m_refs.AddCategory("B", &header), 0);
    ASSERT_EQ(m_refs.AddCategory("A", &header), 0);
    // All have the same verse, so the titles alone decide the order and keep the items from being
    // taken for duplicates.
    const char* titles[] = {"pear", "apple\nnote", "fig", "banana"};
    for (u16 c = 0; c < 2; ++c) {
        for (const char* title : titles) {
            Item item(1, 5, title);
            ASSERT_NE(m_refs.AddItem(c, c, item, nullptr, false), kNoCategory);
        }
    }
    // The category count, one past the last index, asks for all categories instead of one.
    ASSERT_TRUE(m_refs.SortByTitle(m_refs.GetCategoryCount(), nullptr, nullptr));
    for (u16 c = 0; c < 2; ++c) {
        std::vector<std::string> texts;
        // The text of an item starts at byte 8.
        for (const Bytes& item : ChainItems(c))
            texts.push_back(reinterpret_cast<const char*>(item.data() + 8));
        EXPECT_EQ(texts, (std::vector<std::string>{"apple\nnote", "banana", "fig", "pear"}));
    }
    GrowArray<u16> byName;
    // Fills a list of category indexes in name order: "A" is category 1 and "B" is category 0, so
    // the list is 1, 0. The result is the number of categories.
    EXPECT_EQ(m_refs.SortCategoriesByName(byName), 2);
    ASSERT_EQ(byName.Count(), 2u);
    EXPECT_EQ(byName[0], 1);
    EXPECT_EQ(byName[1], 0);
    ReopenAndCompare();
}

TEST_F(ReferencesDatabaseTest, RenameAndRestyleAlongTheChain)
{
    Open();
    // 14 items of 40 bytes: 9 in the head record and 5 in the continuation.
    CategoryWith("Marks", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}, 28);
    ASSERT_EQ(Links().size(), 2u);
    // The name grows from 6 bytes to 17, which takes the head record from 396 past 400. Even so
    // the chain keeps its two records and all 14 items.
    EXPECT_TRUE(m_refs.RenameCategory(0, "Renamed category", true));
    CategoryHeader style = DefaultCategoryHeader();
    style.underlineStyle = 4;
    style.textColour = 0x00112233;
    // This header was made from the defaults and not read from the records, so the links checked
    // below show that each record keeps its own head and next when the style is set.
    m_refs.SetCategoryHeader(0, &style, true);
    for (u16 c : {0, 1}) {
        EXPECT_STREQ(m_refs.GetCategory(c)->GetName(), "Renamed category");
        // Copied out of the packed header before comparing.
        const CategoryHeader header = HeaderOf(c);
        const u16 underline = header.underlineStyle;
        const u32 textColour = header.textColour;
        EXPECT_EQ(underline, 4);
        EXPECT_EQ(textColour, 0x00112233u);
    }
    EXPECT_EQ(Links(), (std::vector<std::pair<u16, u16>>{{kNoCategory, 1}, {0, kNoCategory}}));
    EXPECT_EQ(ChainItems(0).size(), 14u);
    ReopenAndCompare();
}

TEST_F(ReferencesDatabaseTest, BrowsingWithinACategoryAndAcrossCategories)
{
    Open();
    // 9 items fit beside the name, up to 170; 190 and 210 lie in a continuation, so the steps
    // below cross from one record to the next.
    u16 general = CategoryWith("General", {10, 30, 50, 70, 90, 110, 130, 150, 170, 190, 210}, 28);
    u16 bound = CategoryWith("Bound", {20});
    u16 other = CategoryWith("Other", {40, 60});
    CategoryHeader header = HeaderOf(bound);
    header.bibleType = 0x4B4A5620;  // bound to another Bible than the main one
    m_refs.SetCategoryHeader(bound, &header, true);
    m_host.mainBibleType = 0x57454220;
    m_host.currentVerse = 45;
    m_host.currentCategory = general;
    // With no cursor, browsing starts from the current verse.
    m_refs.ResetCursor();  // the last add left it on its item

    // Within the current category, from the current verse, then step by step along the chain.
    ASSERT_TRUE(m_refs.HasNextMark());
    ASSERT_TRUE(m_refs.NextMark());
    // The first mark behind verse 45 in "General". Verse 60 of "Other" is never offered while
    // browsing stays in one category.
    EXPECT_EQ(m_refs.GetCursorItem()->Value(), 50);
    std::vector<u16> seen;
    while (m_refs.NextMark())
        seen.push_back(m_refs.GetCursorItem()->Value());
    EXPECT_EQ(seen, (std::vector<u16>{70, 90, 110, 130, 150, 170, 190, 210}));
    EXPECT_EQ(m_refs.GetCursorItem()->Value(), 210);  // stays at the end
    // Eight steps lead from 210 back to 50, the reverse of the eight values just seen.
    for (int i = 0; i < 8; ++i)
        ASSERT_TRUE(m_refs.PreviousMark());
    EXPECT_EQ(m_refs.GetCursorItem()->Value(), 50);

    // Across categories: the bound category is never visited.
    m_refs.ResetCursor();
    // Now the nearest mark of any usable category is next, so 60 from "Other" falls between 50 and
    // 70.
    m_refs.SetBrowseAll(true);
    std::vector<u16> across;
    while (m_refs.NextMark())
        across.push_back(m_refs.GetCursorItem()->Value());
    EXPECT_EQ(across, (std::vector<u16>{50, 60, 70, 90, 110, 130, 150, 170, 190, 210}));
    EXPECT_EQ(m_refs.GetCursorItem(), nullptr);  // cleared when nothing is left
    // The cursor was cleared, so the search starts at verse 45 again and finds 40 in "Other"
    // before 30 in "General".
    ASSERT_TRUE(m_refs.PreviousMark());
    EXPECT_EQ(m_refs.GetCursorItem()->Value(), 40);

    // Tap modes 1 and 2 leave category 0 out.
    m_host.tapMode = 1;
    m_refs.ResetCursor();
    m_host.currentVerse = 0;
    std::vector<u16> tapMode;
    while (m_refs.NextMark())
        tapMode.push_back(m_refs.GetCursorItem()->Value());
    EXPECT_EQ(tapMode, (std::vector<u16>{40, 60}));
    // 1 says that the category is bound to another Bible; 0 says that it can be used.
    EXPECT_EQ(m_refs.CheckCategoryBible(bound, m_host.mainBibleType, nullptr), 1);
    EXPECT_EQ(m_refs.CheckCategoryBible(other, m_host.mainBibleType, nullptr), 0);
}

TEST_F(ReferencesDatabaseTest, MarksOfOnePlaceInTwoCategoriesArePassedOnceEach)
{
    Open();
    // Both categories hold a mark at verse 50. Browsing has to step from one to the other and then
    // on, without skipping one or going back and forth between them.
    CategoryWith("General", {50, 70});
    CategoryWith("Other", {50, 60});
    m_refs.ResetCursor();
    m_refs.SetBrowseAll(true);
    m_host.currentVerse = 0;
    std::vector<std::pair<u16, u16>> forward;
    // The limit of 10 ends the loop should the two equal marks keep leading to each other.
    while (m_refs.NextMark() && forward.size() < 10)
        forward.emplace_back(m_refs.GetCursorCategory(), m_refs.GetCursorItem()->Value());
    EXPECT_EQ(forward, (std::vector<std::pair<u16, u16>>{{0, 50}, {1, 50}, {1, 60}, {0, 70}}));
    // The forward run ended with the cursor cleared, so the way back starts from this verse,
    // behind all marks. Equal marks come in the opposite order, so it mirrors the way forward.
    m_host.currentVerse = 1000;
    std::vector<std::pair<u16, u16>> backward;
    while (m_refs.PreviousMark() && backward.size() < 10)
        backward.emplace_back(m_refs.GetCursorCategory(), m_refs.GetCursorItem()->Value());
    EXPECT_EQ(backward, (std::vector<std::pair<u16, u16>>{{0, 70}, {1, 60}, {1, 50}, {0, 50}}));
}

TEST_F(ReferencesDatabaseTest, TheCursorStaysOnItsItemThroughRenamesAndRemovals)
{
    Open();
    u16 c = CategoryWith("General", {5, 6, 7});
    ASSERT_EQ(m_refs.GetCursorItem()->Value(), 7);
    // The longer name moves the items further back in the record, and the cursor must follow its
    // item.
    ASSERT_TRUE(m_refs.RenameCategory(c, "A much longer name than before", true));
    EXPECT_EQ(m_refs.GetCursorItem()->Value(), 7);
    Item five(1, 5, std::string(20, 'a').c_str());
    // Verse 5 lies before the cursor's item, so that item moves forward in the record.
    EXPECT_EQ(m_refs.RemoveItem(c, five), 1);
    EXPECT_EQ(m_refs.GetCursorItem()->Value(), 7);
    Item seven(1, 7, std::string(20, 'a').c_str());
    EXPECT_EQ(m_refs.RemoveItem(c, seven), 1);
    // With its own item removed the cursor is empty; it does not pass to a neighbour.
    EXPECT_EQ(m_refs.GetCursorItem(), nullptr);
}

TEST_F(ReferencesDatabaseTest, AddingWithSwitchOnTurnsHighlightingOnAlongTheChain)
{
    Open();
    u16 c = CategoryWith("Marks", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}, 28);
    CategoryHeader header = HeaderOf(c);
    header.highlighting = 0;
    // Turned off in both records of the chain, so that a record left out by the later switch would
    // show.
    m_refs.SetCategoryHeader(c, &header, true);
    Item quiet(1, 99);
    // The last argument is false, so adding an item leaves the highlighting off.
    ASSERT_NE(m_refs.AddItem(c, c, quiet, nullptr, false), kNoCategory);
    EXPECT_EQ(HeaderOf(0).highlighting, 0);
    Item loud(1, 100);
    ASSERT_NE(m_refs.AddItem(c, c, loud, nullptr, true), kNoCategory);
    // The item goes into one record, but the switch must reach the head and the continuation
    // alike.
    for (u16 record : {0, 1})
        EXPECT_EQ(HeaderOf(record).highlighting, 1);
}

TEST_F(ReferencesDatabaseTest, CompanionMarkerBindingDecidesUsability)
{
    Open();
    CategoryWith("General", {1});
    u16 c = CategoryWith("Bound", {2});
    CategoryHeader header = HeaderOf(c);
    // The same type is passed to the check below, so the Bible always matches and the results
    // depend on the markers alone.
    header.bibleType = 0x11223344;
    struct Case {
        u16 flags;
        bool markers;
        int expected;
    } cases[] = {{0, false, 0}, {1, true, 0}, {0, true, 2}, {1, false, 3}};
    for (const Case& k : cases) {
        header.flags = k.flags;
        m_refs.SetCategoryHeader(c, &header, false);
        m_host.companionMarkers = k.markers;
        EXPECT_EQ(m_refs.CheckCategoryBible(c, 0x11223344, nullptr), k.expected);
    }
}

TEST_F(ReferencesDatabaseTest, AFailedWriteBackIsReportedAndKeepsTheOldFile)
{
    Open();
    CategoryWith("General", {1});
    ASSERT_EQ(m_refs.Close(), errNone);
    // The state with "General" alone; "More" must not reach the file in any part.
    Bytes stored = ReadDeviceFile(kPath);
    Open();
    CategoryWith("More", {2});
    host::sys::testing::FailFileOperation(host::sys::FileOperation::Write, 1);
    // The close is where the changes are written, so this is where the failure has to be reported.
    EXPECT_NE(m_refs.Close(), errNone);
    host::sys::testing::ClearFileFaults();
    EXPECT_EQ(ReadDeviceFile(kPath), stored);
}

TEST_F(ReferencesDatabaseTest, ChainsOfADamagedFileAreWalkedWithinBounds)
{
    CategoryHeader header = DefaultCategoryHeader();
    // Builds a category record with links of the test's choosing, which the class itself would not
    // write.
    auto record = [&](u16 head, u16 next, const char* name, std::initializer_list<u16> values) {
        CategoryHeader h = header;
        h.head = head;
        h.next = next;
        Bytes bytes(sizeof h);
        std::memcpy(bytes.data(), &h, sizeof h);
        Bytes nameBytes = NameBytes(name);
        bytes.insert(bytes.end(), nameBytes.begin(), nameBytes.end());
        for (u16 v : values) {
            // 12 + 170 = 182 bytes each. With 30 for the header and 5 for "Loop", two items make
            // 399, so a third cannot fit and AddItem has to walk on along the bad links.
            Item item(1, v, std::string(170, 'z').c_str());
            Bytes itemBytes = item.bytes();
            bytes.insert(bytes.end(), itemBytes.begin(), itemBytes.end());
        }
        return bytes;
    };
    // Category 0 and its continuation 2 link to each other; 1 links past the last record;
    // record 3 is too short for a header. Links back or away end a chain.
    DmOpenRef db = MakeDatabase({NameBytes("History"), NameBytes("Ribbons"), record(kNoCategory, 2, "Loop", {1, 2}),
                                 record(kNoCategory, 40, "Away", {3}), record(0, 0, "Loop", {4, 5}), Bytes{1, 2, 3}});
    DmCloseDatabase(db);
    u32 type = kReferencesDbType, creator = kReaderCreator;
    // The values of a current database, so the open neither upgrades nor empties it because of its
    // version.
    u16 version = 2, attributes = 8;
    ASSERT_EQ(DmSetDatabaseInfo(0, "\\My Documents\\Orvane\\Lists.pdb", nullptr, &attributes, &version, nullptr,
                                nullptr, nullptr, nullptr, nullptr, nullptr, &type, &creator),
              errNone);
    Open();
    // Records with no head of their own count: "Loop" and "Away". The continuation names category
    // 0 as its head.
    EXPECT_EQ(m_refs.GetCategoryCount(), 2);
    Item more(1, 9, std::string(170, 'z').c_str());
    EXPECT_NE(m_refs.AddItem(0, 0, more, nullptr, false), kNoCategory);
    EXPECT_NE(m_refs.AddItem(1, 1, more, nullptr, false), kNoCategory);
    // Verse 4 is stored in the continuation, so it is found only by following the link from record
    // 0.
    Item four(1, 4, std::string(170, 'z').c_str());
    EXPECT_EQ(m_refs.RemoveItem(0, four), 1);
    m_refs.ResetCursor();
    m_host.currentVerse = 0;
    int marks = 0;
    // The limit makes an endless walk fail the check below instead of hanging the test.
    while (m_refs.NextMark() && marks < 100)
        ++marks;
    EXPECT_LT(marks, 100);
    m_refs.SetBrowseAll(true);
    m_refs.ResetCursor();
    marks = 0;
    while (m_refs.NextMark() && marks < 100)
        ++marks;
    EXPECT_LT(marks, 100);
    EXPECT_TRUE(m_refs.SortByVerse(0, nullptr, nullptr));
    // The continuation must go too, and the deletion must end although the two records link to
    // each other.
    m_refs.DeleteCategory(0);
    // "Away" alone: the short record could not be read and was left out at the open, its
    // file kept as it was beside it.
    EXPECT_EQ(m_refs.GetCategoryCount(), 1);
    EXPECT_STREQ(m_refs.GetCategory(0)->GetName(), "Away");
    EXPECT_TRUE(DeviceFileExists("\\My Documents\\Orvane\\Lists.pdb.bak"));
}

TEST_F(ReferencesDatabaseTest, HistoryAndRibbonsSurviveAReopen)
{
    Open();
    CHistoryList* history = m_refs.GetHistory();
    for (u16 v : {5, 6, 7}) {
        // The extra bytes differ from entry to entry, so the byte comparison after the reopen
        // covers them as well.
        Item item(1, v, "", {u8(v), 0, 'C'});
        ASSERT_EQ(history->Push(item), 1);
    }
    // Steps back from the newest entry before the close. After the reopen the current entry is 7
    // again, so the place in the list is not kept.
    ASSERT_TRUE(history->Back());
    u32 id = 77;
    Bytes data(4);
    // The ribbon's id is kept in the first four bytes of its data, where FindById looks for it.
    std::memcpy(data.data(), &id, 4);
    Item ribbon(kLocationRibbon, 300, "Reading plan", data);
    ASSERT_TRUE(m_refs.GetRibbons()->Add(ribbon));
    ReopenAndCompare();
    EXPECT_EQ(m_refs.GetHistory()->ItemCount(), 3);
    EXPECT_EQ(m_refs.GetHistory()->GetCurrent()->Value(), 7);
    ASSERT_NE(m_refs.GetRibbons()->FindById(77), nullptr);
    // Compares the whole item, so verse, title and data must all have survived, not just the id.
    EXPECT_EQ(ItemBytes(m_refs.GetRibbons()->FindById(77)), ribbon.bytes());
}

}  // namespace
