// The Bookmark Options form with its edit and sort forms, and the bookmark changes under
// failing allocations, over a references database whose file is read back after each step.
#include <algorithm>

#include "AnnotationTest.h"
#include "PAL/system/MemBlock.h"
#include "content/userdata/ReferencesDatabase.h"
#include "reader/annotations/BookmarkEditForm.h"
#include "reader/annotations/BookmarkOptionsForm.h"
#include "reader/annotations/ReferenceChanges.h"
#include "reader/annotations/SortBookmarksForm.h"

namespace {

using Texts = std::vector<std::string>;

// Runs the bookmark forms step by step and compares the references file after each change. SetUp
// adds "Psalms" and "Gospels" behind "General", so first is 1 and second is 2, and fills "Psalms"
// with the titles b, a, c at the verses 98, 97, 99. That order is neither by name nor by verse, so
// a sort shows. In the form tests RunModalSteps keeps the options form running while its steps
// tap, and a step finds the edit or sort form by its id. The last two tests use no form: they call
// the change and sort functions with allocations made to fail.
class BookmarkOptionsTest : public AnnotationTest {
protected:
    void SetUp() override
    {
        AnnotationTest::SetUp();
        first = AddCategory("Psalms");
        second = AddCategory("Gospels");
        for (const char* title : {"b", "a", "c"})
            AddRange(first, static_cast<u16>(title[0]), title);
        app->Prefs().currentCategory = first;
    }
    u16 first = 0, second = 0;
};

TEST_F(BookmarkOptionsTest, ThePopupListsCategoriesByNameAfterTheTwoFixedRows)
{
    CBookmarkOptionsFormPpc form(*app);
    RunModalSteps(form, {
        [&] {
            const EntryList& rows = form.Categories();
            // Two fixed rows and three categories. "Psalms" was added before "Gospels" but stands
            // after it, as the rows go by name.
            ASSERT_EQ(rows.Count(), 5);
            EXPECT_EQ(rows[0].text, "Edit Categories...");
            EXPECT_EQ(rows[1].text, "General - All");
            EXPECT_EQ(rows[2].text, "General");
            EXPECT_EQ(rows[3].text, "Gospels");
            EXPECT_EQ(rows[4].text, "Psalms");
            // The items keep their stored order, so "b" comes first although "a" sorts before it.
            ASSERT_EQ(form.Items().Count(), 3);
            EXPECT_EQ(form.Items()[0].text, "b");
            // Back ends the modal run; without it the form would stay open after its last step.
            Press(form, kBookmarkBack);
        },
    });
}

TEST_F(BookmarkOptionsTest, EditOfTheNoteKeepsThePlaceAndAMoveAppends)
{
    CBookmarkOptionsFormPpc form(*app);
    RunModalSteps(form, {
        [&] {
            // Row 1 is "a". The row opened with is 2, so this tap selects and does not yet go to
            // the place.
            TapRow(form, kBookmarkList, 1);
            Press(form, kBookmarkEdit);
        },
        [&] {
            CPALForm& edit = Form(kBookmarkEditFormID);
            SetText(edit, kBookmarkEditNote, "my note");
            Press(edit, kBookmarkEditOK);
        },
        [&] {
            // The note is stored behind the title after a newline, and the item keeps its position
            // between "b" and "c".
            EXPECT_EQ(StoredTexts(first), (Texts{"b", "a\nmy note", "c"}));
            EXPECT_EQ(form.SelectedRow(), 1) << "the edited item stays selected";
            TapRow(form, kBookmarkList, 0);
            Press(form, kBookmarkEdit);
        },
        [&] {
            CPALForm& edit = Form(kBookmarkEditFormID);
            // The category index serves as row number: this combo lists categories in stored
            // order, where "Gospels" is 2, and not by name as the popup does.
            ChooseComboRow(edit, kBookmarkEditCategory, kBookmarkEditCategoryEvent, second);
            Press(edit, kBookmarkEditOK);
        },
        [&] {
            // A move takes the item out of one category and puts it into the other, so both are
            // checked.
            EXPECT_EQ(StoredTexts(first), (Texts{"a\nmy note", "c"}));
            EXPECT_EQ(StoredTexts(second), (Texts{"b"}));
            Press(form, kBookmarkBack);
        },
    });
}

TEST_F(BookmarkOptionsTest, DeleteGoToAndTheSecondTap)
{
    CBookmarkOptionsFormPpc form(*app);
    bool secondTap = false;
    const u16 result = RunModalSteps(form, {
        [&] {
            // Opening selects the third item, "c", without a tap.
            EXPECT_EQ(form.SelectedRow(), 2) << "the browsing cursor, the item added last";
            TapRow(form, kBookmarkList, 0);
            Press(form, kBookmarkDelete);
        },
        [&] {
            EXPECT_EQ(StoredTexts(first), (Texts{"a", "c"}));
            // The cursor stays on "c", which went from row 2 to row 1 when "b" was removed.
            EXPECT_EQ(form.SelectedRow(), 1) << "still the browsing cursor's row";
            TapRow(form, kBookmarkList, 0);
        },
        [&] {
            secondTap = true;
            EXPECT_EQ(form.SelectedRow(), 0) << "the first tap only selected";
            // Row 0 is selected by now, so this second tap acts as Go To and ends the form; no
            // button is pressed.
            TapRow(form, kBookmarkList, 0);
        },
    });
    EXPECT_TRUE(secondTap);
    EXPECT_EQ(result, kBookmarkGoTo);
    EXPECT_EQ(form.m_nChosenCategory, first);
    // Stops here on null, as the next line reads the item's text.
    ASSERT_NE(form.m_pChosenItem, nullptr);
    EXPECT_STREQ(form.m_pChosenItem->Text(), "a");
}

TEST_F(BookmarkOptionsTest, EveryButtonButBackSaysWhenThereIsNothing)
{
    // "Gospels" is still empty, which is what makes the four buttons complain.
    app->Prefs().currentCategory = second;
    AnswerAlerts(0);
    CBookmarkOptionsFormPpc form(*app);
    RunModalSteps(form, {
        [&] {
            // Pressed one after another in a single step: the hook answers an alert before the
            // next press, so four alerts must have been collected.
            for (u16 button : {kBookmarkGoTo, kBookmarkEdit, kBookmarkDelete, kBookmarkSort})
                Press(form, button);
        },
        [&] { Press(form, kBookmarkBack); },
    });
    ASSERT_EQ(alerts.size(), 4u);
    for (const std::string& alert : alerts)
        EXPECT_NE(alert.find("in this category"), std::string::npos) << alert;
}

// A category of another Bible: the popup refuses it and keeps the current one, and its items
// cannot be opened from the list of every category.
TEST_F(BookmarkOptionsTest, ACategoryOfAnotherBibleCannotBeChosenNorItsItemsOpened)
{
    CategoryHeader bound = DefaultCategoryHeader();
    bound.bibleType = 0x5A5A5A42;  // 'ZZZB', a Bible this device does not read
    const u16 other = AddCategory("Other", bound);
    AddRange(other, 5, "x");
    AnswerAlerts(0);
    CBookmarkOptionsFormPpc form(*app);
    RunModalSteps(form, {
        [&] {
            const EntryList& rows = form.Categories();
            // The row is searched by its text, since its place depends on how the names sort; -1
            // means not found and stops the step.
            i16 otherRow = -1;
            for (i16 row = 0; row < i16(rows.Count()); ++row)
                if (rows[row].text == std::string("Other"))
                    otherRow = row;
            ASSERT_GE(otherRow, 0);
            // Choosing the row has to raise the alert and change nothing; the next step checks
            // both.
            ChooseComboRow(form, kBookmarkPopup, kBookmarkPopupEvent, otherRow);
        },
        [&] {
            ASSERT_EQ(alerts.size(), 1u);
            EXPECT_NE(alerts[0].find("Adding a bookmark in this category is not possible"), std::string::npos)
                << alerts[0];
            EXPECT_EQ(app->Prefs().currentCategory, first);
            EXPECT_EQ(form.Items().Count(), 3) << "still the current category's items";
            // The list over all categories does show the items of the other Bible, which is how
            // "x" can be selected at all.
            ChooseComboRow(form, kBookmarkPopup, kBookmarkPopupEvent, 1);  // "General - All"
        },
        [&] {
            i16 xRow = -1;
            for (i16 row = 0; row < i16(form.Items().Count()); ++row)
                if (form.Items()[row].text == std::string("x"))
                    xRow = row;
            ASSERT_GE(xRow, 0);
            TapRow(form, kBookmarkList, xRow);
        },
        [&] {
            // Unless that tap was already the second one, which is Go To.
            if (alerts.size() == 1)
                Press(form, kBookmarkGoTo);
        },
        [&] {
            EXPECT_GT(alerts.size(), 1u);
            // Starts at 1, as alerts[0] is the popup's refusal from the earlier step.
            for (std::size_t i = 1; i < alerts.size(); ++i)
                EXPECT_NE(alerts[i].find("The selected bookmark is not for"), std::string::npos) << alerts[i];
            // A refused Go To leaves no chosen item, and the form is still open for Back.
            EXPECT_EQ(form.m_pChosenItem, nullptr);
            Press(form, kBookmarkBack);
        },
    });
}

// An item moved by the edit form between a Bible's category and a common one: refused either
// way, the popup back on the item's category and the item where it was.
TEST_F(BookmarkOptionsTest, TheEditFormKeepsItemsInCategoriesOfTheirOwnBible)
{
    CategoryHeader bound = DefaultCategoryHeader();
    bound.bibleType = 0x5A5A5A42;
    const u16 other = AddCategory("Other", bound);
    AddRange(other, 5, "x");
    // Both directions are needed, as they are refused with different texts. In the first case the
    // item is the unbound "b", in the second the bound "x".
    const struct {
        u16 from, to;
        const char* alert;
    } cases[] = {
        {first, other, "The selected category is specified for"},       // common to bound: 1035
        {other, second, "The selected category is not specified for"},  // bound to common: 1037
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.alert);
        // Emptied for each case, so the count of one alert below speaks of this case alone.
        alerts.clear();
        AnswerAlerts(0);
        app->Prefs().currentCategory = c.from;
        // Taken from the file before the form opens, to be compared after OK.
        const Texts before = StoredTexts(c.from);
        CBookmarkOptionsFormPpc form(*app);
        RunModalSteps(form, {
            [&] {
                // A tap on the row already selected would be Go To.
                if (form.SelectedRow() != 0)
                    TapRow(form, kBookmarkList, 0);
                Press(form, kBookmarkEdit);
            },
            [&] {
                CPALForm& edit = Form(kBookmarkEditFormID);
                ChooseComboRow(edit, kBookmarkEditCategory, kBookmarkEditCategoryEvent, c.to);
                EXPECT_EQ(alerts.size(), 1u);
                for (const std::string& alert : alerts)
                    EXPECT_NE(alert.find(c.alert), std::string::npos) << alert;
                // Rows are category indices in this combo, so the old selection is the row c.from.
                EXPECT_EQ(SendMessageW(edit.GetDlgItem(kBookmarkEditCategory), CB_GETCURSEL, 0, 0), c.from);
                // OK is pressed although the move was refused: the form then has to save the item
                // where it already is.
                Press(edit, kBookmarkEditOK);
            },
            [&] { Press(form, kBookmarkBack); },
        });
        EXPECT_EQ(StoredTexts(c.from), before);
    }
}

TEST_F(BookmarkOptionsTest, SortByNameThroughTheSortFormIsStableAndWritten)
{
    // SetUp already stored "a" at verse 'a', and an identical record is not stored twice. The next
    // call is the one that adds an item, so four are expected below and not five.
    AddRange(first, 'a', "a");
    AddRange(first, 1, "a");  // the same title on another verse: kept after the first "a"
    CBookmarkOptionsFormPpc form(*app);
    RunModalSteps(form, {
        [&] { Press(form, kBookmarkSort); },
        [&] {
            CPALForm& sort = Form(kSortBookmarksFormID);
            // BM_SETCHECK does not clear the other button of a group, so both are set by hand.
            SendMessageW(sort.GetDlgItem(kSortByVerse), BM_SETCHECK, BST_UNCHECKED, 0);
            SendMessageW(sort.GetDlgItem(kSortByName), BM_SETCHECK, BST_CHECKED, 0);
            Press(sort, kSortOK);
        },
        [&] {
            EXPECT_EQ(StoredTexts(first), (Texts{"a", "a", "b", "c"}));
            std::vector<StoredRecord> stored = Stored();
            EXPECT_EQ(stored[first].kinds.size(), 4u);
            Press(form, kBookmarkBack);
        },
    });
    // The two "a" kept their order: verse 'a' before verse 1.
    CBookmarkCategory* record = Refs().GetCategory(first);
    LocationRecord* item = record->NextItem(nullptr);
    // Equal titles cannot tell the two items apart, so their verses do: 97 was stored before 1. A
    // sort that used the verse to break ties would swap them.
    EXPECT_EQ(item->Value(), 'a');
    EXPECT_EQ(record->NextItem(item)->Value(), 1);
}

TEST_F(BookmarkOptionsTest, SortByVerseThroughTheSortFormOrdersByPlace)
{
    // "z" would be last by name and was last in stored order, so finding it first proves the sort
    // went by verse.
    AddRange(first, 2, "z");  // the lowest verse, added last
    CBookmarkOptionsFormPpc form(*app);
    RunModalSteps(form, {
        [&] { Press(form, kBookmarkSort); },
        [&] {
            CPALForm& sort = Form(kSortBookmarksFormID);
            SendMessageW(sort.GetDlgItem(kSortByName), BM_SETCHECK, BST_UNCHECKED, 0);
            SendMessageW(sort.GetDlgItem(kSortByVerse), BM_SETCHECK, BST_CHECKED, 0);
            Press(sort, kSortOK);
        },
        [&] {
            // Verses 2, 'a', 'b', 'c' in that order, whatever the titles.
            EXPECT_EQ(StoredTexts(first), (Texts{"z", "a", "b", "c"}));
            // The form's own list must show the new order too, not just the file.
            ASSERT_EQ(form.Items().Count(), 4);
            EXPECT_EQ(form.Items()[0].text, "z");
            Press(form, kBookmarkBack);
        },
    });
}

// Every allocation of a move and of a rewrite fails in turn: the bookmark is then where and
// as it was, or (once the change went through) in its new place, never lost nor doubled.
TEST_F(BookmarkOptionsTest, AFailingAllocationAtAnyStepOfAChangeLosesNothing)
{
    struct Case {
        const char* name;
        bool move;
        const char* text;
    };
    // A null text moves the item and keeps its title; equal source and target rewrite it in place.
    for (const Case c : {Case{"move", true, nullptr}, Case{"rewrite", false, "a\nnote"},
                         Case{"move and rewrite", true, "a\nnote"}}) {
        SCOPED_TRACE(c.name);
        const u16 target = c.move ? second : first;
        bool done = false;
        // Fails the first allocation, then the second, and so on, until the change succeeds. The
        // limit of 200 ends the loop if it never does, and the assertion after it reports that.
        for (int nth = 1; !done && nth < 200; ++nth) {
            SCOPED_TRACE(nth);
            // Record and item are fetched afresh in each pass, so that no pointer from before a
            // failed change is used.
            CBookmarkCategory* record = Refs().GetCategory(first);
            LocationRecord* item = record->NextItem(record->NextItem(nullptr));  // "a"
            ASSERT_STREQ(item->Text(), "a");
            FailMemBlockNewForTest(nth);
            done = ChangeBookmark(Refs(), first, item, target, c.text);
            // Disarmed at once, so that the commit and the reading of the file run with normal
            // allocations.
            FailMemBlockNewForTest(0);
            CommitReferences(Refs());
            const Texts before = StoredTexts(first), moved = StoredTexts(second);
            const std::string now = c.text ? c.text : "a";
            if (!done) {
                // A failed change must leave the list whole and in order, with no copy in the
                // target.
                EXPECT_EQ(before, (Texts{"b", "a", "c"}));
                EXPECT_TRUE(moved.empty());
            } else if (c.move) {
                EXPECT_EQ(before, (Texts{"b", "c"}));
                EXPECT_EQ(moved, (Texts{now}));
            } else {
                EXPECT_EQ(before, (Texts{"b", now, "c"}));
            }
        }
        ASSERT_TRUE(done);
        // Back as it was for the next case.
        CBookmarkCategory* record = Refs().GetCategory(target);
        // A moved item is alone in "Gospels"; a rewritten one is still the second of "Psalms".
        LocationRecord* changed = c.move ? record->NextItem(nullptr) : record->NextItem(record->NextItem(nullptr));
        // Restores the title as well as the place, since the text may carry the note by now.
        ASSERT_TRUE(ChangeBookmark(Refs(), target, changed, first, "a"));
        if (c.move) {
            // The move back appended it: put "c" behind it again.
            CBookmarkCategory* head = Refs().GetCategory(first);
            LocationRecord* cItem = head->NextItem(head->NextItem(nullptr));
            // After the move back the order is b, c, a. Sending "c" to "Gospels" and back appends
            // it again, which gives b, a, c.
            ASSERT_TRUE(ChangeBookmark(Refs(), first, cItem, second, nullptr));
            cItem = Refs().GetCategory(second)->NextItem(nullptr);
            ASSERT_TRUE(ChangeBookmark(Refs(), second, cItem, first, nullptr));
        }
        // The next case picks "a" as the second item, so a wrong order has to stop the test here.
        ASSERT_EQ(StoredTexts(first), (Texts{"b", "a", "c"}));
    }
}

// A sort whose allocations fail in turn keeps every item; a finished one has each item once.
TEST_F(BookmarkOptionsTest, AnInterruptedSortKeepsEveryItem)
{
    bool sorted = false;
    // Failing later allocations in turn interrupts the sort at different points. Each pass
    // continues from the order the previous one left, as nothing is restored in between.
    for (int nth = 1; !sorted && nth < 400; ++nth) {
        SCOPED_TRACE(nth);
        FailMemBlockNewForTest(nth);
        sorted = Refs().SortByTitle(first, nullptr, nullptr);
        FailMemBlockNewForTest(0);
        // Written out after failed passes too, so that the file shows what an interrupted sort
        // leaves behind.
        ASSERT_EQ(Refs().WriteBack(), errNone);
        Texts texts = StoredTexts(first);
        EXPECT_EQ(texts.size(), 3u);
        // An interrupted sort may leave the items in a different order, so a sorted copy is
        // compared: it shows a lost or doubled title whatever the order.
        std::sort(texts.begin(), texts.end());
        EXPECT_EQ(texts, (Texts{"a", "b", "c"}));
        // "General", "Psalms" and "Gospels": an interrupted sort must not leave an additional
        // category behind.
        EXPECT_EQ(Refs().GetCategoryCount(), 3);
    }
    EXPECT_TRUE(sorted);
    // Read anew from the file and not sorted by the test, so here the order itself is checked.
    EXPECT_EQ(StoredTexts(first), (Texts{"a", "b", "c"}));
}

}  // namespace
