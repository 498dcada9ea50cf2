// The device registry through the connection: a created key's disposition, values landing
// in the device root's registry file, and the desktop's own registry kept apart from it.
#include <gtest/gtest.h>

#include <vector>

#include "host/sys/RegistryStore.h"
#include "host/sys/WinReg.h"
#include "tests/host/rapi/RapiTestSupport.h"

namespace {

// Checks the device registry from two sides: the CeReg calls go through the connection, while the
// plain Reg calls use the process's own registry. That one is the device's until
// SetProcessRegistryFile points it at another file. The first test writes on one side and reads on
// the other; the second splits the two and shows that neither keys nor handles cross over.
// TearDown undoes the split before the root goes away, so a later test does not inherit it.
class RapiRegistryTest : public rapi_test::RapiTest {
protected:
    void SetUp() override {
        RapiTest::SetUp();
        ASSERT_TRUE(Connect());
    }
    void TearDown() override {
        host::sys::SetProcessRegistryFile({});
        RapiTest::TearDown();
    }
};

TEST_F(RapiRegistryTest, AKeyIsCreatedOnceAndItsBinaryValueIsInTheDeviceFile) {
    HKEY key;
    DWORD disposition = 0;
    ASSERT_EQ(CeRegCreateKeyEx(HKEY_LOCAL_MACHINE, u"Software\\ZEL\\Lumera", 0, nullptr, 0, 0, nullptr, &key,
                               &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    const std::vector<BYTE> block(296, 0xA5);
    ASSERT_EQ(CeRegSetValueEx(key, u"Preferences", 0, REG_BINARY, block.data(), 296), ERROR_SUCCESS);
    EXPECT_EQ(CeRegCloseKey(key), ERROR_SUCCESS);
    // The same path in another case has to find the existing key. The disposition tells the two
    // outcomes apart, since both calls succeed.
    ASSERT_EQ(CeRegCreateKeyEx(HKEY_LOCAL_MACHINE, u"software\\zel\\LUMERA", 0, nullptr, 0, 0, nullptr, &key,
                               &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
    CeRegCloseKey(key);

    // The reader on the device reads the same value through its own registry calls.
    host::sys::testing::ReloadRegistry();
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software\\ZEL\\Lumera", 0, KEY_READ, &key), ERROR_SUCCESS);
    // The buffer is larger than the value. The size goes in as 400 and comes back as the stored
    // length, so after the resize the comparison covers the length as well as the bytes.
    std::vector<BYTE> read(400);
    DWORD size = 400;
    DWORD type = 0;
    ASSERT_EQ(RegQueryValueExW(key, u"Preferences", nullptr, &type, read.data(), &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_BINARY);
    read.resize(size);
    EXPECT_EQ(read, block);
    RegCloseKey(key);
}

TEST_F(RapiRegistryTest, TheDesktopRegistryIsItsOwnFile) {
    // The name is built from the root's own and placed beside it: a root "r" gives
    // "r-desktop.reg". It lies outside the device root and differs between roots.
    std::filesystem::path desktop = m_root.parent_path() / (m_root.filename().string() + "-desktop.reg");
    host::sys::SetProcessRegistryFile(desktop);
    HKEY desktopKey;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Microsoft\\Windows CE Services", 0, nullptr, 0,
                              KEY_WRITE, nullptr, &desktopKey, nullptr),
              ERROR_SUCCESS);
    DWORD version = 3;
    ASSERT_EQ(RegSetValueExW(desktopKey, u"MajorVersion", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&version), 4),
              ERROR_SUCCESS);

    HKEY deviceKey;
    // The key was created a moment ago on the desktop side, so finding it here would mean that
    // both sides share a store.
    EXPECT_EQ(CeRegOpenKeyEx(HKEY_LOCAL_MACHINE, u"Software\\Microsoft\\Windows CE Services", 0, KEY_READ, &deviceKey),
              LONG(ERROR_FILE_NOT_FOUND));
    // The device has this key without the test creating it, which makes it a fit probe for the
    // opposite direction.
    ASSERT_EQ(CeRegOpenKeyEx(HKEY_LOCAL_MACHINE, u"Explorer\\Shell Folders", 0, KEY_READ, &deviceKey), ERROR_SUCCESS);
    HKEY none;
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Explorer\\Shell Folders", 0, KEY_READ, &none),
              LONG(ERROR_FILE_NOT_FOUND));
    // A handle of one registry means nothing to the other's calls.
    EXPECT_EQ(RegQueryValueExW(deviceKey, u"Fonts", nullptr, nullptr, nullptr, nullptr), LONG(ERROR_INVALID_HANDLE));
    EXPECT_EQ(CeRegQueryValueEx(desktopKey, u"MajorVersion", nullptr, nullptr, nullptr, nullptr),
              LONG(ERROR_INVALID_HANDLE));
    // Each handle goes back through the calls of the registry that opened it, as the other side
    // would not know it.
    EXPECT_EQ(CeRegCloseKey(deviceKey), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(desktopKey), ERROR_SUCCESS);
    EXPECT_TRUE(std::filesystem::exists(desktop));
    // Looks in the device's file itself, so a key that leaked there would show even if the lookup
    // missed it.
    EXPECT_EQ(ReadMachineFile(".registry.reg").find("Windows CE Services"), std::string::npos);
    // Removed by hand because it is not inside the device root.
    std::filesystem::remove(desktop);
}

}  // namespace
