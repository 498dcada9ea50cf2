// File handles and the file and folder calls: dispositions, reading and writing, the file
// pointer, share modes, and moving, copying and deleting.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "host/sys/CrtFiles.h"
#include "host/sys/DeviceFolder.h"
#include "host/sys/FileErrors.h"
#include "host/sys/FileObject.h"
#include "host/sys/FileStamp.h"
#include "host/sys/KernelObjects.h"
#include "host/sys/WinBaseFiles.h"
#include "host/win/WinUser.h"
#include "tests/host/sys/StorageTestRoot.h"

namespace {

// Drives the handle-based file calls against a device root on the host and checks them from two
// sides: what the call returned, often with its last error, and what bytes or names the host's
// folder then holds. Open fixes the arguments that do not vary, so a test states just path,
// access, sharing and disposition. Last error is overwritten by later calls, so it is read right
// after the call it belongs to. An open handle restricts later opens, moves and deletions of its
// file, so the order of opening and closing is part of what is tested.
class StorageFilesTest : public storage_test::DeviceRootTest {
protected:
    HANDLE Open(const char16_t* path, DWORD access, DWORD share, DWORD disposition) {
        return CreateFileW(path, access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, HANDLE());
    }
};

// A file's stamp changes with every write and with another file put in its place; a folder
// or a missing name has none.
TEST_F(StorageFilesTest, AStampTellsEveryStateOfAFileApart) {
    using host::sys::DeviceFileStamp;
    MakeFile("My Documents/notes.pdb", "first");
    DeviceFileStamp first, again, written, replaced;
    ASSERT_TRUE(host::sys::StampOfDeviceFile(u"\\my documents\\NOTES.pdb", &first));
    // The second look spells the path in another case: the stamp belongs to the file found, not to
    // the text of the path.
    ASSERT_TRUE(host::sys::StampOfDeviceFile(u"\\My Documents\\notes.pdb", &again));
    EXPECT_EQ(first, again);
    EXPECT_EQ(first.size, 5u);
    MakeFile("My Documents/notes.pdb", "longer");  // in place
    ASSERT_TRUE(host::sys::StampOfDeviceFile(u"\\My Documents\\notes.pdb", &written));
    EXPECT_FALSE(written == first);
    // Writing in place keeps the inode, so the stamps differ by something else, here at least the
    // size, which goes from 5 to 6.
    EXPECT_EQ(written.inode, first.inode);
    MakeFile("My Documents/notes.new", "other");
    // A rename puts a different file under the old name, the way a program saves through a
    // temporary file. The stamp must show this as well as a write in place.
    std::filesystem::rename(m_root / "My Documents" / "notes.new", m_root / "My Documents" / "notes.pdb");
    ASSERT_TRUE(host::sys::StampOfDeviceFile(u"\\My Documents\\notes.pdb", &replaced));
    EXPECT_FALSE(replaced == written);
    DeviceFileStamp none;
    EXPECT_FALSE(host::sys::StampOfDeviceFile(u"\\My Documents", &none));
    EXPECT_FALSE(host::sys::StampOfDeviceFile(u"\\My Documents\\gone.pdb", &none));
}

TEST_F(StorageFilesTest, DispositionsCreateOpenAndTruncateAsThePlatformDoes) {
    MakeFile("old.txt", "12345");
    // Opened for reading and writing without sharing, one at a time.
    struct Case {
        const char16_t* path;
        DWORD disposition;
        bool opens;
        DWORD lastError;
        bool existsAfter;
    };
    // The rows share one root and run in order. The three on old.txt must leave its text alone,
    // which is checked after the loop, and none.txt must still be missing when its second row
    // runs.
    const Case cases[] = {
        {u"\\old.txt", CREATE_NEW, false, ERROR_FILE_EXISTS, true},
        {u"\\new1.txt", CREATE_NEW, true, ERROR_SUCCESS, true},
        {u"\\old.txt", OPEN_EXISTING, true, ERROR_SUCCESS, true},
        {u"\\none.txt", OPEN_EXISTING, false, ERROR_FILE_NOT_FOUND, false},
        {u"\\no folder\\none.txt", OPEN_EXISTING, false, ERROR_PATH_NOT_FOUND, false},
        {u"\\old.txt", OPEN_ALWAYS, true, ERROR_ALREADY_EXISTS, true},
        {u"\\new2.txt", OPEN_ALWAYS, true, ERROR_SUCCESS, true},
        {u"\\none.txt", TRUNCATE_EXISTING, false, ERROR_FILE_NOT_FOUND, false},
        {u"\\no folder\\new.txt", CREATE_ALWAYS, false, ERROR_PATH_NOT_FOUND, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "disposition " << c.disposition);
        HANDLE file = Open(c.path, GENERIC_READ | GENERIC_WRITE, 0, c.disposition);
        // Taken before anything else runs, as CloseHandle and the attribute look-up below may set
        // another value. A successful open is checked too: OPEN_ALWAYS tells by
        // ERROR_ALREADY_EXISTS that it found the file and did not make it.
        DWORD error = GetLastError();
        EXPECT_EQ(file != INVALID_HANDLE_VALUE, c.opens);
        EXPECT_EQ(error, c.lastError);
        // The opens share nothing, so a handle left open here would make the next row on old.txt
        // fail with a sharing violation.
        if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
        EXPECT_EQ(GetFileAttributesW(c.path) != INVALID_FILE_ATTRIBUTES, c.existsAfter);
    }
    EXPECT_EQ(ReadMachineFile("old.txt"), "12345");
    // CREATE_ALWAYS on an existing file succeeds, empties it and still reports
    // ERROR_ALREADY_EXISTS. The file keeps its stored name old.txt although it is asked for as
    // OLD.TXT.
    HANDLE truncated = Open(u"\\OLD.TXT", GENERIC_WRITE, 0, CREATE_ALWAYS);
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    CloseHandle(truncated);
    EXPECT_EQ(ReadMachineFile("old.txt"), "");
}

TEST_F(StorageFilesTest, WritesReadsSeeksAndTruncates) {
    HANDLE file = Open(u"\\data.bin", GENERIC_READ | GENERIC_WRITE, 0, CREATE_ALWAYS);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(file, "hello world", 11, &written, nullptr));
    EXPECT_EQ(written, 11u);
    EXPECT_EQ(GetFileSize(file, nullptr), 11u);
    // Counted back from the end: 11 - 5 = 6, where "world" starts. The read asks for 16 bytes and
    // gets the 5 that are left.
    EXPECT_EQ(SetFilePointer(file, -5, nullptr, FILE_END), 6u);
    char buffer[16] = {};
    DWORD read = 0;
    ASSERT_TRUE(ReadFile(file, buffer, sizeof buffer, &read, nullptr));
    EXPECT_EQ(read, 5u);
    EXPECT_STREQ(buffer, "world");
    // Reading at the end succeeds with nothing read.
    ASSERT_TRUE(ReadFile(file, buffer, sizeof buffer, &read, nullptr));
    EXPECT_EQ(read, 0u);
    EXPECT_EQ(SetFilePointer(file, 5, nullptr, FILE_BEGIN), 5u);
    // The file is cut at the file pointer, so the seek to 5 must come first. The pointer stays at
    // 5, from where a move by -10 would end at -5 and is refused.
    ASSERT_TRUE(SetEndOfFile(file));
    EXPECT_EQ(GetFileSize(file, nullptr), 5u);
    EXPECT_EQ(SetFilePointer(file, -10, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), ERROR_NEGATIVE_SEEK);
    EXPECT_TRUE(FlushFileBuffers(file));
    CloseHandle(file);
    EXPECT_EQ(ReadMachineFile("data.bin"), "hello");

    HANDLE readOnly = Open(u"\\data.bin", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
    EXPECT_FALSE(WriteFile(readOnly, "x", 1, &written, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    CloseHandle(readOnly);
    EXPECT_FALSE(WriteFile(HANDLE(12345), "x", 1, &written, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST_F(StorageFilesTest, ShareModesRefuseConflictingOpensAndFilesInUseStay) {
    MakeFile("log.txt", "abc");
    // Shares reading but not writing, which decides the opens that follow.
    HANDLE writer = Open(u"\\log.txt", GENERIC_WRITE, FILE_SHARE_READ, OPEN_EXISTING);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    // Another writer is refused, a reader that shares writing is let in.
    EXPECT_EQ(Open(u"\\log.txt", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    // Refused from the other side: the writer allows readers, but this reader does not allow
    // writing while a writer is already open. Both handles must permit each other's access.
    EXPECT_EQ(Open(u"\\log.txt", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING), INVALID_HANDLE_VALUE);
    HANDLE reader = Open(u"\\log.txt", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING);
    EXPECT_NE(reader, INVALID_HANDLE_VALUE);
    // A refused CREATE_ALWAYS did not truncate the file.
    EXPECT_EQ(Open(u"\\log.txt", GENERIC_WRITE, 0, CREATE_ALWAYS), INVALID_HANDLE_VALUE);
    EXPECT_EQ(ReadMachineFile("log.txt"), "abc");
    // A reader that lets others write sees the file grow.
    DWORD written = 0;
    // The writer's pointer is still at 0, so the 5 bytes replace "abc" and the file grows from 3
    // to 5. The reader was opened before this and must see the new size.
    EXPECT_TRUE(WriteFile(writer, "abcde", 5, &written, nullptr));
    EXPECT_EQ(GetFileSize(reader, nullptr), 5u);

    EXPECT_FALSE(DeleteFileW(u"\\log.txt"));
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    EXPECT_FALSE(MoveFileW(u"\\log.txt", u"\\moved.txt"));
    // Both handles have to go before the deletion, since neither was opened with delete sharing.
    CloseHandle(reader);
    CloseHandle(writer);
    EXPECT_TRUE(DeleteFileW(u"\\LOG.txt"));
    EXPECT_FALSE(MachineExists("log.txt"));
}

TEST_F(StorageFilesTest, OpensFollowNoLinkInTheDeviceButTheRootMayBeOne) {
    MakeFile("My Documents/real.pdb", "data");
    // Both links lead to places inside the root, so the refusals below are for the link itself and
    // not for leaving the root. One stands for a folder in mid-path, the other for the file at its
    // end.
    std::filesystem::create_directory_symlink(m_root / "My Documents", m_root / "Linked");
    std::filesystem::create_symlink(m_root / "My Documents" / "real.pdb", m_root / "My Documents" / "alias.pdb");
    // Names in their stored case and in other case take different ways to the file.
    for (const char16_t* path : {u"\\Linked\\real.pdb", u"\\LINKED\\real.pdb", u"\\My Documents\\alias.pdb",
                                 u"\\my documents\\ALIAS.pdb"}) {
        SCOPED_TRACE(host::sys::ToUtf8(path));
        SetLastError(0);
        EXPECT_EQ(Open(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING), INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), ERROR_CANT_RESOLVE_FILENAME);
    }
    // The name is the root's own with a suffix, so the link lies beside the root and is no entry
    // of the device.
    const std::filesystem::path linkedRoot = m_root.string() + "-link";
    std::filesystem::create_directory_symlink(m_root, linkedRoot);
    host::sys::SetDeviceRoot(linkedRoot);
    HANDLE file = Open(u"\\My Documents\\real.pdb", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
    EXPECT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetFileSize(file, nullptr), 4u);
    CloseHandle(file);
    // The root is set back before the link is removed; otherwise the device root would name a path
    // that is gone.
    host::sys::SetDeviceRoot(m_root);
    std::filesystem::remove(linkedRoot);
}

// A pipe with no peer named like a module: every kind of open returns at once, refused as a
// folder is, where a blocking open would wait for a writer that never comes.
TEST_F(StorageFilesTest, APipeInAFilesPlaceIsRefusedWithoutWaiting) {
    MakeFile("My Documents/real.pdb", "data");
    // The rest of the test means nothing without a real pipe, so a failed mkfifo ends it here.
    ASSERT_EQ(::mkfifo((m_root / "My Documents" / "pipe.pdb").c_str(), 0600), 0);
    struct Case {
        const char16_t* path;
        DWORD access;
        DWORD disposition;
    };
    // The first two rows differ just in case, which leads the look-up along different ways. The
    // last two may create a file, and must neither replace the pipe nor wait on it.
    const Case cases[] = {
        {u"\\My Documents\\pipe.pdb", GENERIC_READ, OPEN_EXISTING},
        {u"\\MY DOCUMENTS\\PIPE.PDB", GENERIC_READ, OPEN_EXISTING},
        {u"\\My Documents\\pipe.pdb", GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS},
        {u"\\My Documents\\pipe.pdb", GENERIC_WRITE, CREATE_ALWAYS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(host::sys::ToUtf8(c.path));
        EXPECT_EQ(Open(c.path, c.access, FILE_SHARE_READ, c.disposition), INVALID_HANDLE_VALUE);
        EXPECT_NE(GetLastError(), ERROR_SUCCESS);
    }
    // A mapping's handle, which keeps the open's not waiting, is refused as well.
    EXPECT_EQ(CreateFileForMappingW(u"\\My Documents\\pipe.pdb", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, HANDLE()),
              INVALID_HANDLE_VALUE);
    // One mode for reading, one for updating, one for truncating and one for appending, so that no
    // way of opening a stream is left to block.
    for (const char* mode : {"rb", "r+b", "wb", "ab"}) {
        SCOPED_TRACE(mode);
        SetLastError(0);
        EXPECT_EQ(host::sys::OpenDeviceFile(u"\\My Documents\\pipe.pdb", mode), nullptr);
        EXPECT_NE(GetLastError(), ERROR_SUCCESS);
    }
    // A file beside it opens, and reads as a file does: the open's not waiting does not last.
    host::sys::DeviceFile* file = host::sys::OpenDeviceFile(u"\\My Documents\\real.pdb", "rb");
    ASSERT_NE(file, nullptr);
    char text[8] = {};
    EXPECT_EQ(host::sys::ReadDeviceFile(file, text, sizeof text), 4u);
    EXPECT_STREQ(text, "data");
    EXPECT_TRUE(host::sys::CloseDeviceFile(file));
    // Clearing it keeps the open's other flags: an append still appends.
    file = host::sys::OpenDeviceFile(u"\\My Documents\\real.pdb", "ab");
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(host::sys::WriteDeviceFile(file, "more", 4));
    EXPECT_TRUE(host::sys::CloseDeviceFile(file));
    EXPECT_EQ(ReadMachineFile("My Documents/real.pdb"), "datamore");
    HANDLE handle = Open(u"\\My Documents\\real.pdb", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    // Asks the host for the flags of the descriptor behind the handle; a result of 0 after the
    // mask means that reads wait as usual.
    EXPECT_EQ(fcntl(host::sys::FileFromHandle(handle)->Descriptor(), F_GETFL) & O_NONBLOCK, 0);
    CloseHandle(handle);
}

TEST_F(StorageFilesTest, MoveKeepsAnExistingTargetUnlessReplacingIsAsked) {
    MakeFile("a.pdb.new", "new");
    MakeFile("a.pdb", "old");
    EXPECT_FALSE(MoveFileW(u"\\a.pdb.new", u"\\a.pdb"));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_EQ(ReadMachineFile("a.pdb"), "old");
    // The target is matched without regard to case, so \A.PDB replaces the stored a.pdb, and the
    // name on the host stays in lower case as the next line expects.
    EXPECT_TRUE(MoveFileExW(u"\\a.pdb.new", u"\\A.PDB", MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(ReadMachineFile("a.pdb"), "new");
    EXPECT_FALSE(MachineExists("a.pdb.new"));
    // A rename of the case alone.
    EXPECT_TRUE(MoveFileW(u"\\a.pdb", u"\\A.pdb"));
    // The pair of checks shows that the stored name really changed; a look-up through the device
    // would find the file under either spelling.
    EXPECT_TRUE(MachineExists("A.pdb"));
    EXPECT_FALSE(MachineExists("a.pdb"));
    EXPECT_FALSE(MoveFileW(u"\\missing", u"\\x"));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST_F(StorageFilesTest, CopyAndFolders) {
    MakeFile("src.wav", "RIFF....");
    EXPECT_TRUE(CopyFileW(u"\\src.wav", u"\\copy.wav", TRUE));
    EXPECT_EQ(ReadMachineFile("copy.wav"), "RIFF....");
    // TRUE asks the copy to fail if the target exists, so the same call that just made copy.wav is
    // now refused.
    EXPECT_FALSE(CopyFileW(u"\\src.wav", u"\\copy.wav", TRUE));
    EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);

    EXPECT_TRUE(CreateDirectoryW(u"\\My Documents", nullptr));
    EXPECT_FALSE(CreateDirectoryW(u"\\my documents", nullptr));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    // Just the last folder of a path is created. The parent \a is missing, so the call fails and
    // does not make both.
    EXPECT_FALSE(CreateDirectoryW(u"\\a\\b", nullptr));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    EXPECT_TRUE(CreateDirectoryW(u"\\My Documents\\Orvane", nullptr));
    // The Orvane folder made above is still inside, so the removal is refused. It must also leave
    // Orvane there for the calls below.
    EXPECT_FALSE(RemoveDirectoryW(u"\\My Documents"));
    EXPECT_EQ(GetLastError(), ERROR_DIR_NOT_EMPTY);
    EXPECT_FALSE(DeleteFileW(u"\\My Documents\\Orvane"));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_TRUE(RemoveDirectoryW(u"\\MY DOCUMENTS\\orvane"));
    EXPECT_FALSE(RemoveDirectoryW(u"\\"));
    EXPECT_EQ(Open(u"\\My Documents", GENERIC_READ, 0, OPEN_EXISTING), INVALID_HANDLE_VALUE);
}

TEST_F(StorageFilesTest, FileTimesFollowTheMachine) {
    HANDLE file = Open(u"\\t.txt", GENERIC_WRITE, 0, CREATE_ALWAYS);
    FILETIME stamp;
    // The third field is the day of the week and the fourth the day, so this is 15 March 2007,
    // 12:30:45. The 0 is ignored in the conversion, and the 4 read back below is worked out from
    // the date.
    SYSTEMTIME when{2007, 3, 0, 15, 12, 30, 45, 0};
    ASSERT_TRUE(SystemTimeToFileTime(&when, &stamp));
    // The three times are created, last access and last write; the null ones are left as they are.
    ASSERT_TRUE(SetFileTime(file, nullptr, nullptr, &stamp));
    FILETIME back;
    ASSERT_TRUE(GetFileTime(file, nullptr, nullptr, &back));
    CloseHandle(file);
    SYSTEMTIME read;
    ASSERT_TRUE(FileTimeToSystemTime(&back, &read));
    EXPECT_EQ(read.wYear, 2007);
    EXPECT_EQ(read.wDay, 15);
    EXPECT_EQ(read.wSecond, 45);
    EXPECT_EQ(read.wDayOfWeek, 4);  // a Thursday
}

// The handle, open-file and listing tables stay whole under file calls of several threads at once.
TEST_F(StorageFilesTest, FileCallsOfSeveralThreadsAtOnceAllAnswer) {
    constexpr int kThreads = 4;
    constexpr int kFiles = 300;
    std::atomic<int> answered{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // The thread number is captured by value because the loop goes on changing it. The rest is
        // captured by reference and outlives the threads, as they are joined before the function
        // ends.
        threads.emplace_back([&, t] {
            for (int i = 0; i < kFiles; ++i) {
                // Thread and file number together make the name unique, as in \t2-17.txt, so
                // CREATE_NEW never meets another thread's file and a failure points to the shared
                // tables.
                const std::string name = "\\t" + std::to_string(t) + "-" + std::to_string(i) + ".txt";
                const std::u16string path(name.begin(), name.end());
                HANDLE file = Open(path.c_str(), GENERIC_WRITE, 0, CREATE_NEW);
                DWORD written = 0;
                const bool wrote = file != INVALID_HANDLE_VALUE && WriteFile(file, "x", 1, &written, nullptr) && written == 1;
                // Held without sharing, the file refuses a second open until it is closed.
                const bool refused = Open(path.c_str(), GENERIC_READ, 0, OPEN_EXISTING) == INVALID_HANDLE_VALUE;
                // Counted just when the write, the refusal and the close all went as expected, so
                // one wrong answer in any thread leaves the total below 4 * 300 = 1200. The
                // counter is atomic because the threads share it.
                if (wrote && refused && CloseHandle(file)) ++answered;
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(answered.load(), kThreads * kFiles);
    std::size_t files = 0;
    // Counted in the host's folder and not through the device calls, as a second witness. The
    // comparison adds 1 for a .txt file and 0 for anything else.
    for (const auto& entry : std::filesystem::directory_iterator(m_root)) files += entry.path().extension() == ".txt";
    EXPECT_EQ(files, static_cast<std::size_t>(kThreads * kFiles));
}

}  // namespace
