// The categories form, Edit Category, Choose Category and the tap-mode form, run modally over
// a references database whose file is read back after each step.

#include "AnnotationTest.h"
#include "PAL/ApplicationLib/ControlShims.h"
#include "PAL/ApplicationLib/FormFunctions.h"
#include "PAL/ApplicationLib/ModalFormTesting.h"
#include "TestPictures.h"
#include "content/userdata/ReaderPrefs.h"
#include "content/userdata/ReferencesDatabase.h"
#include "host/display/Snapshot.h"
#include "host/gdi/Surface.h"
#include "reader/annotations/CategoriesForm.h"
#include "reader/annotations/ChooseCategoryForm.h"
#include "reader/annotations/EditCategoryForm.h"
#include "reader/annotations/EditMorphologyRuleStyle.h"
#include "reader/annotations/HighlightModeForm.h"

namespace {

// Controls of the form opened as kEditCategoryFormID. The underline combo passes its own number to
// ChooseComboRow twice, as control and as event.
constexpr u16 kNameField = 3206;
constexpr u16 kTextCheck = 3211;
constexpr u16 kBackCheck = 3212;
constexpr u16 kUnderlineCombo = 3207;

using CategoriesFormTest = AnnotationTest;

// Each lambda is one step of a modal run. A press that opens another form is answered in the next
// step, where Form() finds that form by its id; once it closes, the step after that is back on the
// first form.
TEST_F(CategoriesFormTest, NewWritesAFreshHeaderAndBecomesTheLastRowAndTheCurrentCategory)
{
    // Category numbers follow record numbers here: General is record 0, "Older" becomes 1 and the
    // new category 2.
    AddCategory("Older");
    CBookmarkCategoriesFormPpc form(*app);
    const u16 result = RunModalSteps(form, {
        [&] { Press(form, kCategoriesNew); },
        [&] {
            CPALForm& edit = Form(kEditCategoryFormID);
            EXPECT_EQ(CtlGetValue(edit.GetDlgItem(kBackCheck)), 1) << "a new category starts with a background";
            EXPECT_EQ(CtlGetValue(edit.GetDlgItem(kTextCheck)), 0);
            SetText(edit, kNameField, "Psalms");
            ChooseComboRow(edit, kUnderlineCombo, kUnderlineCombo, 2);
            Press(edit, kEditCategoryOK);
        },
        [&] {
            const std::vector<StoredRecord> stored = Stored();
            // General, "Older" and the new one. The file is read while the categories form is
            // still open, so the new category must have been written by the OK of the edit form
            // and not by Back.
            ASSERT_EQ(stored.size(), 3u);
            EXPECT_EQ(stored[2].name, "Psalms");
            const CategoryHeader& h = stored[2].header;
            // The unary plus turns each field into a plain promoted value, so EXPECT_EQ prints a
            // number and takes no reference to the field itself.
            EXPECT_EQ(+h.underlineStyle, 2);
            EXPECT_EQ(+h.reserved1, 0);
            EXPECT_EQ(+h.highlighting, 1);
            EXPECT_EQ(+h.textColour, kNoColour);
            EXPECT_EQ(+h.backgroundColour, kNewCategoryBackground) << "the light background a new category starts with";
            EXPECT_EQ(+h.underlineColour, 0u) << "a style without a colour underlines in black";
            EXPECT_EQ(+h.bibleType, 0u);
            EXPECT_EQ(+h.flags, 0);
            EXPECT_EQ(+h.reserved2, 0);
            // Without links in either direction the category consists of this one record.
            EXPECT_EQ(+h.head, kNoCategory);
            EXPECT_EQ(+h.next, kNoCategory);
            EXPECT_EQ(app->Prefs().currentCategory, 2);
            // The list leaves General out, so a category's row is its number less one: category 2
            // stands in row 1.
            EXPECT_EQ(form.SelectedRow(), 1);
            Press(form, kCategoriesBack);
        },
    });
    EXPECT_EQ(result, kCategoriesBack);
}

TEST_F(CategoriesFormTest, EditRewritesNameAndLookAlongTheChainAndKeepsTheRestOfTheHeader)
{
    // Three fields are given values of their own to tell apart what an edit does: reserved1 is
    // cleared, textColour follows its switch, and reserved2 has to come through unchanged.
    CategoryHeader old = DefaultCategoryHeader();
    old.reserved1 = 0x1234;
    old.textColour = 0x00FF0000;
    old.reserved2 = 0x0055;
    const u16 category = AddCategory("Long", old);
    // Twelve long titles are more than one record takes, so the category grows into a chain of
    // records. The size check after the loop guards this: with a single record the test would say
    // nothing about chains.
    for (int i = 0; i < 12; ++i)
        AddRange(category, static_cast<u16>(100 + i), "a highlight with a title long enough " + std::to_string(i));
    ASSERT_GE(Stored().size(), 3u) << "the items fill a continuation record";
    // The form opens on the current category, and Edit acts on the selected one.
    app->Prefs().currentCategory = category;
    CBookmarkCategoriesFormPpc form(*app);
    RunModalSteps(form, {
        [&] { Press(form, kCategoriesEdit); },
        [&] {
            CPALForm& edit = Form(kEditCategoryFormID);
            // The switch comes up on because the header holds a text colour other than kNoColour.
            // Switching it off is what puts kNoColour into the file.
            EXPECT_EQ(CtlGetValue(edit.GetDlgItem(kTextCheck)), 1);
            SetText(edit, kNameField, "Renamed");
            SetChecked(edit, kTextCheck, false);
            Press(edit, kEditCategoryOK);
        },
        [&] { Press(form, kCategoriesBack); },
    });
    const std::vector<StoredRecord> stored = Stored();
    // Record 0 is General. Each later record belongs to the one chain, and each carries its own
    // copy of the name and the look, so an edit that changed the head alone would fail from r = 2
    // on.
    for (size_t r = 1; r < stored.size(); ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(stored[r].name, "Renamed");
        EXPECT_EQ(+stored[r].header.textColour, kNoColour);
        EXPECT_EQ(+stored[r].header.reserved1, 0);
        EXPECT_EQ(+stored[r].header.reserved2, 0x0055);
    }
    // The links must outlive the rewrite: the head, record 1, points on to record 2, and record 2
    // points back to its head.
    EXPECT_EQ(+stored[1].header.next, 2);
    EXPECT_EQ(+stored[2].header.head, 1);
}

// The head record emptied while its continuation still holds items: the delete asks first.
TEST_F(CategoriesFormTest, DeleteAsksWhenOnlyAContinuationHoldsItemsAndCancelKeepsThem)
{
    const u16 category = AddCategory("Chain");
    for (int i = 0; i < 12; ++i)
        AddRange(category, static_cast<u16>(200 + i), "item of the chain, long enough to fill it " + std::to_string(i));
    std::vector<StoredRecord> stored = Stored();
    ASSERT_GE(stored.size(), 3u);
    CBookmarkCategory* head = Refs().GetCategory(category);
    // NextItem(nullptr) starts from the front each time, so no position is carried over a removal.
    // RemoveItem gets a clone, which stays valid whatever becomes of the item in the record, and
    // which has to be freed here.
    while (LocationRecord* item = head->NextItem(nullptr)) {
        LocationRecord* copy = LocationRecord::Clone(item);
        Refs().RemoveItem(category, copy);
        LocationRecord::Free(copy);
        // Stopping as soon as the head is empty leaves the continuation's items alone; they are
        // what the delete must notice.
        if (head->ItemCount() == 0)
            break;
    }
    ASSERT_EQ(Refs().GetCategory(category)->ItemCount(), 0);
    // Taken after the head was emptied, so these are the continuation's texts, the ones a
    // cancelled delete has to leave.
    const std::vector<std::string> kept = StoredTexts(category);
    app->Prefs().currentCategory = category;

    struct Case {
        int answer;
        bool deleted;
    };
    // The order matters: answer 1 cancels and leaves the category for the second round, where
    // answer 0 deletes it.
    for (const Case c : {Case{1, false}, Case{0, true}}) {
        SCOPED_TRACE(c.answer);
        alerts.clear();
        AnswerAlerts(c.answer);
        CBookmarkCategoriesFormPpc form(*app);
        RunModalSteps(form, {
            [&] { Press(form, kCategoriesDelete); },
            [&] { Press(form, kCategoriesBack); },
        });
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_NE(alerts[0].find("will be lost"), std::string::npos);
        // One record left means only General remains. Comparing the two truth values covers both
        // rounds: the cancelled one must leave more than one record, the confirmed one exactly
        // one.
        EXPECT_EQ(Stored().size() == 1u, c.deleted);
        if (!c.deleted) {
            EXPECT_EQ(StoredTexts(category), kept);
        }
    }
    // With its category gone, the current category falls back to General, number 0.
    EXPECT_EQ(app->Prefs().currentCategory, 0);
}

TEST_F(CategoriesFormTest, ATapOnTheSelectedRowCloses)
{
    AddCategory("One");
    AddCategory("Two");
    app->Prefs().currentCategory = 2;
    CBookmarkCategoriesFormPpc form(*app);
    // Set only by the second step. Had the first tap already closed the form, that step would not
    // run and the flag would stay false, while the result alone would look the same.
    bool secondTap = false;
    const u16 result = RunModalSteps(form, {
        [&] {
            EXPECT_EQ(form.SelectedRow(), 1);
            TapRow(form, kCategoriesList, 0);
            EXPECT_EQ(app->Prefs().currentCategory, 1);
        },
        [&] {
            secondTap = true;
            EXPECT_EQ(form.SelectedRow(), 0) << "the first tap only selected";
            TapRow(form, kCategoriesList, 0);
        },
    });
    EXPECT_TRUE(secondTap);
    EXPECT_EQ(result, kCategoriesBack);
}

TEST_F(CategoriesFormTest, ACategoryOfAnotherBibleIsNotMadeCurrent)
{
    // "Mine" is category 1 in row 0, "Bound" category 2 in row 1. The categories form does list a
    // category bound to another Bible, but refuses to make it current.
    AddCategory("Mine");
    CategoryHeader bound = DefaultCategoryHeader();
    bound.bibleType = 0x12345678;  // not the main Bible's
    AddCategory("Bound", bound);
    app->Prefs().currentCategory = 1;
    AnswerAlerts(0);
    CBookmarkCategoriesFormPpc form(*app);
    RunModalSteps(form, {
        [&] {
            EXPECT_EQ(form.SelectedRow(), 0);
            TapRow(form, kCategoriesList, 1);  // "Bound", category 2
        },
        [&] {
            ASSERT_EQ(alerts.size(), 1u);
            EXPECT_NE(alerts[0].find("This category is specific for another Bible"), std::string::npos) << alerts[0];
            EXPECT_EQ(app->Prefs().currentCategory, 1);
            // The tap moved to row 1, so the refusal has to put the selection back on the current
            // category's row as well as leave the preference alone.
            EXPECT_EQ(form.SelectedRow(), 0);
            Press(form, kCategoriesBack);
        },
    });
}

TEST_F(CategoriesFormTest, ChooseCategoryNewAddsACategoryThatBecomesCurrentAndSelected)
{
    AddCategory("Zeta");
    CChooseCategoryFormPpc form(*app);
    RunModalSteps(form, {
        [&] { Press(form, kChooseCategoryNew); },
        [&] {
            CPALForm& edit = Form(kEditCategoryFormID);
            EXPECT_EQ(FieldText(edit, kNameField), "New Category");
            SetText(edit, kNameField, "Alpha");
            Press(edit, kEditCategoryOK);
        },
        [&] {
            const std::vector<StoredRecord> stored = Stored();
            ASSERT_EQ(stored.size(), 3u);
            EXPECT_EQ(stored[2].name, "Alpha");
            EXPECT_EQ(app->Prefs().currentCategory, 2);
            ASSERT_EQ(form.Entries().Count(), 2);
            // An entry's key is its category number, while its row comes from the name: "Alpha" is
            // made second and gets number 2, yet stands in row 0.
            EXPECT_EQ(form.Entries()[0].key, 2u) << "by name, before Zeta";
            EXPECT_EQ(form.CurrentRow(), 0);
            Press(form, kChooseCategoryCancel);
        },
    });
}

TEST_F(CategoriesFormTest, ChooseCategoryListsByNameSkipsOtherBiblesAndClosesOnOneTap)
{
    // Numbers in order of making: Zeta 1, Bound 2, Alpha 3, Alpha 4. Without Bound and sorted by
    // name the keys read 4, 3, 1, so the tap on row 2 chooses category 1.
    AddCategory("Zeta");
    CategoryHeader bound = DefaultCategoryHeader();
    bound.bibleType = 0x12345678;  // not the main Bible's
    AddCategory("Bound", bound);
    AddCategory("Alpha");
    AddCategory("Alpha");
    CChooseCategoryFormPpc form(*app);
    const u16 result = RunModalSteps(form, {
        [&] {
            ASSERT_EQ(form.Entries().Count(), 3);
            // Equal names: the later-made category first.
            EXPECT_EQ(form.Entries()[0].key, 4u);
            EXPECT_EQ(form.Entries()[1].key, 3u);
            EXPECT_EQ(form.Entries()[2].key, 1u);
            EXPECT_EQ(form.CurrentRow(), -1) << "General is current and not listed";
            TapRow(form, kChooseCategoryList, 2);
        },
    });
    EXPECT_EQ(result, kChooseCategoryOK);
    EXPECT_EQ(form.m_nChosenCategory, 1);
}

// The current category comes selected; a tap on its row chooses it all the same. OK is never
// shown: a row tap is the only way to choose.
TEST_F(CategoriesFormTest, ChooseCategoryATapOnTheSelectedCurrentCategoryChoosesIt)
{
    AddCategory("Zeta");
    AddCategory("Alpha");
    // Category 1 is "Zeta", which the sorting puts in row 1. Row and number agree here by chance
    // of the names.
    app->Prefs().currentCategory = 1;
    CChooseCategoryFormPpc form(*app);
    const u16 result = RunModalSteps(form, {
        [&] {
            EXPECT_FALSE(IsWindowVisible(form.GetDlgItem(kChooseCategoryOK)));
            for (u16 id : {kChooseCategoryList, kChooseCategoryCancel, kChooseCategoryNew})
                EXPECT_TRUE(IsWindowVisible(form.GetDlgItem(id))) << id;
            EXPECT_EQ(form.CurrentRow(), 1) << "Zeta, after Alpha";
            // The list box is asked as well as the form: the row the form holds and the row the
            // control shows must be the same.
            EXPECT_EQ(SendMessageW(form.GetDlgItem(kChooseCategoryList), LB_GETCURSEL, 0, 0), 1);
            TapRow(form, kChooseCategoryList, 1);
        },
    });
    EXPECT_EQ(result, kChooseCategoryOK);
    EXPECT_EQ(form.m_nChosenCategory, 1);
}

// Tap modes as the form shows them and reads them back.
TEST(TapModeMapping, EveryModeRoundTripsAndDisabledIsOff)
{
    // Modes 0 and 2 split into the same pair, 0 and 0: one is off, the other is on with neither
    // action. That is why JoinTapMode needs the on switch as its first argument.
    struct Case {
        u16 mode;
        u16 highlight, addBookmark;
    };
    for (const Case c : {Case{0, 0, 0}, Case{1, 1, 0}, Case{2, 0, 0}, Case{3, 1, 1}, Case{4, 0, 1}}) {
        SCOPED_TRACE(c.mode);
        u16 highlight = 0, addBookmark = 0;
        SplitTapMode(c.mode, &highlight, &addBookmark);
        EXPECT_EQ(highlight, c.highlight);
        EXPECT_EQ(addBookmark, c.addBookmark);
        EXPECT_EQ(JoinTapMode(c.mode != 0, highlight, addBookmark), c.mode);
        // With the switch off the mode is 0 whatever the two choices say.
        EXPECT_EQ(JoinTapMode(false, highlight, addBookmark), 0);
    }
}

TEST_F(CategoriesFormTest, TheTapModeFormReturnsWhatItShows)
{
    CHighlightModeForm form;
    // Mode 3 is both actions on, so the switch is set and both combos stand at row 1.
    form.m_nTapMode = 3;
    const u16 result = RunModalSteps(form, {
        [&] {
            EXPECT_EQ(CtlGetValue(form.GetDlgItem(3356)), 1);
            EXPECT_EQ(SendMessageW(form.GetDlgItem(3352), CB_GETCURSEL, 0, 0), 1);
            EXPECT_EQ(SendMessageW(form.GetDlgItem(3354), CB_GETCURSEL, 0, 0), 1);
            // CB_SETCURSEL sends no selection notice, so the new choice can only come from reading
            // the combo. Highlighting off with the bookmark left on turns mode 3 into 4.
            SendMessageW(form.GetDlgItem(3352), CB_SETCURSEL, 0, 0);
            Press(form, kHighlightModeOK);
        },
    });
    EXPECT_EQ(result, kHighlightModeOK);
    EXPECT_EQ(form.m_nTapMode, 4);
}

}  // namespace

namespace {

// The preview of form 3200 under each underline style, red on yellow: a picture per style, and
// the underline's red where style 0 has none.
TEST_F(CategoriesFormTest, ThePreviewDrawsEachUnderlineStyle)
{
    // One count per style, pushed in the order of the loop, so the index is the style.
    std::vector<size_t> redPixels;
    for (u16 style = 0; style <= 5; ++style) {
        SCOPED_TRACE(style);
        CEditCategoryFormPpc form(*app);
        form.SetName("Preview");
        form.m_nUnderlineStyle = style;
        form.m_rgbUnderline = 0xFF0000;
        form.m_rgbBack = 0xFFFF00;
        form.m_bBackColour = 1;
        // The redraw is asked for in a step of its own, so the screen is read only after the form
        // has had its turn to draw.
        RunModalSteps(form, {
            [&] { FrmUpdateForm(kEditCategoryFormID, frmDrawUpdateCode); },
            [&] {
                const std::string path = TestPicturePath("edit-category-underline-" + std::to_string(style) + ".png");
                EXPECT_TRUE(host::display::WriteScreenPng(path.c_str())) << path;
                RECT r{};
                GetWindowRect(form.GetDlgItem(3210), &r);
                const host::gdi::Surface& screen = host::gdi::Screen();
                size_t red = 0, yellow = 0;
                for (int y = r.top; y < r.bottom; ++y)
                    for (int x = r.left; x < r.right; ++x) {
                        // A part of the preview lying off the screen is left out of the counts
                        // instead of being read out of bounds.
                        if (!screen.Contains(x, y))
                            continue;
                        // The mask drops the top byte, leaving the three colour bytes. Only exact
                        // red and exact yellow count; a blended edge pixel adds to neither.
                        const std::uint32_t pixel = screen.At(x, y) & 0xFFFFFF;
                        red += pixel == 0xFF0000;
                        yellow += pixel == 0xFFFF00;
                    }
                EXPECT_GT(yellow, 0u) << "the background colour is drawn";
                redPixels.push_back(red);
                Press(form, kEditCategoryCancel);
            },
        });
    }
    ASSERT_EQ(redPixels.size(), 6u);
    // No red without an underline also shows that the name and the frame add none, so red under
    // the other styles comes from the underline.
    EXPECT_EQ(redPixels[0], 0u);
    for (u16 style = 1; style <= 5; ++style)
        EXPECT_GT(redPixels[style], 0u) << style;
}

// A morphology rule's style edited in form 3200: only the colours whose switch is on after
// the edit are taken; one switched off keeps its old value, and the u16 after the underline
// style is cleared.
TEST_F(CategoriesFormTest, TheRuleStyleEditorTakesOnlyTheColoursSwitchedOn)
{
    StoredHighlightStyle style;
    style.hasTextColour = 1;
    style.SetTextColour(0x112233);
    style.hasBackgroundColour = 1;
    style.SetBackgroundColour(0x445566);
    style.SetUnderlineColour(0x778899);
    style.underlineStyle = 2;
    style.reserved2 = 0x1234;
    // The hook takes the place of the modal run: it changes the form's fields directly and returns
    // true with OK as the result, so no steps are needed.
    SetModalFormHook([](CPALForm& run, u16* result) -> bool {
        auto* form = dynamic_cast<CEditCategoryFormPpc*>(&run);
        EXPECT_NE(form, nullptr);
        if (!form)
            return false;
        EXPECT_EQ(form->m_bNameEditable, 0);
        EXPECT_EQ(form->m_rgbText, 0x112233u);
        form->m_bTextColour = 0;  // switched off, with a new colour picked before
        form->m_rgbText = 0xAAAAAA;
        // The background switch is left as the style set it, on, so this new colour is taken.
        form->m_rgbBack = 0xBBBBBB;
        // With style 0 there is no underline to colour, so the colour picked next is dropped and
        // 0x778899 stays.
        form->m_nUnderlineStyle = 0;
        form->m_rgbUnderline = 0xCCCCCC;
        form->m_bHighlight = 1;
        *result = kEditCategoryOK;
        return true;
    });
    ASSERT_TRUE(EditStyleRecord(*app, style, "Nouns"));
    // The hook outlasts the call, so it is removed before another form runs.
    SetModalFormHook({});
    EXPECT_EQ(style.hasTextColour, 0);
    EXPECT_EQ(style.TextColour(), 0x112233u);
    EXPECT_EQ(style.hasBackgroundColour, 1);
    EXPECT_EQ(style.BackgroundColour(), 0xBBBBBBu);
    EXPECT_EQ(style.hasUnderlineColour, 0);
    EXPECT_EQ(style.UnderlineColour(), 0x778899u);
    EXPECT_EQ(style.underlineStyle, 0);
    EXPECT_EQ(style.reserved2, 0);
    EXPECT_EQ(style.use, 1);
}

}  // namespace
