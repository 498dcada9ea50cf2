// Runtime-style device files and the fault seam: the armed call fails as a disk error
// would, and only that one.
#include <gtest/gtest.h>

#include "host/sys/CrtFiles.h"
#include "host/sys/FileFaults.h"
#include "host/sys/KernelObjects.h"
#include "host/sys/WinBaseFiles.h"
#include "tests/host/sys/StorageTestRoot.h"

namespace {

using host::sys::FileOperation;
using host::sys::testing::FailFileOperation;
using host::sys::CloseDeviceFile;
using host::sys::DeviceFile;
using host::sys::FlushDeviceFile;
using host::sys::OpenDeviceFile;
using host::sys::ReadDeviceFile;
using host::sys::WriteDeviceFile;
using host::sys::testing::ClearFileFaults;

// Checks that device files keep binary data unchanged and that an armed fault makes a chosen file
// operation fail. A test arms a kind of operation with a count, makes the calls, and looks at both
// the returned results and the files left on the host. Armed faults are shared by the stream-style
// and the handle calls and outlast the call that armed them, so one that may not have been used up
// is cleared before the next step.
class StorageFaultsTest : public storage_test::DeviceRootTest {};

TEST_F(StorageFaultsTest, DeviceFilesWriteAndReadBinaryData) {
    DeviceFile* out = OpenDeviceFile(u"\\My Documents\\db.pdb", "wb");
    EXPECT_EQ(out, nullptr);  // the folder does not exist yet
    MakeFolder("My Documents");
    out = OpenDeviceFile(u"\\my documents\\db.pdb", "wb");
    ASSERT_NE(out, nullptr);
    // The length is passed because the data starts with a zero byte. The line ending and 0x1A
    // would show any text-mode translation, so exactly these 5 bytes must come back.
    EXPECT_TRUE(WriteDeviceFile(out, "\x00\x01\r\n\x1a", 5));
    EXPECT_TRUE(FlushDeviceFile(out));
    EXPECT_TRUE(CloseDeviceFile(out));
    EXPECT_EQ(ReadMachineFile("My Documents/db.pdb"), std::string("\x00\x01\r\n\x1a", 5));

    DeviceFile* in = OpenDeviceFile(u"\\My Documents\\DB.pdb", "rb");
    ASSERT_NE(in, nullptr);
    char buffer[8] = {};
    EXPECT_EQ(ReadDeviceFile(in, buffer, sizeof buffer), 5u);
    EXPECT_FALSE(WriteDeviceFile(in, "x", 1));
    CloseDeviceFile(in);
    EXPECT_EQ(OpenDeviceFile(u"\\My Documents\\db.pdb", "q"), nullptr);
    EXPECT_EQ(OpenDeviceFile(u"\\..\\db.pdb", "wb"), nullptr);
}

TEST_F(StorageFaultsTest, TheNthCallOfTheArmedKindFailsAndTheFailureSticks) {
    struct Case {
        FileOperation kind;
        int nth;
    };
    const Case cases[] = {{FileOperation::Write, 1}, {FileOperation::Write, 3}, {FileOperation::Flush, 1},
                          {FileOperation::Close, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "kind " << static_cast<int>(c.kind) << " call " << c.nth);
        DeviceFile* file = OpenDeviceFile(u"\\out.new", "wb");
        ASSERT_NE(file, nullptr);
        FailFileOperation(c.kind, c.nth);
        bool allWritten = true;
        // The write stands before the && so that all four are made even after one failed. The
        // other way round, the first failure would skip the rest, and nothing would show that the
        // file copes with writes after it.
        for (int i = 0; i < 4; ++i) allWritten = WriteDeviceFile(file, "abcd", 4) && allWritten;
        bool flushed = FlushDeviceFile(file);
        bool closed = CloseDeviceFile(file);
        EXPECT_FALSE(allWritten && flushed && closed);
        // With Write armed at 3, the first two writes pass and the third fails. With Flush or
        // Close armed, all four must still succeed.
        EXPECT_EQ(allWritten, c.kind != FileOperation::Write);
        // Once a write failed the file reports failure to the end.
        if (c.kind == FileOperation::Write) {
            EXPECT_FALSE(closed);
        }
        ClearFileFaults();
    }
}

TEST_F(StorageFaultsTest, CreateAndRenameFaultsReachTheHandleCalls) {
    // The count is of creations from here on: a.new is the first and passes, b.new is the second
    // and fails without leaving a file.
    FailFileOperation(FileOperation::Create, 2);
    HANDLE first = CreateFileW(u"\\a.new", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, HANDLE());
    EXPECT_NE(first, INVALID_HANDLE_VALUE);
    CloseHandle(first);
    EXPECT_EQ(CreateFileW(u"\\b.new", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, HANDLE()), INVALID_HANDLE_VALUE);
    EXPECT_FALSE(MachineExists("b.new"));
    // Opening an existing file for reading is no creation and never fails from the seam.
    FailFileOperation(FileOperation::Create, 1);
    HANDLE reader = CreateFileW(u"\\a.new", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, HANDLE());
    EXPECT_NE(reader, INVALID_HANDLE_VALUE);
    CloseHandle(reader);
    // The read-only open did not use up the fault, which would otherwise hit the creation of c.txt
    // below.
    ClearFileFaults();

    MakeFile("a.pdb", "old");
    FailFileOperation(FileOperation::Rename, 1);
    EXPECT_FALSE(MoveFileExW(u"\\a.new", u"\\a.pdb", MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(ReadMachineFile("a.pdb"), "old");
    // The same move now succeeds: the fault was spent on one call, and the failed rename left
    // a.new in place.
    EXPECT_TRUE(MoveFileExW(u"\\a.new", u"\\a.pdb", MOVEFILE_REPLACE_EXISTING));

    HANDLE file = CreateFileW(u"\\c.txt", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, HANDLE());
    FailFileOperation(FileOperation::Write, 1);
    // Starts at 7 so that the 0 expected below must come from the failed call.
    DWORD written = 7;
    EXPECT_FALSE(WriteFile(file, "x", 1, &written, nullptr));
    EXPECT_EQ(written, 0u);
    EXPECT_TRUE(WriteFile(file, "x", 1, &written, nullptr));
    FailFileOperation(FileOperation::Flush, 1);
    EXPECT_FALSE(FlushFileBuffers(file));
    CloseHandle(file);
}

}  // namespace
