// Record calls of an open database: bounds of writes, the first change copying a mapped
// record, insertion, resizing, removal and reordering, and what reaches the file.
#include <string>
#include <vector>

#include "DeviceRootFixture.h"
#include "PAL/data/DataMgr.h"

namespace {

// Each test fills a database, reopens it so that its records come from the file, changes them
// through the record calls, and compares contents twice: through the open reference and, after the
// close, through a fresh open. Changes reach the file at DmCloseDatabase, so a comparison with the
// file has to follow the close unless it means to see the old contents.
constexpr char kPath[] = "\\My Documents\\Orvane\\Letters.pdb";

class DatabaseRecordsTest : public DeviceRootFixture {
protected:
    // A database file holding one record per text, opened.
    DmOpenRef OpenWithRecords(const std::vector<std::string>& texts)
    {
        // The created name decides the file's place: "Letters" has to land at kPath, which is
        // opened next.
        EXPECT_EQ(DmCreateDatabase(0, "Letters", 0x61626364, 0x65666768, false), errNone);
        DmOpenRef db = DmOpenDatabase(0, kPath, 3);
        for (const std::string& text : texts) {
            // An index past the last record appends, so the records keep the order of the texts.
            std::uint16_t at = 0xFFFF;
            MemHandle record = DmNewRecord(db, &at, static_cast<std::uint32_t>(text.size()));
            DmWrite(record, nullptr, 0, text.data(), static_cast<std::uint32_t>(text.size()));
        }
        // The close and second open exchange the heap records just written for records mapped from
        // the file, which the copy-on-first-write test needs.
        EXPECT_EQ(DmCloseDatabase(db), errNone);
        return DmOpenDatabase(0, kPath, 3);
    }

    static std::string Texts(DmOpenRef db)
    {
        std::string all;
        for (std::uint16_t i = 0; i < DmNumRecords(db); ++i) {
            MemHandle record = DmGetRecord(db, i);
            // The explicit size keeps zero bytes in the text, and the bar ends each record, so an
            // empty record still shows as "|".
            all += std::string(static_cast<const char*>(MemHandleLock(record)), MemHandleSize(record)) + "|";
        }
        return all;
    }

    std::string TextsInFile()
    {
        // This is a reference of its own, so it can show the file's state while a test still holds
        // the database open with unsaved changes.
        DmOpenRef db = DmOpenDatabase(0, kPath, 3);
        std::string all = Texts(db);
        DmCloseDatabase(db);
        return all;
    }
};

TEST_F(DatabaseRecordsTest, WritesAreBoundedByTheRecordSize)
{
    DmOpenRef db = OpenWithRecords({"abcd"});
    ASSERT_NE(db, nullptr);
    MemHandle record = DmGetRecord(db, 0);
    struct Case {
        std::uint32_t offset, bytes;
        Err expected;
    };
    // The cases share one record and run in order: the first leaves "WXYZ" and the others must
    // leave it so. In the last, the sum wraps to 1, which a plain comparison with the size 4 would
    // accept.
    const Case cases[] = {
        {0, 4, errNone},                  // the whole record
        {4, 0, errNone},                  // nothing at the end
        {1, 4, dmErrWriteOutOfBounds},    // one byte beyond
        {5, 0, dmErrWriteOutOfBounds},    // starts beyond
        {0xFFFFFFFF, 2, dmErrWriteOutOfBounds},  // offset + bytes wraps 32 bits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset << "+" << c.bytes);
        EXPECT_EQ(DmWriteCheck(record, c.offset, c.bytes), c.expected);
        EXPECT_EQ(DmWrite(record, nullptr, c.offset, "WXYZ", c.bytes), c.expected);
    }
    EXPECT_EQ(Texts(db), "WXYZ|");
    EXPECT_EQ(DmCloseDatabase(db), errNone);
    EXPECT_EQ(TextsInFile(), "WXYZ|");
}

TEST_F(DatabaseRecordsTest, AFailedWriteChangesNothing)
{
    DmOpenRef db = OpenWithRecords({"abcd"});
    // Bytes 2 to 4 are asked for and the record ends at 3; the write is refused whole, not cut to
    // the two bytes that fit.
    EXPECT_EQ(DmWrite(DmGetRecord(db, 0), nullptr, 2, "xyz", 3), dmErrWriteOutOfBounds);
    // Read before the close, so that the comparison also catches a close that rewrites the file.
    Bytes before = ReadDeviceFile(kPath);
    EXPECT_EQ(DmCloseDatabase(db), errNone);
    EXPECT_EQ(ReadDeviceFile(kPath), before);
}

TEST_F(DatabaseRecordsTest, TheFirstWriteCopiesAMappedRecordAndTheFileWaitsForTheClose)
{
    DmOpenRef db = OpenWithRecords({"abcd", "efgh"});
    MemHandle record = DmGetRecord(db, 1);
    const void* mapped = MemHandleLock(record);
    void* data = nullptr;
    ASSERT_EQ(DmWrite(record, &data, 0, "E", 1), errNone);
    EXPECT_NE(data, mapped);
    // The handle stays the same while its data moves, so locking it again gives the new address.
    EXPECT_EQ(data, MemHandleLock(record));
    // A heap copy may be written through its pointer.
    static_cast<char*>(data)[3] = 'H';
    EXPECT_EQ(TextsInFile(), "abcd|efgh|");
    ASSERT_EQ(DmCloseDatabase(db), errNone);
    EXPECT_EQ(TextsInFile(), "abcd|EfgH|");
}

TEST_F(DatabaseRecordsTest, NewRecordsAreInsertedWhereAsked)
{
    DmOpenRef db = OpenWithRecords({"a", "b"});
    std::uint16_t at = 9;
    MemHandle appended = DmNewRecord(db, &at, 1);
    ASSERT_NE(appended, nullptr);
    EXPECT_EQ(at, 2);
    EXPECT_EQ(DmGetRecord(db, 2), appended);
    // Inserting here moves "b" to 2 and the appended record to 3; its handle stays usable and is
    // written through below.
    at = 1;
    MemHandle inserted = DmNewRecord(db, &at, 2);
    EXPECT_EQ(at, 1);
    EXPECT_EQ(DmGetRecord(db, 1), inserted);
    EXPECT_EQ(std::string(static_cast<const char*>(MemHandleLock(inserted)), 2), std::string(2, '\0'));
    DmWrite(appended, nullptr, 0, "c", 1);
    DmWrite(inserted, nullptr, 0, "ab", 2);
    ASSERT_EQ(DmCloseDatabase(db), errNone);
    EXPECT_EQ(TextsInFile(), "a|ab|b|c|");
}

TEST_F(DatabaseRecordsTest, ResizingKeepsTheDataThatStillFits)
{
    DmOpenRef db = OpenWithRecords({"abcd", "efgh"});
    MemHandle grown = DmResizeRecord(db, 0, 6);
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(std::string(static_cast<const char*>(MemHandleLock(grown)), 6), std::string("abcd\0\0", 6));
    ASSERT_NE(DmResizeRecord(db, 1, 2), nullptr);
    // With two records, index 2 is the first one out of range.
    EXPECT_EQ(DmResizeRecord(db, 2, 2), nullptr);
    ASSERT_EQ(DmCloseDatabase(db), errNone);
    EXPECT_EQ(TextsInFile(), std::string("abcd\0\0|ef|", 10));
}

TEST_F(DatabaseRecordsTest, RemovedAndDeletedRecordsLeaveNoEntry)
{
    DmOpenRef db = OpenWithRecords({"a", "b", "c"});
    EXPECT_EQ(DmRemoveRecord(db, 0), errNone);
    // Removing index 0 shifted the rest down, so index 1 is now "c" and only "b" remains.
    EXPECT_EQ(DmDeleteRecord(db, 1), errNone);
    EXPECT_EQ(DmRemoveRecord(db, 1), dmErrIndexOutOfRange);
    EXPECT_EQ(DmGetRecord(db, 1), nullptr);
    ASSERT_EQ(DmCloseDatabase(db), errNone);
    EXPECT_EQ(TextsInFile(), "b|");
}

// A move inserts before index to, then takes the record from its old place; the new order
// alone reaches the file.
TEST_F(DatabaseRecordsTest, MovingRecordsReordersThemAndMarksTheDatabaseChanged)
{
    struct Case {
        std::uint16_t from, to;
        Err expected;
        const char* order;
    };
    // Index to counts places before the record is taken out: moving 1 to 3 gives a, b, c, b, d and
    // then a, c, b, d. So to may equal the record count, while from may not.
    const Case cases[] = {
        {0, 4, errNone, "b|c|d|a|"},  // to the end
        {3, 0, errNone, "d|a|b|c|"},  // to the front
        {1, 3, errNone, "a|c|b|d|"},  // ends before index 3
        {2, 1, errNone, "a|c|b|d|"},
        {2, 2, errNone, "a|b|c|d|"},
        {4, 0, dmErrIndexOutOfRange, "a|b|c|d|"},
        {0, 5, dmErrIndexOutOfRange, "a|b|c|d|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
        DmOpenRef db = OpenWithRecords({"a", "b", "c", "d"});
        EXPECT_EQ(DmMoveRecord(db, c.from, c.to), c.expected);
        EXPECT_EQ(Texts(db), c.order);
        ASSERT_EQ(DmCloseDatabase(db), errNone);
        EXPECT_EQ(TextsInFile(), c.order);
    }
}

}  // namespace
