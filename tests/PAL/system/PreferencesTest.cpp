// Preference chunks: a record cut into 2048-byte registry values and put back together,
// the fall-backs for missing and short chunks, and failures that are reported.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "PAL/system/Preferences.h"
#include "host/sys/FileFaults.h"
#include "host/sys/WinReg.h"
#include "tests/host/sys/StorageTestRoot.h"

namespace {

constexpr std::uint32_t kReader = 0x5A454C64;   // 'ZELd'
constexpr std::uint32_t kOther = 0x41424344;    // 'ABCD'

class PreferencesTest : public storage_test::DeviceRootTest {
protected:
    static std::vector<std::uint8_t> Record(std::size_t size, std::uint8_t salt) {
        std::vector<std::uint8_t> record(size);
        for (std::size_t i = 0; i < size; ++i) record[i] = static_cast<std::uint8_t>(i * 13 + salt);
        return record;
    }
    // The size of a stored chunk under the reader's key, or -1 when it is missing.
    long ChunkSize(const char16_t* name) {
        HKEY key;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software\\ZEL\\Mardo", 0, KEY_READ, &key) != ERROR_SUCCESS) return -1;
        DWORD size = 0;
        LONG status = RegQueryValueExW(key, name, nullptr, nullptr, nullptr, &size);
        RegCloseKey(key);
        return status == ERROR_SUCCESS ? static_cast<long>(size) : -1;
    }
    std::vector<std::uint8_t> StoredChunk(const std::u16string& name) {
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(std::max(ChunkSize(name.c_str()), 0L)));
        HKEY key;
        RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software\\ZEL\\Mardo", 0, KEY_READ, &key);
        DWORD size = static_cast<DWORD>(bytes.size());
        RegQueryValueExW(key, name.c_str(), nullptr, nullptr, bytes.data(), &size);
        RegCloseKey(key);
        return bytes;
    }
    void StoreChunk(const char16_t* name, const std::vector<std::uint8_t>& bytes) {
        HKEY key;
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Software\\ZEL\\Mardo", 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                                  nullptr),
                  ERROR_SUCCESS);
        ASSERT_EQ(RegSetValueExW(key, name, 0, REG_BINARY, bytes.data(), static_cast<DWORD>(bytes.size())), ERROR_SUCCESS);
        RegCloseKey(key);
    }
};

TEST_F(PreferencesTest, ARecordOf6024BytesGoesOutAsThreeChunksAndComesBackWhole) {
    std::vector<std::uint8_t> record = Record(6024, 1);
    ASSERT_EQ(PrefSetAppPreferences(kReader, 0, 1, record.data(), 6024, true), 0);
    EXPECT_EQ(ChunkSize(u"Preferences"), 2048);
    EXPECT_EQ(ChunkSize(u"Preferences1"), 2048);
    EXPECT_EQ(ChunkSize(u"Preferences2"), 1928);
    EXPECT_EQ(ChunkSize(u"Preferences3"), -1);

    host::sys::testing::ReloadRegistry();  // as the next run reads it
    std::vector<std::uint8_t> read(6024);
    std::uint16_t size = 6024;
    ASSERT_EQ(PrefGetAppPreferences(kReader, 0, read.data(), &size, true), 0);
    EXPECT_EQ(size, 6024);
    EXPECT_EQ(read, record);

    // Asking for less than is stored gives the bytes asked for.
    std::vector<std::uint8_t> part(3000);
    size = 3000;
    ASSERT_EQ(PrefGetAppPreferences(kReader, 0, part.data(), &size, true), 0);
    EXPECT_EQ(size, 3000);
    EXPECT_TRUE(std::equal(part.begin(), part.end(), record.begin()));
}

TEST_F(PreferencesTest, TheInstallersShortFirstChunkIsTheWholeRecord) {
    std::vector<std::uint8_t> installed = Record(296, 7);
    StoreChunk(u"Preferences", installed);
    std::vector<std::uint8_t> read(6024, 0xEE);
    std::uint16_t size = 6024;
    ASSERT_EQ(PrefGetAppPreferences(kReader, 0, read.data(), &size, true), 0);
    EXPECT_EQ(size, 296);
    EXPECT_TRUE(std::equal(installed.begin(), installed.end(), read.begin()));
    EXPECT_EQ(read[296], 0xEE);
}

TEST_F(PreferencesTest, AShortOrMissingLaterChunkEndsTheRecord) {
    StoreChunk(u"Preferences", Record(2048, 1));
    StoreChunk(u"Preferences1", Record(100, 2));  // short: chunk 2 must not join on
    StoreChunk(u"Preferences2", Record(2048, 3));
    std::vector<std::uint8_t> read(6024);
    std::uint16_t size = 6024;
    ASSERT_EQ(PrefGetAppPreferences(kReader, 0, read.data(), &size, true), 0);
    EXPECT_EQ(size, 2148);

    // A short first chunk stops a small record as well.
    StoreChunk(u"Preferences", Record(10, 1));
    size = 1000;
    ASSERT_EQ(PrefGetAppPreferences(kReader, 0, read.data(), &size, true), 0);
    EXPECT_EQ(size, 10);

    HKEY key;
    RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software\\ZEL\\Mardo", 0, KEY_WRITE, &key);
    RegDeleteValueW(key, u"Preferences1");
    RegCloseKey(key);
    StoreChunk(u"Preferences", Record(2048, 1));
    size = 6024;
    ASSERT_EQ(PrefGetAppPreferences(kReader, 0, read.data(), &size, true), 0);
    EXPECT_EQ(size, 2048);
}

TEST_F(PreferencesTest, AMissingKeyIsCreatedEmptyAndReportsNoRecord) {
    std::vector<std::uint8_t> read(100);
    std::uint16_t size = 100;
    EXPECT_EQ(PrefGetAppPreferences(kOther, 0, read.data(), &size, true), -1);
    HKEY key;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software\\ZEL\\Lumera", 0, KEY_READ, &key), ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_EQ(PrefGetAppPreferences(kOther, 0, read.data(), &size, true), -1);
}

TEST_F(PreferencesTest, AShorterRecordLeavesOldLaterChunksInPlace) {
    std::vector<std::uint8_t> longRecord = Record(6024, 1);
    std::vector<std::uint8_t> shortRecord = Record(1000, 9);
    PrefSetAppPreferences(kReader, 0, 1, longRecord.data(), 6024, true);
    PrefSetAppPreferences(kReader, 0, 1, shortRecord.data(), 1000, true);
    EXPECT_EQ(ChunkSize(u"Preferences"), 1000);
    EXPECT_EQ(ChunkSize(u"Preferences2"), 1928);
    std::vector<std::uint8_t> read(1000);
    std::uint16_t size = 1000;
    ASSERT_EQ(PrefGetAppPreferences(kReader, 0, read.data(), &size, true), 0);
    EXPECT_EQ(read, shortRecord);
}

TEST_F(PreferencesTest, AFailedWriteIsReportedAndLeavesTheOldRecordWhole) {
    std::vector<std::uint8_t> old = Record(6024, 1);
    std::vector<std::uint8_t> fresh = Record(6024, 2);
    // Whichever write of the file fails, the next run reads the old record or the new one,
    // never a new first chunk joined to old later ones.
    for (auto kind : {host::sys::FileOperation::Write, host::sys::FileOperation::Rename}) {
        for (int nth = 1; nth <= 3; ++nth) {
            SCOPED_TRACE(testing::Message() << static_cast<int>(kind) << " #" << nth);
            ASSERT_EQ(PrefSetAppPreferences(kReader, 0, 1, old.data(), 6024, true), 0);
            host::sys::testing::FailFileOperation(kind, nth);
            std::int16_t result = PrefSetAppPreferences(kReader, 0, 1, fresh.data(), 6024, true);
            host::sys::testing::ClearFileFaults();
            EXPECT_EQ(result, nth == 1 ? -1 : 0);
            host::sys::testing::ReloadRegistry();
            std::vector<std::uint8_t> read(6024);
            std::uint16_t size = 6024;
            ASSERT_EQ(PrefGetAppPreferences(kReader, 0, read.data(), &size, true), 0);
            EXPECT_EQ(size, 6024);
            EXPECT_EQ(read, result == 0 ? fresh : old);
        }
    }
}

// A chunk 5,000 bytes longer than written: the record takes the chunk's own 2048 bytes (or the
// last chunk's share) and the later chunks as they stand; the whole value is kept beside it
// under a copy name that no earlier copy holds, and is told of once.
TEST_F(PreferencesTest, AnOversizedChunkGivesItsShareAndIsKeptAsACopyToldOfOnce) {
    const std::vector<std::uint8_t> record = Record(6024, 1);
    for (const char16_t* name : {u"Preferences", u"Preferences1", u"Preferences2"}) {
        const std::string narrow(name, name + std::char_traits<char16_t>::length(name));
        SCOPED_TRACE(narrow);
        for (const char* copy : {".bak", ".1.bak"}) {
            ASSERT_EQ(PrefSetAppPreferences(kReader, 0, 1, record.data(), 6024, true), 0);
            std::vector<std::uint8_t> damaged = StoredChunk(name);
            damaged.insert(damaged.end(), 5000, 0xFF);
            StoreChunk(name, damaged);
            host::sys::testing::ReloadRegistry();

            std::vector<std::uint8_t> read(6024);
            std::uint16_t size = 6024;
            ASSERT_EQ(PrefGetAppPreferences(kReader, 0, read.data(), &size, true), 0);
            EXPECT_EQ(size, 6024);
            EXPECT_EQ(read, record);
            PrefDamagedValue report{};
            ASSERT_TRUE(PrefTakeDamagedValue(&report));
            EXPECT_STREQ(report.copyPath, ("Software\\ZEL\\Mardo\\" + narrow + copy).c_str());
            EXPECT_EQ(StoredChunk(std::u16string(name) + std::u16string(copy, copy + std::strlen(copy))), damaged);
            EXPECT_FALSE(PrefTakeDamagedValue(&report));
        }
        // The record written back has chunks of their own sizes again: nothing more to tell.
        ASSERT_EQ(PrefSetAppPreferences(kReader, 0, 1, record.data(), 6024, true), 0);
        std::vector<std::uint8_t> read(6024);
        std::uint16_t size = 6024;
        ASSERT_EQ(PrefGetAppPreferences(kReader, 0, read.data(), &size, true), 0);
        PrefDamagedValue report{};
        EXPECT_FALSE(PrefTakeDamagedValue(&report));
    }
}

// When no copy can be written, the damaged record is not used and stays as it is: the read
// finds none, says so with no copy named, and the write-back leaves the stored values alone.
TEST_F(PreferencesTest, AnOversizedChunkWithoutRoomForItsCopyIsLeftAsItStands) {
    const std::vector<std::uint8_t> record = Record(6024, 1);
    ASSERT_EQ(PrefSetAppPreferences(kReader, 0, 1, record.data(), 6024, true), 0);
    std::vector<std::uint8_t> damaged = StoredChunk(u"Preferences1");
    damaged.insert(damaged.end(), 5000, 0xFF);
    StoreChunk(u"Preferences1", damaged);
    host::sys::testing::ReloadRegistry();

    host::sys::testing::FailFileOperation(host::sys::FileOperation::Write, 1);
    std::vector<std::uint8_t> read(6024);
    std::uint16_t size = 6024;
    EXPECT_EQ(PrefGetAppPreferences(kReader, 0, read.data(), &size, true), -1);
    host::sys::testing::ClearFileFaults();
    PrefDamagedValue report{};
    ASSERT_TRUE(PrefTakeDamagedValue(&report));
    EXPECT_STREQ(report.copyPath, "");
    EXPECT_EQ(ChunkSize(u"Preferences1.bak"), -1);

    const std::vector<std::uint8_t> fresh = Record(6024, 2);
    EXPECT_EQ(PrefSetAppPreferences(kReader, 0, 1, fresh.data(), 6024, true), -1);
    host::sys::testing::ReloadRegistry();
    EXPECT_EQ(StoredChunk(u"Preferences1"), damaged);
    ForgetHeldPreferencesForTesting();
}

}  // namespace
