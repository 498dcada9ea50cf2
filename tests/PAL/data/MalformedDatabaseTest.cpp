// Database files from outside that do not hold a well-formed record table: each is refused
// with dmErrCorruptDatabase, and the borderline tables that are well-formed still open.
#include "DeviceRootFixture.h"
#include "PAL/data/DataMgr.h"

namespace {

// Opens handmade database files and checks that the record table is validated before a database is
// handed out. The cases carry ready-made bytes, which the test writes below its device root and
// then opens. A refused file must give a null reference and the expected error; an accepted one
// must show the expected record count, with record sizes that fit into the file.
constexpr char kPath[] = "\\My Documents\\Orvane\\Outside.pdb";

// A header naming "Outside", the record count and entry offsets as given, padded with
// data bytes to fileSize (or cut to it).
Bytes DatabaseImage(std::uint16_t count, std::initializer_list<std::uint32_t> offsets, std::size_t fileSize)
{
    Bytes file(78, 0);
    std::copy_n("Outside", 7, file.begin());
    file[76] = static_cast<std::uint8_t>(count >> 8);
    file[77] = static_cast<std::uint8_t>(count);
    // An entry is eight bytes: the offset, high byte first, then four fixed bytes. The table
    // therefore ends at 78 + 8 * entries, so with two entries the lowest well-formed offset is 94.
    for (std::uint32_t offset : offsets) {
        for (int shift = 24; shift >= 0; shift -= 8)
            file.push_back(static_cast<std::uint8_t>(offset >> shift));
        file.insert(file.end(), {0, 0, 0, 1});
    }
    file.resize(fileSize, 'd');
    return file;
}

struct Case {
    const char* what;
    Bytes file;
    Err expected;
    std::uint16_t records;
};

class MalformedDatabaseTest : public DeviceRootFixture, public ::testing::WithParamInterface<Case> {};

TEST_P(MalformedDatabaseTest, OpenChecksTheRecordTable)
{
    const Case& c = GetParam();
    WriteDeviceFile(kPath, c.file);
    DmOpenRef db = DmOpenDatabase(0, kPath, 3);
    EXPECT_EQ(DmGetLastErr(), c.expected);
    if (c.expected != errNone) {
        EXPECT_EQ(db, nullptr);
        return;
    }
    ASSERT_NE(db, nullptr);
    ASSERT_EQ(DmNumRecords(db), c.records);
    // Every record lies inside the file.
    std::uint32_t total = 0;
    for (std::uint16_t i = 0; i < c.records; ++i)
        total += MemHandleSize(DmGetRecord(db, i));
    // A bound and not an equality, because a gap may follow the table: offset 88 in a 90-byte file
    // gives 2 + 78 + 8 = 88. Two records at 94 in a 100-byte file take 0 and 6 bytes and reach the
    // bound exactly.
    EXPECT_LE(total + 78 + 8u * c.records, c.file.size());
    EXPECT_EQ(DmCloseDatabase(db), errNone);
}

// The sizes sit right at the limits. A count of 3 needs 78 + 24 = 102 bytes, so 94 is too short,
// while one entry pointing at 86 in an 86-byte file is a valid empty record and 87 is already
// outside.
INSTANTIATE_TEST_SUITE_P(
    Files, MalformedDatabaseTest,
    ::testing::Values(
        // Refused.
        Case{"empty file", {}, dmErrCorruptDatabase, 0},
        Case{"header cut short", DatabaseImage(0, {}, 40), dmErrCorruptDatabase, 0},
        Case{"header without its record list", DatabaseImage(0, {}, 72), dmErrCorruptDatabase, 0},
        Case{"record count cut short", DatabaseImage(0, {}, 77), dmErrCorruptDatabase, 0},
        Case{"count beyond the entries present", DatabaseImage(3, {94, 95}, 94), dmErrCorruptDatabase, 0},
        Case{"count of 65535 in a small file", DatabaseImage(0xFFFF, {}, 200), dmErrCorruptDatabase, 0},
        Case{"entry beyond the file", DatabaseImage(1, {87}, 86), dmErrCorruptDatabase, 0},
        Case{"entry far beyond the file", DatabaseImage(2, {94, 0xFFFFFFF0}, 100), dmErrCorruptDatabase, 0},
        Case{"entries out of order", DatabaseImage(2, {98, 96}, 100), dmErrCorruptDatabase, 0},
        Case{"entry inside the record table", DatabaseImage(2, {90, 96}, 100), dmErrCorruptDatabase, 0},
        Case{"entry inside the header", DatabaseImage(1, {10}, 100), dmErrCorruptDatabase, 0},
        // Well-formed borderline tables.
        Case{"no records and no gap", DatabaseImage(0, {}, 78), errNone, 0},
        Case{"a record of no bytes at the end of the file", DatabaseImage(1, {86}, 86), errNone, 1},
        Case{"two records at one offset", DatabaseImage(2, {94, 94}, 100), errNone, 2},
        Case{"a gap before the data", DatabaseImage(1, {88}, 90), errNone, 1}),
    [](const ::testing::TestParamInfo<Case>& info) {
        // GoogleTest accepts letters, digits and underscores in these names, so "empty file"
        // becomes "empty_file". Two descriptions must not turn into the same name.
        std::string name;
        for (const char* p = info.param.what; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

}  // namespace
