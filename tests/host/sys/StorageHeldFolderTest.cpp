// A device folder held open: its calls answer as the path calls do for the same paths (the
// same results, errors and files left), and once open they stay in that folder, whatever is
// put in its place.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "host/sys/DeviceFolder.h"
#include "host/sys/FileErrors.h"
#include "host/sys/HeldDeviceFolder.h"
#include "host/sys/KernelObjects.h"
#include "host/sys/WinBaseFiles.h"
#include "host/win/WinUser.h"
#include "tests/host/sys/StorageTestRoot.h"

namespace {

namespace fs = std::filesystem;
using host::sys::HeldDeviceFolder;

class StorageHeldFolderTest : public storage_test::DeviceRootTest {
protected:
    // The folder as each case finds it: a file, a folder, a link, a pipe and a leftover
    // temporary; and the host's own file in the root.
    void Fill() {
        fs::remove_all(m_root / "My Documents");
        MakeFile("My Documents/Orvane/KJV.pdb", "kjv");
        MakeFile("My Documents/Orvane/old.pdb.tmp", "new kjv");
        MakeFolder("My Documents/Orvane/Sub");
        fs::create_symlink(m_root / "My Documents" / "Orvane" / "KJV.pdb", m_root / "My Documents" / "Orvane" / "alias.pdb");
        ASSERT_EQ(::mkfifo((m_root / "My Documents" / "Orvane" / "pipe.pdb").c_str(), 0600), 0);
        MakeFile(".registry.reg", "");
    }

    // What the root holds: each entry's path, kind and, for a file, its bytes.
    std::string Contents() const {
        std::vector<std::string> lines;
        for (const auto& entry : fs::recursive_directory_iterator(m_root)) {
            const fs::file_status status = entry.symlink_status();
            std::string line = entry.path().lexically_relative(m_root).string();
            if (fs::is_symlink(status)) line += " -> link";
            else if (fs::is_directory(status)) line += "/";
            else if (fs::is_regular_file(status)) line += " = " + ReadMachineFile(entry.path().lexically_relative(m_root).string());
            lines.push_back(line);
        }
        std::sort(lines.begin(), lines.end());
        std::string text;
        for (const std::string& line : lines) text += line + "\n";
        return text;
    }

    struct Outcome {
        bool succeeded;
        DWORD error;
        std::string contents;
    };
    // One call on a fresh folder; a handle it opens is closed before the folder is looked at.
    template <typename Call>
    Outcome Run(Call call) {
        Fill();
        SetLastError(0);
        const bool succeeded = call();
        return {succeeded, succeeded ? 0 : GetLastError(), Contents()};
    }
    // `count` files open without a name in the held folder; none missing.
    static std::vector<HANDLE> UnnamedFiles(HeldDeviceFolder& held, int count) {
        std::vector<HANDLE> files;
        for (int i = 0; i < count; ++i) files.push_back(held.CreateUnnamedFile(GENERIC_WRITE, FILE_SHARE_READ));
        EXPECT_EQ(std::count(files.begin(), files.end(), INVALID_HANDLE_VALUE), 0);
        return files;
    }
    static bool Opened(HANDLE file) {
        if (file == INVALID_HANDLE_VALUE) return false;
        CloseHandle(file);
        return true;
    }
    // The same call both ways: by its whole path, and by its name in the held folder.
    void ExpectSameAnswer(const std::string& what, const std::function<bool()>& byPath,
                          const std::function<bool(HeldDeviceFolder&)>& byName,
                          const char16_t* folder = u"\\My Documents\\Orvane") {
        SCOPED_TRACE(what);
        const Outcome expected = Run(byPath);
        HeldDeviceFolder held;
        const Outcome got = Run([&] { return held.Open(folder) && byName(held); });
        EXPECT_EQ(got.succeeded, expected.succeeded);
        EXPECT_EQ(got.error, expected.error);
        EXPECT_EQ(got.contents, expected.contents);
    }
};

TEST_F(StorageHeldFolderTest, OpensAnswerAsThePathCallsDo) {
    struct Case {
        const char16_t* name;
        DWORD access;
        DWORD disposition;
    };
    const Case cases[] = {
        {u"kjv.PDB", GENERIC_READ, OPEN_EXISTING},       // another case finds the stored one
        {u"KJV.PDB", GENERIC_WRITE, CREATE_ALWAYS},      // and truncates it, making no twin
        {u"new.pdb", GENERIC_WRITE, CREATE_ALWAYS},      // a new name keeps the case given
        {u"KJV.pdb", GENERIC_WRITE, CREATE_NEW},         // ERROR_FILE_EXISTS
        {u"missing.pdb", GENERIC_READ, OPEN_EXISTING},   // ERROR_FILE_NOT_FOUND
        {u"sub", GENERIC_WRITE, CREATE_ALWAYS},          // a folder in the file's place
        {u"ALIAS.pdb", GENERIC_READ, OPEN_EXISTING},     // a link is never followed
        {u"alias.pdb", GENERIC_WRITE, CREATE_ALWAYS},
        {u"PIPE.pdb", GENERIC_READ, OPEN_EXISTING},      // nor is a pipe waited on
        {u"pipe.pdb", GENERIC_WRITE, CREATE_ALWAYS},
        {u"..", GENERIC_READ, OPEN_EXISTING},            // names no device file can have
        {u"a*b", GENERIC_WRITE, CREATE_ALWAYS},
    };
    for (const Case& c : cases) {
        const std::u16string path = u"\\My Documents\\Orvane\\" + std::u16string(c.name);
        ExpectSameAnswer(
            host::sys::ToUtf8(c.name),
            [&] { return Opened(CreateFileW(path.c_str(), c.access, 0, nullptr, c.disposition, 0, HANDLE())); },
            [&](HeldDeviceFolder& held) { return Opened(held.CreateFile(c.name, c.access, 0, c.disposition)); });
    }
    // The root's own files of the host are no device files.
    ExpectSameAnswer(
        "root", [] { return Opened(CreateFileW(u"\\.REGISTRY.reg", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, HANDLE())); },
        [](HeldDeviceFolder& held) { return Opened(held.CreateFile(u".REGISTRY.reg", GENERIC_READ, 0, OPEN_EXISTING)); },
        u"\\");
}

TEST_F(StorageHeldFolderTest, RenamesAndDeletionsAnswerAsThePathCallsDo) {
    struct Case {
        const char16_t* from;
        const char16_t* to;  // null: a deletion of `from`
    };
    const Case cases[] = {
        {u"old.pdb.tmp", u"kjv.pdb"},  // replaces the file in its stored case
        {u"kjv.pdb", u"Renamed.pdb"},
        {u"KJV.pdb", u"kjv.PDB"},      // a rename of the case alone
        {u"old.pdb.tmp", u"SUB"},      // ERROR_ALREADY_EXISTS: a folder is never replaced
        {u"missing.pdb", u"x.pdb"},    // ERROR_FILE_NOT_FOUND
        {u"alias.pdb", u"x.pdb"},      // links are neither moved nor replaced
        {u"old.pdb.tmp", u"Alias.pdb"},
        {u"KJV.PDB", nullptr},
        {u"sub", nullptr},             // ERROR_ACCESS_DENIED
        {u"alias.pdb", nullptr},
        {u"missing.pdb", nullptr},
    };
    for (const Case& c : cases) {
        const std::u16string from = u"\\My Documents\\Orvane\\" + std::u16string(c.from);
        if (!c.to) {
            ExpectSameAnswer(
                "delete " + host::sys::ToUtf8(c.from), [&] { return DeleteFileW(from.c_str()) != FALSE; },
                [&](HeldDeviceFolder& held) { return held.DeleteFile(c.from) != FALSE; });
            continue;
        }
        const std::u16string to = u"\\My Documents\\Orvane\\" + std::u16string(c.to);
        ExpectSameAnswer(
            host::sys::ToUtf8(c.from) + " to " + host::sys::ToUtf8(c.to),
            [&] { return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != FALSE; },
            [&](HeldDeviceFolder& held) { return held.MoveFile(c.from, c.to, true) != FALSE; });
    }
    // A file this process holds open is neither replaced nor deleted.
    Fill();
    HeldDeviceFolder held;
    ASSERT_TRUE(held.Open(u"\\My Documents\\Orvane"));
    HANDLE open = held.CreateFile(u"kjv.pdb", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
    ASSERT_NE(open, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(held.MoveFile(u"old.pdb.tmp", u"KJV.pdb", true));
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    EXPECT_FALSE(held.DeleteFile(u"KJV.pdb"));
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    CloseHandle(open);
    EXPECT_EQ(ReadMachineFile("My Documents/Orvane/KJV.pdb"), "kjv");
}

TEST_F(StorageHeldFolderTest, AFolderIsOpenedThroughNoLinkAndKeptWhateverTakesItsPlace) {
    Fill();
    const fs::path outside = m_root.string() + "-outside";
    fs::create_directories(outside);
    fs::create_directory_symlink(outside, m_root / "My Documents" / "Linked");
    struct Case {
        const char16_t* folder;
        DWORD error;
    };
    const Case refused[] = {
        {u"\\My Documents\\Linked", ERROR_CANT_RESOLVE_FILENAME},
        {u"\\My Documents\\Orvane\\KJV.pdb", ERROR_PATH_NOT_FOUND},
        {u"\\My Documents\\Missing", ERROR_PATH_NOT_FOUND},
        {u"\\My Documents\\..", ERROR_ACCESS_DENIED},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(host::sys::ToUtf8(c.folder));
        HeldDeviceFolder held;
        SetLastError(0);
        EXPECT_FALSE(held.Open(c.folder));
        EXPECT_EQ(GetLastError(), c.error);
    }
    HeldDeviceFolder held;
    ASSERT_TRUE(held.Open(u"\\my documents\\ORVANE"));
    EXPECT_FALSE(held.CreateFile(u"a\\b.pdb", GENERIC_WRITE, 0, CREATE_ALWAYS) != INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_NAME) << "a name, not a path";

    // The folder moved away and a link to outside the device put in its place: the held
    // folder's files still go where it went, and nothing reaches the link's target.
    fs::rename(m_root / "My Documents" / "Orvane", m_root / "My Documents" / "Moved");
    fs::create_directory_symlink(outside, m_root / "My Documents" / "Orvane");
    EXPECT_TRUE(Opened(held.CreateFile(u"late.pdb", GENERIC_WRITE, 0, CREATE_ALWAYS)));
    EXPECT_TRUE(held.MoveFile(u"late.pdb", u"later.pdb", true));
    EXPECT_TRUE(MachineExists("My Documents/Moved/later.pdb"));
    EXPECT_TRUE(fs::is_empty(outside));
    fs::remove_all(outside);
}

TEST_F(StorageHeldFolderTest, AnUnnamedFileIsSeenByNoOneUntilItTakesAFreeName) {
    Fill();
    HeldDeviceFolder held;
    ASSERT_TRUE(held.Open(u"\\My Documents\\Orvane"));
    const std::string before = Contents();
    DWORD written = 0;
    HANDLE dropped = held.CreateUnnamedFile(GENERIC_WRITE, 0);
    ASSERT_NE(dropped, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(WriteFile(dropped, "gone", 4, &written, nullptr));
    CloseHandle(dropped);
    EXPECT_EQ(Contents(), before) << "closed with no name, it is gone";

    HANDLE file = held.CreateUnnamedFile(GENERIC_WRITE, 0);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(WriteFile(file, "new", 3, &written, nullptr));
    EXPECT_EQ(Contents(), before) << "written under no name";
    struct Case {
        const char16_t* name;
        DWORD error;
    };
    const Case refused[] = {
        {u"kjv.PDB", ERROR_ALREADY_EXISTS},  // a file, in other case
        {u"SUB", ERROR_ALREADY_EXISTS},
        {u"pipe.pdb", ERROR_ALREADY_EXISTS},
        {u"alias.pdb", ERROR_CANT_RESOLVE_FILENAME},
        {u"a?.pdb", ERROR_INVALID_NAME},
        {u"a\\b.pdb", ERROR_INVALID_NAME},
        {u"a/b.pdb", ERROR_INVALID_NAME},
        {u"a\x1f.pdb", ERROR_INVALID_NAME},
        {u". .", ERROR_ACCESS_DENIED},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(host::sys::ToUtf8(c.name));
        EXPECT_FALSE(held.IsFree(c.name));
        SetLastError(0);
        EXPECT_FALSE(held.NameFile(file, c.name));
        EXPECT_EQ(GetLastError(), c.error);
    }
    EXPECT_EQ(Contents(), before) << "no refused name took the file";
    EXPECT_TRUE(held.IsFree(u"New.pdb"));
    EXPECT_TRUE(held.IsFree(u"\u00c9t\u00e9 \u2014 .pdb")) << "a name past ASCII, spaces and dots in it";
    EXPECT_TRUE(held.NameFile(file, u"New.pdb"));
    CloseHandle(file);
    EXPECT_EQ(ReadMachineFile("My Documents/Orvane/New.pdb"), "new");
    EXPECT_FALSE(held.IsFree(u"new.PDB")) << "the listing knows the name it took";
    EXPECT_TRUE(Opened(held.CreateFile(u"new.PDB", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING)));

    host::sys::testing::RefuseUnnamedFiles(true);
    SetLastError(0);
    EXPECT_EQ(held.CreateUnnamedFile(GENERIC_WRITE, 0), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
    host::sys::testing::RefuseUnnamedFiles(false);
}

// Once named, a file still open is held by its handle as one opened by that name would be:
// other opens, a deletion and a rename meet its share mode until it is closed.
TEST_F(StorageHeldFolderTest, AFileGivenANameIsHeldByItsHandleAsAnyOpenFile) {
    struct Case {
        DWORD shareMode;  // the unnamed file's
        DWORD access;     // of a later open by the name
        bool opens;
    };
    const Case cases[] = {
        {0, GENERIC_READ, false},
        {FILE_SHARE_READ, GENERIC_READ, true},
        {FILE_SHARE_READ, GENERIC_WRITE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shareMode);
        Fill();
        HeldDeviceFolder held;
        ASSERT_TRUE(held.Open(u"\\My Documents\\Orvane"));
        HANDLE file = held.CreateUnnamedFile(GENERIC_WRITE, c.shareMode);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        EXPECT_TRUE(WriteFile(file, "mine", 4, &written, nullptr));
        ASSERT_TRUE(held.NameFile(file, u"Held.pdb"));
        SetLastError(0);
        HANDLE other = CreateFileW(u"\\My Documents\\Orvane\\HELD.pdb", c.access, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                   nullptr, OPEN_EXISTING, 0, HANDLE());
        EXPECT_EQ(other != INVALID_HANDLE_VALUE, c.opens);
        if (other != INVALID_HANDLE_VALUE) CloseHandle(other);
        else EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
        EXPECT_FALSE(held.DeleteFile(u"held.pdb"));
        EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
        EXPECT_FALSE(held.MoveFile(u"Held.pdb", u"Moved.pdb", true));
        EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
        CloseHandle(file);
        EXPECT_TRUE(held.MoveFile(u"Held.pdb", u"Moved.pdb", true)) << "let go with its handle";
        EXPECT_EQ(ReadMachineFile("My Documents/Orvane/Moved.pdb"), "mine");
    }
}

// The machine's folder may hold names that differ in case alone, which the device cannot:
// a name is taken as it stands where it is there, else the first of them in name order, by
// its path and in the held folder alike, and a deletion of one leaves the others found.
TEST_F(StorageHeldFolderTest, NamesDifferingInCaseAloneAreTakenAsAPathTakesThem) {
    for (const char* name : {"b.pdb", "b.PDB", "B.pdb"}) MakeFile(std::string("Cases/") + name, name);
    HeldDeviceFolder held;
    ASSERT_TRUE(held.Open(u"\\Cases"));
    const auto read = [&](const char16_t* name) {
        HANDLE file = held.CreateFile(name, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
        if (file == INVALID_HANDLE_VALUE) return std::string("none");
        char bytes[16] = {};
        DWORD got = 0;
        ReadFile(file, bytes, sizeof bytes, &got, nullptr);
        CloseHandle(file);
        return std::string(bytes, got);
    };
    EXPECT_EQ(read(u"b.PDB"), "b.PDB");
    EXPECT_EQ(read(u"B.PDB"), "B.pdb");
    host::sys::ResolvedPath resolved;
    ASSERT_TRUE(host::sys::ResolveDevicePath(u"\\Cases\\B.PDB", &resolved));
    EXPECT_EQ(resolved.path.filename(), "B.pdb");
    ASSERT_TRUE(held.DeleteFile(u"B.pdb"));
    EXPECT_EQ(read(u"B.PDB"), "b.PDB");
    EXPECT_EQ(read(u"b.pdb"), "b.pdb");
}

TEST_F(StorageHeldFolderTest, NamesLookedUpTogetherAreFreeOnlyWhenEachIs) {
    Fill();
    HeldDeviceFolder held;
    ASSERT_TRUE(held.Open(u"\\My Documents\\Orvane"));
    EXPECT_TRUE(held.IsFree({u"new.pdb", u"new.pdb.tmp"}));
    EXPECT_FALSE(held.IsFree({u"old.pdb", u"OLD.PDB.TMP"})) << "the second, in other case";
    EXPECT_FALSE(held.IsFree({u"kjv.pdb", u"kjv.pdb.tmp"})) << "the first";
    SetLastError(0);
    EXPECT_FALSE(held.IsFree({u"new.pdb", u"a?.pdb"}));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_NAME);
}

// A run of names asks the folder once, yet what another program puts there before or during
// the run is found as it would be without the run: the files are past the file system's clock
// tick, which is what tells a changed folder from an unchanged one.
TEST_F(StorageHeldFolderTest, ARunOfNamesStillSeesWhatOthersPutInTheFolder) {
    Fill();
    HeldDeviceFolder held;
    ASSERT_TRUE(held.Open(u"\\My Documents\\Orvane"));
    const std::vector<HANDLE> files = UnnamedFiles(held, 5);
    ASSERT_TRUE(held.IsFree({u"a.pdb", u"late.pdb"}));
    const auto tick = [] { std::this_thread::sleep_for(std::chrono::milliseconds(20)); };
    tick();
    MakeFile("My Documents/Orvane/Late.PDB", "theirs, before the run");
    held.BeginNamingRun();
    SetLastError(0);
    EXPECT_FALSE(held.NameFile(files[0], u"late.pdb"));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS) << "taken in other case before the run";
    EXPECT_TRUE(held.NameFile(files[0], u"a.pdb"));
    tick();
    MakeFile("My Documents/Orvane/Other.PDB", "theirs, during the run");
    MakeFile("My Documents/Orvane/c.pdb", "theirs, the very name");
    EXPECT_TRUE(held.NameFile(files[1], u"b.pdb"));
    SetLastError(0);
    EXPECT_FALSE(held.NameFile(files[2], u"c.pdb"));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS) << "never taking another's place";
    SetLastError(0);
    EXPECT_FALSE(held.NameFile(files[3], u"B.PDB"));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS) << "a name the run gave";
    held.EndNamingRun();
    for (HANDLE file : files) CloseHandle(file);

    // After the run the listing is as honest as the folder: theirs found in any case, ours too.
    for (const char16_t* taken : {u"OTHER.pdb", u"C.PDB", u"A.PDB", u"b.PDB", u"LATE.pdb"}) {
        SCOPED_TRACE(host::sys::ToUtf8(taken));
        EXPECT_FALSE(held.IsFree(taken));
    }
    HANDLE theirs = held.CreateFile(u"other.pdb", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
    ASSERT_NE(theirs, INVALID_HANDLE_VALUE);
    char text[32] = {};
    DWORD read = 0;
    EXPECT_TRUE(ReadFile(theirs, text, sizeof text - 1, &read, nullptr));
    CloseHandle(theirs);
    EXPECT_STREQ(text, "theirs, during the run");
    EXPECT_EQ(ReadMachineFile("My Documents/Orvane/c.pdb"), "theirs, the very name");
}

// A batch's copies ask the folder once for the names they may take; what another program puts
// there meanwhile is found by the naming, and the first look-up after it asks the folder again.
TEST_F(StorageHeldFolderTest, ACopyRunAsksTheFolderOnceYetItsNamingSeesWhatOthersPutThere) {
    Fill();
    HeldDeviceFolder held;
    ASSERT_TRUE(held.Open(u"\\My Documents\\Orvane"));
    held.BeginCopyRun();
    EXPECT_FALSE(held.IsFree({u"a.pdb", u"kjv.PDB"})) << "the first look-up asks the folder";
    ASSERT_TRUE(Opened(held.CreateFile(u"b.pdb.tmp", GENERIC_WRITE, 0, CREATE_ALWAYS)));
    EXPECT_FALSE(held.IsFree({u"b.pdb", u"B.PDB.TMP"})) << "the run's own change is in the listing";
    const auto tick = [] { std::this_thread::sleep_for(std::chrono::milliseconds(20)); };
    tick();
    MakeFile("My Documents/Orvane/Late.PDB", "theirs");
    EXPECT_TRUE(held.IsFree({u"late.pdb", u"late.pdb.tmp"})) << "the run took the listing as it stood";
    const std::vector<HANDLE> files = UnnamedFiles(held, 1);
    held.BeginNamingRun();
    SetLastError(0);
    EXPECT_FALSE(held.NameFile(files[0], u"late.pdb"));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS) << "never taking another's place";
    EXPECT_TRUE(held.NameFile(files[0], u"a.pdb"));
    held.EndNamingRun();
    CloseHandle(files[0]);
    tick();
    MakeFile("My Documents/Orvane/Other.PDB", "theirs, after the naming");
    EXPECT_FALSE(held.IsFree(u"other.pdb")) << "the run asks the folder anew after a naming";
    EXPECT_FALSE(held.IsFree(u"A.PDB"));
    EXPECT_EQ(ReadMachineFile("My Documents/Orvane/Late.PDB"), "theirs");
}

// The names a run gives are kept in the listing it trusts: a name of theirs in other case is
// refused there, where the folder itself would take it, whether ASCII or past it.
TEST_F(StorageHeldFolderTest, ARunsNamesAreKnownToItsListingInAnyCase) {
    Fill();
    HeldDeviceFolder held;
    ASSERT_TRUE(held.Open(u"\\My Documents\\Orvane"));
    const char16_t* given[] = {u"plain1.pdb", u"Plain2.pdb", u"\u00c9t\u00e9.pdb", u"\u00e9t\u00c9 2.pdb"};
    const char16_t* other[] = {u"PLAIN1.PDB", u"plain2.PDB", u"\u00e9T\u00c9.PDB", u"\u00c9T\u00e9 2.pdb"};
    const std::vector<HANDLE> files = UnnamedFiles(held, 4);
    const std::vector<HANDLE> clashing = UnnamedFiles(held, 4);
    const std::size_t before = host::sys::testing::FolderListingsRead();
    held.BeginNamingRun();
    for (std::size_t i = 0; i < files.size(); ++i) EXPECT_TRUE(held.NameFile(files[i], given[i]));
    for (std::size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(host::sys::ToUtf8(other[i]));
        SetLastError(0);
        EXPECT_FALSE(held.NameFile(clashing[i], other[i]));
        EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    }
    held.EndNamingRun();
    EXPECT_LE(host::sys::testing::FolderListingsRead() - before, 1u);
    for (HANDLE file : files) CloseHandle(file);
    for (HANDLE file : clashing) CloseHandle(file);
    EXPECT_TRUE(MachineExists("My Documents/Orvane/\u00c9t\u00e9.pdb"));
    EXPECT_FALSE(MachineExists("My Documents/Orvane/PLAIN1.PDB"));
}

// An upgrade's commit gives new files their names and renames temporaries over old files, one
// after the other: the run reads the folder's listing no more than once for all of them.
TEST_F(StorageHeldFolderTest, ARunMixingNamesRenamesAndDeletionsListsTheFolderOnce) {
    Fill();
    HeldDeviceFolder held;
    ASSERT_TRUE(held.Open(u"\\My Documents\\Orvane"));
    for (int i = 0; i < 20; ++i) {
        const std::string old = "My Documents/Orvane/old" + std::to_string(i) + ".pdb";
        MakeFile(old, "old");
        MakeFile(old + ".tmp", "replacement");
    }
    const std::vector<HANDLE> files = UnnamedFiles(held, 20);
    const std::size_t before = host::sys::testing::FolderListingsRead();
    held.BeginNamingRun();
    for (int i = 0; i < 20; ++i) {
        const std::u16string n = host::sys::FromUtf8(std::to_string(i));
        EXPECT_TRUE(held.NameFile(files[static_cast<std::size_t>(i)], u"new" + n + u".pdb"));
        EXPECT_TRUE(held.MoveFile(u"OLD" + n + u".pdb.tmp", u"Old" + n + u".PDB", true));
        EXPECT_FALSE(held.DeleteFile(u"old" + n + u".pdb.tmp"));
        EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND) << "renamed away, as the run's listing knows";
    }
    held.EndNamingRun();
    EXPECT_LE(host::sys::testing::FolderListingsRead() - before, 1u);
    for (HANDLE file : files) CloseHandle(file);
    EXPECT_EQ(ReadMachineFile("My Documents/Orvane/old7.pdb"), "replacement") << "in its stored case";
    EXPECT_FALSE(MachineExists("My Documents/Orvane/old7.pdb.tmp"));
    EXPECT_TRUE(MachineExists("My Documents/Orvane/new7.pdb"));
    EXPECT_FALSE(held.IsFree(u"NEW19.PDB"));
    EXPECT_TRUE(held.IsFree(u"old19.pdb.tmp"));
}

TEST_F(StorageHeldFolderTest, ARootThatIsItselfALinkIsTakenAsThePathCallsTakeIt) {
    Fill();
    const fs::path linkedRoot = m_root.string() + "-link";
    fs::create_directory_symlink(m_root, linkedRoot);
    host::sys::SetDeviceRoot(linkedRoot);
    HeldDeviceFolder held;
    EXPECT_TRUE(held.Open(u"\\My Documents\\Orvane"));
    EXPECT_TRUE(Opened(held.CreateFile(u"KJV.PDB", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING)));
    HeldDeviceFolder root;
    EXPECT_TRUE(root.Open(u"\\"));
    host::sys::SetDeviceRoot(m_root);
    fs::remove(linkedRoot);
}

}  // namespace
