// The ribbons form and the ribbon edit form, run modally over a references database whose
// ribbon record is read back from the file after each step, and the ribbon commands.
#include <string>
#include <vector>

#include "../navigation/TestBible.h"
#include "AnnotationTest.h"
#include "content/userdata/HistoryList.h"
#include "content/userdata/ReferencesDatabase.h"
#include "content/userdata/RibbonList.h"
#include "PAL/gadgets/MenuBar.h"
#include "host/win/WinUser.h"
#include "reader/annotations/ReferenceChanges.h"
#include "reader/annotations/RibbonCommands.h"
#include "reader/annotations/RibbonEditForm.h"
#include "reader/annotations/RibbonListForm.h"
#include "reader/annotations/SortBookmarksForm.h"
#include "reader/navigation/VerseSelectorForm.h"

namespace {

// Book, chapter and verse arguments count from zero. John is the 43rd book, so it is 42 here, and
// VerseIndex(kJohn, 2, 15) is John 3:16, as the list test asserts.
constexpr u16 kJohn = 42;

// A copy of one ribbon's id, verse and name, held by value so that it outlasts the database
// StoredRibbons reads it from.
struct StoredRibbon {
    u32 id;
    u16 verse;
    std::string name;
    // Lets a whole vector be compared in one expectation, so that order, id, verse and name are
    // checked together.
    bool operator==(const StoredRibbon&) const = default;
};

class RibbonFormsTest : public AnnotationTest {
protected:
    // The base class goes first, since app and the versification used below must exist before
    // john316 can be worked out.
    void SetUp() override
    {
        AnnotationTest::SetUp();
        InstallTestBible(*app, root);
        john316 = app->GetVersification()->VerseIndex(kJohn, 2, 15);
    }

    // Puts one ribbon at the end of the test's setup: the id travels as the record's four data
    // bytes, and an empty name means the ribbon has none of its own. The commit matters because
    // StoredRibbons looks at the file, not at the live list.
    void AddRibbon(u32 id, u16 verse, const char* name)
    {
        LocationRecord* ribbon = LocationRecord::Create(kLocationRibbon, verse, sizeof id, &id, name);
        ASSERT_TRUE(Refs().GetRibbons()->Add(ribbon));
        LocationRecord::Free(ribbon);
        CommitReferences(Refs());
    }

    // The ribbon record as the file holds it, in stored order.
    std::vector<StoredRibbon> StoredRibbons()
    {
        std::vector<StoredRibbon> ribbons;
        char path[260] = {};
        // Only the path is wanted, so the other outputs are null. The database is then opened a
        // second time by that path, which shows what was really stored and not what the form holds
        // in memory.
        EXPECT_EQ(DmOpenDatabaseInfo(Refs().Database(), path, nullptr, nullptr, nullptr, nullptr), errNone);
        DmOpenRef db = DmOpenDatabase(0, path, dmModeReadOnly);
        EXPECT_NE(db, nullptr);
        if (!db)
            return ribbons;
        {
            // The inner block ends the list's life before the database under it is closed.
            CRibbonList list(db, 1);
            // A null argument asks for the first item, and each item then leads to the next until
            // null ends the walk.
            for (LocationRecord* r = list.NextItem(nullptr); r; r = list.NextItem(r))
                ribbons.push_back({RibbonIdOf(r), r->Value(), r->Text()});
        }
        DmCloseDatabase(db);
        return ribbons;
    }

    // Taken from the live list, because StoredRibbon carries no mark of which ribbon is current.
    u32 CurrentId() { return RibbonIdOf(Refs().GetRibbons()->GetCurrent()); }

    std::string Reference(u16 verse) { return VerseReference(*app, verse); }

    u16 john316 = 0;
};

// Both ribbons lie on the same verse, so the different row texts can only come from one having a
// name and the other none. The form opens with row 0 selected, so the first tap on row 1 moves the
// selection and the second closes the form with id 7.
TEST_F(RibbonFormsTest, ListShowsNamesOrTheirPlaceAndASecondTapGoesToTheRibbon)
{
    AddRibbon(5, john316, "");
    AddRibbon(7, john316, "Morning");
    ASSERT_EQ(Reference(john316), "John 3:16");
    CRibbonListFormPpc form(*app, *app);
    // Set by the second step. Had the first tap already closed the form, that step's expectations
    // would be skipped without a word, and this flag turns that into a failure.
    bool secondTap = false;
    const u16 result = RunModalSteps(form, {
        [&] {
            ASSERT_EQ(form.Entries().Count(), 2);
            EXPECT_EQ(form.Entries()[0].text, "Ribbon at John 3:16");
            EXPECT_EQ(form.Entries()[1].text, "Morning");
            EXPECT_EQ(form.SelectedRow(), 0);
            TapRow(form, kRibbonList, 1);
        },
        [&] {
            secondTap = true;
            EXPECT_EQ(form.SelectedRow(), 1) << "the first tap only selected";
            EXPECT_EQ(form.m_nChosenRibbonId, 0u);
            TapRow(form, kRibbonList, 1);
        },
    });
    EXPECT_TRUE(secondTap);
    EXPECT_EQ(result, kRibbonGoTo);
    EXPECT_EQ(form.m_nChosenRibbonId, 7u);
}

// The button row stands above the menu bar, where it can be seen and tapped.
TEST_F(RibbonFormsTest, TheButtonRowStandsAboveTheMenuBar)
{
    CRibbonListFormPpc form(*app, *app);
    RunModalSteps(form, {
        [&] {
            HWND bar = GetDlgItem(form.GetSafeHwnd(), kMenuBarWindowID);
            ASSERT_NE(bar, nullptr);
            ASSERT_TRUE(IsWindowVisible(bar));
            RECT barRect{};
            GetWindowRect(bar, &barRect);
            for (u16 id : {kRibbonBack, kRibbonGoTo, kRibbonEdit, kRibbonDelete}) {
                RECT button{};
                GetWindowRect(GetDlgItem(form.GetSafeHwnd(), id), &button);
                // The rectangle starts as all zeros, which would pass the comparison with the menu
                // bar below. Asking for a real height first rules out a button that was not found
                // or has no size.
                EXPECT_GT(button.bottom, button.top) << id;
                // A window rectangle's bottom edge lies just outside it, so a button may touch the
                // bar without covering it.
                EXPECT_LE(button.bottom, barRect.top) << id;
            }
        },
        [&] { Press(form, kRibbonBack); },
    });
}

TEST_F(RibbonFormsTest, WithNoRibbonsGoToEditAndDeleteDoNothing)
{
    CRibbonListFormPpc form(*app, *app);
    const u16 result = RunModalSteps(form, {
        [&] {
            // With no rows there is no selection, which the form reports as -1.
            EXPECT_EQ(form.SelectedRow(), -1);
            for (u16 id : {kRibbonGoTo, kRibbonEdit, kRibbonDelete})
                Press(form, id);
            EXPECT_EQ(app->FindOpenForm(kRibbonEditFormID), nullptr);
        },
        [&] { Press(form, kRibbonBack); },
    });
    // Go To was pressed earlier with nothing selected. Getting the Back result shows that the form
    // stayed open until the second step.
    EXPECT_EQ(result, kRibbonBack);
    EXPECT_TRUE(StoredRibbons().empty());
}

// The edited ribbon stays in its place with its id; only a name of its own is stored.
TEST_F(RibbonFormsTest, EditStoresOnlyANameOfItsOwnCutTo64AndKeepsOrderAndId)
{
    // The text typed into the name field and the name expected in the file afterwards.
    struct Case {
        std::string typed;
        std::string stored;
    };
    // Six characters more than the limit of 64, so the stored name must be the first 64.
    const std::string seventy(70, 'n');
    const std::vector<Case> cases = {
        {"Evening", "Evening"},
        {"Ribbon at John 3:16", ""},  // the default shown name is no name
        {"", ""},
        {seventy, seventy.substr(0, 64)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // The cases share one database, so each starts from an empty list and sets up the same
        // three ribbons.
        Refs().GetRibbons()->RemoveAll();
        AddRibbon(11, john316 - 1, "first");
        AddRibbon(22, john316, "Old name");
        AddRibbon(33, john316 + 1, "");
        // The current ribbon is deliberately not the one edited: 22 changes while 33 must stay
        // current.
        Refs().GetRibbons()->SetCurrent(Refs().GetRibbons()->FindById(33));
        CRibbonListFormPpc form(*app, *app);
        RunModalSteps(form, {
            [&] {
                // One tap on a row that was not selected only selects it, so Edit then works on
                // ribbon 22.
                TapRow(form, kRibbonList, 1);
                Press(form, kRibbonEdit);
            },
            [&] {
                CPALForm& edit = Form(kRibbonEditFormID);
                Type(edit, kRibbonEditName, c.typed);
                Press(edit, kRibbonEditOK);
            },
            [&] { Press(form, kRibbonBack); },
        });
        // Adding to a u16 gives an int, which braces would refuse to narrow, hence the casts. The
        // neighbours 11 and 33 are listed too, so a ribbon that moved or was rewritten would show.
        const std::vector<StoredRibbon> expected = {
            {11, u16(john316 - 1), "first"}, {22, john316, c.stored}, {33, u16(john316 + 1), ""}};
        EXPECT_EQ(StoredRibbons(), expected);
        EXPECT_EQ(CurrentId(), 33u) << "the current ribbon stays current";
    }
}

TEST_F(RibbonFormsTest, OkWithoutAChangeOrCancelStoresNothing)
{
    AddRibbon(22, john316, "");
    // Both buttons run against the same ribbon without a reset, since neither is expected to
    // change it. With OK the name field still shows the default text, which must not be stored as
    // a name.
    for (u16 button : {kRibbonEditOK, kRibbonEditCancel}) {
        SCOPED_TRACE(button);
        CRibbonListFormPpc form(*app, *app);
        RunModalSteps(form, {
            [&] { Press(form, kRibbonEdit); },
            [&] {
                CPALForm& edit = Form(kRibbonEditFormID);
                // Cancel needs something to throw away, so a name is typed first. OK is pressed on
                // an untouched field.
                if (button == kRibbonEditCancel)
                    Type(edit, kRibbonEditName, "not kept");
                Press(edit, button);
            },
            [&] { Press(form, kRibbonBack); },
        });
        EXPECT_EQ(StoredRibbons(), (std::vector<StoredRibbon>{{22, john316, ""}}));
    }
}

// A ribbon without a name keeps none when moved: its shown name follows its new place.
TEST_F(RibbonFormsTest, MovingANamelessRibbonThroughTheVerseSelectorKeepsItNameless)
{
    AddRibbon(22, john316, "");
    // Chapter index 3 and verse index 0 are John 4:1.
    const u16 john41 = app->GetVersification()->VerseIndex(kJohn, 3, 0);
    CRibbonListFormPpc form(*app, *app);
    RunModalSteps(form, {
        [&] { Press(form, kRibbonEdit); },
        [&] { Press(Form(kRibbonEditFormID), kRibbonEditPlace); },
        [&] {
            auto& selector = static_cast<CVerseSelectorForm&>(Form(kVerseSelectorFormID));
            // The selector has to open at the ribbon's own verse. Setting its verse field below
            // stands for picking another one by hand.
            EXPECT_EQ(selector.verse, john316);
            selector.verse = john41;
            Press(selector, kSelectorOkID);
        },
        [&] {
            CPALForm& edit = Form(kRibbonEditFormID);
            // The ribbon had no name, so the text in the field is worked out again from the new
            // verse as soon as the selector closes, before OK stores anything.
            EXPECT_EQ(FieldText(edit, kRibbonEditName), "Ribbon at John 4:1");
            Press(edit, kRibbonEditOK);
        },
        [&] {
            EXPECT_EQ(form.Entries()[0].text, "Ribbon at John 4:1");
            Press(form, kRibbonBack);
        },
    });
    EXPECT_EQ(StoredRibbons(), (std::vector<StoredRibbon>{{22, john41, ""}}));
}

TEST_F(RibbonFormsTest, DeletingTheCurrentRibbonLeavesNoneCurrentAndAnotherKeepsIt)
{
    // Ribbon 11 is current in both cases. Deleting row 0 removes it and leaves none current;
    // deleting row 1 removes 22 and 11 stays current.
    struct Case {
        i16 row;
        u32 currentAfter;  // 0: none
    };
    for (const Case c : {Case{0, 0}, Case{1, 11}}) {
        SCOPED_TRACE(c.row);
        Refs().GetRibbons()->RemoveAll();
        AddRibbon(11, john316, "a");
        AddRibbon(22, john316, "b");
        Refs().GetRibbons()->SetCurrent(Refs().GetRibbons()->FindById(11));
        CRibbonListFormPpc form(*app, *app);
        RunModalSteps(form, {
            [&] {
                TapRow(form, kRibbonList, c.row);
                Press(form, kRibbonDelete);
                // The row goes at once, while the form is still open.
                EXPECT_EQ(form.Entries().Count(), 1);
            },
            [&] { Press(form, kRibbonBack); },
        });
        const std::vector<StoredRibbon> stored = StoredRibbons();
        ASSERT_EQ(stored.size(), 1u);
        EXPECT_EQ(stored[0].id, c.row == 0 ? 22u : 11u);
        // Compares only whether there is a current ribbon; its id is looked at below, and only
        // when one is expected.
        EXPECT_EQ(Refs().GetRibbons()->GetCurrent() != nullptr, c.currentAfter != 0);
        if (c.currentAfter) {
            EXPECT_EQ(CurrentId(), c.currentAfter);
        }
    }
}

TEST_F(RibbonFormsTest, RibbonMarksGoToShowsTheChosenRibbon)
{
    AddRibbon(5, john316, "");
    AddRibbon(7, john316 + 3, "Later");
    // Any form of another id: the steps find the ribbons form by its id.
    CSortBookmarksForm watchdogOwner(*app);
    // The command opens the ribbons form itself, so it is passed as the last argument and the
    // steps act on the form while the command is still running.
    RunSteps(watchdogOwner,
             {[&] {
                 CPALForm& list = Form(kRibbonListFormID);
                 TapRow(list, kRibbonList, 1);
                 Press(list, kRibbonGoTo);
             }},
             [&] { RibbonMarksCommand(*app); });
    // Choosing a ribbon has two effects: it becomes the current one in the list, and the history's
    // current item becomes a ribbon record carrying the same id.
    EXPECT_EQ(CurrentId(), 7u);
    const LocationRecord* shown = Refs().GetHistory()->GetCurrent();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->Kind(), kLocationRibbon);
    EXPECT_EQ(RibbonIdOf(shown), 7u);
}

// Back from the ribbons form while a ribbon is shown: the history item follows its ribbon's
// new place, or goes when its ribbon was deleted.
TEST_F(RibbonFormsTest, RibbonMarksBackMovesOrErasesTheShownRibbonsHistoryItem)
{
    // Delete should leave the earlier Bible position as the current history item. Edit should
    // leave the ribbon's item, moved to the new verse.
    struct Case {
        u16 button;  // pressed in the ribbons form before Back
        u16 kindAfter;
    };
    for (const Case c : {Case{kRibbonDelete, kLocationBiblePosition}, Case{kRibbonEdit, kLocationRibbon}}) {
        SCOPED_TRACE(c.button);
        Refs().GetRibbons()->RemoveAll();
        AddRibbon(5, john316, "");
        // An ordinary position lies beneath the ribbon's item, five verses earlier, so that there
        // is something to fall back to when that item is erased.
        LocationRecord* before = LocationRecord::Create(kLocationBiblePosition, john316 - 5, 0, nullptr, "");
        Refs().GetHistory()->Push(before);
        LocationRecord::Free(before);
        const u32 id = 5;
        // Carries the same id as the ribbon added above, which is what ties the history item to
        // it.
        LocationRecord* shown = LocationRecord::Create(kLocationRibbon, john316, sizeof id, &id, "");
        Refs().GetHistory()->Push(shown);
        LocationRecord::Free(shown);
        // The ribbon is moved one verse on by hand, as the edit form's place button would.
        LocationRecord* stored = Refs().GetRibbons()->FindById(id);
        // The same id one verse further on. It is created in both cases though only the edit case
        // uses it, so it is freed after the steps whatever the case.
        LocationRecord* moved = LocationRecord::Create(kLocationRibbon, john316 + 1, sizeof id, &id, "");
        CSortBookmarksForm watchdogOwner(*app);
        RunSteps(watchdogOwner,
                 {[&] {
                      CPALForm& list = Form(kRibbonListFormID);
                      if (c.button == kRibbonEdit)
                          ASSERT_TRUE(Refs().GetRibbons()->Replace(stored, moved));
                      else
                          Press(list, kRibbonDelete);
                      Press(list, kRibbonBack);
                  }},
                 [&] { RibbonMarksCommand(*app); });
        LocationRecord::Free(moved);
        const LocationRecord* current = Refs().GetHistory()->GetCurrent();
        ASSERT_NE(current, nullptr);
        EXPECT_EQ(current->Kind(), c.kindAfter);
        // One verse on when moved, and five verses back when the ribbon and its item are gone.
        EXPECT_EQ(current->Value(), c.button == kRibbonEdit ? john316 + 1 : john316 - 5);
    }
}

// Ids drawn in one second all differ, none is the reading ribbon's 0, and the search ends.
TEST_F(RibbonFormsTest, NewRibbonIdsAreNeverZeroNorTaken)
{
    CRibbonList& ribbons = *Refs().GetRibbons();
    // Each id is added to the list after its checks, so every later draw has one more taken id to
    // avoid.
    for (int i = 0; i < 300; ++i) {
        const u32 id = NewRibbonId(ribbons);
        ASSERT_NE(id, 0u);
        ASSERT_EQ(ribbons.FindById(id), nullptr);
        LocationRecord* ribbon = LocationRecord::Create(kLocationRibbon, 1, sizeof id, &id, "");
        ASSERT_TRUE(ribbons.Add(ribbon));
        LocationRecord::Free(ribbon);
    }
    // Shows that the list began empty and kept all 300 ribbons.
    EXPECT_EQ(ribbons.ItemCount(), 300);
}

}  // namespace
