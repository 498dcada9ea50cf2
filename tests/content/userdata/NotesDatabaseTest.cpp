// The notes database over a real device root: the new database, notes and their updates,
// category names added, renamed and deleted with their notes, the entry points around the
// notes forms (a test double), and the migration of the older notes database with its checks.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "PAL/system/MemBlock.h"
#include "UserDataFixture.h"
#include "content/userdata/NativeWords.h"
#include "content/userdata/NotedVerses.h"
#include "content/userdata/NotesAccess.h"
#include "content/userdata/NotesDatabase.h"
#include "content/userdata/NotesForms.h"
#include "content/userdata/ReferencesDatabase.h"
#include "host/sys/FileFaults.h"

namespace {

// The file a first open creates; the tests read it back by this path to see what a close really
// stored.
constexpr char kNotesPath[] = "\\My Documents\\Orvane\\BibleNotesDB.pdb";
// The fixture's MakeDatabase leaves its file here, so tests stamp type, creator and version on
// this path before the code under test looks for it.
constexpr char kOldPath[] = "\\My Documents\\Orvane\\Lists.pdb";

// Builds the bytes a stored note should have: four 16-bit words (size, key, category, text
// length), then the text. Padded, the text gets its NUL and, if needed, one more zero to make the
// size even, but the length word counts the NUL alone. "abc" gives (3 + 2) & ~1 = 4, so size 12
// and length 4; "tiny" gives 6, so size 14 and length 5.
Bytes NoteBytes(u16 key, u16 category, const std::string& text, bool padded = true)
{
    u32 size = u32(8 + (padded ? (text.size() + 2) & ~size_t(1) : text.size()));
    Bytes bytes(size, 0);
    u16 words[4] = {u16(size), key, category, u16(text.size() + (padded ? 1 : 0))};
    std::memcpy(bytes.data(), words, 8);
    std::memcpy(bytes.data() + 8, text.data(), text.size());
    return bytes;
}

// Record 0 of a notes database with these names.
Bytes NamesBytes(std::initializer_list<const char*> names)
{
    // The names lie end to end, each with its NUL, behind the same header as a note. The key
    // 0xFFFF marks the record, and the category word holds the number of names.
    std::string text;
    for (const char* name : names)
        text.append(name).push_back('\0');
    // The last NUL is cut off because NoteBytes adds one itself. For "General" and "Work" the text
    // is 8 + 5 = 13 bytes; 12 are passed on, rounded up to 14, and the record is 22 bytes long.
    Bytes bytes = NoteBytes(0xFFFF, u16(names.size()), text.substr(0, text.size() - 1));
    StoreU16(bytes.data(), 6, u16(text.size()));
    return bytes;
}

// Stands in for the forms and notes down what the entry points had set up at the moment a form
// would run. That state is gone again once the entry point returns, so it has to be caught here.
class FakeNotesForms : public CNotesForms {
public:
    void ResetSharedState() override { ++resets; }
    void Stub() override { ++stubs; }
    void RunNotesList() override
    {
        listVerse = CurrentNotesVerse;
        openWhileRunning = CNotesDatabase::Instance().IsOpen();
    }
    // Done on a new note: build it and add it, as the Edit Note form does.
    void RunEditNote(const u16* verse) override
    {
        openWhileRunning = CNotesDatabase::Instance().IsOpen();
        // BuildRecord hands over a block the caller must free. It is freed right after AddNote,
        // and the note is still read later, so the database has to hold its own copy.
        NoteRecord* record = CNotesDatabase::BuildRecord(verse, 0, "typed text");
        CNotesDatabase::Instance().AddNote(record);
        MemBlockFree(record);
    }

    int resets = 0, stubs = 0;
    // Starts at 0, so the 0xFFFF expected after ShowNotesList can come only from a form that
    // really ran.
    u16 listVerse = 0;
    bool openWhileRunning = false;
};

// The notes database is one instance shared by every test in the process, so each test must leave
// it closed and the forms pointer cleared.
class NotesDatabaseTest : public UserDataFixture {
protected:
    void SetUp() override
    {
        UserDataFixture::SetUp();
        g_pNotesForms = &m_forms;
    }
    void TearDown() override
    {
        // Both ways of closing are used, since a test may have opened the database through the
        // entry points or directly. This must come before the base teardown, while the device root
        // of the test is still there.
        CloseNotesDatabase();
        notes().Close();
        // m_forms dies with this fixture object, so the global pointer must not outlive it.
        g_pNotesForms = nullptr;
        UserDataFixture::TearDown();
    }

    static CNotesDatabase& notes() { return CNotesDatabase::Instance(); }
    void Open() { ASSERT_EQ(notes().Open(kReaderCreator, kNotesDbType, kNotesDbName), 1); }
    void Reopen()
    {
        // The close writes the records to the file and the open reads them back, so what is
        // compared afterwards has been through storage.
        ASSERT_EQ(notes().Close(), errNone);
        Open();
    }
    // Copies every record, the names in record 0 included, so that the result can still be
    // compared after the database has changed or closed.
    std::vector<Bytes> AllRecords()
    {
        std::vector<Bytes> records;
        for (u16 i = 0; i < DmNumRecords(notes().Database()); ++i)
            records.push_back(RecordBytes(notes().Database(), i));
        return records;
    }
    // Returns the record index of the new note. Record 0 holds the category names, so the first
    // note gets 1.
    u16 Add(u16 key, u16 category, const char* text)
    {
        NoteRecord* record = CNotesDatabase::BuildRecord(&key, category, text);
        u16 index = notes().AddNote(record);
        MemBlockFree(record);
        return index;
    }
    // An old notes database: type DATA, creator VADa, these records.
    void MakeOldDatabase(const std::vector<Bytes>& records)
    {
        // The handle is closed first; type and creator are then set on the file by its path.
        // Version and attributes are passed as null and stay as MakeDatabase left them.
        DmCloseDatabase(MakeDatabase(records));
        u32 type = 0x44415441, creator = kReaderCreator;
        ASSERT_EQ(DmSetDatabaseInfo(0, kOldPath, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                    nullptr, &type, &creator),
                  errNone);
    }

    FakeNotesForms m_forms;
};

TEST_F(NotesDatabaseTest, ANewDatabaseHoldsTheGeneralCategory)
{
    Open();
    EXPECT_EQ(AllRecords(), (std::vector<Bytes>{NamesBytes({"General"})}));
    // 8 bytes of header, then 7 letters and the NUL of "General".
    EXPECT_EQ(AllRecords()[0].size(), 16u);
    EXPECT_EQ(notes().GetNoteCount(), 0);
    EXPECT_EQ(notes().GetCategoryCount(), 1);
    // Closed first, so that the version and attributes below are those of the stored file.
    ASSERT_EQ(notes().Close(), errNone);
    u16 version = 0, attributes = 0;
    ASSERT_EQ(DmDatabaseInfo(0, kNotesPath, nullptr, &attributes, &version, nullptr, nullptr, nullptr, nullptr,
                             nullptr, nullptr, nullptr, nullptr),
              errNone);
    EXPECT_EQ(version, 1);
    EXPECT_EQ(attributes & 0x0008, 0x0008);
}

TEST_F(NotesDatabaseTest, NotesAreAddedFoundUpdatedAndDeleted)
{
    Open();
    EXPECT_EQ(Add(5, 0, "abc"), 1);
    // Written out byte by byte, so the layout is pinned without leaning on NoteBytes: size 12, key
    // 5, category 0, length 4, low byte first.
    EXPECT_EQ(RecordBytes(notes().Database(), 1), (Bytes{12, 0, 5, 0, 0, 0, 4, 0, 'a', 'b', 'c', 0}));
    EXPECT_EQ(Add(9, 0, "second"), 2);
    // A second note for verse 5 is allowed; the look-up below must still give the one stored
    // first.
    EXPECT_EQ(Add(5, 0, "later note of verse 5"), 3);
    u16 key = 5;
    CNote* first = notes().FindNoteByKey(&key);
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->GetText(), "abc");
    key = 6;
    EXPECT_EQ(notes().FindNoteByKey(&key), nullptr);

    // Longer, shorter, and a category alone; an updated note's length word counts the pad too.
    auto updated = [](u16 key, u16 category, const std::string& text) {
        Bytes bytes = NoteBytes(key, category, text);
        StoreU16(bytes.data(), 6, u16(bytes.size() - 8));
        return bytes;
    };
    // The category 0xFFFF means "leave it as it is": the note keeps category 0.
    ASSERT_TRUE(notes().GetNoteObject(2)->Update("a much longer text", 0xFFFF));
    EXPECT_EQ(RecordBytes(notes().Database(), 2), updated(9, 0, "a much longer text"));
    // Category 3 is stored although only "General" exists; Update does not check it against the
    // names.
    ASSERT_TRUE(notes().GetNoteObject(2)->Update("tiny", 3));
    EXPECT_EQ(RecordBytes(notes().Database(), 2), updated(9, 3, "tiny"));
    // A null text changes the category alone. The text "tiny" is checked further down, after the
    // delete.
    ASSERT_TRUE(notes().GetNoteObject(2)->Update(nullptr, 1));
    EXPECT_EQ(notes().GetNoteObject(2)->GetCategory(), 1);

    std::vector<Bytes> before = AllRecords();
    Reopen();
    EXPECT_EQ(AllRecords(), before);

    // The records behind a deleted note move down by one, so "tiny" goes from index 2 to 1 and its
    // note object must report the new index.
    EXPECT_EQ(notes().DeleteNote(1), 1);
    EXPECT_EQ(notes().GetNoteCount(), 2);
    EXPECT_STREQ(notes().GetNoteObject(1)->GetText(), "tiny");
    EXPECT_EQ(notes().GetNoteObject(1)->RecordIndex(), 1);
    // Index 0 is the record of names and cannot be deleted as a note. Two notes are left, so index
    // 3 lies past the end.
    EXPECT_EQ(notes().DeleteNote(0), 0);
    EXPECT_EQ(notes().GetNote(3), nullptr);
}

// The notes found by verse stay right as notes come and go: after each change the look-ups,
// the verses of a range and a chapter read earlier all answer from what is stored now.
TEST_F(NotesDatabaseTest, LookUpsByVerseFollowEveryChange)
{
    Open();
    Add(30, 0, "thirty");
    Add(10, 0, "ten");
    Add(20, 0, "twenty");
    Add(10, 0, "ten again");
    // Gives the verses with notes between two bounds, both included. They come back in ascending
    // order whatever the storage order, and a verse with two notes, such as 10, appears once.
    auto noted = [](u16 first, u16 last) {
        GrowArray<u16> verses;
        EXPECT_TRUE(notes().CollectNotedVerses(first, last, &verses));
        return std::vector<u16>(verses.begin(), verses.end());
    };
    EXPECT_EQ(noted(0, 0xFFFE), (std::vector<u16>{10, 20, 30}));
    EXPECT_EQ(noted(11, 29), std::vector<u16>{20});
    EXPECT_EQ(noted(31, 40), std::vector<u16>{});
    u16 key = 10;
    EXPECT_STREQ(notes().FindNoteByKey(&key)->GetText(), "ten");  // the first note of the verse

    CNotedVerses chapter;
    // The two bounds stay the same in every call, so the later calls ask about a chapter that has
    // already been read.
    EXPECT_TRUE(chapter.Has(20, 1, 40));
    EXPECT_FALSE(chapter.Has(25, 1, 40));
    Add(25, 0, "twenty-five");
    EXPECT_TRUE(chapter.Has(25, 1, 40)) << "a note added after the chapter was read";
    // The records are now 30, 10, 20, 10 again, 25 at indexes 1 to 5. Removing index 2 moves "ten
    // again" from 4 to 3, which is why the next delete uses 3.
    EXPECT_EQ(notes().DeleteNote(2), 1);  // the first "ten"
    EXPECT_STREQ(notes().FindNoteByKey(&key)->GetText(), "ten again");
    EXPECT_EQ(notes().DeleteNote(3), 1);  // "ten again"
    EXPECT_EQ(notes().FindNoteByKey(&key), nullptr);
    EXPECT_FALSE(chapter.Has(10, 1, 40));

    // Closed, the chapter is read by opening the database once for it.
    notes().Close();
    CNotedVerses closed;
    EXPECT_TRUE(closed.Has(30, 1, 40));
    EXPECT_FALSE(notes().IsOpen());
    // Taken after the first query, which had to open the database. An open would move the count,
    // so an equal count at the end shows that the other verses were answered from what was read
    // then.
    const u32 changes = CNotesDatabase::ChangeCount();
    EXPECT_FALSE(closed.Has(31, 1, 40));
    EXPECT_TRUE(closed.Has(25, 1, 40));
    EXPECT_EQ(CNotesDatabase::ChangeCount(), changes) << "the database was opened again within the chapter";
}

TEST_F(NotesDatabaseTest, CategoryNamesAddedRenamedAndDeletedWithTheirNotes)
{
    Open();
    ASSERT_EQ(notes().AddCategory("Work"), 1);
    Bytes names = RecordBytes(notes().Database(), 0);
    // 8 bytes of header, 13 of "General" and "Work" with their NULs, and one pad byte. The length
    // word leaves the pad out and stays 13.
    EXPECT_EQ(names.size(), 22u);
    EXPECT_EQ(LoadU16(names.data(), 0), 22);
    EXPECT_EQ(LoadU16(names.data(), 4), 2);
    EXPECT_EQ(LoadU16(names.data(), 6), 13);
    ASSERT_EQ(notes().AddCategory("Home"), 1);
    EXPECT_STREQ(notes().GetCategoryName(1), "Work");
    EXPECT_EQ(notes().GetCategoryNameLength(2), 4);
    EXPECT_EQ(notes().GetCategoryName(3), nullptr);
    EXPECT_EQ(notes().GetCategoryNameLength(3), 0);

    // "General", "Job" and "Home" with their NULs take 8 + 4 + 5 = 17 bytes, so the record is 25
    // long.
    ASSERT_EQ(notes().RenameCategory(1, "Job"), 1);
    names = RecordBytes(notes().Database(), 0);
    EXPECT_EQ(names.size(), 8u + 17);  // not made even after a rename
    EXPECT_EQ(LoadU16(names.data(), 0), 25);
    EXPECT_STREQ(notes().GetCategoryName(1), "Job");
    EXPECT_STREQ(notes().GetCategoryName(2), "Home");
    // A category that does not exist also gives 1, and the names compared below show that nothing
    // was added or changed.
    EXPECT_EQ(notes().RenameCategory(7, "None"), 1);

    Add(1, 0, "general");
    Add(2, 1, "job");
    Add(3, 2, "home");
    Add(4, 1, "job again");
    // The notes of category 1 (verses 2 and 4) go with it, and the categories above it move down
    // by one, so the note of verse 3 changes from 2 to 1. The names record is even again: 8 + 13 +
    // 1 = 22.
    notes().DeleteCategory(1);
    EXPECT_EQ(notes().GetCategoryCount(), 2);
    EXPECT_STREQ(notes().GetCategoryName(1), "Home");
    std::vector<Bytes> expected = {NamesBytes({"General", "Home"}), NoteBytes(1, 0, "general"), NoteBytes(3, 1, "home")};
    EXPECT_EQ(AllRecords(), expected);
    Reopen();
    EXPECT_EQ(AllRecords(), expected);
    EXPECT_STREQ(notes().GetNoteObject(2)->GetText(), "home");
}

// None of these records passes its checks: the open keeps the file beside it and starts the
// database again from "General".
TEST_F(NotesDatabaseTest, DamagedRecordsAreLeftOutAtTheOpen)
{
    // Record 0 too short for its header; a note without its NUL; a note shorter than a header.
    DmCloseDatabase(MakeDatabase({Bytes{1, 2, 3, 4}, Bytes{10, 0, 1, 0, 0, 0, 2, 0, 'a', 'b'}, Bytes{4, 0}}));
    // The same version and attribute bit as a new database, so the open gets past the version
    // check and it is the records that decide.
    u16 version = 1, attributes = 8;
    u32 type = kNotesDbType, creator = kReaderCreator;
    ASSERT_EQ(DmSetDatabaseInfo(0, kOldPath, nullptr, &attributes, &version, nullptr, nullptr, nullptr, nullptr,
                                nullptr, nullptr, &type, &creator),
              errNone);
    // Read before the open, which replaces the database; the backup must match these bytes
    // exactly.
    const Bytes damaged = ReadDeviceFile(kOldPath);
    Open();
    EXPECT_EQ(ReadDeviceFile(std::string(kOldPath) + ".bak"), damaged);
    EXPECT_EQ(notes().GetNoteCount(), 0);
    EXPECT_EQ(notes().GetCategoryCount(), 1);
    EXPECT_STREQ(notes().GetCategoryName(0), "General");
    // The fresh database must be usable at once, not just well formed.
    EXPECT_EQ(notes().AddCategory("New"), 1);
    u16 key = 1;
    EXPECT_EQ(notes().FindNoteByKey(&key), nullptr);
}

// A header whose record count was lowered is still a well-formed file: the notes it no
// longer counts are found again where the data begins, and the file as it was is kept.
TEST_F(NotesDatabaseTest, ALoweredRecordCountLosesNoNote)
{
    Open();
    ASSERT_EQ(notes().AddCategory("Work"), 1);
    Add(1, 0, "one");
    Add(2, 1, "two");
    Add(3, 1, "three");
    const std::vector<Bytes> before = AllRecords();
    ASSERT_EQ(notes().Close(), errNone);
    // The file holds four records, the names and three notes, so each of these counts is too low.
    // Every round starts from the file the round before repaired and closed.
    for (u8 count : {0, 1, 3}) {
        SCOPED_TRACE(count);
        Bytes lowered = ReadDeviceFile(kNotesPath);
        // Byte 77 is the low byte of the big-endian record count that ends the 78-byte header of a
        // Palm database.
        lowered[77] = count;
        WriteDeviceFile(kNotesPath, lowered);
        Open();
        EXPECT_EQ(AllRecords(), before);
        EXPECT_EQ(ReadDeviceFile(std::string(kNotesPath) + ".bak"), lowered);
        ASSERT_EQ(notes().Close(), errNone);
        // Removed so that the next round can only find a backup it made itself.
        std::filesystem::remove(MachinePath(std::string(kNotesPath) + ".bak"));
    }
}

TEST_F(NotesDatabaseTest, EntryPointsOpenAroundTheFormsAndTheQueries)
{
    u16 verse = 77;
    // The fake form adds a note for verse 77 while it runs; the queries below depend on that note.
    EditNoteForVerse(&verse);
    EXPECT_EQ(CurrentNotesVerse, 77);
    EXPECT_TRUE(m_forms.openWhileRunning);
    EXPECT_FALSE(notes().IsOpen());
    EXPECT_EQ(m_forms.resets, 1);
    EXPECT_EQ(m_forms.stubs, 1);

    // Closed: opened for the query and closed again.
    EXPECT_TRUE(NoteExistsForVerse(&verse));
    EXPECT_FALSE(notes().IsOpen());
    u16 other = 78;
    EXPECT_FALSE(NoteExistsForVerse(&other));
    // Held open by a form: left open.
    OpenNotesDatabase();
    EXPECT_TRUE(NoteExistsForVerse(&verse));
    EXPECT_TRUE(notes().IsOpen());
    EXPECT_EQ(CloseNotesDatabase(), errNone);
    EXPECT_FALSE(notes().IsOpen());

    ShowNotesList();
    // 0xFFFF stands for no verse in particular. The form must already see it, and the 77 of the
    // edit above must be gone.
    EXPECT_EQ(m_forms.listVerse, 0xFFFF);
    EXPECT_EQ(CurrentNotesVerse, 0xFFFF);
    EXPECT_EQ(NotesNoOp(), 0);
}

TEST_F(NotesDatabaseTest, AnUnknownVersionIsKeptAsABackupBeforeItIsEmptied)
{
    DmCloseDatabase(MakeDatabase({NamesBytes({"General"}), NoteBytes(3, 0, "kept")}));
    // A new database has version 1, so 4 is one this code does not know. The records themselves
    // are sound, so the version alone causes the emptying.
    u16 version = 4;
    u32 type = kNotesDbType, creator = kReaderCreator;
    ASSERT_EQ(DmSetDatabaseInfo(0, kOldPath, nullptr, nullptr, &version, nullptr, nullptr, nullptr, nullptr, nullptr,
                                nullptr, &type, &creator),
              errNone);
    Bytes original = ReadDeviceFile(kOldPath);
    Open();
    EXPECT_EQ(AllRecords(), (std::vector<Bytes>{NamesBytes({"General"})}));
    EXPECT_EQ(ReadDeviceFile(std::string(kOldPath) + ".bak"), original);
}

TEST_F(NotesDatabaseTest, MigrationCopiesCategoriesAndNotesAndThenDeletesTheOld)
{
    // No new database exists yet, so the migration has to create it. Its own "General" must take
    // the place of the old one and not stand beside it.
    MakeOldDatabase({NamesBytes({"General", "Prayer"}), NoteBytes(10, 1, "pray"), NoteBytes(20, 0, "read")});
    ASSERT_TRUE(MigrateOldNotes());
    EXPECT_FALSE(DeviceFileExists(kOldPath));
    Open();
    EXPECT_EQ(AllRecords(),
              (std::vector<Bytes>{NamesBytes({"General", "Prayer"}), NoteBytes(10, 1, "pray"), NoteBytes(20, 0, "read")}));
}

TEST_F(NotesDatabaseTest, MigrationMapsOldCategoriesBehindTheNewOnes)
{
    Open();
    notes().AddCategory("Mine");
    Add(1, 1, "mine");
    ASSERT_EQ(notes().Close(), errNone);
    // "Mine" already has index 1, so the old "Prayer" moves from 1 to 2, and its note must be
    // stored with category 2.
    MakeOldDatabase({NamesBytes({"General", "Prayer"}), NoteBytes(10, 1, "pray")});
    ASSERT_TRUE(MigrateOldNotes());
    Open();
    EXPECT_STREQ(notes().GetCategoryName(2), "Prayer");
    EXPECT_EQ(notes().GetNoteObject(2)->GetCategory(), 2);
}

TEST_F(NotesDatabaseTest, MigrationLeavesADatabaseThatIsNotOldNotesAlone)
{
    struct Case {
        const char* what;
        std::vector<Bytes> records;
    } cases[] = {
        {"no records", {}},
        {"record 0 is not the names", {NoteBytes(5, 1, "General")}},
        {"first name is not General", {NamesBytes({"Other"})}},
        {"a note of an unknown category", {NamesBytes({"General"}), NoteBytes(1, 4, "x")}},
        {"a note without its NUL", {NamesBytes({"General"}), Bytes{10, 0, 1, 0, 0, 0, 2, 0, 'a', 'b'}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeOldDatabase(c.records);
        Bytes stored = ReadDeviceFile(kOldPath);
        // A database that is not old notes is no failure: the result is true, the file stays as it
        // was, and no new notes database is made.
        EXPECT_TRUE(MigrateOldNotes());
        EXPECT_EQ(ReadDeviceFile(kOldPath), stored);
        EXPECT_FALSE(DeviceFileExists(kNotesPath));
        // Still there because nothing migrated it, so it is removed to give the next case a clean
        // start.
        DmDeleteDatabase(0, kOldPath);
    }
}

TEST_F(NotesDatabaseTest, AFailedWriteBackKeepsTheOldDatabase)
{
    // An empty notes database is stored first, so that there is a file which the failed write must
    // leave intact.
    Open();
    ASSERT_EQ(notes().Close(), errNone);
    Bytes emptyNotes = ReadDeviceFile(kNotesPath);
    MakeOldDatabase({NamesBytes({"General"}), NoteBytes(10, 0, "keep me")});
    Bytes old = ReadDeviceFile(kOldPath);
    host::sys::testing::FailFileOperation(host::sys::FileOperation::Write, 1);
    EXPECT_FALSE(MigrateOldNotes());
    // Cleared before the files are read and before the second attempt, which has to succeed.
    host::sys::testing::ClearFileFaults();
    EXPECT_EQ(ReadDeviceFile(kOldPath), old);
    EXPECT_EQ(ReadDeviceFile(kNotesPath), emptyNotes);
    // The next start migrates it.
    EXPECT_TRUE(MigrateOldNotes());
    EXPECT_FALSE(DeviceFileExists(kOldPath));
    Open();
    // One note and not two: the failed attempt left no copy behind.
    EXPECT_EQ(notes().GetNoteCount(), 1);
}

}  // namespace
