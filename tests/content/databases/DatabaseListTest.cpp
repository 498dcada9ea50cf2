// The database list: creation on first use, the one-time emptying of another version's list,
// the backup attribute, appending and overwriting, deletion, the matches of Find, and entries
// whose path does not end inside its field.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "DeviceRootFixture.h"
#include "PAL/data/DataMgr.h"
#include "content/databases/DatabaseList.h"

namespace {

// One bit of the header's attributes. The tests mask it out, so other bits may be set without
// failing them.
constexpr std::uint16_t kBackup = 0x0008;

// Fields not set here are zero, the card included. The tests compare whole entries with memcmp, so
// styleVariant gets a value other than 0 to make its loss visible. A path that does not fit is
// only reported by EXPECT, and the entry is still returned.
DatabaseListEntry Entry(std::uint32_t creator, std::uint32_t type, const char* path, std::uint16_t version = 1)
{
    DatabaseListEntry entry{};
    entry.identity.creator = creator;
    entry.identity.type = type;
    EXPECT_TRUE(SetIdentityPath(&entry.identity, path));
    entry.version = version;
    entry.styleVariant = 3;
    return entry;
}

class DatabaseListTest : public DeviceRootFixture {
protected:
    bool OpenList() { return list.Open(kDatabaseListType, kDatabaseListCreator, kDatabaseListName); }

    // The list database's path, version and attributes as its header says.
    std::string ListPath()
    {
        // The list database must already exist. It is opened here through a reference of its own,
        // which is closed again before the path is returned.
        DmOpenRef db = DmOpenDatabaseByTypeCreator(kDatabaseListType, kDatabaseListCreator, 3);
        EXPECT_NE(db, nullptr);
        char path[260] = {};
        DmOpenDatabaseInfo(db, path, nullptr, nullptr, nullptr, nullptr);
        DmCloseDatabase(db);
        return path;
    }
    // An ASSERT in a helper leaves only the helper, and the test goes on. The callers therefore
    // start both values at 0, which the checks after the call do not accept.
    void Header(std::uint16_t* version, std::uint16_t* attributes)
    {
        ASSERT_EQ(DmDatabaseInfo(0, ListPath().c_str(), nullptr, attributes, version, nullptr, nullptr, nullptr,
                                 nullptr, nullptr, nullptr, nullptr, nullptr),
                  errNone);
    }
    // Both values are written, so a caller that wants the backup bit kept has to pass it.
    void SetHeader(std::uint16_t version, std::uint16_t attributes)
    {
        ASSERT_EQ(DmSetDatabaseInfo(0, ListPath().c_str(), nullptr, &attributes, &version, nullptr, nullptr, nullptr,
                                    nullptr, nullptr, nullptr, nullptr, nullptr),
                  errNone);
    }
    // Leaves three entries, the Bible at 0, the commentary at 1 and the second Bible at 2, and the
    // list closed. Tests can then change the header before the next Open examines it.
    void FillList()
    {
        ASSERT_TRUE(OpenList());
        ASSERT_TRUE(list.Write(kAppendEntry, &bible));
        ASSERT_TRUE(list.Write(kAppendEntry, &commentary));
        ASSERT_TRUE(list.Write(kAppendEntry, &secondBible));
        list.Close();
    }

    DatabaseList list;
    // The two Bibles share a creator and differ in type, path and version. A search by creator
    // therefore has two matches, at 0 and 2, and one by version 2 has only the last.
    DatabaseListEntry bible = Entry(0x56414461, 0x424B4A56, "\\My Documents\\Orvane\\KJV.pdb");
    DatabaseListEntry commentary = Entry(0x5A454C6F, 0x4D484343, "\\My Documents\\Orvane\\MHCC.pdb");
    DatabaseListEntry secondBible = Entry(0x56414461, 0x42574542, "\\Card\\Orvane\\WEB.pdb", 2);
};

TEST_F(DatabaseListTest, FirstStartCreatesAnEmptyListOfVersion100)
{
    ASSERT_TRUE(OpenList());
    EXPECT_TRUE(list.IsOpen());
    EXPECT_EQ(list.GetCount(), 0);
    list.Close();
    std::uint16_t version = 0, attributes = 0;
    Header(&version, &attributes);
    EXPECT_EQ(version, kDatabaseListVersion);
    EXPECT_TRUE(attributes & kBackup);
}

TEST_F(DatabaseListTest, AnotherVersionIsEmptiedOnceAndTheBackupAttributeIsKept)
{
    FillList();
    // 99 is not the current version, so the next Open must drop all three entries and write the
    // current version to the header.
    SetHeader(99, kBackup);
    ASSERT_TRUE(OpenList());
    EXPECT_EQ(list.GetCount(), 0);
    // This entry must survive the second Open below. Had the header kept its 99, the list would be
    // emptied again and the count would be 0.
    ASSERT_TRUE(list.Write(kAppendEntry, &bible));
    list.Close();
    std::uint16_t version = 0, attributes = 0;
    Header(&version, &attributes);
    EXPECT_EQ(version, kDatabaseListVersion);
    EXPECT_TRUE(attributes & kBackup);
    ASSERT_TRUE(OpenList());
    EXPECT_EQ(list.GetCount(), 1);
}

TEST_F(DatabaseListTest, MissingBackupAttributeIsAddedAndEntriesStay)
{
    FillList();
    // The version is the current one and only the backup bit is missing, so Open must mend the
    // attribute without touching the entries.
    SetHeader(kDatabaseListVersion, 0);
    ASSERT_TRUE(OpenList());
    EXPECT_EQ(list.GetCount(), 3);
    list.Close();
    std::uint16_t version = 0, attributes = 0;
    Header(&version, &attributes);
    EXPECT_TRUE(attributes & kBackup);
}

TEST_F(DatabaseListTest, EntriesAreWrittenReadAndDeletedByteForByte)
{
    FillList();
    ASSERT_TRUE(OpenList());
    ASSERT_EQ(list.GetCount(), 3);
    DatabaseListEntry read{};
    ASSERT_TRUE(list.Read(1, &read));
    EXPECT_EQ(std::memcmp(&read, &commentary, sizeof read), 0);
    // With three entries the valid indexes are 0 to 2, so the count itself is already out of
    // range.
    EXPECT_FALSE(list.Read(3, &read));
    // Appending makes record n; overwriting keeps the count.
    DatabaseListEntry extra = Entry(1, 2, "\\x.pdb");
    ASSERT_TRUE(list.Write(kAppendEntry, &extra));
    ASSERT_TRUE(list.Read(3, &read));
    EXPECT_STREQ(read.identity.path, "\\x.pdb");
    ASSERT_TRUE(list.Write(0, &extra));
    EXPECT_EQ(list.GetCount(), 4);
    // An index past the end is refused. Only kAppendEntry makes the list longer.
    EXPECT_FALSE(list.Write(9, &extra));
    // Deleting moves the later entries down.
    ASSERT_TRUE(list.Delete(0));
    EXPECT_FALSE(list.Delete(9));
    ASSERT_TRUE(list.Read(0, &read));
    EXPECT_EQ(std::memcmp(&read, &commentary, sizeof read), 0);
    list.Close();
    // The changes were written back when the list was closed.
    ASSERT_TRUE(OpenList());
    // Three entries and one appended, less one deleted, make three.
    EXPECT_EQ(list.GetCount(), 3);
}

TEST_F(DatabaseListTest, FindMatchesTheSelectedFields)
{
    FillList();
    ASSERT_TRUE(OpenList());
    // The start is both input and output: the search begins at that entry, itself included, and
    // the index of the match comes back in it, or 0xFFFF when there is none. From 1, the Bibles'
    // creator is next found at 2.
    struct Case {
        const char* what;
        std::uint32_t mask;
        DatabaseListEntry key;
        std::uint16_t start;
        bool found;
        std::uint16_t index;
    } cases[] = {
        {"creator, first match", kMatchCreator, Entry(0x56414461, 0, "x"), 0, true, 0},
        {"creator, from after the first", kMatchCreator, Entry(0x56414461, 0, "x"), 1, true, 2},
        {"creator and type", kMatchCreator | kMatchType, Entry(0x56414461, 0x42574542, "x"), 0, true, 2},
        {"path without regard to case", kMatchPath, Entry(0, 0, "\\MY DOCUMENTS\\orvane\\mhcc.PDB"), 0, true, 1},
        {"path that differs", kMatchPath, Entry(0, 0, "\\My Documents\\Orvane\\MHC.pdb"), 0, false, 0xFFFF},
        {"version", kMatchVersion, Entry(0, 0, "x", 2), 0, true, 2},
        {"card", kMatchCard | kMatchType, Entry(0, 0x4D484343, "x"), 0, true, 1},
        {"mask 0 takes the start entry", 0, Entry(0, 0, "x"), 1, true, 1},
        {"start at the count", 0, Entry(0, 0, "x"), 3, false, 0xFFFF},
        {"start beyond the count", kMatchCreator, Entry(0x56414461, 0, "x"), 40, false, 0xFFFF},
    };
    // The case is not const because a successful Find fills the key with the whole stored entry,
    // as the memcmp below checks.
    for (Case& c : cases) {
        std::uint16_t start = c.start;
        EXPECT_EQ(list.Find(c.mask, &c.key, &start), c.found) << c.what;
        EXPECT_EQ(start, c.index) << c.what;
        if (c.found) {
            DatabaseListEntry stored{};
            ASSERT_TRUE(list.Read(c.index, &stored));
            EXPECT_EQ(std::memcmp(&c.key, &stored, sizeof stored), 0) << c.what;
        }
    }
    DatabaseListEntry key = Entry(0x5A454C6F, 0, "x");
    // The start may be null when the caller does not need the index.
    EXPECT_TRUE(list.Find(kMatchCreator, &key, nullptr));
    EXPECT_TRUE(list.FindByCreatorType(0x56414461, 0x42574542));
    // A creator or type of 0 accepts any value. The last call below fails because its creator and
    // type belong to two different entries.
    EXPECT_TRUE(list.FindByCreatorType(0, 0x4D484343));
    EXPECT_TRUE(list.FindByCreatorType(0, 0));
    EXPECT_FALSE(list.FindByCreatorType(0x56414461, 0x4D484343));
}

TEST_F(DatabaseListTest, PathsThatFillTheirFieldAreSkippedNotCut)
{
    FillList();
    ASSERT_TRUE(OpenList());
    DatabaseListEntry full = bible;
    // Every byte of the field is now a letter, so the path has no NUL. Write must refuse it both
    // as a new entry and over an old one, and leave the count at 3.
    std::memset(full.identity.path, 'a', sizeof full.identity.path);
    EXPECT_FALSE(list.Write(kAppendEntry, &full));
    EXPECT_FALSE(list.Write(0, &full));
    EXPECT_EQ(list.GetCount(), 3);
    // A path of 256 characters does not fit the identity, so it never becomes a cut one.
    std::string longPath(256, 'b');
    DatabaseListEntry entry{};
    EXPECT_FALSE(SetIdentityPath(&entry.identity, longPath.c_str()));

    // An entry stored by someone else without the NUL is unreadable, and Find passes over it.
    DmOpenRef db = DmOpenDatabaseByTypeCreator(kDatabaseListType, kDatabaseListCreator, 3);
    // The database stays open through db, so the record can be changed directly, past the check
    // that Write makes.
    list.Close();
    ASSERT_NE(db, nullptr);
    MemHandle record = DmGetRecord(db, 0);
    void* data = MemHandleLock(record);
    ASSERT_EQ(DmWrite(record, &data, 0, &full, sizeof full), errNone);
    MemHandleUnlock(record);
    ASSERT_EQ(DmCloseDatabase(db), errNone);
    ASSERT_TRUE(OpenList());
    DatabaseListEntry read{};
    EXPECT_FALSE(list.Read(0, &read));
    DatabaseListEntry key = Entry(0x56414461, 0, "x");
    std::uint16_t start = 0;
    // Record 0 had the creator looked for, but it can no longer be read. The match is therefore
    // the second Bible at 2, and the damaged entry does not end the search.
    ASSERT_TRUE(list.Find(kMatchCreator, &key, &start));
    EXPECT_EQ(start, 2);
}

TEST_F(DatabaseListTest, ShortRecordsAreNotEntries)
{
    FillList();
    DmOpenRef db = DmOpenDatabaseByTypeCreator(kDatabaseListType, kDatabaseListCreator, 3);
    ASSERT_NE(db, nullptr);
    std::uint16_t at = 0xFFFF;
    // An index of 0xFFFF puts the record at the end, as number 3. Its 10 bytes are too few for an
    // entry.
    ASSERT_NE(DmNewRecord(db, &at, 10), nullptr);
    ASSERT_EQ(DmCloseDatabase(db), errNone);
    ASSERT_TRUE(OpenList());
    DatabaseListEntry read{};
    EXPECT_FALSE(list.Read(3, &read));
    DatabaseListEntry key{};
    std::uint16_t start = 3;
    // A mask of 0 accepts any entry, so only the record's size can make this fail. Nothing follows
    // it, and the index comes back as 0xFFFF.
    EXPECT_FALSE(list.Find(0, &key, &start));
    EXPECT_EQ(start, 0xFFFF);
}

// The list is never opened here. Each call must report failure or a count of 0 by itself, without
// the caller asking IsOpen first.
TEST_F(DatabaseListTest, OperationsWithoutAnOpenListFail)
{
    DatabaseListEntry entry = bible;
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_FALSE(list.Read(0, &entry));
    EXPECT_FALSE(list.Write(kAppendEntry, &entry));
    EXPECT_FALSE(list.Delete(0));
    EXPECT_FALSE(list.FindByCreatorType(0, 0));
}

}  // namespace
