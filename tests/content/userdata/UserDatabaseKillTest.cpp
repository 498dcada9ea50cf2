// A child process that keeps changing the references and notes databases is killed at random
// moments, again and again; every reopen must find a whole database holding either what it held
// before or one more change.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <utility>
#include <random>
#include <vector>
#include <string>

#include "PAL/system/MemBlock.h"
#include "UserDataFixture.h"
#include "content/userdata/HistoryList.h"
#include "content/userdata/NotesDatabase.h"
#include "content/userdata/ReferencesDatabase.h"
#include "content/userdata/RibbonList.h"

namespace {

std::string ItemText(u16 value)
{
    return "bookmark " + std::to_string(value) + std::string(value % 40, '.');
}

std::string NoteText(u16 key)
{
    return "note " + std::to_string(key) + std::string(key % 30, '!');
}

// One change to each database: the next bookmark (with a history push) and the next note.
void ChangeOnce()
{
    CReferencesDatabase refs;
    if (refs.Open(kReferencesDbType, kReaderCreator, kReferencesDbName) != 1)
        _exit(2);
    if (refs.GetCategoryCount() == 0) {
        CategoryHeader header = DefaultCategoryHeader();
        refs.AddCategory("General", &header);
    }
    u16 count = 0;
    for (u16 c = 0; c != kNoCategory; c = refs.GetCategory(c)->GetHeader().next)
        count = u16(count + refs.GetCategory(c)->ItemCount());
    std::string text = ItemText(u16(count + 1));
    LocationRecord* item = LocationRecord::Create(1, u16(count + 1), 0, nullptr, text.c_str());
    refs.AddItem(0, 0, item, nullptr, false);
    refs.GetHistory()->Push(item);
    LocationRecord::Free(item);
    refs.Close();

    CNotesDatabase& notes = CNotesDatabase::Instance();
    if (notes.Open(kReaderCreator, kNotesDbType, kNotesDbName) != 1)
        _exit(3);
    u16 key = u16(notes.GetNoteCount() + 1);
    NoteRecord* record = CNotesDatabase::BuildRecord(&key, 0, NoteText(key).c_str());
    notes.AddNote(record);
    MemBlockFree(record);
    notes.Close();
}

// The annotation forms keep the database open and write it back after each change: here the
// next bookmark, every third round a move of the first one to the other category (added
// there before it leaves), every fifth a sort of both categories by title.
[[noreturn]] void ChangeKeptOpen(int reportFd)
{
    CReferencesDatabase refs;
    if (refs.Open(kReferencesDbType, kReaderCreator, kReferencesDbName) != 1)
        _exit(2);
    CategoryHeader header = DefaultCategoryHeader();
    while (refs.GetCategoryCount() < 2)
        refs.AddCategory(refs.GetCategoryCount() == 0 ? "General" : "Second", &header);
    if (refs.WriteBack() != errNone)
        _exit(3);
    for (u32 round = 0;; ++round) {
        u16 count = 0;
        for (u16 category = 0; category < 2; ++category)
            for (u16 c = category; c != kNoCategory; c = refs.ChainNext(c))
                count = u16(count + refs.GetCategory(c)->ItemCount());
        std::string text = ItemText(u16(count + 1));
        LocationRecord* item = LocationRecord::Create(1, u16(count + 1), 0, nullptr, text.c_str());
        refs.AddItem(u16(round % 2), u16(round % 2), item, nullptr, false);
        LocationRecord::Free(item);
        if (round % 3 == 2) {
            std::string first = ItemText(1);
            LocationRecord* moved = LocationRecord::Create(1, 1, 0, nullptr, first.c_str());
            for (u16 from = 0; from < 2; ++from) {
                CBookmarkCategory* holder = nullptr;
                for (u16 c = from; c != kNoCategory && !holder; c = refs.ChainNext(c))
                    holder = refs.GetCategory(c)->FindEqual(moved) ? refs.GetCategory(c) : nullptr;
                if (holder && refs.AddItem(u16(1 - from), u16(1 - from), moved, nullptr, false) != kNoCategory) {
                    refs.RemoveItem(from, moved);
                    break;
                }
            }
            LocationRecord::Free(moved);
        }
        if (round % 5 == 4)
            refs.SortByTitle(refs.GetCategoryCount(), nullptr, nullptr);
        if (refs.WriteBack() != errNone || write(reportFd, "x", 1) != 1)
            _exit(4);
    }
}

std::string RibbonName(u32 id)
{
    return "ribbon " + std::to_string(id) + std::string(id % 20, '-');
}

// The first ribbon's and the first note's texts, one of two by round, so that each rewrite
// grows or shrinks the record.
std::string Rewritten(const char* what, u32 round)
{
    return std::string(what) + (round % 2 ? " rewritten, and now longer than before" : " rewritten");
}

// The ribbons and notes forms keep both databases open and write each back after every
// change: here the next ribbon (id n, at verse n) and the next note (key n), every other round
// the first ribbon renamed in place and the first note's text rewritten, every fifth round a
// note category added.
[[noreturn]] void ChangeRibbonsAndNotes(int reportFd)
{
    CReferencesDatabase refs;
    CNotesDatabase& notes = CNotesDatabase::Instance();
    if (refs.Open(kReferencesDbType, kReaderCreator, kReferencesDbName) != 1 ||
        notes.Open(kReaderCreator, kNotesDbType, kNotesDbName) != 1)
        _exit(2);
    CRibbonList* ribbons = refs.GetRibbons();
    for (u32 round = 0;; ++round) {
        const u32 id = u32(ribbons->ItemCount() + 1);
        const std::string name = RibbonName(id);
        LocationRecord* ribbon = LocationRecord::Create(kLocationRibbon, u16(id), sizeof id, &id, name.c_str());
        if (!ribbons->Add(ribbon))
            _exit(3);
        LocationRecord::Free(ribbon);
        u16 key = u16(notes.GetNoteCount() + 1);
        NoteRecord* record = CNotesDatabase::BuildRecord(&key, 0, NoteText(key).c_str());
        if (notes.AddNote(record) == 0xFFFF)
            _exit(3);
        MemBlockFree(record);
        if (round % 2 == 1) {
            const u32 first = 1;
            const std::string renamed = Rewritten("ribbon 1", round);
            LocationRecord* replacement = LocationRecord::Create(kLocationRibbon, 1, sizeof first, &first, renamed.c_str());
            if (!ribbons->Replace(ribbons->FindById(first), replacement) ||
                !notes.GetNoteObject(1)->Update(Rewritten("note 1", round).c_str(), 0))
                _exit(3);
            LocationRecord::Free(replacement);
        }
        if (round % 5 == 4 && !notes.AddCategory(("category " + std::to_string(round)).c_str()))
            _exit(3);
        if (refs.WriteBack() != errNone || notes.WriteBack() != errNone || write(reportFd, "x", 1) != 1)
            _exit(4);
    }
}

class UserDatabaseKillTest : public UserDataFixture {
protected:
    // The number of bookmarks, checking that they are 1..n, each once (a record with room takes
    // an item before the records after it), whole and with their texts, and that the history
    // holds 1..n in order.
    u16 CheckReferences()
    {
        CReferencesDatabase refs;
        EXPECT_EQ(refs.Open(kReferencesDbType, kReaderCreator, kReferencesDbName), 1);
        if (refs.GetCategoryCount() == 0)
            return 0;
        std::vector<bool> seen;
        for (u16 c = 0; c != kNoCategory; c = refs.GetCategory(c)->GetHeader().next) {
            CBookmarkCategory* record = refs.GetCategory(c);
            for (LocationRecord* item = record->NextItem(nullptr); item; item = record->NextItem(item)) {
                EXPECT_TRUE(LocationRecord::IsValid(item, item->Size()));
                EXPECT_EQ(std::string(item->Text()), ItemText(item->Value()));
                if (seen.size() < item->Value())
                    seen.resize(item->Value(), false);
                EXPECT_FALSE(seen[item->Value() - 1u]) << item->Value();
                seen[item->Value() - 1u] = true;
            }
        }
        EXPECT_EQ(std::count(seen.begin(), seen.end(), true), std::ptrdiff_t(seen.size()));
        u16 bookmarks = u16(seen.size());
        u16 history = 0;
        CHistoryList* list = refs.GetHistory();
        for (LocationRecord* item = list->NextItem(nullptr); item; item = list->NextItem(item))
            EXPECT_EQ(item->Value(), ++history);
        // The history push follows the bookmark within one write-back.
        EXPECT_EQ(history, bookmarks);
        return bookmarks;
    }

    // The bookmarks of both categories: 1..n, each once, whole.
    u16 CheckTwoCategories()
    {
        CReferencesDatabase refs;
        EXPECT_EQ(refs.Open(kReferencesDbType, kReaderCreator, kReferencesDbName), 1);
        std::vector<int> seen;
        for (u16 category = 0; category < 2 && category < refs.GetCategoryCount(); ++category) {
            for (u16 c = category; c != kNoCategory; c = refs.ChainNext(c)) {
                CBookmarkCategory* record = refs.GetCategory(c);
                for (LocationRecord* item = record->NextItem(nullptr); item; item = record->NextItem(item)) {
                    EXPECT_EQ(std::string(item->Text()), ItemText(item->Value()));
                    if (seen.size() < item->Value())
                        seen.resize(item->Value(), 0);
                    ++seen[item->Value() - 1u];
                }
            }
        }
        for (size_t i = 0; i < seen.size(); ++i)
            EXPECT_EQ(seen[i], 1) << "bookmark " << i + 1;
        return u16(seen.size());
    }

    // The ribbons 1..n in order, whole, the first under either of its names; the notes the same.
    // Their counts, ribbons first.
    std::pair<u32, u32> CheckRibbonsAndNotes()
    {
        CReferencesDatabase refs;
        EXPECT_EQ(refs.Open(kReferencesDbType, kReaderCreator, kReferencesDbName), 1);
        CRibbonList* ribbons = refs.GetRibbons();
        u32 count = 0;
        for (LocationRecord* r = ribbons->NextItem(nullptr); r; r = ribbons->NextItem(r)) {
            EXPECT_EQ(RibbonIdOf(r), ++count);
            EXPECT_EQ(r->Value(), count);
            const std::string text = r->Text();
            if (count == 1)
                EXPECT_TRUE(text == RibbonName(1) || text == Rewritten("ribbon 1", 0) || text == Rewritten("ribbon 1", 1))
                    << text;
            else
                EXPECT_EQ(text, RibbonName(count));
        }
        CNotesDatabase& notes = CNotesDatabase::Instance();
        EXPECT_EQ(notes.Open(kReaderCreator, kNotesDbType, kNotesDbName), 1);
        const u16 noteCount = notes.GetNoteCount();
        for (u16 i = 1; i <= noteCount; ++i) {
            u16 key = 0;
            EXPECT_EQ(*notes.GetNoteObject(i)->GetKey(&key), i);
            const std::string text = notes.GetNoteObject(i)->GetText();
            if (i == 1)
                EXPECT_TRUE(text == NoteText(1) || text == Rewritten("note 1", 0) || text == Rewritten("note 1", 1))
                    << text;
            else
                EXPECT_EQ(text, NoteText(i));
        }
        EXPECT_NE(notes.GetCategoryCount(), 0xFFFF);
        notes.Close();
        return {count, noteCount};
    }

    u16 CheckNotes()
    {
        CNotesDatabase& notes = CNotesDatabase::Instance();
        EXPECT_EQ(notes.Open(kReaderCreator, kNotesDbType, kNotesDbName), 1);
        u16 count = notes.GetNoteCount();
        for (u16 i = 1; i <= count; ++i) {
            u16 key = 0;
            EXPECT_EQ(*notes.GetNoteObject(i)->GetKey(&key), i);
            EXPECT_EQ(std::string(notes.GetNoteObject(i)->GetText()), NoteText(i));
        }
        notes.Close();
        return count;
    }
};

// Reads one byte within the bound; false when none came.
bool AwaitByte(int fd, int timeoutMillis)
{
    pollfd poll{fd, POLLIN, 0};
    char byte = 0;
    return ::poll(&poll, 1, timeoutMillis) == 1 && read(fd, &byte, 1) == 1;
}

// Bytes left in the pipe once the child has gone (its end is closed, so reading ends).
int DrainBytes(int fd)
{
    int count = 0;
    char buffer[256];
    for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;)
        count += int(got);
    return count;
}

// Rounds of a child that keeps changing the databases, each byte it writes one whole change,
// killed at a random moment after its first change; check then counts what a reopen finds
// and is given the changes reported done.
template <typename Child, typename Check>
void RunKillRounds(unsigned seed, int rounds, Child child, Check check)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayMicros(0, 8000);
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(pipeEnds[0]);
            child(pipeEnds[1]);
            _exit(5);
        }
        close(pipeEnds[1]);
        // At least one whole change, then a kill at a random moment of the ones after it.
        bool changed = AwaitByte(pipeEnds[0], 10000);
        usleep(useconds_t(delayMicros(random)));
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        int completed = changed ? 1 + DrainBytes(pipeEnds[0]) : 0;
        close(pipeEnds[0]);
        ASSERT_TRUE(changed) << "the child made no change in time";
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself with " << WEXITSTATUS(status);
        check(completed);
        if (::testing::Test::HasFailure())
            return;
    }
}

TEST_F(UserDatabaseKillTest, EveryReopenFindsTheOldOrTheNewContentsWhole)
{
    u16 bookmarks = 0, notes = 0;
    RunKillRounds(
        20231114, 50,
        [](int reportFd) {
            // One byte for every change that is written back in both databases.
            for (;;) {
                ChangeOnce();
                if (write(reportFd, "x", 1) != 1)
                    _exit(4);
            }
        },
        [&](int completed) {
            // Every reported change is there; the one under way when the kill came may be too.
            u16 nowBookmarks = CheckReferences();
            u16 nowNotes = CheckNotes();
            EXPECT_GE(nowBookmarks, bookmarks + completed);
            EXPECT_LE(nowBookmarks, bookmarks + completed + 1);
            EXPECT_GE(nowNotes, notes + completed);
            EXPECT_LE(nowNotes, notes + completed + 1);
            bookmarks = nowBookmarks;
            notes = nowNotes;
        });
    EXPECT_FALSE(DeviceFileExists("\\My Documents\\Orvane\\VADa ReferencesDatabase.pdb.bak"));
    EXPECT_FALSE(DeviceFileExists("\\My Documents\\Orvane\\BibleNotesDB.pdb.bak"));
}

TEST_F(UserDatabaseKillTest, WriteBacksOfAnOpenDatabaseSurviveAKillAtAnyMoment)
{
    u16 bookmarks = 0;
    RunKillRounds(20261219, 40, [](int reportFd) { ChangeKeptOpen(reportFd); },
                  [&](int completed) {
                      u16 now = CheckTwoCategories();
                      EXPECT_GE(now, bookmarks + completed);
                      EXPECT_LE(now, bookmarks + completed + 1);
                      bookmarks = now;
                  });
}

TEST_F(UserDatabaseKillTest, RibbonsAndNotesWrittenBackSurviveAKillAtAnyMoment)
{
    u32 ribbons = 0, notes = 0;
    RunKillRounds(20261220, 40, [](int reportFd) { ChangeRibbonsAndNotes(reportFd); },
                  [&](int completed) {
                      // Every reported change is there; the one under way may be in either.
                      const auto [nowRibbons, nowNotes] = CheckRibbonsAndNotes();
                      EXPECT_GE(nowRibbons, ribbons + completed);
                      EXPECT_LE(nowRibbons, ribbons + completed + 1);
                      EXPECT_GE(nowNotes, notes + completed);
                      EXPECT_LE(nowNotes, notes + completed + 1);
                      ribbons = nowRibbons;
                      notes = nowNotes;
                  });
}

}  // namespace
