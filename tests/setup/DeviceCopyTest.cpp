// Copying to the handheld: destinations from checked names, the folders made on the way, the
// fonts folder's registry value, and the copy through ".tmp" under every device fault.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "host/rapi/DeviceLink.h"
#include "setup/catalogue/SetupNames.h"
#include "setup/device/DeviceCopy.h"
#include "tests/host/rapi/RapiTestSupport.h"

namespace {

using host::rapi::DeviceFaults;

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

    std::string m_source;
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
