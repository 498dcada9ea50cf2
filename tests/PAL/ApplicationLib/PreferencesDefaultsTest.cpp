/*
 * Checks how a stored preferences record and the application's defaults combine in the caller's
 * buffer. Each test runs the application over its own temporary device folder, writes a record or
 * leaves it out, and reads it back. The expected bytes come from the same GetDefaultPreferences
 * hook that supplies the defaults, so the tests follow its pattern rather than repeat it.
 */
#include "TestApp.h"

#include <unistd.h>

#include <filesystem>

#include "PAL/system/Preferences.h"
#include "host/sys/DeviceFolder.h"
#include "host/sys/FileFaults.h"
#include "host/sys/WinReg.h"

namespace {

class PreferencesDefaultsTest : public PalTest {
protected:
    void SetUp() override
    {
        root = std::filesystem::temp_directory_path() / ("pal-prefs-" + std::to_string(getpid()));
        std::filesystem::create_directories(root);
        // The root and registry are switched before the base fixture launches the application, so
        // its start already runs against this folder.
        host::sys::SetDeviceRoot(root);
        host::sys::testing::ReloadRegistry();
        PalTest::SetUp();
    }
    void TearDown() override
    {
        // The application stops first, while its folder still exists.
        PalTest::TearDown();
        std::filesystem::remove_all(root);
        host::sys::testing::ReloadRegistry();
    }

    std::vector<u8> Defaults(u16 size)
    {
        std::vector<u8> d(size);
        app->GetDefaultPreferences(d.data(), size);
        return d;
    }

    std::filesystem::path root;
};

}  // namespace

TEST_F(PreferencesDefaultsTest, NoStoredRecordGivesExactlyTheDefaults)
{
    // The filler 0xEE lies outside the defaults' range of 0xA0 to 0xAF, so a byte left unwritten
    // would show.
    std::vector<u8> buffer(300, 0xEE);
    EXPECT_EQ(app->ReadAppPreferences(buffer.data(), 300, 4), 1);
    EXPECT_EQ(buffer, Defaults(300));
    EXPECT_FALSE(app->PreferencesFound());
}

TEST_F(PreferencesDefaultsTest, AShorterStoredRecordKeepsItsBytesAndTakesOnlyTheTail)
{
    std::vector<u8> stored(100, 0x11);
    ASSERT_EQ(app->WriteAppPreferences(stored.data(), 100, 4), 1);
    std::vector<u8> buffer(300, 0xEE);
    EXPECT_EQ(app->ReadAppPreferences(buffer.data(), 300, 4), 1);
    EXPECT_TRUE(app->PreferencesFound());
    std::vector<u8> expected = Defaults(300);
    // Defaults keep their position: byte 100 is 0xA4 (100 % 16 = 4), not a restart at 0xA0.
    std::fill(expected.begin(), expected.begin() + 100, 0x11);
    EXPECT_EQ(buffer, expected);
}

TEST_F(PreferencesDefaultsTest, AWholeStoredRecordIsTakenAsItIs)
{
    std::vector<u8> stored(6024);
    for (std::size_t i = 0; i < stored.size(); ++i)
        stored[i] = static_cast<u8>(i * 7);
    ASSERT_EQ(app->WriteAppPreferences(stored.data(), 6024, 4), 1);
    std::vector<u8> buffer(6024);
    app->ReadAppPreferences(buffer.data(), 6024, 4);
    EXPECT_EQ(buffer, stored);
}

TEST_F(PreferencesDefaultsTest, APrefResourceGivesTheDefaultsBeforeTheApplication)
{
    // The resource holds eight bytes; the rest of the wanted size is zero.
    std::vector<u8> buffer(12, 0xEE);
    app->ReadAppPreferences(buffer.data(), 12, 7);
    EXPECT_EQ(buffer, (std::vector<u8>{1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 0, 0}));
}

TEST_F(PreferencesDefaultsTest, AFailedWriteIsReportedAndTheStoredRecordStays)
{
    std::vector<u8> stored(100, 0x11);
    ASSERT_EQ(app->WriteAppPreferences(stored.data(), 100, 4), 1);
    std::vector<u8> lost(100, 0x22);
    // The injected rename fault must surface as a return of 0, with the earlier 0x11 bytes still
    // readable.
    host::sys::testing::FailFileOperation(host::sys::FileOperation::Rename, 1);
    EXPECT_EQ(app->WriteAppPreferences(lost.data(), 100, 4), 0);
    host::sys::testing::ClearFileFaults();
    std::vector<u8> buffer(100);
    app->ReadAppPreferences(buffer.data(), 100, 4);
    EXPECT_EQ(buffer, stored);
}
