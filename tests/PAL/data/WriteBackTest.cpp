// The write-back of a changed database under disk faults at every step, and the settling
// of a ".new" file that an interrupted write-back left behind.
#include <algorithm>
#include <cstring>

#include "DeviceRootFixture.h"
#include "PAL/data/DataMgr.h"
#include "host/sys/FileFaults.h"

namespace {

using host::sys::FileOperation;
using host::sys::testing::ClearFileFaults;
using host::sys::testing::FailFileOperation;

constexpr char kPath[] = "\\My Documents\\Orvane\\Faults.pdb";
constexpr char kNewPath[] = "\\My Documents\\Orvane\\Faults.pdb.new";

class WriteBackTest : public DeviceRootFixture {
protected:
    void SetUp() override
    {
        DeviceRootFixture::SetUp();
        ASSERT_EQ(DmCreateDatabase(0, "Faults", 0x61626364, 0x65666768, false), errNone);
        DmOpenRef db = DmOpenDatabase(0, kPath, 3);
        for (const char* text : {"first", "second"}) {
            std::uint16_t at = 0xFFFF;
            DmWrite(DmNewRecord(db, &at, 6), nullptr, 0, text, 6);
        }
        ASSERT_EQ(DmCloseDatabase(db), errNone);
        m_stored = ReadDeviceFile(kPath);
    }

    // Opens the database, changes a record, arms the fault and closes.
    Err CloseChangedWithFault(FileOperation kind, int nth)
    {
        DmOpenRef db = DmOpenDatabase(0, kPath, 3);
        EXPECT_NE(db, nullptr);
        EXPECT_EQ(DmWrite(DmGetRecord(db, 1), nullptr, 0, "SECOND", 6), errNone);
        FailFileOperation(kind, nth);
        Err result = DmCloseDatabase(db);
        ClearFileFaults();
        return result;
    }

    Bytes m_stored;
};

TEST_F(WriteBackTest, AFailedWriteAtAnyPointKeepsTheOldFileAndIsReported)
{
    // Header, record list, two entries and two records: six writes.
    int nth = 1;
    for (; nth <= 6; ++nth) {
        SCOPED_TRACE(nth);
        EXPECT_EQ(CloseChangedWithFault(FileOperation::Write, nth), dmErrorClass);
        EXPECT_EQ(ReadDeviceFile(kPath), m_stored);
        EXPECT_FALSE(DeviceFileExists(kNewPath));
    }
    EXPECT_EQ(CloseChangedWithFault(FileOperation::Write, nth), errNone);
    EXPECT_NE(ReadDeviceFile(kPath), m_stored);
}

TEST_F(WriteBackTest, AFailedCreateFlushCloseOrRenameKeepsTheOldFileAndIsReported)
{
    for (FileOperation kind :
         {FileOperation::Create, FileOperation::Flush, FileOperation::Close, FileOperation::Rename}) {
        SCOPED_TRACE(static_cast<int>(kind));
        EXPECT_EQ(CloseChangedWithFault(kind, 1), dmErrorClass);
        EXPECT_EQ(ReadDeviceFile(kPath), m_stored);
        EXPECT_FALSE(DeviceFileExists(kNewPath));
    }
}

TEST_F(WriteBackTest, ALeftoverBesideTheOldFileIsDeletedAtTheNextOpen)
{
    // The leftover is named as the database was given when it was written, which may differ
    // in case from the stored name and from the name it is opened by now.
    const struct {
        const char* openedAs;
        const char* leftover;
    } cases[] = {
        {kPath, kNewPath},
        {"\\my documents\\orvane\\FAULTS.PDB", "\\My Documents\\Orvane\\FAULTS.PDB.new"},
        {"\\my documents\\orvane\\FAULTS.PDB", kNewPath},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.openedAs + std::string(" with ") + c.leftover);
        WriteDeviceFile(c.leftover, Bytes(30, 0xEE));  // cut short by a crash
        DmOpenRef db = DmOpenDatabase(0, c.openedAs, 3);
        ASSERT_NE(db, nullptr);
        EXPECT_EQ(DmNumRecords(db), 2);
        EXPECT_FALSE(DeviceFileExists(c.leftover));
        DmCloseDatabase(db);
        EXPECT_EQ(ReadDeviceFile(kPath), m_stored);
    }
}

TEST_F(WriteBackTest, ALeftoverWithoutItsOldFileIsPutInPlaceInEitherMode)
{
    for (std::uint16_t mode : {dmModeReadWrite, dmModeReadOnly}) {
        SCOPED_TRACE(mode);
        Bytes written = m_stored;
        written[0] = 'f';  // the name, to tell the two apart
        std::filesystem::remove(MachinePath(kPath));
        WriteDeviceFile(kNewPath, written);
        DmOpenRef db = DmOpenDatabase(0, kPath, mode);
        ASSERT_NE(db, nullptr);
        EXPECT_EQ(DmNumRecords(db), 2);
        DmCloseDatabase(db);
        EXPECT_FALSE(DeviceFileExists(kNewPath));
        EXPECT_EQ(ReadDeviceFile(kPath), written);
    }
}

// A read-only open takes the file as it stands and leaves a leftover beside it to the next
// open that may write; a missing file without a leftover still fails as missing.
TEST_F(WriteBackTest, AReadOnlyOpenDoesNotLookForALeftoverBesideItsFile)
{
    WriteDeviceFile(kNewPath, Bytes(30, 0xEE));
    DmOpenRef db = DmOpenDatabase(0, kPath, dmModeReadOnly);
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(DmNumRecords(db), 2);
    DmCloseDatabase(db);
    EXPECT_TRUE(DeviceFileExists(kNewPath));
    EXPECT_EQ(ReadDeviceFile(kPath), m_stored);
    EXPECT_EQ(DmOpenDatabase(0, "\\My Documents\\Orvane\\None.pdb", dmModeReadOnly), nullptr);
    EXPECT_EQ(DmGetLastErr(), dmErrorClass);
}

// A folder with the write-back's name is moved aside, whole, instead of failing every save.
TEST_F(WriteBackTest, AFolderNamedLikeTheWriteBackIsMovedAsideAndTheSaveGoesOn)
{
    std::filesystem::create_directories(MachinePath(kNewPath));
    WriteDeviceFile(std::string(kNewPath) + "\\kept.txt", Bytes{'k'});
    for (int save = 1; save <= 2; ++save) {
        SCOPED_TRACE(save);
        DmOpenRef db = DmOpenDatabase(0, kPath, 3);
        ASSERT_NE(db, nullptr);
        const char text[] = {'s', 'a', 'v', 'e', char('0' + save), 0};
        EXPECT_EQ(DmWrite(DmGetRecord(db, 1), nullptr, 0, text, 6), errNone);
        EXPECT_EQ(DmCloseDatabase(db), errNone);
        const Bytes stored = ReadDeviceFile(kPath);
        EXPECT_NE(std::search(stored.begin(), stored.end(), text, text + 6), stored.end());
        EXPECT_FALSE(DeviceFileExists(kNewPath));
    }
    EXPECT_EQ(ReadDeviceFile(std::string(kNewPath) + ".1.folder\\kept.txt"), Bytes{'k'});
}

TEST_F(WriteBackTest, DeletingADatabaseDeletesItsLeftoverToo)
{
    WriteDeviceFile(kNewPath, m_stored);
    ASSERT_EQ(DmDeleteDatabase(0, kPath), errNone);
    EXPECT_FALSE(DeviceFileExists(kNewPath));
    EXPECT_EQ(DmOpenDatabase(0, kPath, 3), nullptr);
}

}  // namespace

// A sync writes while the database stays open: each one leaves the file whole with every
// change so far, and a failed one keeps the old file while the open database keeps the change.
TEST_F(WriteBackTest, ASyncWritesTheChangesSoFarAndKeepsTheDatabaseOpen)
{
    DmOpenRef db = DmOpenDatabase(0, kPath, 3);
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(DmSyncDatabase(db), errNone);
    EXPECT_EQ(ReadDeviceFile(kPath), m_stored) << "nothing changed, nothing written";

    ASSERT_EQ(DmWrite(DmGetRecord(db, 1), nullptr, 0, "SECOND", 6), errNone);
    EXPECT_EQ(DmSyncDatabase(db), errNone);
    Bytes afterFirst = ReadDeviceFile(kPath);
    EXPECT_NE(afterFirst, m_stored);
    EXPECT_FALSE(DeviceFileExists(kNewPath));
    // Records that were still in the mapping read the same from the heap.
    EXPECT_EQ(std::memcmp(MemHandleLock(DmGetRecord(db, 0)), "first", 6), 0);

    ASSERT_EQ(DmWrite(DmGetRecord(db, 0), nullptr, 0, "FIRST", 6), errNone);
    FailFileOperation(FileOperation::Rename, 1);
    EXPECT_EQ(DmSyncDatabase(db), dmErrorClass);
    ClearFileFaults();
    EXPECT_EQ(ReadDeviceFile(kPath), afterFirst);

    EXPECT_EQ(DmCloseDatabase(db), errNone) << "the change failed to sync is still written at close";
    DmOpenRef reopened = DmOpenDatabase(0, kPath, dmModeReadOnly);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(std::memcmp(MemHandleLock(DmGetRecord(reopened, 0)), "FIRST", 6), 0);
    EXPECT_EQ(std::memcmp(MemHandleLock(DmGetRecord(reopened, 1)), "SECOND", 6), 0);
    DmCloseDatabase(reopened);
}
