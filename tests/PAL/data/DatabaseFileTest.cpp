// Database files as the data manager creates, fills, changes and writes them back, byte
// for byte, and the header calls over them.
#include <cstring>

#include "DeviceRootFixture.h"
#include "PAL/data/DataMgr.h"

namespace {

constexpr std::uint32_t kCreatorZELc = 0x5A454C63;
constexpr std::uint32_t kTypeZELr = 0x5A454C72;
constexpr char kGoldenPath[] = "\\My Documents\\Orvane\\Golden.pdb";

// Created at 1700000000 s since 1970 (0xE179A180 since 1904). The seed comes from srand of
// that second: r1 = 0x6F2E, r2 = 0x0403.
const Bytes kCreatedGolden = {
    'G', 'o', 'l', 'd', 'e', 'n', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // name, NUL-padded to 32
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,              //
    0x00, 0x00,                                                  // attributes
    0x00, 0x00,                                                  // version
    0xE1, 0x79, 0xA1, 0x80,                                      // creation date
    0xE1, 0x79, 0xA1, 0x80,                                      // modification date
    0xE1, 0x79, 0xA1, 0x80,                                      // last backup date
    0x00, 0x00, 0x00, 0x00,                                      // modification number
    0x00, 0x00, 0x00, 0x00,                                      // appInfo id
    0x00, 0x00, 0x00, 0x00,                                      // sortInfo id
    'Z', 'E', 'L', 'r',                                          // type
    'Z', 'E', 'L', 'c',                                          // creator
    0x04, 0x03, 0x6F, 0x2E,                                      // unique-id seed
    0x00, 0x00, 0x00, 0x00,                                      // next record list id
    0x00, 0x00,                                                  // record count
    0x00, 0x00,                                                  // gap of an empty list
};

// Filled an hour later with "abc" at 0, "de" at 5 (appended), then "Z" at 0.
const Bytes kFilledGolden = {
    'G', 'o', 'l', 'd', 'e', 'n', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  //
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,              //
    0x00, 0x00, 0x00, 0x00,                                      // attributes, version
    0xE1, 0x79, 0xA1, 0x80,                                      // creation date
    0xE1, 0x79, 0xAF, 0x90,                                      // modification date: the close
    0xE1, 0x79, 0xA1, 0x80,                                      // last backup date
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,              // modification number, appInfo
    0x00, 0x00, 0x00, 0x00,                                      // sortInfo
    'Z', 'E', 'L', 'r', 'Z', 'E', 'L', 'c',                      // type, creator
    0x04, 0x03, 0x6F, 0x31,                                      // seed raised once per record
    0x00, 0x00, 0x00, 0x00, 0x00, 0x03,                          // next list id, 3 records
    0x00, 0x00, 0x00, 0x66, 0x00, 0x03, 0x6F, 0x31,              // "Z" at 102, third unique id
    0x00, 0x00, 0x00, 0x67, 0x00, 0x03, 0x6F, 0x2F,              // "abc" at 103, first id
    0x00, 0x00, 0x00, 0x6A, 0x00, 0x03, 0x6F, 0x30,              // "de" at 106, second id
    'Z', 'a', 'b', 'c', 'd', 'e',                                // the data, no gap
};

// Reopened a minute later: "X" written at offset 1 of "abc", then "Z" removed.
const Bytes kChangedGolden = {
    'G', 'o', 'l', 'd', 'e', 'n', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  //
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,              //
    0x00, 0x00, 0x00, 0x00,                                      //
    0xE1, 0x79, 0xA1, 0x80,                                      //
    0xE1, 0x79, 0xAF, 0xCC,                                      // modification date: this close
    0xE1, 0x79, 0xA1, 0x80,                                      //
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,              //
    0x00, 0x00, 0x00, 0x00,                                      //
    'Z', 'E', 'L', 'r', 'Z', 'E', 'L', 'c',                      //
    0x04, 0x03, 0x6F, 0x31,                                      // seed as held
    0x00, 0x00, 0x00, 0x00, 0x00, 0x02,                          //
    0x00, 0x00, 0x00, 0x5E, 0x00, 0x03, 0x6F, 0x2F,              // "aXc" at 94
    0x00, 0x00, 0x00, 0x61, 0x00, 0x03, 0x6F, 0x30,              // "de" at 97
    'a', 'X', 'c', 'd', 'e',                                     //
};

MemHandle NewRecordWith(DmOpenRef db, std::uint16_t at, const std::string& text)
{
    MemHandle record = DmNewRecord(db, &at, static_cast<std::uint32_t>(text.size()));
    EXPECT_NE(record, nullptr);
    EXPECT_EQ(DmWrite(record, nullptr, 0, text.data(), static_cast<std::uint32_t>(text.size())), errNone);
    return record;
}

std::string RecordText(DmOpenRef db, std::uint16_t index)
{
    MemHandle record = DmGetRecord(db, index);
    return std::string(static_cast<const char*>(MemHandleLock(record)), MemHandleSize(record));
}

class DatabaseFileTest : public DeviceRootFixture {};

TEST_F(DatabaseFileTest, CreatedFilledChangedAndReopenedDatabasesAreByteExact)
{
    ASSERT_EQ(DmCreateDatabase(0, "Golden", kCreatorZELc, kTypeZELr, false), errNone);
    EXPECT_EQ(ReadDeviceFile(kGoldenPath), kCreatedGolden);

    SetNow(kStartSeconds1970 + 3600);
    DmOpenRef db = DmOpenDatabase(0, kGoldenPath, 3);
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(DmNumRecords(db), 0);
    NewRecordWith(db, 0, "abc");
    NewRecordWith(db, 5, "de");
    NewRecordWith(db, 0, "Z");
    ASSERT_EQ(DmCloseDatabase(db), errNone);
    EXPECT_EQ(ReadDeviceFile(kGoldenPath), kFilledGolden);

    SetNow(kStartSeconds1970 + 3660);
    db = DmOpenDatabase(0, kGoldenPath, 3);
    ASSERT_NE(db, nullptr);
    ASSERT_EQ(DmNumRecords(db), 3);
    EXPECT_EQ(RecordText(db, 0), "Z");
    EXPECT_EQ(RecordText(db, 1), "abc");
    EXPECT_EQ(RecordText(db, 2), "de");
    void* data = nullptr;
    ASSERT_EQ(DmWrite(DmGetRecord(db, 1), &data, 1, "X", 1), errNone);
    EXPECT_EQ(data, MemHandleLock(DmGetRecord(db, 1)));
    ASSERT_EQ(DmRemoveRecord(db, 0), errNone);
    ASSERT_EQ(DmCloseDatabase(db), errNone);
    EXPECT_EQ(ReadDeviceFile(kGoldenPath), kChangedGolden);
    EXPECT_FALSE(DeviceFileExists(std::string(kGoldenPath) + ".new"));

    char name[32];
    std::uint16_t attributes = 1, version = 1;
    std::uint32_t crDate = 0, modDate = 0, bckUpDate = 0, modNum = 1, type = 0, creator = 0;
    std::uint32_t appInfo = 0xAAAA, sortInfo = 0xBBBB;
    ASSERT_EQ(DmDatabaseInfo(0, kGoldenPath, name, &attributes, &version, &crDate, &modDate, &bckUpDate, &modNum,
                             &appInfo, &sortInfo, &type, &creator),
              errNone);
    EXPECT_STREQ(name, "Golden");
    EXPECT_EQ(attributes, 0);
    EXPECT_EQ(version, 0);
    EXPECT_EQ(crDate, 0xE179A180u);
    EXPECT_EQ(modDate, 0xE179AFCCu);
    EXPECT_EQ(bckUpDate, 0xE179A180u);
    EXPECT_EQ(modNum, 0u);
    EXPECT_EQ(type, kTypeZELr);
    EXPECT_EQ(creator, kCreatorZELc);
    // Never written by this call.
    EXPECT_EQ(appInfo, 0xAAAAu);
    EXPECT_EQ(sortInfo, 0xBBBBu);
}

// A hand-made file with every field set: an open, a one-byte change and a close keep every
// header field and record entry as held, and change only the modification date and the byte.
TEST_F(DatabaseFileTest, WriteBackKeepsEveryFieldAsHeld)
{
    const Bytes stored = {
        'N', 'o', 't', 'e', 's', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  //
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,            //
        0x00, 0x08, 0x00, 0x03,                                    // attributes 8, version 3
        0x10, 0x00, 0x00, 0x01, 0x10, 0x00, 0x00, 0x02,            // creation, modification
        0x10, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x07,            // backup, modification number
        0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x02, 0x00,            // appInfo, sortInfo
        'D', 'A', 'T', 'A', 'm', 'e', 'm', 'o',                    // type, creator
        0x00, 0x00, 0x00, 0x40,                                    // seed
        0x12, 0x34, 0x56, 0x78, 0x00, 0x02,                        // next list id (ignored), 2 records
        0x00, 0x00, 0x00, 0x60, 0x40, 0x12, 0x34, 0x56,            // "hi" at 96, attributes 0x40
        0x00, 0x00, 0x00, 0x62, 0x80, 0x00, 0x00, 0x01,            // "you" at 98, attributes 0x80
        0x00, 0x00,                                                // a gap other writers leave
        'h', 'i', 'y', 'o', 'u',                                   //
    };
    const Bytes written = {
        'N', 'o', 't', 'e', 's', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  //
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,            //
        0x00, 0x08, 0x00, 0x03,                                    //
        0x10, 0x00, 0x00, 0x01, 0xE1, 0x79, 0xA1, 0x80,            // modification date: now
        0x10, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x07,            //
        0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x02, 0x00,            //
        'D', 'A', 'T', 'A', 'm', 'e', 'm', 'o',                    //
        0x00, 0x00, 0x00, 0x40,                                    //
        0x00, 0x00, 0x00, 0x00, 0x00, 0x02,                        // next list id written as 0
        0x00, 0x00, 0x00, 0x5E, 0x40, 0x12, 0x34, 0x56,            // offsets recomputed, no gap
        0x00, 0x00, 0x00, 0x60, 0x80, 0x00, 0x00, 0x01,            //
        'h', 'i', 'Y', 'o', 'u',                                   //
    };
    const std::string path = "\\My Documents\\Orvane\\Notes.pdb";
    WriteDeviceFile(path, stored);
    DmOpenRef db = DmOpenDatabase(0, path.c_str(), 3);
    ASSERT_NE(db, nullptr);
    ASSERT_EQ(DmNumRecords(db), 2);
    EXPECT_EQ(RecordText(db, 0), "hi");  // the gap before the data belongs to no record
    EXPECT_EQ(RecordText(db, 1), "you");
    ASSERT_EQ(DmWrite(DmGetRecord(db, 1), nullptr, 0, "Y", 1), errNone);
    ASSERT_EQ(DmCloseDatabase(db), errNone);
    EXPECT_EQ(ReadDeviceFile(path), written);
}

TEST_F(DatabaseFileTest, ClosingAnUnchangedDatabaseLeavesTheFileUntouched)
{
    ASSERT_EQ(DmCreateDatabase(0, "Golden", kCreatorZELc, kTypeZELr, false), errNone);
    auto writtenAt = std::filesystem::last_write_time(MachinePath(kGoldenPath));
    SetNow(kStartSeconds1970 + 3600);
    DmOpenRef db = DmOpenDatabase(0, kGoldenPath, 3);
    ASSERT_NE(db, nullptr);
    DmGetRecord(db, 0);
    ASSERT_EQ(DmCloseDatabase(db), errNone);
    EXPECT_EQ(ReadDeviceFile(kGoldenPath), kCreatedGolden);
    EXPECT_EQ(std::filesystem::last_write_time(MachinePath(kGoldenPath)), writtenAt);
}

TEST_F(DatabaseFileTest, ANewRecordAloneDoesNotMakeTheDatabaseChanged)
{
    ASSERT_EQ(DmCreateDatabase(0, "Golden", kCreatorZELc, kTypeZELr, false), errNone);
    DmOpenRef db = DmOpenDatabase(0, kGoldenPath, 3);
    std::uint16_t at = 0;
    ASSERT_NE(DmNewRecord(db, &at, 8), nullptr);
    ASSERT_EQ(DmCloseDatabase(db), errNone);
    EXPECT_EQ(ReadDeviceFile(kGoldenPath), kCreatedGolden);
}

TEST_F(DatabaseFileTest, CreatingOverAnExistingDatabaseReplacesItWithAnEmptyOne)
{
    WriteDeviceFile(kGoldenPath, kFilledGolden);
    ASSERT_EQ(DmCreateDatabase(0, "Golden", kCreatorZELc, kTypeZELr, false), errNone);
    EXPECT_EQ(ReadDeviceFile(kGoldenPath), kCreatedGolden);
}

TEST_F(DatabaseFileTest, NamesThatWouldLeaveTheDatabaseFolderAreRefused)
{
    const std::string tooLong(250, 'n');
    for (const char* name : {"..\\Escape", "a\\b", "../Escape", "sub/x", "", tooLong.c_str()}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(DmCreateDatabase(0, name, kCreatorZELc, kTypeZELr, false), dmErrorClass);
    }
    EXPECT_FALSE(DeviceFileExists("\\My Documents\\Escape.pdb"));
    EXPECT_FALSE(std::filesystem::exists(MachinePath("\\My Documents\\Orvane\\a")));
    EXPECT_FALSE(std::filesystem::exists(MachinePath("\\My Documents\\Orvane\\sub")));
}

TEST_F(DatabaseFileTest, ALongNameIsCutTo31BytesInTheHeaderAndKeptWholeInTheFileName)
{
    struct Case {
        std::string name;
        std::string field;  // the header's 32 bytes
    } cases[] = {
        {std::string(31, 'f'), std::string(31, 'f') + '\0'},
        {std::string(32, 'g'), std::string(31, 'g') + '\0'},
        {"A name of forty characters, more or less", "A name of forty characters, mor" + std::string(1, '\0')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(DmCreateDatabase(0, c.name.c_str(), kCreatorZELc, kTypeZELr, false), errNone);
        const std::string path = "\\My Documents\\Orvane\\" + c.name + ".pdb";
        Bytes file = ReadDeviceFile(path);
        ASSERT_GE(file.size(), 32u);
        EXPECT_EQ(std::string(file.begin(), file.begin() + 32), c.field);
        // Renaming through the header fields cuts the same way.
        const std::string other(c.name.size(), 'r');
        ASSERT_EQ(DmSetDatabaseInfo(0, path.c_str(), other.c_str(), nullptr, nullptr, nullptr, nullptr, nullptr,
                                    nullptr, nullptr, nullptr, nullptr, nullptr),
                  errNone);
        file = ReadDeviceFile(path);
        EXPECT_EQ(std::string(file.begin(), file.begin() + 32), other.substr(0, 31) + '\0');
    }

    // A file made elsewhere may fill the field: it is read back with a NUL inside 32 bytes.
    const std::string path = "\\My Documents\\Orvane\\" + cases[0].name + ".pdb";
    Bytes file = ReadDeviceFile(path);
    const std::string full(32, 'x');
    std::copy(full.begin(), full.end(), file.begin());
    WriteDeviceFile(path, file);
    char name[32 + 8];
    std::memset(name, '#', sizeof name);
    ASSERT_EQ(DmDatabaseInfo(0, path.c_str(), name, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                             nullptr, nullptr, nullptr),
              errNone);
    EXPECT_EQ(std::string(name), full.substr(0, 31));
    EXPECT_EQ(name[32], '#');
}

TEST_F(DatabaseFileTest, SetDatabaseInfoStoresTheGivenFieldsAndAGivenModificationDate)
{
    ASSERT_EQ(DmCreateDatabase(0, "Golden", kCreatorZELc, kTypeZELr, false), errNone);
    SetNow(kStartSeconds1970 + 3600);
    const std::uint16_t version = 1;
    const std::uint32_t modDate = 0x12345678;
    ASSERT_EQ(DmSetDatabaseInfo(0, kGoldenPath, "Renamed", nullptr, &version, nullptr, &modDate, nullptr, nullptr,
                                nullptr, nullptr, nullptr, nullptr),
              errNone);
    char name[32];
    std::uint16_t readVersion = 0;
    std::uint32_t readModDate = 0, crDate = 0, type = 0;
    ASSERT_EQ(DmDatabaseInfo(0, kGoldenPath, name, nullptr, &readVersion, &crDate, &readModDate, nullptr, nullptr,
                             nullptr, nullptr, &type, nullptr),
              errNone);
    EXPECT_STREQ(name, "Renamed");  // the header's name; the file keeps its own
    EXPECT_EQ(readVersion, 1);
    EXPECT_EQ(readModDate, modDate);
    EXPECT_EQ(crDate, 0xE179A180u);
    EXPECT_EQ(type, kTypeZELr);

    // Without a given date the write-back stamps now.
    ASSERT_EQ(DmSetDatabaseInfo(0, kGoldenPath, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                nullptr, nullptr, nullptr, nullptr),
              errNone);
    ASSERT_EQ(DmDatabaseInfo(0, kGoldenPath, nullptr, nullptr, nullptr, nullptr, &readModDate, nullptr, nullptr,
                             nullptr, nullptr, nullptr, nullptr),
              errNone);
    EXPECT_EQ(readModDate, 0xE179AF90u);
    EXPECT_EQ(DmSetDatabaseInfo(0, "\\My Documents\\Orvane\\None.pdb", nullptr, &version, nullptr, nullptr,
                                nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
              dmErrorClass);
}

TEST_F(DatabaseFileTest, OpenDatabaseInfoGivesThePathAndDeleteRemovesTheFile)
{
    ASSERT_EQ(DmCreateDatabase(0, "Golden", kCreatorZELc, kTypeZELr, false), errNone);
    DmOpenRef db = DmOpenDatabase(0, kGoldenPath, 3);
    char path[260] = {};
    std::uint16_t cardNo = 7;
    bool resDB = true;
    ASSERT_EQ(DmOpenDatabaseInfo(db, path, nullptr, nullptr, &cardNo, &resDB), errNone);
    EXPECT_STREQ(path, kGoldenPath);
    EXPECT_EQ(cardNo, 0);
    EXPECT_FALSE(resDB);
    ASSERT_EQ(DmCloseDatabase(db), errNone);
    EXPECT_EQ(DmCloseDatabase(nullptr), dmErrorClass);

    EXPECT_EQ(DmDeleteDatabase(0, kGoldenPath), errNone);
    EXPECT_FALSE(DeviceFileExists(kGoldenPath));
    EXPECT_EQ(DmDeleteDatabase(0, kGoldenPath), dmErrorClass);
    EXPECT_EQ(DmOpenDatabase(0, kGoldenPath, 3), nullptr);
    EXPECT_EQ(DmGetLastErr(), dmErrorClass);
}

// Sizes are offset differences modulo 65536: a record stored with 65541 bytes reads as 5
// bytes, and the last one as (file size - offset) modulo 65536. Records that big cannot
// be made.
TEST_F(DatabaseFileTest, RecordSizesAreOffsetDifferencesModulo65536)
{
    Bytes file(94 + 65541 + 65539, 0);
    std::memcpy(file.data() + 60, "DATAmemo", 8);
    file[77] = 2;                              // 2 records
    file[81] = 0x5E;                           // the first at 94
    file[87] = 0x01;                           // the second at 94 + 65541 = 0x00010063
    file[89] = 0x63;
    const std::string path = "\\My Documents\\Orvane\\Big.pdb";
    WriteDeviceFile(path, file);
    DmOpenRef db = DmOpenDatabase(0, path.c_str(), 3);
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(MemHandleSize(DmGetRecord(db, 0)), 5u);
    EXPECT_EQ(MemHandleSize(DmGetRecord(db, 1)), 3u);

    std::uint16_t at = 0;
    EXPECT_EQ(DmNewRecord(db, &at, 65536), nullptr);
    EXPECT_EQ(DmResizeRecord(db, 0, 65536), nullptr);
    EXPECT_EQ(DmNumRecords(db), 2);
    ASSERT_NE(DmNewRecord(db, &at, 65535), nullptr);
    ASSERT_NE(DmResizeRecord(db, 1, 65535), nullptr);
    ASSERT_EQ(DmCloseDatabase(db), errNone);

    db = DmOpenDatabase(0, path.c_str(), 3);
    ASSERT_NE(db, nullptr);
    ASSERT_EQ(DmNumRecords(db), 3);
    EXPECT_EQ(MemHandleSize(DmGetRecord(db, 0)), 65535u);
    EXPECT_EQ(MemHandleSize(DmGetRecord(db, 1)), 65535u);
    EXPECT_EQ(MemHandleSize(DmGetRecord(db, 2)), 3u);
    DmCloseDatabase(db);
}

}  // namespace
