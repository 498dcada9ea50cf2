// Copying to the handheld: destinations from checked names, the folders made on the way, the
// fonts folder's registry value, the copy through ".tmp" under every device fault, and the
// copy to a new name written with no name until its commit.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "host/rapi/DeviceLink.h"
#include "host/sys/DeviceFolder.h"
#include "host/sys/FileFaults.h"
#include "host/sys/HeldDeviceFolder.h"
#include "setup/catalogue/SetupNames.h"
#include "setup/device/CopyFailure.h"
#include "setup/device/CopyPlan.h"
#include "setup/device/DeviceCopy.h"
#include "tests/host/rapi/RapiTestSupport.h"

namespace {

using host::rapi::DeviceFaults;
using host::sys::FileOperation;

// Each test starts connected to the device, with m_source naming a desktop file that does not
// exist until Source writes it. What the device ends up holding is read from the machine folder
// behind it, so it can be checked even when the link has dropped.
class DeviceCopyTest : public rapi_test::RapiTest {
protected:
    void SetUp() override
    {
        RapiTest::SetUp();
        ASSERT_TRUE(Connect());
        // The process id keeps test processes that run side by side from sharing one source file.
        m_source = (std::filesystem::path(testing::TempDir()) / ("copy_" + std::to_string(::getpid()))).string();
    }
    void TearDown() override
    {
        // Removing a file that was never written is no error, so a test need not have called
        // Source.
        std::filesystem::remove(m_source);
        for (const std::string& path : m_extra)
            std::filesystem::remove(path);
        RapiTest::TearDown();
    }
    // Replaces the source's whole content. The stream is a temporary, so it is flushed and closed
    // by the end of the statement and a copy started next sees every byte.
    void Source(const std::string& bytes)
    {
        std::ofstream(m_source, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    // Takes the type and the size in bytes as they are to be stored, so that a test can write a
    // value of the wrong type or one without its terminating null.
    bool SetFontsValue(DWORD type, const void* data, DWORD size)
    {
        HKEY key;
        DWORD disposition = 0;
        if (CeRegCreateKeyEx(HKEY_LOCAL_MACHINE, u"Explorer\\Shell Folders", 0, nullptr, 0, 0, nullptr, &key,
                             &disposition) != ERROR_SUCCESS)
            return false;
        // The result is kept until the key is closed, so the handle goes back whether or not the
        // value could be set.
        LONG set = CeRegSetValueEx(key, u"Fonts", 0, type, static_cast<const BYTE*>(data), size);
        CeRegCloseKey(key);
        return set == ERROR_SUCCESS;
    }

    // A second desktop file beside the first.
    std::string SecondSource(const std::string& bytes)
    {
        const std::string path = m_source + ".second";
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        m_extra.push_back(path);
        return path;
    }
    // Old files at a.pdb, b.pdb and c.pdb, and the sources of their replacements.
    std::vector<std::string> ThreeReplacements()
    {
        // Old and new content both depend on the letter: a.pdb holds "old a" and its source 70000
        // times 'a'. A file mixed up with its neighbour therefore shows, not only one left
        // unreplaced.
        std::vector<std::string> sources;
        for (const char* name : {"a", "b", "c"}) {
            EXPECT_TRUE(WriteDeviceFile(Destination(name).c_str(), std::string("old ") + name));
            const std::string path = m_source + "." + name;
            std::ofstream(path, std::ios::binary) << std::string(70000, name[0]);
            m_extra.push_back(path);
            sources.push_back(path);
        }
        return sources;
    }
    static std::u16string Destination(const char* name)
    {
        // Widens the name byte by byte, which is right for ASCII names only; "a" gives \My
        // Documents\a.pdb.
        return u"\\My Documents\\" + std::u16string(name, name + std::strlen(name)) + u".pdb";
    }
    // Walks the whole machine folder, not only "My Documents", so a temporary left in a sub-folder
    // is found too.
    bool AnyTemporary() const
    {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_root))
            if (entry.path().extension() == ".tmp")
                return true;
        return false;
    }

    // What "My Documents" holds: each entry's name and, for a file, its bytes (its size when
    // there are many; a link shown as one).
    std::string Documents() const
    {
        // Folders get no line, so a case that puts a folder in the way expects nothing for it.
        std::vector<std::string> lines;
        for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(m_root) / "My Documents")) {
            const std::string name = entry.path().filename().string();
            // The link test has to come first: is_regular_file follows a link, so a link to a file
            // would otherwise be listed as that file.
            if (entry.is_symlink())
                lines.push_back(name + " -> link");
            else if (entry.is_regular_file() && entry.file_size() <= 64)
                lines.push_back(name + " = " + ReadMachineFile("My Documents/" + name));
            else if (entry.is_regular_file())
                lines.push_back(name + " of " + std::to_string(entry.file_size()) + " bytes");
        }
        // A directory is read in no set order; sorting makes the text comparable with a fixed one.
        std::sort(lines.begin(), lines.end());
        std::string text;
        for (const std::string& line : lines)
            text += line + "; ";
        return text;
    }
    void MakeDocument(const std::string& name, const std::string& bytes)
    {
        std::ofstream(std::filesystem::path(m_root) / "My Documents" / name, std::ios::binary) << bytes;
    }

    std::string m_source;
    std::vector<std::string> m_extra;
};

// The device as the file system that makes no unnamed files, for one test.
class NoUnnamedFiles {
public:
    // The refusal is a setting for the whole process, so the destructor lifts it even when a
    // failed assertion leaves the test early.
    explicit NoUnnamedFiles(bool refuse) { host::sys::testing::RefuseUnnamedFiles(refuse); }
    ~NoUnnamedFiles() { host::sys::testing::RefuseUnnamedFiles(false); }
};

TEST_F(DeviceCopyTest, DestinationsAreBuiltFromPlainNamesOnly)
{
    struct Case {
        const char* storage;
        const char* folder;
        const char* file;
        const char16_t* expected;  // empty: refused
    };
    // Both kinds of slash separate folders in the second column, while only the last part of the
    // file's own path is kept: "sub\kjv.pdb" in "Greek" becomes Greek\kjv.pdb. Names come in as
    // UTF-8 and go out as UTF-16, so the bytes CE 93 become U+0393. An empty result is the
    // refusal: for no storage, a climb, a leading slash, a drive, a wildcard or a path that ends
    // without a file name.
    const Case cases[] = {
        {"My Documents", "", "kjv.pdb", u"\\My Documents\\Orvane\\kjv.pdb"},
        {"Storage Card", "Greek", "sub\\kjv.pdb", u"\\Storage Card\\Orvane\\Greek\\kjv.pdb"},
        {"My Documents", "a/b", "modules/kjv.pdb", u"\\My Documents\\Orvane\\a\\b\\kjv.pdb"},
        {"My Documents", "\xCE\x93reek", "k\xC3\xA9.pdb", u"\\My Documents\\Orvane\\\u0393reek\\k\u00E9.pdb"},
        {"", "", "kjv.pdb", u""},
        {"My Documents", "..\\..\\Windows", "kjv.pdb", u""},
        {"My Documents", "\\Windows", "kjv.pdb", u""},
        {"My Documents", "C:", "kjv.pdb", u""},
        {"My Documents", "", "..", u""},
        {"My Documents", "", "dir\\", u""},
        {"..", "", "kjv.pdb", u""},
        {"My Documents", "", "k*.pdb", u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DatabaseDestination(c.storage, c.folder, c.file), std::u16string(c.expected))
            << c.storage << " | " << c.folder << " | " << c.file;
    // The same name serves as folder and as file, so the joined path is longer than twice
    // kMaxNameLength; it is refused whole, not cut to fit.
    const std::string longName(kMaxNameLength, 'n');
    EXPECT_EQ(DatabaseDestination("My Documents", longName, longName), u"") << "too long for the device";
    EXPECT_EQ(FontDestination(u"\\Windows", "fonts/greek.ttf"), u"\\Windows\\greek.ttf");
    EXPECT_EQ(FontDestination(u"\\Windows", ".."), u"");
}

// A file is planned once however its records split its path between folder and file, and a
// different file for the same device file is told as left out.
TEST(CopyPlanTest, AFileNamedTwiceIsCopiedOnceAndAnotherForItsPlaceIsTold)
{
    // Splits one path at a chosen place, so that two records can name the same file with different
    // folder and file fields.
    const auto database = [](std::string folder, std::string file) {
        SetupComponent record;
        record.kind = kKindDatabase;
        record.name = folder + file;
        record.sourceFolder = std::move(folder);
        record.file = std::move(file);
        record.present = true;
        return record;
    };
    // Records 0 and 1 both join to /src/a/X.pdb and count as one file. Record 2 is /src/b/X.pdb,
    // another file whose last part is also X.pdb, so it wants the same place on the device and
    // becomes the clash. Record 3 has a place of its own.
    const Catalogue catalogue{database("/src/", "a/X.pdb"), database("/src/a/", "X.pdb"), database("/src/", "b/X.pdb"),
                              database("/src/a/", "Y.pdb")};
    const CopyPlan plan = PlanCopies(catalogue, {0, 1, 2, 3}, "My Documents");
    ASSERT_EQ(plan.files.size(), 2u);
    // The plan points into the catalogue and copies no record, so the catalogue must outlive it.
    // Of the two records for one file the first selected is kept.
    EXPECT_EQ(plan.files[0].record, &catalogue[0]);
    EXPECT_EQ(plan.files[1].record, &catalogue[3]);
    ASSERT_EQ(plan.clashes.size(), 1u);
    // rfind with position 0 tests for a prefix: the message must begin with the file that was left
    // out.
    EXPECT_EQ(plan.clashes[0].rfind("\"/src/b/X.pdb\"", 0), 0u) << plan.clashes[0];
}

// The device takes names that differ only in case, ASCII or beyond, for one file.
TEST(CopyPlanTest, NamesThatDifferOnlyInCaseGoToOneDeviceFile)
{
    const auto database = [](std::string file) {
        SetupComponent record;
        record.kind = kKindDatabase;
        record.name = file;
        record.sourceFolder = "/src/";
        record.file = std::move(file);
        record.present = true;
        return record;
    };
    // The bytes C3 84 and C3 A4 are the capital and the small form of one letter, so records 3 and
    // 4 meet only if case is folded beyond ASCII. Records 2 and 5 differ from "Psalms.pdb" by one
    // real letter each and must not be taken for it.
    const Catalogue catalogue{database("a/Psalms.pdb"), database("b/PSALMS.PDB"), database("a/Psalms.pdc"),
                              database("a/\xC3\x84rger.pdb"), database("b/\xC3\xA4RGER.pdb"), database("b/Psalm.pdb")};
    const CopyPlan plan = PlanCopies(catalogue, {0, 1, 2, 3, 4, 5}, "My Documents");
    std::vector<const SetupComponent*> planned;
    for (const PlannedCopy& copy : plan.files)
        planned.push_back(copy.record);
    // The first record for each device file wins, and the order of the selection is kept: 0, 2, 3
    // and 5 are planned, 1 and 4 are told as clashes.
    EXPECT_EQ(planned, (std::vector<const SetupComponent*>{&catalogue[0], &catalogue[2], &catalogue[3], &catalogue[5]}));
    ASSERT_EQ(plan.clashes.size(), 2u);
    EXPECT_EQ(plan.clashes[0].rfind("\"b/PSALMS.PDB\" (/src/b/PSALMS.PDB) was not copied: \"a/Psalms.pdb\"", 0), 0u)
        << plan.clashes[0];
    // The message gives the device path in the spelling of the file left out, PSALMS.PDB, not in
    // that of the file kept.
    EXPECT_NE(plan.clashes[0].find(", \\My Documents\\Orvane\\PSALMS.PDB, and was kept."), std::string::npos)
        << plan.clashes[0];
    EXPECT_EQ(plan.clashes[1].rfind("\"b/\xC3\xA4RGER.pdb\"", 0), 0u) << plan.clashes[1];
}

TEST_F(DeviceCopyTest, ACopyMakesItsFoldersAndReplacesTheOldFileWholeWithNoTemporaryLeft)
{
    WriteDeviceFile(u"\\My Documents\\old.pdb", "old");
    Source(std::string(10000, 'n'));
    ASSERT_TRUE(CopyFileToDevice(m_source, u"\\My Documents\\Orvane\\Greek\\new.pdb", nullptr, nullptr));
    EXPECT_EQ(ReadMachineFile("My Documents/Orvane/Greek/new.pdb"), std::string(10000, 'n'));
    EXPECT_FALSE(MachineExists("My Documents/Orvane/Greek/new.pdb.tmp"));

    // An empty source gives no data to write, yet the old three bytes must go: the copy still has
    // to make a new file and put it in place.
    Source("");
    ASSERT_TRUE(CopyFileToDevice(m_source, u"\\My Documents\\old.pdb", nullptr, nullptr)) << "an empty file copies";
    EXPECT_EQ(ReadMachineFile("My Documents/old.pdb"), "");
    // A source that cannot be opened must fail before anything is left on the device.
    EXPECT_FALSE(CopyFileToDevice(m_source + ".missing", u"\\My Documents\\x.pdb", nullptr, nullptr));
    EXPECT_FALSE(MachineExists("My Documents/x.pdb.tmp"));
}

TEST_F(DeviceCopyTest, ASourceOnAnotherKindOfFileSystemCopiesThroughABuffer)
{
    // The kernel copies only within one kind of file system; memory-backed /dev/shm is not the
    // device folder's.
    const std::filesystem::path shm = "/dev/shm";
    if (!std::filesystem::is_directory(shm))
        GTEST_SKIP() << "no /dev/shm";
    const std::filesystem::path source = shm / ("copy_" + std::to_string(::getpid()));
    // Since 7 is odd, any 256 bytes in a row are all different, so a piece lost or moved by
    // anything but a multiple of 256 bytes shows in the comparison. A run of one repeated byte
    // would hide it.
    std::string bytes(300000, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7);
    std::ofstream(source, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Listed before the first assertion that can end the test, so TearDown removes the file in
    // /dev/shm on every way out.
    m_extra.push_back(source.string());
    ASSERT_TRUE(CopyFileToDevice(source.string(), u"\\My Documents\\shm.pdb", nullptr, nullptr));
    EXPECT_EQ(ReadMachineFile("My Documents/shm.pdb"), bytes);
}

TEST_F(DeviceCopyTest, EveryDeviceFaultLeavesTheOldFileWholeAndNoTemporary)
{
    struct Case {
        const char* what;
        DeviceFaults faults;
    };
    // 5000 lies inside the 20000 bytes of the source, so both write faults strike when part of the
    // copy is already on the device. The rename fault strikes after all of it has been written.
    const Case cases[] = {
        {"create fails", DeviceFaults::FailCreate()},
        {"a write fails after 5000 bytes", DeviceFaults::FailWriteAfter(5000)},
        {"a write comes back short after 5000 bytes", DeviceFaults::ShortWriteAfter(5000)},
        {"the rename fails", DeviceFaults::FailRename()},
    };
    Source(std::string(20000, 'n'));
    for (const Case& c : cases) {
        // The last case's fault is lifted before the old file is put back, so that the new fault
        // meets nothing but the copy.
        host::rapi::SetDeviceFaults({});
        ASSERT_TRUE(WriteDeviceFile(u"\\My Documents\\kjv.pdb", "old content"));
        host::rapi::SetDeviceFaults(c.faults);
        EXPECT_FALSE(CopyFileToDevice(m_source, u"\\My Documents\\kjv.pdb", nullptr, nullptr)) << c.what;
        EXPECT_EQ(ReadMachineFile("My Documents/kjv.pdb"), "old content") << c.what;
        EXPECT_FALSE(MachineExists("My Documents/kjv.pdb.tmp")) << c.what;
    }
}

TEST_F(DeviceCopyTest, ADisconnectDuringTheCopyFailsItAndKeepsTheOldFile)
{
    ASSERT_TRUE(WriteDeviceFile(u"\\My Documents\\kjv.pdb", "old content"));
    Source(std::string(20000, 'n'));
    // The link drops after 8192 of the 20000 bytes. Only the old file is checked afterwards: with
    // no link the copy has no way to delete what it had begun.
    host::rapi::SetDeviceFaults(DeviceFaults::DisconnectAfter(8192));
    EXPECT_FALSE(CopyFileToDevice(m_source, u"\\My Documents\\kjv.pdb", nullptr, nullptr));
    EXPECT_EQ(ReadMachineFile("My Documents/kjv.pdb"), "old content");
}

TEST_F(DeviceCopyTest, EachFailureIsToldWithItsFileAndItsCauseOnItsSide)
{
    namespace fs = std::filesystem;
    const std::u16string destination = u"\\My Documents\\Orvane\\kjv.pdb";
    const fs::path orvane = fs::path(m_root) / "My Documents" / "Orvane";
    struct Case {
        const char* what;
        std::function<void()> make;
        const char16_t* detail;
    };
    // Each case puts something of the wrong kind at one step of the way: at the destination
    // itself, at the folder above it, and at the name with ".tmp" added. The text must name that
    // very path, which for the second case is the parent and not the file asked for.
    const Case cases[] = {
        {"a folder where the file goes", [&] { fs::create_directories(orvane / "kjv.pdb" / "inside"); },
         u"\"\\My Documents\\Orvane\\kjv.pdb\" is a folder on the device, where setup would put the file."},
        {"a file where its folder goes",
         [&] {
             fs::create_directories(orvane.parent_path());
             std::ofstream(orvane) << "x";
         },
         u"\"\\My Documents\\Orvane\" is a file on the device, where setup needs a folder."},
        {"a folder where the copy is written first", [&] { fs::create_directories(orvane / "kjv.pdb.tmp"); },
         u"\"\\My Documents\\Orvane\\kjv.pdb.tmp\", where setup writes the copy first, is not a regular file on the "
         u"device."},
    };
    Source(std::string(5000, 'n'));
    for (const Case& c : cases) {
        // The last case may have left Orvane as a file or as a folder with content; remove_all
        // takes either, where the next case needs the place free.
        fs::remove_all(orvane);
        c.make();
        DeviceCopyBatch batch;
        // The obstacle may be met while copying or only when the file gets its name. Commit runs
        // only after a successful Add, and a failure of either one is enough here.
        EXPECT_FALSE(batch.Add(m_source, destination, nullptr, nullptr) && batch.Commit()) << c.what;
        // The source is passed as a folder and a file that are joined again, so "/" and the path
        // without its first character give m_source back.
        EXPECT_EQ(CopyFailureText("KJV", "/", m_source.substr(1), destination, batch.LastError(), batch.SourceCut()),
                  u"Check connection! Check free space!\n\"KJV\" was not copied. " + std::u16string(c.detail))
            << c.what;
    }
}

TEST_F(DeviceCopyTest, ASourceThatGrowsShorterWhileItIsCopiedIsToldAsTheComputersFault)
{
    // A megabyte: the link's time for its first block brings the first progress report.
    Source(std::string(1 << 20, 'n'));
    struct Cut {
        std::string path;
        bool done = false;
    } cut{m_source};
    // Cuts the file from 1048576 bytes to 1000 at the first report and leaves it alone at later
    // ones. It returns 1, which means go on, so the failure can only come from the source and not
    // from a stop. It captures nothing, as it must turn into a plain function pointer; its state
    // comes through context.
    auto shorten = [](int, void* context) {
        auto* c = static_cast<Cut*>(context);
        if (!c->done)
            std::filesystem::resize_file(c->path, 1000);
        c->done = true;
        return 1;
    };
    DeviceCopyBatch batch;
    EXPECT_FALSE(batch.Add(m_source, u"\\My Documents\\kjv.pdb", shorten, &cut));
    // Without this check, a copy that failed early for some other reason would pass the
    // expectation above.
    ASSERT_TRUE(cut.done) << "the copy ended before its first report";
    EXPECT_TRUE(batch.SourceCut());
    EXPECT_FALSE(MachineExists("My Documents/kjv.pdb.tmp"));
    EXPECT_EQ(CopyFailureText("KJV", "/", m_source.substr(1), u"\\My Documents\\kjv.pdb", batch.LastError(), true),
              u"Check connection! Check free space!\n\"KJV\" was not copied. Setup could not read all of \"" +
                  host::sys::FromUtf8(m_source) + u"\" on this computer: it grew shorter while it was copied.");
}

TEST_F(DeviceCopyTest, ABatchNamesNoFileUntilItsCommitAndThenEveryOne)
{
    const auto sources = ThreeReplacements();
    {
        DeviceCopyBatch batch;
        for (std::size_t i = 0; i < sources.size(); ++i)
            ASSERT_TRUE(batch.Add(sources[i], Destination(std::string(1, char('a' + i)).c_str()), nullptr, nullptr));
        // Three copies of 70000 bytes wait, 210000 in all. The places already hold old files, so
        // the new content stands beside them under ".tmp" names, where it can be read before the
        // commit.
        EXPECT_EQ(batch.PendingBytes(), 3u * 70000);
        EXPECT_EQ(ReadMachineFile("My Documents/a.pdb"), "old a") << "whole, but not yet under its name";
        EXPECT_EQ(ReadMachineFile("My Documents/c.pdb.tmp"), std::string(70000, 'c'));
        ASSERT_TRUE(batch.Commit());
        EXPECT_EQ(batch.Committed(), 3u);
        EXPECT_EQ(batch.PendingBytes(), 0u);
        // A later copy to a place still pending replaces the earlier one, as two copies in a row do.
        ASSERT_TRUE(batch.Add(sources[0], Destination("d"), nullptr, nullptr));
        // Both copies go to d.pdb in one batch, and the later content must win.
        ASSERT_TRUE(batch.Add(SecondSource("second"), Destination("d"), nullptr, nullptr));
        ASSERT_TRUE(batch.Commit());
        // The count runs over the batch's whole life and counts copies, not files: 3 from the
        // first commit and 2 from the second, though both of those went to d.pdb.
        EXPECT_EQ(batch.Committed(), 5u);
    }
    for (const char* name : {"a", "b", "c"})
        EXPECT_EQ(ReadMachineFile(std::string("My Documents/") + name + ".pdb"), std::string(70000, name[0]));
    EXPECT_EQ(ReadMachineFile("My Documents/d.pdb"), "second");
    EXPECT_FALSE(AnyTemporary());
}

TEST_F(DeviceCopyTest, AFailedCommitKeepsWhatItRenamedAndLeavesTheRestAsTheyWere)
{
    struct Case {
        const char* what;
        FileOperation fault;
        int nth;
        std::size_t committed;
    };
    // With the flush refused nothing is renamed, so the flush comes before the first rename and no
    // name is given to data that may not have reached the disk. With the second rename refused,
    // a.pdb is already new and stays so, while b.pdb and c.pdb keep their old content.
    const Case cases[] = {
        {"the disk refuses the flush", FileOperation::Flush, 1, 0},
        {"the second rename fails", FileOperation::Rename, 2, 1},
    };
    const auto sources = ThreeReplacements();
    for (const Case& c : cases) {
        // A case may have replaced some of the files, so all three are made old again before the
        // next.
        for (const char* name : {"a", "b", "c"})
            ASSERT_TRUE(WriteDeviceFile(Destination(name).c_str(), std::string("old ") + name));
        DeviceCopyBatch batch;
        for (std::size_t i = 0; i < sources.size(); ++i)
            ASSERT_TRUE(batch.Add(sources[i], Destination(std::string(1, char('a' + i)).c_str()), nullptr, nullptr));
        host::sys::testing::FailFileOperation(c.fault, c.nth);
        EXPECT_FALSE(batch.Commit()) << c.what;
        // Cleared right after the commit, so that a fault not yet used up cannot strike a later
        // step or the next case.
        host::sys::testing::ClearFileFaults();
        EXPECT_EQ(batch.Committed(), c.committed) << c.what;
        for (std::size_t i = 0; i < sources.size(); ++i) {
            const std::string name(1, char('a' + i));
            EXPECT_EQ(ReadMachineFile("My Documents/" + name + ".pdb"),
                      i < c.committed ? std::string(70000, name[0]) : "old " + name)
                << c.what << ": " << name;
        }
        // The batch is still alive here, so the failed commit must itself have removed the
        // temporaries; its destructor has not run yet.
        EXPECT_FALSE(AnyTemporary()) << c.what;
    }
}

TEST_F(DeviceCopyTest, AFaultMidBatchOrABatchLeftUncommittedLeavesNoTemporaryAndNoNewName)
{
    const auto sources = ThreeReplacements();
    {
        DeviceCopyBatch batch;
        ASSERT_TRUE(batch.Add(sources[0], Destination("a"), nullptr, nullptr));
        // Set only after the first copy is complete, so the batch holds one good file when the
        // second fails. The failed copy must clear its own temporary without touching the one that
        // waits.
        host::rapi::SetDeviceFaults(DeviceFaults::ShortWriteAfter(5000));
        EXPECT_FALSE(batch.Add(sources[1], Destination("b"), nullptr, nullptr)) << "a short write";
        host::rapi::SetDeviceFaults({});
        EXPECT_FALSE(MachineExists("My Documents/b.pdb.tmp"));
        EXPECT_EQ(ReadMachineFile("My Documents/a.pdb.tmp"), std::string(70000, 'a')) << "the whole one waits";
    }
    // The batch has gone out of scope without a commit: its destructor deletes a.pdb.tmp and
    // leaves each old file as it was.
    for (const char* name : {"a", "b", "c"})
        EXPECT_EQ(ReadMachineFile(std::string("My Documents/") + name + ".pdb"), std::string("old ") + name);
    EXPECT_FALSE(AnyTemporary()) << "the batch went without a commit";
}

TEST_F(DeviceCopyTest, ANewNameIsGivenOnlyAtTheCommitAndAnOldFileStaysUntilThen)
{
    struct Case {
        const char* what;
        std::function<void()> before;
        bool refuseUnnamed;
        const char* pending;  // the documents while the copy waits for its commit
        const char* after;
    };
    // An empty pending text means that the new content has no name at all while it waits. Where an
    // unnamed file cannot be made, or where a file of that name or a stale ".tmp" is already
    // there, the copy waits under the ".tmp" name instead. A file found in other case is the same
    // file to the device, so it is replaced and keeps its own spelling, X.PDB.
    const Case cases[] = {
        {"a new name", [] {}, false, "", "x.pdb = new; "},
        {"a new name where no unnamed file can be made", [] {}, true, "x.pdb.tmp = new; ", "x.pdb = new; "},
        {"an old file", [&] { MakeDocument("x.pdb", "old"); }, false, "x.pdb = old; x.pdb.tmp = new; ",
         "x.pdb = new; "},
        {"an old file in other case", [&] { MakeDocument("X.PDB", "old"); }, false,
         "X.PDB = old; x.pdb.tmp = new; ", "X.PDB = new; "},
        {"a temporary file left by an earlier copy", [&] { MakeDocument("x.pdb.tmp", "stale"); }, false,
         "x.pdb.tmp = new; ", "x.pdb = new; "},
    };
    Source("new");
    for (const Case& c : cases) {
        std::filesystem::remove_all(std::filesystem::path(m_root) / "My Documents");
        std::filesystem::create_directories(std::filesystem::path(m_root) / "My Documents");
        c.before();
        // Made before the batch and so destroyed after it: the refusal holds for the batch's whole
        // life, its clean-up included.
        NoUnnamedFiles refusal(c.refuseUnnamed);
        DeviceCopyBatch batch;
        ASSERT_TRUE(batch.Add(m_source, Destination("x"), nullptr, nullptr)) << c.what;
        EXPECT_EQ(Documents(), c.pending) << c.what;
        ASSERT_TRUE(batch.Commit()) << c.what;
        EXPECT_EQ(Documents(), c.after) << c.what;
    }
}

TEST_F(DeviceCopyTest, ACopyToANewNameThatFailsOrStopsLeavesNoFileAndNoTemporary)
{
    struct Case {
        const char* what;
        DeviceFaults faults;
        FileOperation hostFault;
        bool stop;         // the progress report asks to stop
        bool failsAtCommit;
    };
    // FileOperation::Write in the third column means that no disk fault is set. The limit of
    // 300000 falls within the megabyte, after some blocks and before the last. The last three
    // cases let the copy succeed and fail only at the commit, at the naming or at the flush.
    const Case cases[] = {
        {"create fails", DeviceFaults::FailCreate(), FileOperation::Write, false, false},
        {"the disk refuses the create", {}, FileOperation::Create, false, false},
        {"a write fails", DeviceFaults::FailWriteAfter(300000), FileOperation::Write, false, false},
        {"a write comes back short", DeviceFaults::ShortWriteAfter(300000), FileOperation::Write, false, false},
        {"the link drops", DeviceFaults::DisconnectAfter(300000), FileOperation::Write, false, false},
        {"a stop", {}, FileOperation::Write, true, false},
        {"the naming fails", DeviceFaults::FailRename(), FileOperation::Write, false, true},
        {"the disk refuses the naming", {}, FileOperation::Rename, false, true},
        {"the disk refuses the flush", {}, FileOperation::Flush, false, true},
    };
    // A megabyte: several blocks, with a progress report after each.
    Source(std::string(1 << 20, 'n'));
    auto stop = [](int, void*) { return 0; };
    for (const Case& c : cases) {
        host::rapi::SetDeviceFaults({});
        // The case in which the link drops leaves the device disconnected, so each case connects
        // again before it copies.
        ASSERT_TRUE(Connect()) << c.what;
        std::filesystem::remove_all(std::filesystem::path(m_root) / "My Documents");
        std::filesystem::create_directories(std::filesystem::path(m_root) / "My Documents");
        {
            DeviceCopyBatch batch;
            // Added before any fault is set, so one complete copy is pending in every case. It
            // must not get a name either, whether the second copy fails or the commit does.
            ASSERT_TRUE(batch.Add(m_source, Destination("whole"), nullptr, nullptr)) << c.what;
            host::rapi::SetDeviceFaults(c.faults);
            const bool armed = c.hostFault != FileOperation::Write;
            if (armed)
                host::sys::testing::FailFileOperation(c.hostFault, 1);
            // The plus turns the lambda into a function pointer, the type the callback parameter
            // takes. Add is expected to succeed exactly in the cases that are meant to fail at the
            // commit.
            const bool added = batch.Add(m_source, Destination("x"), c.stop ? +stop : nullptr, nullptr);
            EXPECT_EQ(added, c.failsAtCommit) << c.what;
            if (added) {
                EXPECT_FALSE(batch.Commit()) << c.what;
            }
            // The faults are lifted while the batch is still alive, so its destructor runs without
            // them.
            host::sys::testing::ClearFileFaults();
            host::rapi::SetDeviceFaults({});
            // After a failed Add the batch still holds the complete copy, so an empty listing here
            // shows both that the failed one left nothing and that the good one has no name yet.
            if (!c.failsAtCommit) {
                EXPECT_EQ(Documents(), "") << c.what << ": the whole copy waits for its commit under no name";
            }
        }
        // Checked after the destructor has run: letting the batch go must drop the pending copy,
        // not name it.
        EXPECT_EQ(Documents(), "") << c.what << ": a batch gone uncommitted names nothing";
        EXPECT_FALSE(AnyTemporary()) << c.what;
    }
}

TEST_F(DeviceCopyTest, CopiesPastWhatTheProcessMayHoldOpenTakeTemporaryNamesAndAllAreNamed)
{
    rlimit files {};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &files), 0);
    const rlimit saved = files;
    // 64 descriptors: 32 unnamed copies at most, the rest of the 40 through temporary names.
    files.rlim_cur = std::min<rlim_t>(64, files.rlim_max);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &files), 0);
    Source("new");
    {
        // The batch ends with this block, so its descriptors are closed before the old limit comes
        // back.
        DeviceCopyBatch batch;
        for (int i = 0; i < 40; ++i)
            ASSERT_TRUE(batch.Add(m_source, Destination(("n" + std::to_string(i)).c_str()), nullptr, nullptr)) << i;
        std::size_t temporaries = 0;
        for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(m_root) / "My Documents"))
            temporaries += entry.path().extension() == ".tmp";
        // Unnamed copies may take half of the descriptors the process is allowed: with 64 that is
        // 32, and 40 - 32 = 8 copies wait under ".tmp" names. An unnamed file exists only while it
        // is held open, whereas a named temporary can be closed until the commit.
        EXPECT_EQ(temporaries, 40u - files.rlim_cur / 2) << "the copies past the unnamed ones wait under temporary names";
        ASSERT_TRUE(batch.Commit());
        EXPECT_EQ(batch.Committed(), 40u);
    }
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &saved), 0);
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(ReadMachineFile("My Documents/n" + std::to_string(i) + ".pdb"), "new") << i;
    EXPECT_FALSE(AnyTemporary());
}

TEST_F(DeviceCopyTest, WhatTakesANewNameBeforeTheCommitIsReplacedAsARenameWouldUnlessItIsALink)
{
    namespace fs = std::filesystem;
    // Beside the machine folder and not within it, so that writing through the link would change
    // something outside the device.
    const fs::path outside = fs::path(m_root).string() + "-outside";
    fs::create_directories(outside);
    std::ofstream(outside / "target") << "outside";
    struct Case {
        const char* what;
        std::function<void()> meanwhile;
        bool committed;
        DWORD error;
        const char* after;
        // The thing is put there between two copies, before the one to its name: a batch's
        // copies ask the folder once for the names they may take, and the commit still meets it.
        bool beforeACopy = false;
    };
    // A file that appears in the meantime is replaced and keeps its spelling; a link or a folder
    // stops the commit with the error given. Copies are named in the order they were added, so
    // where y.pdb is blocked x.pdb has already been named and stays. A folder in the way is absent
    // from the listing, which is why that case expects an empty text or x.pdb alone.
    const Case cases[] = {
        {"a file", [&] { MakeDocument("x.pdb", "meanwhile"); }, true, 0, "x.pdb = new; "},
        {"a file in other case", [&] { MakeDocument("X.pdb", "meanwhile"); }, true, 0, "X.pdb = new; "},
        {"a file and a temporary", [&] { MakeDocument("x.pdb", "meanwhile"); MakeDocument("x.pdb.tmp", "stale"); },
         true, 0, "x.pdb = new; "},
        {"a link", [&] { fs::create_symlink(outside / "target", fs::path(m_root) / "My Documents" / "x.pdb"); }, false,
         ERROR_CANT_RESOLVE_FILENAME, "x.pdb -> link; "},
        {"a folder", [&] { fs::create_directories(fs::path(m_root) / "My Documents" / "x.pdb"); }, false,
         ERROR_ALREADY_EXISTS, ""},
        {"a file in other case before a copy", [&] { MakeDocument("Y.PDB", "meanwhile"); }, true, 0,
         "Y.PDB = new; x.pdb = new; ", true},
        {"a link before a copy", [&] { fs::create_symlink("x.pdb", fs::path(m_root) / "My Documents" / "y.pdb"); },
         false, ERROR_CANT_RESOLVE_FILENAME, "x.pdb = new; y.pdb -> link; ", true},
        {"a folder before a copy", [&] { fs::create_directories(fs::path(m_root) / "My Documents" / "Y.pdb"); }, false,
         ERROR_ALREADY_EXISTS, "x.pdb = new; ", true},
    };
    Source("new");
    for (const Case& c : cases) {
        fs::remove_all(fs::path(m_root) / "My Documents");
        fs::create_directories(fs::path(m_root) / "My Documents");
        DeviceCopyBatch batch;
        ASSERT_TRUE(batch.Add(m_source, Destination("x"), nullptr, nullptr)) << c.what;
        // Past the file system's clock tick, which is what tells a changed folder from an unchanged one.
        if (c.beforeACopy)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // By now the copy to x.pdb is complete and unnamed, so what this puts in its place can be
        // met only at the commit.
        c.meanwhile();
        if (c.beforeACopy) {
            ASSERT_TRUE(batch.Add(m_source, Destination("y"), nullptr, nullptr)) << c.what;
        }
        EXPECT_EQ(batch.Commit(), c.committed) << c.what;
        // The commit reports why it stopped, and a commit that went through leaves the error at 0.
        EXPECT_EQ(batch.LastError(), c.error) << c.what;
        EXPECT_EQ(Documents(), c.after) << c.what;
        EXPECT_FALSE(AnyTemporary()) << c.what;
    }
    // Listing the link shows that it was not replaced, but not whether the copy wrote through it;
    // for that the file it points to has to be read.
    std::string target;
    std::getline(std::ifstream(outside / "target"), target);
    EXPECT_EQ(target, "outside") << "nothing reached the link's target";
    fs::remove_all(outside);
}

TEST_F(DeviceCopyTest, TheFontsFolderIsTakenOnlyFromATerminatedAbsoluteText)
{
    std::u16string folder;
    // Read before any case overwrites the registry value, so this is what the device starts with.
    EXPECT_TRUE(GetDeviceFontsFolder(&folder)) << "the device's own value";
    EXPECT_EQ(folder, u"\\Windows");
    struct Case {
        const char* what;
        DWORD type;
        std::u16string text;
        bool terminated;
        bool accepted;
    };
    // The unterminated text is the same as the device's own good value, so only the missing null
    // can be the reason to refuse it, and the binary case likewise differs in nothing but its
    // type. The climbing text does begin with a backslash, so an absolute start alone is not
    // enough.
    const Case cases[] = {
        {"a sub-folder", REG_SZ, u"\\Windows\\Fonts", true, true},
        {"not terminated", REG_SZ, u"\\Windows", false, false},
        {"binary", REG_BINARY, u"\\Windows", true, false},
        {"relative", REG_SZ, u"Windows", true, false},
        {"climbing", REG_SZ, u"\\Windows\\..\\..", true, false},
        {"empty", REG_SZ, u"", true, false},
    };
    for (const Case& c : cases) {
        std::u16string data = c.text;
        if (c.terminated)
            data.push_back(u'\0');
        // The registry counts bytes and data counts two-byte units, so "\Windows" is 16 bytes
        // without its null and 18 with it. The empty text still stores the 2 bytes of its null.
        ASSERT_TRUE(SetFontsValue(c.type, data.data(), static_cast<DWORD>(data.size() * 2))) << c.what;
        // Emptied so that a path left from an earlier case cannot pass for the one this case
        // should give.
        folder.clear();
        EXPECT_EQ(GetDeviceFontsFolder(&folder), c.accepted) << c.what;
        if (c.accepted) {
            EXPECT_EQ(folder, c.text) << c.what;
        }
    }
}

}  // namespace
