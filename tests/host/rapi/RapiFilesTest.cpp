// Files through the connection: attributes and the storage-card bit, the root's listing,
// the copy's calls (create, write, close, delete, move over an old file, one-level
// folders), paths that try to leave the root, and every device-side fault.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/rapi/DeviceLink.h"
#include "host/sys/DeviceFolder.h"
#include "tests/host/rapi/RapiTestSupport.h"

namespace {

using host::rapi::DeviceFaults;

// Runs the connection's file calls against a device root that is an ordinary folder on the host.
// SetUp opens the connection before each test, and if that fails the test body does not run. The
// tests work from both ends: they change files through the Ce calls and look at the host folder
// with ReadMachineFile and MachineExists, or prepare the folder with MakeFile and MakeFolder and
// look through the Ce calls. Fault tests arm a fault or drop the link partway through, then check
// both what the caller is told and what is left on the device.
class RapiFilesTest : public rapi_test::RapiTest {
protected:
    void SetUp() override {
        RapiTest::SetUp();
        ASSERT_TRUE(Connect());
    }
};

// A card is told from a plain folder by the temporary bit alone. The query spells the name in
// lower case, so the attribute lookup has to ignore case as well.
TEST_F(RapiFilesTest, StorageCardsCarryTheTemporaryBitInTheRootListing) {
    ASSERT_TRUE(host::sys::AddStorageCard(u"Storage Card"));
    MakeFolder("Programs");
    MakeFile("readme.txt", "x");
    EXPECT_EQ(CeGetFileAttributes(u"\\storage card"), FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_TEMPORARY);
    EXPECT_EQ(CeGetFileAttributes(u"\\Missing"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(CeGetLastError(), ERROR_FILE_NOT_FOUND);

    std::vector<std::pair<std::u16string, DWORD>> entries;
    CE_FIND_DATA data;
    // The first entry is already in data when the find opens, so the loop stores before it
    // advances. A plain while over CeFindNextFile would lose "My Documents".
    HANDLE find = CeFindFirstFile(u"\\*", &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    do {
        // Masking keeps just the two bits under test, so other attributes, such as archive on
        // readme.txt, cannot upset the comparison.
        entries.emplace_back(data.cFileName, data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_TEMPORARY));
    } while (CeFindNextFile(find, &data));
    // The loop ends on any FALSE. This error shows that it was the end of the listing and not a
    // failure halfway, and it has to be read before another call can change it.
    EXPECT_EQ(CeGetLastError(), ERROR_NO_MORE_FILES);
    EXPECT_TRUE(CeFindClose(find));
    // Order counts in this comparison. It ignores case: by plain character codes "readme.txt"
    // would come last, since a small r sorts after a capital W. "My Documents" and "Windows" are
    // there without the test making them.
    const std::vector<std::pair<std::u16string, DWORD>> expected = {
        {u"My Documents", FILE_ATTRIBUTE_DIRECTORY},
        {u"Programs", FILE_ATTRIBUTE_DIRECTORY},
        {u"readme.txt", 0},
        {u"Storage Card", FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_TEMPORARY},
        {u"Windows", FILE_ATTRIBUTE_DIRECTORY},
    };
    EXPECT_EQ(entries, expected);
}

TEST_F(RapiFilesTest, ACopyUnderATemporaryNameReplacesTheOldFile) {
    MakeFile("My Documents/Orvane/kjv.pdb", "old content");
    ASSERT_TRUE(WriteDeviceFile(u"\\My Documents\\Orvane\\kjv.pdb.tmp", "new content"));
    // The target exists at this point, where the desktop's MoveFile would fail. Here the move has
    // to replace it, so the old content stays in place until the new file is complete.
    EXPECT_TRUE(CeMoveFile(u"\\My Documents\\Orvane\\kjv.pdb.tmp", u"\\My Documents\\Orvane\\kjv.pdb"));
    EXPECT_EQ(ReadMachineFile("My Documents/Orvane/kjv.pdb"), "new content");
    EXPECT_FALSE(MachineExists("My Documents/Orvane/kjv.pdb.tmp"));

    // Created anew truncates; the file reads back through the connection.
    ASSERT_TRUE(WriteDeviceFile(u"\\My Documents\\Orvane\\kjv.pdb", "ab"));
    HANDLE file = CeCreateFile(u"\\My Documents\\Orvane\\kjv.pdb", GENERIC_READ, FILE_SHARE_READ, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // The buffer is larger than the file on purpose. Had the rewrite not truncated, "ab" laid over
    // "new content" would read back as the eight bytes "abw cont" instead of two.
    char buffer[8] = {};
    DWORD read = 0;
    EXPECT_TRUE(CeReadFile(file, buffer, sizeof buffer, &read, nullptr));
    EXPECT_EQ(std::string(buffer, read), "ab");
    EXPECT_TRUE(CeCloseHandle(file));

    // An empty file is a file.
    ASSERT_TRUE(WriteDeviceFile(u"\\My Documents\\empty.pdb", ""));
    // WriteDeviceFile still makes its write call with zero bytes, and accepts it because 0 written
    // equals a size of 0.
    EXPECT_EQ(ReadMachineFile("My Documents/empty.pdb"), "");

    // A folder is never replaced.
    MakeFolder("My Documents/Orvane/sub");
    EXPECT_FALSE(CeMoveFile(u"\\My Documents\\Orvane\\kjv.pdb", u"\\My Documents\\Orvane\\sub"));
    // The refused move must leave its source under the old name with its content.
    EXPECT_EQ(ReadMachineFile("My Documents/Orvane/kjv.pdb"), "ab");
}

TEST_F(RapiFilesTest, DeletingAndFoldersFollowThePlatform) {
    EXPECT_FALSE(CeDeleteFile(u"\\My Documents\\none.pdb"));
    EXPECT_EQ(CeGetLastError(), ERROR_FILE_NOT_FOUND);
    // Orvane does not exist yet, so its subfolder has no parent to go into. The same call succeeds
    // two lines further on, once the parent is there.
    EXPECT_FALSE(CeCreateDirectory(u"\\My Documents\\Orvane\\sub", nullptr));  // one level only
    EXPECT_TRUE(CeCreateDirectory(u"\\My Documents\\Orvane", nullptr));
    EXPECT_TRUE(CeCreateDirectory(u"\\My Documents\\Orvane\\sub", nullptr));
    EXPECT_FALSE(CeCreateDirectory(u"\\My Documents\\Orvane", nullptr));
    EXPECT_EQ(CeGetLastError(), ERROR_ALREADY_EXISTS);
    // The path is spelled in another case than the folders were made in. It has to land in the
    // existing folders, because the next check reads it by the original spelling.
    ASSERT_TRUE(WriteDeviceFile(u"\\my documents\\orvane\\SUB\\a.pdb", "a"));
    EXPECT_EQ(ReadMachineFile("My Documents/Orvane/sub/a.pdb"), "a");  // names match without regard to case
    EXPECT_TRUE(CeDeleteFile(u"\\My Documents\\Orvane\\sub\\a.pdb"));
    EXPECT_FALSE(MachineExists("My Documents/Orvane/sub/a.pdb"));
}

TEST_F(RapiFilesTest, PathsThatLeaveTheRootAreRefused) {
    // The first path goes down one folder and up two, which ends beside the root. The others try a
    // direct climb, no leading backslash, forward slashes and a drive letter. The last stays
    // inside the root but names the file that holds the device registry.
    const char16_t* paths[] = {
        u"\\My Documents\\..\\..\\escaped.pdb", u"\\..\\escaped.pdb", u"My Documents\\escaped.pdb",
        u"\\My Documents/../../escaped.pdb",    u"\\C:\\escaped.pdb", u"\\.registry.reg",
    };
    for (const char16_t* path : paths) {
        HANDLE file = CeCreateFile(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        EXPECT_EQ(file, INVALID_HANDLE_VALUE);
        EXPECT_FALSE(CeCreateDirectory(path, nullptr));
        // The source is a folder that exists, so a refusal can come just from the target path.
        // Windows must still be in its place after all the attempts.
        EXPECT_FALSE(CeMoveFile(u"\\Windows", path));
    }
    // One level above the root is where the climbing paths would have left their file.
    EXPECT_FALSE(std::filesystem::exists(m_root.parent_path() / "escaped.pdb"));
    EXPECT_TRUE(MachineExists("Windows"));
}

// Each fault against a copy of 10000 bytes written in 4096-byte blocks.
TEST_F(RapiFilesTest, DeviceFaultsFailTheCopyWhereTheyAreArmed) {
    struct Case {
        const char* name;
        DeviceFaults faults;
        bool created;            // CeCreateFile succeeds
        DWORD bytesBeforeFault;  // bytes on the device when the first write goes wrong
        bool writeFails;         // that write returns FALSE (else it comes back short)
        bool disconnected;
    };
    // The byte limits count over the whole copy, not per write. With 5000 the first block of 4096
    // passes and the second stores 904 before it fails. With 9000 two blocks make 8192 and the
    // third, of 1808 bytes, stores 808. The short write at 4096 lets one full block through, then
    // returns TRUE with nothing written.
    const Case cases[] = {
        {"create", DeviceFaults::FailCreate(), false, 0, true, false},
        {"write", DeviceFaults::FailWriteAfter(5000), true, 5000, true, false},
        {"short write", DeviceFaults::ShortWriteAfter(4096), true, 4096, false, false},
        {"write at once", DeviceFaults::FailWriteAfter(0), true, 0, true, false},
        {"disconnect", DeviceFaults::DisconnectAfter(9000), true, 9000, true, true},
    };
    const std::string content(10000, 'x');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each pass connects again because the end of the loop closes the connection.
        ASSERT_TRUE(Connect());
        host::rapi::SetDeviceFaults(c.faults);
        HANDLE file = CeCreateFile(u"\\My Documents\\a.tmp", GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
        EXPECT_EQ(file != INVALID_HANDLE_VALUE, c.created);
        // With no handle there is nothing to write or close. This also skips the reset at the foot
        // of the loop, and the next pass replaces the armed fault with its own.
        if (!c.created) continue;
        DWORD total = 0;
        bool failed = false;
        while (total < content.size()) {
            DWORD block = std::min<DWORD>(4096, static_cast<DWORD>(content.size()) - total);
            DWORD written = 0;
            BOOL ok = CeWriteFile(file, content.data() + total, block, &written, nullptr);
            // Added before the result is looked at, since a failing write can still have stored
            // part of its block: 4096 + 904 gives the 5000 expected.
            total += written;
            // A short count is a failure even when the call returns TRUE. Without this test a
            // write that keeps storing nothing would hold the loop forever.
            if (!ok || written < block) {
                EXPECT_EQ(ok == FALSE, c.writeFails);
                failed = true;
                break;
            }
        }
        EXPECT_TRUE(failed);
        EXPECT_EQ(total, c.bytesBeforeFault);
        // A failed write leaves the handle and the link usable, so the close succeeds. It fails
        // just in the case where the link itself is gone, and the attribute query below tells the
        // two apart in the same way.
        EXPECT_EQ(CeCloseHandle(file) == FALSE, c.disconnected);
        EXPECT_EQ(CeGetFileAttributes(u"\\My Documents") == INVALID_FILE_ATTRIBUTES, c.disconnected);
        // The partial file stays on the device with exactly the bytes that were reported as
        // written; nothing removes it on failure.
        EXPECT_EQ(ReadMachineFile("My Documents/a.tmp").size(), c.bytesBeforeFault);
        host::rapi::SetDeviceFaults({});
        CeRapiUninit();
    }
}

TEST_F(RapiFilesTest, AFailedRenameLeavesBothFilesAsTheyWere) {
    MakeFile("My Documents/a.pdb", "old");
    ASSERT_TRUE(WriteDeviceFile(u"\\My Documents\\a.pdb.tmp", "new"));
    // Armed after the upload, so that both files are complete when the move is refused.
    host::rapi::SetDeviceFaults(DeviceFaults::FailRename());
    EXPECT_FALSE(CeMoveFile(u"\\My Documents\\a.pdb.tmp", u"\\My Documents\\a.pdb"));
    EXPECT_EQ(ReadMachineFile("My Documents/a.pdb"), "old");
    EXPECT_EQ(ReadMachineFile("My Documents/a.pdb.tmp"), "new");
}

TEST_F(RapiFilesTest, ADroppedConnectionFailsEveryCallButLetsHandlesGo) {
    HANDLE file = CeCreateFile(u"\\My Documents\\a.pdb", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    host::rapi::DropConnection();
    // Starts at a value other than zero, so the 0 checked below must have been stored by the
    // failing call.
    DWORD written = 7;
    EXPECT_FALSE(CeWriteFile(file, "abc", 3, &written, nullptr));
    EXPECT_EQ(written, 0u);
    // The close reports failure because the link is down, yet it still gives up the handle. That
    // is why the second close finds an invalid handle and not a missing device.
    EXPECT_FALSE(CeCloseHandle(file));
    EXPECT_FALSE(CeCloseHandle(file));  // the first close let it go
    EXPECT_EQ(CeGetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(CeDeleteFile(u"\\My Documents\\a.pdb"));
    EXPECT_EQ(CeGetLastError(), ERROR_DEVICE_NOT_CONNECTED);
    // The file was created before the drop, and the refused delete must not have reached it.
    EXPECT_TRUE(MachineExists("My Documents/a.pdb"));
}

}  // namespace
