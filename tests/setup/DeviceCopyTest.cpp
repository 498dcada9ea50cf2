// Copying to the handheld: destinations from checked names, the folders made on the way, the
// fonts folder's registry value, and the copy through ".tmp" under every device fault.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "host/rapi/DeviceLink.h"
#include "host/sys/DeviceFolder.h"
#include "host/sys/FileFaults.h"
#include "setup/catalogue/SetupNames.h"
#include "setup/device/CopyFailure.h"
#include "setup/device/DeviceCopy.h"
#include "tests/host/rapi/RapiTestSupport.h"

namespace {

using host::rapi::DeviceFaults;
using host::sys::FileOperation;

class DeviceCopyTest : public rapi_test::RapiTest {
protected:
    void SetUp() override
    {
        RapiTest::SetUp();
        ASSERT_TRUE(Connect());
        m_source = (std::filesystem::path(testing::TempDir()) / ("copy_" + std::to_string(::getpid()))).string();
    }
    void TearDown() override
    {
        std::filesystem::remove(m_source);
        for (const std::string& path : m_extra)
            std::filesystem::remove(path);
        RapiTest::TearDown();
    }
    void Source(const std::string& bytes)
    {
        std::ofstream(m_source, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    bool SetFontsValue(DWORD type, const void* data, DWORD size)
    {
        HKEY key;
        DWORD disposition = 0;
        if (CeRegCreateKeyEx(HKEY_LOCAL_MACHINE, u"Explorer\\Shell Folders", 0, nullptr, 0, 0, nullptr, &key,
                             &disposition) != ERROR_SUCCESS)
            return false;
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
        return u"\\My Documents\\" + std::u16string(name, name + std::strlen(name)) + u".pdb";
    }
    bool AnyTemporary() const
    {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_root))
            if (entry.path().extension() == ".tmp")
                return true;
        return false;
    }

    std::string m_source;
    std::vector<std::string> m_extra;
};

TEST_F(DeviceCopyTest, DestinationsAreBuiltFromPlainNamesOnly)
{
    struct Case {
        const char* storage;
        const char* folder;
        const char* file;
        const char16_t* expected;  // empty: refused
    };
    const Case cases[] = {
        {"My Documents", "", "kjv.pdb", u"\\My Documents\\Orvane\\kjv.pdb"},
        {"Storage Card", "Greek", "sub\\kjv.pdb", u"\\Storage Card\\Orvane\\Greek\\kjv.pdb"},
        {"My Documents", "a/b", "modules/kjv.pdb", u"\\My Documents\\Orvane\\a\\b\\kjv.pdb"},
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
    const std::string longName(kMaxNameLength, 'n');
    EXPECT_EQ(DatabaseDestination("My Documents", longName, longName), u"") << "too long for the device";
    EXPECT_EQ(FontDestination(u"\\Windows", "fonts/greek.ttf"), u"\\Windows\\greek.ttf");
    EXPECT_EQ(FontDestination(u"\\Windows", ".."), u"");
}

TEST_F(DeviceCopyTest, ACopyMakesItsFoldersAndReplacesTheOldFileWholeWithNoTemporaryLeft)
{
    WriteDeviceFile(u"\\My Documents\\old.pdb", "old");
    Source(std::string(10000, 'n'));
    ASSERT_TRUE(CopyFileToDevice(m_source, u"\\My Documents\\Orvane\\Greek\\new.pdb", nullptr, nullptr));
    EXPECT_EQ(ReadMachineFile("My Documents/Orvane/Greek/new.pdb"), std::string(10000, 'n'));
    EXPECT_FALSE(MachineExists("My Documents/Orvane/Greek/new.pdb.tmp"));

    Source("");
    ASSERT_TRUE(CopyFileToDevice(m_source, u"\\My Documents\\old.pdb", nullptr, nullptr)) << "an empty file copies";
    EXPECT_EQ(ReadMachineFile("My Documents/old.pdb"), "");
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
    std::string bytes(300000, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7);
    std::ofstream(source, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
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
    const Case cases[] = {
        {"create fails", DeviceFaults::FailCreate()},
        {"a write fails after 5000 bytes", DeviceFaults::FailWriteAfter(5000)},
        {"a write comes back short after 5000 bytes", DeviceFaults::ShortWriteAfter(5000)},
        {"the rename fails", DeviceFaults::FailRename()},
    };
    Source(std::string(20000, 'n'));
    for (const Case& c : cases) {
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
        fs::remove_all(orvane);
        c.make();
        DeviceCopyBatch batch;
        EXPECT_FALSE(batch.Add(m_source, destination, nullptr, nullptr) && batch.Commit()) << c.what;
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
    auto shorten = [](int, void* context) {
        auto* c = static_cast<Cut*>(context);
        if (!c->done)
            std::filesystem::resize_file(c->path, 1000);
        c->done = true;
        return 1;
    };
    DeviceCopyBatch batch;
    EXPECT_FALSE(batch.Add(m_source, u"\\My Documents\\kjv.pdb", shorten, &cut));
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
        EXPECT_EQ(batch.PendingBytes(), 3u * 70000);
        EXPECT_EQ(ReadMachineFile("My Documents/a.pdb"), "old a") << "whole, but not yet under its name";
        EXPECT_EQ(ReadMachineFile("My Documents/c.pdb.tmp"), std::string(70000, 'c'));
        ASSERT_TRUE(batch.Commit());
        EXPECT_EQ(batch.Committed(), 3u);
        EXPECT_EQ(batch.PendingBytes(), 0u);
        // A later copy to a place still pending replaces the earlier one, as two copies in a row do.
        ASSERT_TRUE(batch.Add(sources[0], Destination("d"), nullptr, nullptr));
        ASSERT_TRUE(batch.Add(SecondSource("second"), Destination("d"), nullptr, nullptr));
        ASSERT_TRUE(batch.Commit());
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
    const Case cases[] = {
        {"the disk refuses the flush", FileOperation::Flush, 1, 0},
        {"the second rename fails", FileOperation::Rename, 2, 1},
    };
    const auto sources = ThreeReplacements();
    for (const Case& c : cases) {
        for (const char* name : {"a", "b", "c"})
            ASSERT_TRUE(WriteDeviceFile(Destination(name).c_str(), std::string("old ") + name));
        DeviceCopyBatch batch;
        for (std::size_t i = 0; i < sources.size(); ++i)
            ASSERT_TRUE(batch.Add(sources[i], Destination(std::string(1, char('a' + i)).c_str()), nullptr, nullptr));
        host::sys::testing::FailFileOperation(c.fault, c.nth);
        EXPECT_FALSE(batch.Commit()) << c.what;
        host::sys::testing::ClearFileFaults();
        EXPECT_EQ(batch.Committed(), c.committed) << c.what;
        for (std::size_t i = 0; i < sources.size(); ++i) {
            const std::string name(1, char('a' + i));
            EXPECT_EQ(ReadMachineFile("My Documents/" + name + ".pdb"),
                      i < c.committed ? std::string(70000, name[0]) : "old " + name)
                << c.what << ": " << name;
        }
        EXPECT_FALSE(AnyTemporary()) << c.what;
    }
}

TEST_F(DeviceCopyTest, AFaultMidBatchOrABatchLeftUncommittedLeavesNoTemporaryAndNoNewName)
{
    const auto sources = ThreeReplacements();
    {
        DeviceCopyBatch batch;
        ASSERT_TRUE(batch.Add(sources[0], Destination("a"), nullptr, nullptr));
        host::rapi::SetDeviceFaults(DeviceFaults::ShortWriteAfter(5000));
        EXPECT_FALSE(batch.Add(sources[1], Destination("b"), nullptr, nullptr)) << "a short write";
        host::rapi::SetDeviceFaults({});
        EXPECT_FALSE(MachineExists("My Documents/b.pdb.tmp"));
        EXPECT_EQ(ReadMachineFile("My Documents/a.pdb.tmp"), std::string(70000, 'a')) << "the whole one waits";
    }
    for (const char* name : {"a", "b", "c"})
        EXPECT_EQ(ReadMachineFile(std::string("My Documents/") + name + ".pdb"), std::string("old ") + name);
    EXPECT_FALSE(AnyTemporary()) << "the batch went without a commit";
}

TEST_F(DeviceCopyTest, TheFontsFolderIsTakenOnlyFromATerminatedAbsoluteText)
{
    std::u16string folder;
    EXPECT_TRUE(GetDeviceFontsFolder(&folder)) << "the device's own value";
    EXPECT_EQ(folder, u"\\Windows");
    struct Case {
        const char* what;
        DWORD type;
        std::u16string text;
        bool terminated;
        bool accepted;
    };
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
        ASSERT_TRUE(SetFontsValue(c.type, data.data(), static_cast<DWORD>(data.size() * 2))) << c.what;
        folder.clear();
        EXPECT_EQ(GetDeviceFontsFolder(&folder), c.accepted) << c.what;
        if (c.accepted) {
            EXPECT_EQ(folder, c.text) << c.what;
        }
    }
}

}  // namespace
