// Damaged user databases: for each kind of damage to the references or the notes database,
// a copy of the damaged file is kept beside it, the damage is reported once, the other database
// is not touched, and every record the damage did not reach comes back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <random>

#include "PAL/data/BigEndian.h"
#include "PAL/system/MemBlock.h"
#include "UserDataFixture.h"
#include "content/userdata/BookmarkCategory.h"
#include "content/userdata/HistoryList.h"
#include "content/userdata/NotesDatabase.h"
#include "content/userdata/ReferencesDatabase.h"
#include "content/userdata/RibbonList.h"
#include "content/userdata/UserDataDamage.h"

namespace {

constexpr char kReferencesPath[] = "\\My Documents\\Orvane\\VADa ReferencesDatabase.pdb";
constexpr char kNotesPath[] = "\\My Documents\\Orvane\\BibleNotesDB.pdb";
constexpr u32 kCountAt = 76;
constexpr u32 kEntriesAt = 78;

u32 EntryOffset(const Bytes& file, u32 index) { return ReadBigEndian32(file.data() + kEntriesAt + 8 * index); }
u16 Count(const Bytes& file) { return ReadBigEndian16(file.data() + kCountAt); }

// One kind of damage, and the records (by index in the sound file) that must come back whole.
struct Damage {
    const char* what;
    std::function<void(Bytes&)> apply;
    std::function<bool(u32 record, u32 count)> survives;
};

bool All(u32, u32) { return true; }

// sizeWord: where in record 3 a size word lies (of its first item, or of the note).
std::vector<Damage> DamageKinds(u32 sizeWord)
{
    return {
        {"count lowered to 1", [](Bytes& f) { WriteBigEndian16(f.data() + kCountAt, 1); }, All},
        {"count lowered by 2", [](Bytes& f) { WriteBigEndian16(f.data() + kCountAt, u16(Count(f) - 2)); }, All},
        {"count zero", [](Bytes& f) { WriteBigEndian16(f.data() + kCountAt, 0); }, All},
        {"count raised by 3", [](Bytes& f) { WriteBigEndian16(f.data() + kCountAt, u16(Count(f) + 3)); }, All},
        // A record offset sent beyond the file: its record runs on inside the one before.
        {"offset of record 3 out of the file", [](Bytes& f) { f[kEntriesAt + 8 * 3] ^= 0x40; }, All},
        {"offset of record 1 out of the file", [](Bytes& f) { f[kEntriesAt + 8 * 1] ^= 0x40; }, All},
        // An offset moved 4 bytes on, still in order: the records on either side of it may suffer.
        {"offset of record 3 moved on",
         [](Bytes& f) { WriteBigEndian32(f.data() + kEntriesAt + 8 * 3, EntryOffset(f, 3) + 4); },
         [](u32 r, u32) { return r != 2 && r != 3; }},
        {"cut inside the last record", [](Bytes& f) { f.resize(f.size() - 3); },
         [](u32 r, u32 count) { return r + 1 < count; }},
        {"zeroed header", [](Bytes& f) { std::fill(f.begin(), f.begin() + 72, 0); }, All},
        {"zeroed header and record count", [](Bytes& f) { std::fill(f.begin(), f.begin() + kEntriesAt, 0); }, All},
        {"bit flip in a size word of record 3", [sizeWord](Bytes& f) { f[EntryOffset(f, 3) + sizeWord] ^= 0x01; },
         [](u32 r, u32) { return r != 3; }},
        // Bytes behind the last record, more than a record holds: its end is not known.
        {"65,600 zeros appended", [](Bytes& f) { f.resize(f.size() + 65600, 0); }, All},
        {"65,600 bytes of junk appended",
         [](Bytes& f) {
             for (u32 i = 0; i < 65600; ++i)
                 f.push_back(u8(i * 131 + 7));
         },
         All},
        {"grown to 1 MB with zeros", [](Bytes& f) { f.resize(1u << 20, 0); }, All},
        {"empty file", [](Bytes& f) { f.clear(); }, [](u32, u32) { return false; }},
        {"header only", [](Bytes& f) { f.resize(72); }, [](u32, u32) { return false; }},
    };
}

class UserDataDamageTest : public UserDataFixture {
protected:
    void SetUp() override
    {
        UserDataFixture::SetUp();
        UserDataDamage drained{};
        while (TakeUserDataDamage(&drained)) {
        }
        MakeReferences();
        MakeNotes();
        m_references = ReadDeviceFile(kReferencesPath);
        m_notes = ReadDeviceFile(kNotesPath);
    }

    // History of two places, one ribbon, two categories with two items each.
    void MakeReferences()
    {
        CReferencesDatabase refs;
        ASSERT_EQ(refs.Open(kReferencesDbType, kReaderCreator, kReferencesDbName), 1);
        refs.GetHistory()->Push(Item(1, 100, "", {100, 0, 0}));
        refs.GetHistory()->Push(Item(1, 200, "", {200, 0, 0}));
        refs.GetRibbons()->Add(Item(10, 300, "Ribbon", {1, 0, 0, 0}));
        for (const char* name : {"General", "Psalms"}) {
            CategoryHeader header = DefaultCategoryHeader();
            ASSERT_EQ(refs.AddCategory(name, &header), 0);
            const u16 category = u16(refs.GetCategoryCount() - 1);
            refs.AddItem(category, category, Item::Range(400, 0, 400, 5, "first"), nullptr, false);
            refs.AddItem(category, category, Item::Range(500, 2, 501, 7, "second"), nullptr, false);
        }
        ASSERT_EQ(refs.Close(), errNone);
    }

    // Two categories and four notes.
    void MakeNotes()
    {
        CNotesDatabase& notes = CNotesDatabase::Instance();
        ASSERT_EQ(notes.Open(kReaderCreator, kNotesDbType, kNotesDbName), 1);
        ASSERT_EQ(notes.AddCategory("Work"), 1);
        const struct {
            u16 key, category;
            const char* text;
        } written[] = {{10, 0, "in the beginning"}, {20, 1, "light"}, {30, 1, "waters"}, {40, 0, "evening"}};
        for (const auto& note : written) {
            NoteRecord* record = CNotesDatabase::BuildRecord(&note.key, note.category, note.text);
            ASSERT_NE(notes.AddNote(record), 0xFFFF);
            MemBlockFree(record);
        }
        ASSERT_EQ(notes.Close(), errNone);
    }

    // The records of the file as the data manager reads it.
    std::vector<Bytes> Records(const char* path)
    {
        std::vector<Bytes> records;
        DmOpenRef db = DmOpenDatabase(0, path, dmModeReadOnly);
        for (u16 i = 0; db && i < DmNumRecords(db); ++i)
            records.push_back(RecordBytes(db, i));
        if (db)
            DmCloseDatabase(db);
        return records;
    }

    static bool OpenReferences()
    {
        CReferencesDatabase refs;
        return refs.Open(kReferencesDbType, kReaderCreator, kReferencesDbName) == 1 && refs.Close() == errNone;
    }

    static bool OpenNotes()
    {
        CNotesDatabase& notes = CNotesDatabase::Instance();
        return notes.Open(kReaderCreator, kNotesDbType, kNotesDbName) == 1 && notes.Close() == errNone;
    }

    std::vector<UserDataDamage> Reports()
    {
        std::vector<UserDataDamage> reports;
        UserDataDamage report{};
        while (TakeUserDataDamage(&report))
            reports.push_back(report);
        return reports;
    }

    // Damages one database, opens both twice (two starts), and checks what the rules ask.
    void Check(const Damage& damage, const char* path, const char* what, const Bytes& sound, const char* otherPath,
               const Bytes& other, const std::function<void(const std::vector<Bytes>&)>& structure)
    {
        SCOPED_TRACE(damage.what);
        const std::vector<Bytes> before = Records(path);
        Bytes damaged = sound;
        damage.apply(damaged);
        WriteDeviceFile(path, damaged);

        ASSERT_TRUE(OpenReferences());
        ASSERT_TRUE(OpenNotes());
        const std::vector<UserDataDamage> first = Reports();
        ASSERT_EQ(first.size(), 1u);
        EXPECT_STREQ(first[0].what, what);
        EXPECT_EQ(first[0].copyPath, std::string(path) + ".bak");
        EXPECT_EQ(ReadDeviceFile(std::string(path) + ".bak"), damaged);
        EXPECT_EQ(ReadDeviceFile(otherPath), other);

        const std::vector<Bytes> after = Records(path);
        structure(after);
        for (u32 r = 0; r < before.size(); ++r) {
            if (damage.survives(r, u32(before.size()))) {
                EXPECT_NE(std::find(after.begin(), after.end(), before[r]), after.end()) << "record " << r;
            }
        }

        // The next start finds a sound database: nothing more to tell, no second copy.
        ASSERT_TRUE(OpenReferences());
        ASSERT_TRUE(OpenNotes());
        EXPECT_TRUE(Reports().empty());
        EXPECT_FALSE(DeviceFileExists(std::string(path) + ".1.bak"));
        EXPECT_EQ(Records(path), after);

        std::filesystem::remove(MachinePath(std::string(path) + ".bak"));
        WriteDeviceFile(path, sound);
    }

    Bytes m_references;
    Bytes m_notes;
};

TEST_F(UserDataDamageTest, AnyDamageToTheReferencesIsCopiedToldOnceAndSalvaged)
{
    auto structure = [](const std::vector<Bytes>& records) {
        ASSERT_GE(records.size(), 2u);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(records[0].data())), "History");
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(records[1].data())), "Ribbons");
    };
    // Record 3, "Psalms": its 30-byte header and the name with its NUL before the first item.
    for (const Damage& damage : DamageKinds(30 + 8))
        Check(damage, kReferencesPath, "bookmarks, highlights, ribbons and history", m_references, kNotesPath, m_notes,
              structure);
}

TEST_F(UserDataDamageTest, AnyDamageToTheNotesIsCopiedToldOnceAndSalvaged)
{
    auto structure = [](const std::vector<Bytes>& records) {
        ASSERT_GE(records.size(), 1u);
        u16 key = 0;
        std::memcpy(&key, records[0].data() + 2, sizeof key);
        EXPECT_EQ(key, 0xFFFF);
    };
    for (const Damage& damage : DamageKinds(0))
        Check(damage, kNotesPath, "notes", m_notes, kReferencesPath, m_references, structure);
}

// Damage at random (a few bytes changed anywhere, a cut, a count changed), a hundred seeded
// cases a database: whenever the open changes what the file holds, the damaged file was first
// kept whole beside it; damage the checks cannot see (a letter of a note) changes nothing.
TEST_F(UserDataDamageTest, AFileIsNeverChangedWithoutACopyKeptFirst)
{
    std::mt19937 random(27);
    const struct {
        const char* path;
        const Bytes* sound;
    } databases[] = {{kReferencesPath, &m_references}, {kNotesPath, &m_notes}};
    for (const auto& database : databases) {
        for (int round = 0; round < 100; ++round) {
            SCOPED_TRACE(round);
            Bytes damaged = *database.sound;
            switch (random() % 3) {
            case 0:
                for (u32 n = 1 + random() % 3; n > 0; --n)
                    damaged[random() % damaged.size()] ^= u8(1 + random() % 255);
                break;
            case 1:
                damaged.resize(random() % damaged.size());
                break;
            default:
                WriteBigEndian16(damaged.data() + kCountAt, u16(random() % 12));
                break;
            }
            WriteDeviceFile(database.path, damaged);
            ASSERT_TRUE(OpenReferences());
            ASSERT_TRUE(OpenNotes());
            const std::vector<UserDataDamage> reports = Reports();
            const std::string copy = std::string(database.path) + ".bak";
            const Bytes after = ReadDeviceFile(database.path);
            // A header set right (the backup attribute, say) with every byte after it as it was
            // loses nothing and needs no copy.
            const bool recordsChanged = after.size() < 72 || damaged.size() < 72 ||
                                        !std::equal(after.begin() + 72, after.end(), damaged.begin() + 72, damaged.end());
            if (recordsChanged) {
                EXPECT_EQ(ReadDeviceFile(copy), damaged);
            }
            // One report for a copy kept of damage; none for damage no check can see, nor for
            // the copy kept before the upgrade of what reads as a database of the older version.
            EXPECT_LE(reports.size(), 1u);
            if (!reports.empty()) {
                EXPECT_EQ(reports[0].copyPath, copy);
            }
            std::filesystem::remove(MachinePath(copy));
            WriteDeviceFile(database.path, *database.sound);
        }
    }
}

}  // namespace
