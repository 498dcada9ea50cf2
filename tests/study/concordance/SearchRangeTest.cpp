// The search range in its database: made on first use, loaded and saved, and a stored record
// that is too short, or a database of the old version, taken as no range.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "ModuleFixture.h"
#include "PAL/data/DataMgr.h"
#include "study/concordance/SearchRange.h"
#include "study/concordance/SearchRangeListener.h"

namespace {

// Checks the search range against the bytes in its database. StoreDatabase plants a record of
// chosen version and content, a SearchRange loads, changes and saves it, and StoredRecord reads
// the raw bytes back without going through SearchRange. Both helpers find the database by the type
// and creator that SearchRange declares. Tests that plant a record do so before the first Load,
// since that call may make the database itself.
class SearchRangeTest : public ModuleFixture {
protected:
    // Record 0 as stored; empty when there is none.
    std::vector<u8> StoredRecord()
    {
        // The result is empty for a missing database as well as for one without records.
        DmOpenRef database = DmOpenDatabaseByTypeCreator(SearchRange::kType, SearchRange::kCreator, dmModeReadOnly);
        std::vector<u8> bytes;
        if (!database)
            return bytes;
        // The count is checked first because an empty database has no record 0 to get. A record
        // that was got is marked busy until released; false says it was not changed.
        if (MemHandle record = DmNumRecords(database) > 0 ? DmGetRecord(database, 0) : nullptr) {
            const auto* data = static_cast<const u8*>(MemHandleLock(record));
            // The bytes are copied while the handle is locked, as the pointer is good only until
            // the unlock.
            bytes.assign(data, data + MemHandleSize(record));
            MemHandleUnlock(record);
            DmReleaseRecord(database, 0, false);
        }
        DmCloseDatabase(database);
        return bytes;
    }

    // A database of the version with one record of these bytes.
    void StoreDatabase(u16 version, const std::vector<u8>& bytes)
    {
        // Creator comes before type here, the reverse of the open call below. Creation fails if
        // the name is already taken.
        ASSERT_EQ(DmCreateDatabase(0, "Concordance Bible Ranges", SearchRange::kCreator, SearchRange::kType, false),
                  errNone);
        DmOpenRef database = DmOpenDatabaseByTypeCreator(SearchRange::kType, SearchRange::kCreator, dmModeReadWrite);
        ASSERT_NE(database, nullptr);
        // Both the wished position and, after DmNewRecord, the actual one, which the release below
        // uses.
        u16 at = 0;
        MemHandle record = DmNewRecord(database, &at, u32(bytes.size()));
        void* data = MemHandleLock(record);
        // Palm OS write-protects database records, so the bytes go in through DmWrite and not
        // through the pointer.
        DmWrite(record, &data, 0, bytes.data(), u32(bytes.size()));
        MemHandleUnlock(record);
        DmReleaseRecord(database, at, true);
        // The version is no argument of DmCreateDatabase and has to be set afterwards. That call
        // names the database by card and path, which are fetched while it is still open.
        char path[260] = {};
        u16 card = 0;
        DmOpenDatabaseInfo(database, path, nullptr, nullptr, &card, nullptr);
        DmCloseDatabase(database);
        ASSERT_EQ(DmSetDatabaseInfo(card, path, nullptr, nullptr, &version, nullptr, nullptr, nullptr, nullptr, nullptr,
                                    nullptr, nullptr, nullptr),
                  errNone);
    }
};

// A set bit means a selected book; the spare bits after book 84 are set too.
const std::vector<u8> kEveryBook(SearchRange::kBitBytes, 0xFF);

TEST_F(SearchRangeTest, AFirstStartMakesTheDatabaseAndSelectsEveryBook)
{
    SearchRange range;
    EXPECT_TRUE(range.Load(0));
    for (u16 book = 0; book < 85; ++book)
        EXPECT_TRUE(range.IsBookSelected(book)) << book;
    // Load alone stores no flags; the record appears with Save.
    EXPECT_TRUE(StoredRecord().empty());
    EXPECT_TRUE(range.Save(0));
    EXPECT_EQ(StoredRecord(), kEveryBook);
}

TEST_F(SearchRangeTest, SavedBooksComeBack)
{
    {
        // The first object is gone before the second loads, so the flags can come only from the
        // database.
        SearchRange range;
        range.Load(0);
        range.SetBook(0, false);
        range.SetBook(84, false);
        ASSERT_TRUE(range.Save(0));
    }
    std::vector<u8> expected = kEveryBook;
    // Book 0 is the top bit of byte 0: 0xFF without 0x80 is 0x7F.
    expected[0] = 0x7F;
    // Book 84 is 10 * 8 + 4, so byte 10 and mask 0x80 >> 4 = 0x08, which leaves 0xF7.
    expected[10] = 0xF7;
    EXPECT_EQ(StoredRecord(), expected);
    SearchRange again;
    ASSERT_TRUE(again.Load(0));
    EXPECT_FALSE(again.IsBookSelected(0));
    EXPECT_TRUE(again.IsBookSelected(1));
    EXPECT_FALSE(again.IsBookSelected(84));
}

TEST_F(SearchRangeTest, AShortRecordKeepsItsBooksAndIsMadeWholeOnSave)
{
    // The books a short record lacks count as selected; a change makes the flags whole.
    StoreDatabase(1, {0x00, 0x00, 0x00});
    SearchRange range;
    ASSERT_TRUE(range.Load(0));
    EXPECT_FALSE(range.IsBookSelected(0));
    // Three bytes hold books 0 to 23, so 23 is the last one stored and 24 the first one missing.
    EXPECT_FALSE(range.IsBookSelected(23));
    EXPECT_TRUE(range.IsBookSelected(24));
    EXPECT_TRUE(range.IsBookSelected(84));
    // One change falls inside the stored bytes and one beyond them.
    range.SetBook(2, true);
    range.SetBook(30, false);
    ASSERT_TRUE(range.Save(0));
    std::vector<u8> expected = kEveryBook;
    // Book 2 sets 0x20 in byte 0. Book 30 is bit 6 of byte 3, mask 0x02, which leaves 0xFD; the
    // other missing bytes are filled with 0xFF.
    expected[0] = 0x20, expected[1] = 0x00, expected[2] = 0x00, expected[3] = 0xFD;
    EXPECT_EQ(StoredRecord(), expected);
}

TEST_F(SearchRangeTest, ALongerRecordComesBackWholeWithItsTailUntouched)
{
    std::vector<u8> longer = kEveryBook;
    longer[0] = 0x7F;
    // Two bytes past the flags, with values no default would produce, so that a cut or refilled
    // tail shows.
    longer.push_back(0x12);
    longer.push_back(0x34);
    StoreDatabase(1, longer);
    SearchRange wide;
    ASSERT_TRUE(wide.Load(0));
    EXPECT_FALSE(wide.IsBookSelected(0));
    wide.SetBook(0, true);
    ASSERT_TRUE(wide.Save(0));
    longer[0] = 0xFF;
    EXPECT_EQ(StoredRecord(), longer);
}

TEST_F(SearchRangeTest, ADatabaseOfTheOldVersionIsEmptied)
{
    // All flags are zero, so a selected book 5 after Load proves that the old record was not used.
    StoreDatabase(0, std::vector<u8>(SearchRange::kBitBytes, 0));
    SearchRange range;
    ASSERT_TRUE(range.Load(0));
    EXPECT_TRUE(range.IsBookSelected(5));
    EXPECT_TRUE(StoredRecord().empty());
}

TEST_F(SearchRangeTest, ASaveWithoutALoadWritesAWholeDefaultRecord)
{
    SearchRange range;
    ASSERT_TRUE(range.Save(0));
    EXPECT_EQ(StoredRecord(), kEveryBook);
}

TEST_F(SearchRangeTest, VersesBeyondTheLastBookAreNotContainedAndListenersHear)
{
    Versification versification;
    ASSERT_TRUE(versification.IsLoaded());
    SearchRange range;
    range.SetBook(1, false);
    EXPECT_TRUE(range.ContainsVerse(versification, 0));
    EXPECT_FALSE(range.ContainsVerse(versification, versification.VerseIndex(1, 0, 0)));
    // kVerseCount is one past the last verse index, so it belongs to no book, just as kNoVerse
    // does.
    EXPECT_FALSE(range.ContainsVerse(versification, kVerseCount));
    EXPECT_FALSE(range.ContainsVerse(versification, kNoVerse));

    struct Counter : CSearchRangeListener {
        int heard = 0;
        void OnRangeChanged() override { ++heard; }
    } first, second;
    // Added after SetBook, so the counts come from the two explicit notifications; the first
    // listener is removed between them.
    range.AddListener(&first);
    range.AddListener(&second);
    range.NotifySearchRangeListeners();
    range.RemoveListener(&first);
    range.NotifySearchRangeListeners();
    EXPECT_EQ(first.heard, 1);
    EXPECT_EQ(second.heard, 2);
}

}  // namespace
