// The notes list, the note categories and the Edit Note forms, run modally over a notes
// database whose file is read back after each step.
#include <cstring>
#include <string>
#include <vector>

#include "../navigation/TestBible.h"
#include "AnnotationTest.h"
#include "PAL/forms/TextPromptForm.h"
#include "PAL/system/MemBlock.h"
#include "content/userdata/NotesDatabase.h"
#include "host/win/WinUser.h"
#include "reader/annotations/NoteCategoriesForm.h"
#include "reader/annotations/NoteEditForm.h"
#include "reader/annotations/NotesListForm.h"
#include "reader/annotations/SortBookmarksForm.h"

namespace {

// Book, chapter and verse are counted from zero in VerseIndex: John, the 43rd book, is 42, and
// 3:16 is chapter 2, verse 15.
constexpr u16 kJohn = 42;
constexpr u16 kMenuDeleteNote = 21100;

// A note as the file holds it, compared by value, so that a whole list of notes can be checked in
// one expectation, its order included.
struct StoredNote {
    u16 key;
    u16 category;
    std::string text;
    bool operator==(const StoredNote&) const = default;
};

// GoogleTest uses this to print notes when a comparison fails; without it a mismatch would show
// raw bytes.
std::ostream& operator<<(std::ostream& out, const StoredNote& note)
{
    return out << "{" << note.key << ", " << note.category << ", \"" << note.text << "\"}";
}

// Adds a test Bible and an open notes database to the annotation fixture. AddNote and
// AddCategories write to the file at once, Stored() reads that file back, and RunEditNote drives
// the edit form between the two. Tests thus compare what was saved, not what the database object
// has in memory.
class NoteFormsTest : public AnnotationTest {
protected:
    void SetUp() override
    {
        AnnotationTest::SetUp();
        InstallTestBible(*app, root);
        // The Bible must be installed first, since the verse number comes from the app's
        // versification.
        john316 = app->GetVersification()->VerseIndex(kJohn, 2, 15);
        ASSERT_EQ(Notes().Open(kReaderCreator, kNotesDbType, kNotesDbName), 1);
    }
    void TearDown() override
    {
        // Closed before the base fixture is torn down, the reverse of SetUp.
        Notes().Close();
        AnnotationTest::TearDown();
    }

    // The same instance the forms work on, so a note deleted here is gone for them too. As it
    // outlives a single test, each test opens and closes it.
    static CNotesDatabase& Notes() { return CNotesDatabase::Instance(); }

    void AddNote(u16 key, u16 category, const char* text)
    {
        NoteRecord* record = CNotesDatabase::BuildRecord(&key, category, text);
        ASSERT_NE(Notes().AddNote(record), 0xFFFF);
        // The built record still belongs to the caller after AddNote, so it is freed here.
        MemBlockFree(record);
        // Stored() sees only the file, so the note has to be written back before a test can count
        // on it.
        ASSERT_EQ(Notes().WriteBack(), errNone);
    }
    void AddCategories(std::initializer_list<const char*> names)
    {
        // General already has number 0, so in a fresh database the first name given becomes
        // category 1, the second 2.
        for (const char* name : names)
            ASSERT_EQ(Notes().AddCategory(name), 1);
        ASSERT_EQ(Notes().WriteBack(), errNone);
    }

    // What the file holds: the category names of record 0 and the notes after it.
    struct StoredNotes {
        std::vector<std::string> categories;
        std::vector<StoredNote> notes;
    };
    StoredNotes Stored()
    {
        StoredNotes stored;
        char path[260] = {};
        // The path is asked of the open database and the file then opened a second time,
        // read-only. Changes not yet written back do not show up.
        EXPECT_EQ(DmOpenDatabaseInfo(Notes().Database(), path, nullptr, nullptr, nullptr, nullptr), errNone);
        DmOpenRef db = DmOpenDatabase(0, path, dmModeReadOnly);
        // EXPECT and not ASSERT, because a function that returns a value cannot use ASSERT. The
        // null checks below carry on from here and give back an empty result.
        EXPECT_NE(db, nullptr);
        for (u16 i = 0; db && i < DmNumRecords(db); ++i) {
            MemHandle h = DmGetRecord(db, i);
            const u8* bytes = static_cast<const u8*>(MemHandleLock(h));
            const u32 size = MemHandleSize(h);
            const NoteRecord header = ReadNoteHeader(bytes, size);
            // The size in the header has to agree with the size of the whole record, header
            // included.
            EXPECT_EQ(header.size, size) << "record " << i;
            const char* text = reinterpret_cast<const char*>(bytes + sizeof header);
            if (i == 0) {
                // In record 0 the category field is the number of names, and the names follow one
                // another, each ended by a zero byte. With "General" and "Prayer" the offset goes
                // 0, then 8, then 15.
                for (u16 c = 0, at = 0; c < header.category; ++c) {
                    stored.categories.emplace_back(text + at);
                    at = static_cast<u16>(at + std::strlen(text + at) + 1);
                }
            } else {
                // The length counts the terminating zero, and may be larger than the text needs,
                // but not smaller.
                EXPECT_GE(header.textLength, std::strlen(text) + 1) << "record " << i;
                stored.notes.push_back({header.key, header.category, text});
            }
        }
        if (db)
            DmCloseDatabase(db);
        return stored;
    }

    // Hands the form a menu event directly, with no menu opened. It is handled before the call
    // returns, so a test may look at the text on the next line.
    static void Menu(CPALForm& form, u16 command)
    {
        PalEvent event;
        event.eType = menuEvent;
        event.data.menu.itemID = command;
        form.DispatchEvent(&event);
    }
    // The Edit Note form run for the verse with those steps; its result.
    u16 RunEditNote(u16 verse, std::vector<std::function<void()>> steps)
    {
        // The form gets the address of the parameter, which lives until the run is over.
        CNoteEditFormPpc form(*app, &verse);
        return RunModalSteps(form, std::move(steps));
    }

    u16 john316 = 0;
};

TEST(NoteListLine, CutAtTheFirstLineAndTheLimit)
{
    struct Case {
        const char* text;
        u16 limit;
        const char* line;
    };
    // From a limit of 4 up, "..." is part of the limit: at 5 two characters and the dots remain,
    // at 4 one character and the dots. A text or first line shorter than the limit comes back
    // whole, and an empty one as an empty string.
    const Case cases[] = {
        {"abcdefgh", 5, "ab..."},     // no carriage return: cut at the limit
        {"ab\r\ncdefgh", 10, "ab"},   // the first line fits
        {"abcde\r\nf", 5, "ab..."},   // exactly the limit: "..." although nothing was cut
        {"abcdef", 3, "abc"},         // a limit below 4 cuts without "..."
        {"abcd", 4, "a..."},
        {"", 5, ""},
        {"\r\nsecond", 5, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(NoteListLine(c.text, c.limit), c.line);
    }
}

TEST_F(NoteFormsTest, ANewNoteStartsWithItsReferenceAndDoneAtOnceStoresNothing)
{
    const u16 result = RunEditNote(john316, {
        [&] {
            CPALForm& form = Form(kNoteEditFormID);
            // Nine characters of reference and a line break of two make 11. Start and end both at
            // 11 mean a caret with nothing selected, ready for typing on the second line.
            EXPECT_EQ(FieldText(form, kNoteEditText), "John 3:16\r\n");
            DWORD start = 0, end = 0;
            SendMessageW(form.GetDlgItem(kNoteEditText), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                         reinterpret_cast<LPARAM>(&end));
            EXPECT_EQ(start, 11u);
            EXPECT_EQ(end, 11u);
            Press(form, kNoteEditDone);
        },
    });
    EXPECT_EQ(result, kNoteEditDone);
    // A text that is still only the reference does not count as a note.
    EXPECT_TRUE(Stored().notes.empty());
}

TEST_F(NoteFormsTest, ATypedNoteIsStoredUnderItsVerseAndTheChosenCategory)
{
    AddCategories({"Prayer", "Study"});
    RunEditNote(john316, {
        [&] {
            CPALForm& form = Form(kNoteEditFormID);
            Type(form, kNoteEditText, "John 3:16\r\nLoved.");
            // Rows of this popup equal category numbers, General being row 0, so row 2 is "Study".
            ChooseComboRow(form, kNoteEditPopup, kNoteEditPopupEvent, 2);
            Press(form, kNoteEditDone);
        },
    });
    const StoredNotes stored = Stored();
    EXPECT_EQ(stored.categories, (std::vector<std::string>{"General", "Prayer", "Study"}));
    EXPECT_EQ(stored.notes, (std::vector<StoredNote>{{john316, 2, "John 3:16\r\nLoved."}}));
}

// Each change of an existing note, and what the file holds after Done.
TEST_F(NoteFormsTest, AnExistingNoteIsChangedRecategorisedOrDeletedOnDone)
{
    AddCategories({"Prayer"});
    // Each case changes the text, the category, both or neither; an empty string empties the
    // field, while null does not touch it. The note "keep" stands before the edited one to show
    // that its neighbour is left alone.
    struct Case {
        const char* what;
        const char* typed;  // null: the text is left alone
        i16 category;       // −1: the popup is left alone
        std::vector<StoredNote> after;
    };
    const std::vector<Case> cases = {
        {"category only", nullptr, 1, {{2, 0, "keep"}, {john316, 1, "old text"}}},
        {"text only", "new text", -1, {{2, 0, "keep"}, {john316, 0, "new text"}}},
        {"emptied", "", -1, {{2, 0, "keep"}}},
        {"only the reference left", "John 3:16\r\n", -1, {{2, 0, "keep"}}},
        {"nothing", nullptr, -1, {{2, 0, "keep"}, {john316, 0, "old text"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Record 0 holds the category names, so the first note is record 1. Deleting record 1
        // until none are left clears the notes and keeps the categories.
        while (Notes().GetNoteCount())
            Notes().DeleteNote(1);
        AddNote(2, 0, "keep");
        AddNote(john316, 0, "old text");
        RunEditNote(john316, {
            [&] {
                CPALForm& form = Form(kNoteEditFormID);
                EXPECT_EQ(FieldText(form, kNoteEditText), "old text");
                if (c.typed)
                    Type(form, kNoteEditText, c.typed);
                if (c.category >= 0)
                    ChooseComboRow(form, kNoteEditPopup, kNoteEditPopupEvent, c.category);
                Press(form, kNoteEditDone);
            },
        });
        // The two cases without text left expect the note to be gone from the file, not stored
        // empty.
        EXPECT_EQ(Stored().notes, c.after);
    }
}

TEST_F(NoteFormsTest, DeleteNoteAsksAndEndsTheRunWithDone)
{
    struct Case {
        bool hasNote;
        u16 answer;
        size_t notesAfter;
    };
    // The answers are button numbers: 21607 keeps the note, 21606 deletes it. The third case
    // confirms the delete for a verse that has no note yet; the question comes all the same and
    // nothing may be stored.
    for (const Case c : {Case{true, 21607, 1}, Case{true, 21606, 0}, Case{false, 21606, 0}}) {
        SCOPED_TRACE(testing::Message() << c.hasNote << " " << c.answer);
        while (Notes().GetNoteCount())
            Notes().DeleteNote(1);
        // AddNote would write the file, but the case without a note does not call it, and the
        // notes just deleted would still be in the file.
        Notes().WriteBack();
        if (c.hasNote)
            AddNote(john316, 0, "to go");
        alerts.clear();
        AnswerAlerts(c.answer);
        // When the question is declined the form stays open, and the second step ends the run with
        // Done.
        const u16 result = RunEditNote(john316, {
            [&] { Menu(Form(kNoteEditFormID), kMenuDeleteNote); },
            [&] { Press(Form(kNoteEditFormID), kNoteEditDone); },
        });
        EXPECT_EQ(result, kNoteEditDone);
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0], "Delete current note?");
        EXPECT_EQ(Stored().notes.size(), c.notesAfter);
    }
}

// The Edit menu works on the note's text: Select All, Cut, Paste, Undo.
TEST_F(NoteFormsTest, TheEditMenuWorksOnTheNoteText)
{
    constexpr u16 kUndo = 21110, kCut = 21111, kPaste = 21113, kSelectAll = 21114;
    RunEditNote(john316, {
        [&] {
            CPALForm& form = Form(kNoteEditFormID);
            Type(form, kNoteEditText, "words");
            Menu(form, kSelectAll);
            Menu(form, kCut);
            EXPECT_EQ(FieldText(form, kNoteEditText), "");
            // Pasting leaves the caret behind the pasted word, so the second paste goes on from
            // there and gives "wordswords".
            Menu(form, kPaste);
            Menu(form, kPaste);
            EXPECT_EQ(FieldText(form, kNoteEditText), "wordswords");
            Menu(form, kUndo);
            // Only a change is asked for: how much one Undo takes back is left open.
            EXPECT_NE(FieldText(form, kNoteEditText), "wordswords");
            Press(form, kNoteEditDone);
        },
    });
}

// The category of the note deleted from the categories form that Edit Note opened: the note
// went with it and the form closes without storing.
TEST_F(NoteFormsTest, DeletingTheNotesCategoryFromInsideEditNoteClosesItWithoutStoring)
{
    AddCategories({"Prayer", "Study"});
    // "Study" is category 2. The popup's rows are General, Prayer, Study and then the way to the
    // categories form, hence row 3 below.
    AddNote(john316, 2, "study note");
    // 23011 is the button that goes on with the delete; 23012, used in a later test, cancels it.
    AnswerAlerts(23011);
    const u16 result = RunEditNote(john316, {
        [&] {
            CPALForm& form = Form(kNoteEditFormID);
            Type(form, kNoteEditText, "typed but not stored");
            ChooseComboRow(form, kNoteEditPopup, kNoteEditPopupEvent, 3);
        },
        [&] {
            auto& categories = static_cast<CNoteCategoriesForm&>(Form(kNoteCategoriesFormID));
            EXPECT_EQ(categories.m_nNoteCategory, 2);
            // This list leaves General out, so row 1 is category 2, the note's own.
            TapRow(categories, kNoteCategoriesList, 1);
            Press(categories, kNoteCategoriesDelete);
            // The flag is set at once by the delete, while the categories form is still open.
            EXPECT_EQ(categories.m_bNoteCategoryDeleted, 1);
            Press(categories, kNoteCategoriesOK);
        },
    });
    // Done would have stored the typed text as a new note, under a category that no longer exists.
    EXPECT_NE(result, kNoteEditDone);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0], "There are notes associated with this category that will be lost! Continue?");
    const StoredNotes stored = Stored();
    EXPECT_EQ(stored.categories, (std::vector<std::string>{"General", "Prayer"}));
    EXPECT_TRUE(stored.notes.empty());
}

// A lower category deleted moves the note's category down: the form takes it from the
// database, so Done keeps the note in the category of the same name.
TEST_F(NoteFormsTest, DeletingALowerCategoryKeepsTheNoteInItsOwnCategory)
{
    AddCategories({"Prayer", "Study"});
    AddNote(john316, 2, "study note");
    RunEditNote(john316, {
        [&] {
            CPALForm& form = Form(kNoteEditFormID);
            // The typed text is not stored yet when the categories form opens, so it has to
            // survive the visit and be there for Done.
            Type(form, kNoteEditText, "study note, longer now");
            ChooseComboRow(form, kNoteEditPopup, kNoteEditPopupEvent, 3);
        },
        [&] {
            CPALForm& categories = Form(kNoteCategoriesFormID);
            TapRow(categories, kNoteCategoriesList, 0);  // "Prayer", holding no note: no question
            Press(categories, kNoteCategoriesDelete);
            Press(categories, kNoteCategoriesOK);
        },
        [&] {
            auto& form = static_cast<CNoteEditForm&>(Form(kNoteEditFormID));
            // "Study" was 2 and becomes 1 once "Prayer" is gone. Had the form kept its old 2, Done
            // would store a number that no category has.
            EXPECT_EQ(form.Category(), 1);
            EXPECT_EQ(ComboSelection(form.GetDlgItem(kNoteEditPopup)), 1);
            EXPECT_EQ(form.Categories().Count(), 3) << "General, Study, Edit Categories...";
            Press(form, kNoteEditDone);
        },
    });
    const StoredNotes stored = Stored();
    EXPECT_EQ(stored.categories, (std::vector<std::string>{"General", "Study"}));
    EXPECT_EQ(stored.notes, (std::vector<StoredNote>{{john316, 1, "study note, longer now"}}));
}

// The field holds the longest text a note record takes and no more: a longer text put in is
// cut there, and the note stored is whole.
TEST_F(NoteFormsTest, TheNoteFieldHoldsTheLongestTextARecordTakes)
{
    alerts.clear();
    AnswerAlerts(0);
    // Five characters over the limit, so a field without a limit would be caught by the size
    // checked next.
    const std::string tooLong(kLongestNoteText + 5, 'x');
    RunEditNote(john316, {
        [&] {
            CPALForm& form = Form(kNoteEditFormID);
            Type(form, kNoteEditText, tooLong);
            EXPECT_EQ(FieldText(form, kNoteEditText).size(), kLongestNoteText);
            Press(form, kNoteEditDone);
        },
    });
    // The limit works in the field itself, so Done has nothing to refuse and raises no alert.
    EXPECT_TRUE(alerts.empty());
    const StoredNotes stored = Stored();
    ASSERT_EQ(stored.notes.size(), 1u);
    EXPECT_EQ(stored.notes[0].text.size(), kLongestNoteText);
}

// Memory running out at each allocation of Done in turn: a note that could not be added is
// reported and the form stays with the text; otherwise it is stored whole.
TEST_F(NoteFormsTest, AFailedAddIsReportedAndNotTakenForDone)
{
    AnswerAlerts(0);
    int reported = 0, stored = 0;
    // Round nth lets the nth allocation fail. Early rounds hit one that storing needs; once nth is
    // beyond what Done allocates, nothing fails and the note is stored.
    for (int nth = 1; nth <= 12; ++nth) {
        SCOPED_TRACE(nth);
        alerts.clear();
        // Only the second step sets this, and that step runs only if Done did not close the form.
        bool stayed = false;
        RunEditNote(john316, {
            [&] {
                CPALForm& form = Form(kNoteEditFormID);
                Type(form, kNoteEditText, "kept or reported");
                // Armed after typing and disarmed right after Done, so that only the allocations
                // of Done are counted and the rest of the round works normally.
                FailMemBlockNewForTest(nth);
                Press(form, kNoteEditDone);
                FailMemBlockNewForTest(0);
            },
            [&] {
                stayed = true;
                Form(kNoteEditFormID).EndModalLoop(0);  // closed without Done: nothing more stored
            },
        });
        const CNote* note = Notes().FindNoteByKey(&john316);
        // An alert and a stored note exclude each other: a reported round must leave no note and
        // an open form, a silent one the whole text and a closed form.
        if (!alerts.empty()) {
            ++reported;
            EXPECT_NE(alerts[0].find("could not be stored"), std::string::npos);
            EXPECT_TRUE(stayed) << "the form stays open with the text";
            EXPECT_EQ(note, nullptr);
        } else {
            ASSERT_NE(note, nullptr) << "neither stored nor reported";
            EXPECT_STREQ(note->GetText(), "kept or reported");
            EXPECT_FALSE(stayed);
            ++stored;
            // The note is removed so that the next round again adds a new one instead of changing
            // this one.
            Notes().DeleteNote(note->RecordIndex());
        }
    }
    // Both outcomes must have come up. Without a reported round no failure reached the storing,
    // and without a stored one twelve rounds were too few to get past it.
    EXPECT_GE(reported, 1);
    EXPECT_GE(stored, 1);
}

TEST_F(NoteFormsTest, TheCategoriesFormCreatesRenamesAndDeletesThroughThePrompt)
{
    AddCategories({"Prayer"});
    AddNote(john316, 1, "prayer note");
    AnswerAlerts(23012);  // Cancel: the category with a note stays
    CNoteCategoriesFormPpc form(*app);
    RunModalSteps(form, {
        [&] {
            // General is not listed, so row 0 is "Prayer", category 1.
            EXPECT_EQ(form.SelectedRow(), 0);
            Press(form, kNoteCategoriesNew);
        },
        [&] {
            CPALForm& prompt = Form(kTextPromptFormID);
            EXPECT_EQ(FieldText(prompt, kTextPromptEdit), "New Category");
            SetText(prompt, kTextPromptEdit, "Hymns");
            Press(prompt, kTextPromptOK);
        },
        [&] {
            // Read while the categories form is still open: each change is written when made, not
            // when the form closes.
            EXPECT_EQ(Stored().categories, (std::vector<std::string>{"General", "Prayer", "Hymns"}));
            EXPECT_EQ(form.SelectedRow(), 1) << "the new category";
            TapRow(form, kNoteCategoriesList, 0);
            Press(form, kNoteCategoriesRename);
        },
        [&] {
            CPALForm& prompt = Form(kTextPromptFormID);
            EXPECT_EQ(FieldText(prompt, kTextPromptEdit), "Prayer");
            SetText(prompt, kTextPromptEdit, "Prayers");
            Press(prompt, kTextPromptOK);
        },
        [&] {
            Press(form, kNoteCategoriesDelete);  // asked, and cancelled
            EXPECT_EQ(Stored().categories, (std::vector<std::string>{"General", "Prayers", "Hymns"}));
            TapRow(form, kNoteCategoriesList, 1);
            Press(form, kNoteCategoriesDelete);  // no note: not asked
            // Row 1 no longer exists after the delete, so the selection moves back to row 0.
            EXPECT_EQ(form.SelectedRow(), 0) << "the last row went: the new last row";
            Press(form, kNoteCategoriesOK);
        },
    });
    // Two deletes but one question: only the category with a note asks.
    EXPECT_EQ(alerts.size(), 1u);
    const StoredNotes stored = Stored();
    EXPECT_EQ(stored.categories, (std::vector<std::string>{"General", "Prayers"}));
    // Notes refer to their category by number, so the rename leaves the note in category 1.
    EXPECT_EQ(stored.notes, (std::vector<StoredNote>{{john316, 1, "prayer note"}}));
}

TEST_F(NoteFormsTest, TheNotesListFiltersByCategoryAndASecondTapOpensTheNote)
{
    AddCategories({"Prayer", "Study"});
    AddNote(john316, 1, "first\r\nmore");
    AddNote(john316 + 1, 2, "second");
    AddNote(john316 + 2, 1, "third");
    CNotesListFormPpc form(*app);
    RunModalSteps(form, {
        [&] {
            // The limit depends on the list, and has to be wide enough that the short texts below
            // are not cut with "...".
            ASSERT_GT(form.LineLimit(), 10);
            ASSERT_EQ(form.NoteEntries().Count(), 3);
            // Only the first line of "first\r\nmore" is listed.
            EXPECT_EQ(form.NoteEntries()[0].text, "first");
            EXPECT_EQ(form.SelectedRow(), 2) << "the last note";
            // Rows here are All, General, Prayer, Study, Edit Categories..., so a category's row
            // is its number plus one. "Prayer" leaves the first and third notes.
            ChooseComboRow(form, kNotesListPopup, kNotesListPopupEvent, 2);  // "Prayer"
            ASSERT_EQ(form.NoteEntries().Count(), 2);
            EXPECT_EQ(form.VerseKeyOfRow(1), john316 + 2);
            // "Edit Categories..." and back: the popup stays on "Prayer".
            ChooseComboRow(form, kNotesListPopup, kNotesListPopupEvent, 4);
        },
        [&] { Press(Form(kNoteCategoriesFormID), kNoteCategoriesOK); },
        [&] {
            // The return from the categories form fills the popup and the list again, and the
            // filter has to survive that.
            EXPECT_EQ(form.PopupSelection(), 2);
            EXPECT_EQ(form.NoteEntries().Count(), 2);
            TapRow(form, kNotesList, 0);
        },
        [&] {
            EXPECT_EQ(app->FindOpenForm(kNoteEditFormID), nullptr) << "a first tap only selects";
            EXPECT_EQ(form.SelectedRow(), 0);
            TapRow(form, kNotesList, 1);
        },
        [&] {
            EXPECT_EQ(app->FindOpenForm(kNoteEditFormID), nullptr);
            EXPECT_EQ(form.SelectedRow(), 1);
            TapRow(form, kNotesList, 1);
        },
        [&] {
            auto& edit = static_cast<CNoteEditForm&>(Form(kNoteEditFormID));
            EXPECT_EQ(edit.m_nVerseKey, john316 + 2);
            // Emptying the note and pressing Done deletes it, which leaves one of the two "Prayer"
            // notes in the list and two of the three notes in the file.
            Type(edit, kNoteEditText, "");
            Press(edit, kNoteEditDone);
        },
        [&] {
            EXPECT_EQ(form.NoteEntries().Count(), 1) << "the list refreshed after the note went";
            Press(form, kNotesListDone);
        },
    });
    EXPECT_EQ(Stored().notes.size(), 2u);
}

// The list opens with its last note selected: that row is the selected one, and a first tap
// on it opens the note.
TEST_F(NoteFormsTest, AFirstTapOnTheNoteTheListOpensWithOpensIt)
{
    AddNote(john316, 0, "first");
    AddNote(john316 + 1, 0, "second");
    CNotesListFormPpc form(*app);
    // Stands for "nothing opened", so the final check fails if the second step never reaches the
    // edit form.
    u16 opened = 0xFFFF;
    RunModalSteps(form, {
        [&] {
            EXPECT_EQ(form.SelectedRow(), 1);
            TapRow(form, kNotesList, 1);
        },
        [&] {
            auto* edit = static_cast<CNoteEditForm*>(app->FindOpenForm(kNoteEditFormID));
            ASSERT_NE(edit, nullptr) << "the tap on the selected note did not open it";
            opened = edit->m_nVerseKey;
            Press(*edit, kNoteEditDone);
        },
        [&] { Press(form, kNotesListDone); },
    });
    EXPECT_EQ(opened, john316 + 1);
}

// The notes of a deleted category's number are shown by the one that took it, or "All" when the
// number is gone.
TEST_F(NoteFormsTest, AfterACategoryIsDeletedTheListShowsTheOneThatTookItsNumber)
{
    struct Case {
        i16 popup;  // 2 "Prayer", 3 "Study"
        u16 popupAfter;
    };
    // In the first case "Study" takes number 1, so row 2 stays chosen and now shows "Study". In
    // the second, number 2 is gone and the popup returns to row 0, "All". Either way the one note
    // is listed.
    for (const Case c : {Case{2, 2}, Case{3, 0}}) {
        SCOPED_TRACE(c.popup);
        // General is counted too and stays, so the loop ends at 1. Each delete moves the others
        // down, so number 1 is the next to go.
        while (Notes().GetCategoryCount() > 1)
            Notes().DeleteCategory(1);
        AddCategories({"Prayer", "Study"});
        AddNote(john316, 2, "study");
        CNotesListFormPpc form(*app);
        RunModalSteps(form, {
            [&] {
                ChooseComboRow(form, kNotesListPopup, kNotesListPopupEvent, c.popup);
                // The note is in "Study", so the "Prayer" case starts from an empty list and gains
                // the note only through the renumbering.
                EXPECT_EQ(form.NoteEntries().Count(), c.popup == 3 ? 1 : 0);
                ChooseComboRow(form, kNotesListPopup, kNotesListPopupEvent, 4);
            },
            [&] {
                CPALForm& categories = Form(kNoteCategoriesFormID);
                TapRow(categories, kNoteCategoriesList, 0);  // "Prayer" goes, "Study" becomes 1
                Press(categories, kNoteCategoriesDelete);
                Press(categories, kNoteCategoriesOK);
            },
            [&] {
                EXPECT_EQ(form.PopupSelection(), c.popupAfter);
                ASSERT_EQ(form.NoteEntries().Count(), 1);
                EXPECT_EQ(form.NoteEntries()[0].text, "study");
                Press(form, kNotesListDone);
            },
        });
    }
}

}  // namespace

// Both notes forms' category popups drop a list with room for every row, so that "Edit
// Categories..." at its foot, the way to the categories form, is on the screen.
TEST_F(NoteFormsTest, TheCategoryPopupsShowEveryRowEditCategoriesIncluded)
{
    AddCategories({"Prayer", "Study"});
    // Opens the popup, measures the list window that drops down and closes it again. The row count
    // is checked first, since a popup with a row missing could pass the height check.
    const auto expectWholeList = [](CPALForm& form, u16 popupID, LRESULT rows) {
        HWND combo = form.GetDlgItem(popupID);
        ASSERT_EQ(SendMessageW(combo, CB_GETCOUNT, 0, 0), rows);
        SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
        RECT box{}, shown{};
        GetWindowRect(combo, &box);
        // The dropped list is a window of its own, found by looking just below the box, 4 pixels
        // under its edge and 20 in from the left.
        HWND list = WindowFromPoint(POINT{box.left + 20, box.bottom + 4});
        GetWindowRect(list, &shown);
        const LRESULT row = SendMessageW(list, LB_GETITEMHEIGHT, 0, 0);
        // A height of 0 would make the next comparison hold for a list of any size.
        ASSERT_GT(row, 0);
        // The window's height includes its border, so it may be more than the rows need; less
        // would mean rows out of sight.
        EXPECT_GE(shown.bottom - shown.top, rows * row) << "popup " << popupID;
        SendMessageW(combo, CB_SHOWDROPDOWN, FALSE, 0);
    };
    RunEditNote(john316, {
        [&] {
            // General, Prayer, Study, Edit Categories...
            expectWholeList(Form(kNoteEditFormID), kNoteEditPopup, 4);
            Press(Form(kNoteEditFormID), kNoteEditDone);
        },
    });
    CNotesListFormPpc list(*app);
    RunModalSteps(list, {
        [&] {
            // All in front of them.
            expectWholeList(list, kNotesListPopup, 5);
            Press(list, kNotesListDone);
        },
    });
}
