// The hand-over: the application manager gets the files that exist, one argument each, only
// with the synchronisation software registered; default preferences go to the device only
// for a program whose path names it, only into a key this run created, and a failed write counts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "host/sys/RegistryStore.h"
#include "host/sys/WinReg.h"
#include "setup/pages/HandOver.h"
#include "tests/host/rapi/RapiTestSupport.h"
#include "tests/setup/StandInManager.h"

namespace {

class HandOverTest : public rapi_test::RapiTest {
protected:
    void SetUp() override
    {
        RapiTest::SetUp();
        ASSERT_TRUE(Connect());
        host::sys::SetProcessRegistryFile(m_root / "desktop.reg");
        m_manager = MakeStandInManager(m_root);
    }
    void TearDown() override
    {
        // Taken back before the base class tears down, so the process registry no longer points
        // under this test's root.
        host::sys::SetProcessRegistryFile({});
        RapiTest::TearDown();
    }
    std::string Desktop(const std::string& name)
    {
        std::string path = (m_root / name).string();
        std::ofstream(path) << "package";
        return path;
    }
    bool DevicePreferences(const char16_t* key, DWORD* size)
    {
        HKEY opened;
        if (CeRegOpenKeyEx(HKEY_LOCAL_MACHINE, key, 0, KEY_READ, &opened) != ERROR_SUCCESS)
            return false;
        BYTE data[1024];
        DWORD type = 0;
        *size = sizeof data;
        // The size goes in as the room in data and comes back as the length of the value, which
        // the tests compare.
        LONG read = CeRegQueryValueEx(opened, u"Preferences", nullptr, &type, data, size);
        CeRegCloseKey(opened);
        return read == ERROR_SUCCESS && type == REG_BINARY;
    }

    std::filesystem::path m_manager;
};

TEST_F(HandOverTest, TheManagerGetsTheFilesThatExistOneArgumentEach)
{
    std::vector<std::string> handedOver;
    // The space and the quotes in the reader's name would break it into several arguments if they
    // were passed on without escaping.
    std::string reader = Desktop("Orvane \"bible\".cab"), sibling = Desktop("mardo.cab");
    // The reader's package exists through all of these calls, so this refusal and the next come
    // from the registration alone.
    EXPECT_FALSE(RunAppManager({reader}, &handedOver)) << "no synchronisation software";
    RegisterSyncSoftware(2, m_manager);
    EXPECT_FALSE(RunAppManager({reader}, &handedOver)) << "version 2 is too old";
    RegisterSyncSoftware(3, m_manager);
    EXPECT_FALSE(RunAppManager({(m_root / "missing.cab").string()}, &handedOver)) << "no file exists";
    ASSERT_TRUE(RunAppManager({sibling, (m_root / "missing.cab").string(), reader}, &handedOver));
    // The missing file stood between the two; it is dropped and the others keep their order.
    EXPECT_EQ(handedOver, (std::vector<std::string>{sibling, reader}));
    EXPECT_EQ(ManagerArguments(m_manager), sibling + "\n" + reader + "\n");
}

TEST_F(HandOverTest, PreferencesGoOnlyIntoAKeyThisRunCreatedForAProgramNamedSo)
{
    DWORD size = 0;
    struct Case {
        const char* what;
        std::vector<std::string> files;
        bool reader, sibling;
    };
    // The rows share one device, so their order matters: a key made by one row is still there for
    // the next. The two rows that expect nothing must come first, and the last row finds the
    // reader's key already made by the third, which still counts as success.
    const Case cases[] = {
        {"a capital letter is another name", {"/x/Bible.cab"}, false, false},
        {"a capital letter in a folder's name too", {"Bible/reader.cab"}, false, false},
        {"anywhere in the path", {"programs/bible/reader.cab"}, true, false},
        {"both programs", {"mardo.cab", "x/bible.cab"}, true, true},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(WriteAllDefaultPreferences(c.files)) << c.what;
        EXPECT_EQ(DevicePreferences(u"Software\\ZEL\\Lumera", &size), c.reader) << c.what;
        EXPECT_EQ(DevicePreferences(u"Software\\ZEL\\Mardo", &size), c.sibling) << c.what;
    }
    EXPECT_TRUE(DevicePreferences(u"Software\\ZEL\\Lumera", &size));
    EXPECT_EQ(size, 296u);

    // A device that has settings keeps them.
    HKEY key;
    ASSERT_EQ(CeRegOpenKeyEx(HKEY_LOCAL_MACHINE, u"Software\\ZEL\\Lumera", 0, 0, &key), ERROR_SUCCESS);
    const BYTE mine[] = {42};
    CeRegSetValueEx(key, u"Preferences", 0, REG_BINARY, mine, 1);
    CeRegCloseKey(key);
    // The key exists, so nothing is written even though the path names the program. The size of 1
    // read back below, not 296, shows that the stored byte was left alone.
    EXPECT_EQ(WriteDefaultPreferences({"/x/bible.cab"}, u"Software\\ZEL\\Lumera", u"Preferences", "bible", 1000),
              PreferencesWrite::NotNeeded);
    EXPECT_TRUE(DevicePreferences(u"Software\\ZEL\\Lumera", &size));
    EXPECT_EQ(size, 1u);

    // A block the program does not have cannot be written: that counts as a failure.
    EXPECT_EQ(WriteDefaultPreferences({"/x/bible.cab"}, u"Software\\ZEL\\Other", u"Preferences", "bible", 999),
              PreferencesWrite::Failed);
}

}  // namespace
