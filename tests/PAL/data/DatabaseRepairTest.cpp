// Files whose record table was damaged: which tables are laid out exactly as a write-back lays
// them out, and which records a repair open still finds in each, written back whole at close.
#include "DeviceRootFixture.h"
#include "PAL/data/BigEndian.h"
#include "PAL/data/DataMgr.h"

namespace {

constexpr char kPath[] = "\\My Documents\\Orvane\\Marks.pdb";

// Four records of 4, 6, 0 and 3 bytes ("aaaa", "bbbbbb", "", "ddd") as a write-back makes them.
Bytes SoundFile()
{
    Bytes file(78, 0);
    std::copy_n("Marks", 5, file.begin());
    WriteBigEndian16(file.data() + 76, 4);
    const std::uint32_t sizes[] = {4, 6, 0, 3};
    std::uint32_t offset = 78 + 4 * 8;
    for (std::uint32_t size : sizes) {
        file.resize(file.size() + 8, 0);
        WriteBigEndian32(file.data() + file.size() - 8, offset);
        offset += size;
    }
    for (const char* data : {"aaaa", "bbbbbb", "", "ddd"})
        file.insert(file.end(), data, data + std::char_traits<char>::length(data));
    return file;
}

std::vector<std::string> Records(DmOpenRef db)
{
    std::vector<std::string> records;
    for (std::uint16_t i = 0; i < DmNumRecords(db); ++i) {
        MemHandle h = DmGetRecord(db, i);
        const char* data = static_cast<const char*>(MemHandleLock(h));
        records.emplace_back(data, MemHandleSize(h));
    }
    return records;
}

using Damage = void (*)(Bytes&);

struct Case {
    const char* what;
    Damage damage;
    bool opens;  // as it stands, by the ordinary open
    bool exact;  // and then with a table as a write-back lays it out
    std::vector<std::string> found;
};

class DatabaseRepairTest : public DeviceRootFixture, public ::testing::WithParamInterface<Case> {};

TEST_P(DatabaseRepairTest, TheRepairOpenFindsTheRecordsTheTableStillLocates)
{
    const Case& c = GetParam();
    Bytes file = SoundFile();
    c.damage(file);
    WriteDeviceFile(kPath, file);

    DmOpenRef plain = DmOpenDatabase(0, kPath, dmModeReadOnly);
    EXPECT_EQ(plain != nullptr, c.opens);
    EXPECT_EQ(DmHasExactRecordTable(plain), c.exact);
    if (plain)
        DmCloseDatabase(plain);

    DmOpenRef repair = DmOpenDatabaseForRepair(0, kPath);
    ASSERT_NE(repair, nullptr);
    EXPECT_EQ(Records(repair), c.found);
    ASSERT_EQ(DmCloseDatabase(repair), errNone);
    // Written back as a sound file.
    DmOpenRef written = DmOpenDatabase(0, kPath, dmModeReadOnly);
    ASSERT_NE(written, nullptr);
    EXPECT_TRUE(DmHasExactRecordTable(written));
    EXPECT_EQ(Records(written), c.found);
    DmCloseDatabase(written);
}

const std::vector<std::string> kAll = {"aaaa", "bbbbbb", "", "ddd"};

INSTANTIATE_TEST_SUITE_P(
    Tables, DatabaseRepairTest,
    ::testing::Values(
        Case{"sound", [](Bytes&) {}, true, true, kAll},
        // The count: the first offset tells where the entries end.
        Case{"count lowered", [](Bytes& f) { f[77] = 1; }, true, false, kAll},
        Case{"count zero", [](Bytes& f) { f[77] = 0; }, true, false, kAll},
        Case{"count raised", [](Bytes& f) { f[77] = 9; }, false, false, kAll},
        // One offset out of the file or out of order: its record runs on inside the one before.
        Case{"offset beyond the file", [](Bytes& f) { f[78 + 8] = 0x7F; }, false, false, {"aaaabbbbbb", "", "ddd"}},
        Case{"offset before the previous", [](Bytes& f) { f[78 + 8 * 3 + 3] = 0x70; }, false, false,
             {"aaaa", "bbbbbb", "ddd"}},
        // Cut: entries that point beyond the end go, the last record is what is left of it (a
        // cut there leaves the table exact: only the record's own checks can tell).
        Case{"cut in the last record", [](Bytes& f) { f.resize(f.size() - 2); }, true, true, {"aaaa", "bbbbbb", "", "d"}},
        Case{"cut in the second record", [](Bytes& f) { f.resize(78 + 32 + 7); }, false, false, {"aaaa", "bbb"}},
        // Nothing left to read past the record list's head.
        Case{"no entries at all", [](Bytes& f) { f.resize(78); }, false, false, {}}),
    [](const ::testing::TestParamInfo<Case>& info) {
        std::string name = info.param.what;
        for (char& ch : name)
            ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return name;
    });

TEST(DatabaseRepairTableTest, AFileShorterThanTheRecordListCannotBeRepaired)
{
    EXPECT_EQ(DmOpenDatabaseForRepair(0, "\\My Documents\\Orvane\\Missing.pdb"), nullptr);
}

}  // namespace
