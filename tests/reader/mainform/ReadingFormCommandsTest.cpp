// The reading form's commands and dispatch: the navigation labels' commands as the menu bar
// posts them, the search for a verse with pictures that ends after one round, and the
// tap-mode setting that needs a usable category.
#include "LinkTapFixture.h"

#include <cstdio>
#include <cstring>

#include "PAL/ApplicationLib/EventQueue.h"
#include "PAL/gadgets/ButtonBarGadget.h"
#include "content/references/LocationRecord.h"
#include "content/references/PackedReference.h"
#include "content/userdata/HistoryList.h"
#include "reader/annotations/CategoriesForm.h"
#include "reader/annotations/EditCategoryForm.h"
#include "reader/annotations/HighlightModeForm.h"
#include "PAL/ApplicationLib/ModalFormTesting.h"
#include "reader/mainform/ReadingFormCommandIds.h"
#include "reader/mainform/VerseRound.h"
#include "reader/navigation/VerseSelectorForm.h"
#include "study/modules/ImageViewerForm.h"
#include "tools/mkmodule/ImageModuleWriter.h"
#include "PngFixtures.h"

class ReadingCommandsTest : public LinkTapFixture {
protected:
    void PostBarCommand(u16 gadget, u16 command)
    {
        ASSERT_TRUE(PostButtonBarSelection({gadget, command}));
        EXPECT_GE(RunUntilIdle(), 0);
    }
    void PostMenuCommand(u16 command)
    {
        PalEvent event;
        event.eType = menuEvent;
        event.data.menu.itemID = command;
        ASSERT_TRUE(EvtAddEventToQueue(&event));
        EXPECT_GE(RunUntilIdle(), 0);
    }
    void PushHistory(u16 kind, u16 verse, const std::vector<u8>& data)
    {
        LocationRecord* item =
            LocationRecord::Create(kind, verse, static_cast<u16>(data.size()), data.empty() ? nullptr : data.data(), "");
        m_app->GetReferencesDatabase()->GetHistory()->Push(item);
        LocationRecord::Free(item);
    }
    static std::vector<u8> Commentary(u16 level, u16 entry)
    {
        return {u8(level), u8(level >> 8), u8(entry), u8(entry >> 8)};
    }
};

TEST_F(ReadingCommandsTest, TheSearchForAVerseWithPicturesEndsAfterOneRound)
{
    StartReader();
    const Versification& v = *m_app->GetVersification();
    const BookTable books = m_app->GetMainBookTable();
    const u16 first = Verse(1, 1, 1), last = Verse(39, 4, 6);  // Malachi 4:6, the text's last
    u32 asked = 0;
    EXPECT_EQ(FindNextVerseRound(v, books, first, [&](u16) { return ++asked, false; }), kNoVerse);
    EXPECT_EQ(asked, v.VersesInSection(0));
    EXPECT_EQ(FindNextVerseRound(v, books, first, [&](u16 verse) { return verse == Verse(1, 1, 3); }), Verse(1, 1, 3));
    // Past the last verse the search goes on from the first.
    EXPECT_EQ(FindNextVerseRound(v, books, last, [&](u16 verse) { return verse == Verse(1, 1, 2); }), Verse(1, 1, 2));
    // Without an image database the command says so.
    m_alerts.clear();
    PostMenuCommand(kNextImagedVerseCommand);
    EXPECT_EQ(m_alerts, std::vector<u16>{1025});
}

TEST_F(ReadingCommandsTest, NextImagedVerseGoesToTheChapterOfTheNextPictureOrSaysThereIsNone)
{
    struct Case {
        const char* name;
        std::vector<u16> pictures;
        u16 shown;  // the verse of the place current after the command
        u32 pushed;  // places added to the history (the chapter shown already is not again)
        std::vector<u16> alerts;
    } cases[] = {
        {"a later book", {Verse(2, 2, 1)}, Verse(2, 2, 1), 1, {}},
        {"round to the start", {Verse(1, 1, 1)}, Verse(1, 1, 1), 0, {}},
        // John 3:16 is not in this Old Testament: one round and the user is told.
        {"none in the text", {Verse(43, 3, 16)}, Verse(1, 1, 1), 0, {1047}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshDevice();
        StartReader({.imageVerses = c.pictures});
        const u32 places = HistoryCount();
        m_alerts.clear();
        PostMenuCommand(kNextImagedVerseCommand);
        EXPECT_EQ(m_alerts, c.alerts);
        EXPECT_EQ(HistoryCount(), places + c.pushed);
        EXPECT_EQ(CurrentItem()->Kind(), kLocationBiblePosition);
        EXPECT_EQ(CurrentItem()->Value(), c.shown);
    }
}

TEST_F(ReadingCommandsTest, NavigationLabelsGoToTheirPlaces)
{
    CReadingForm& form = StartReader();
    const u16 verse = Verse(1, 1, 1);

    // The book's introduction.
    PostBarCommand(kReadingMenuBarID, kNavIntroduction);
    ASSERT_NE(CurrentItem(), nullptr);
    EXPECT_EQ(CurrentItem()->Kind(), kLocationIntroduction);
    EXPECT_EQ(CurrentItem()->Value(), verse);
    u8 unit[kUnitSize];
    m_app->GetReferenceFormatter()->WriteIntroUnit(unit, 0);
    ASSERT_EQ(CurrentItem()->DataLength(), kUnitSize);
    EXPECT_EQ(std::memcmp(CurrentItem()->Data(), unit, kUnitSize), 0);

    // Back to the Bible from commentary places: the nearest Bible place below them.
    ReplaceHistory(*m_app, {Verse(1, 1, 2)});
    PushHistory(kLocationCommentary, verse, Commentary(3, 0));
    PushHistory(kLocationCommentary, verse, Commentary(1, 0));
    PostBarCommand(kReadingMenuBarID, kNavBackToBible);
    EXPECT_EQ(CurrentItem()->Kind(), kLocationBiblePosition);
    EXPECT_EQ(CurrentItem()->Value(), Verse(1, 1, 2));

    // With only commentary places the default place is shown: the first chapter.
    CHistoryList* history = ReplaceHistory(*m_app, {});
    PushHistory(kLocationCommentary, verse, Commentary(3, 0));
    PostBarCommand(kReadingMenuBarID, kNavBackToBible);
    EXPECT_EQ(CurrentItem()->Kind(), kLocationBiblePosition);
    EXPECT_EQ(CurrentItem()->Value(), verse);
    EXPECT_EQ(history->ItemCount(), 2u);

    // No entry before the first: the previous-entry label does nothing there.
    PushHistory(kLocationCommentary, verse, Commentary(3, 0));
    const u32 places = HistoryCount();
    PostBarCommand(kReadingMenuBarID, kNavPreviousCommentary);
    EXPECT_EQ(HistoryCount(), places);

    // The pane buttons set and clear the single-pane preference.
    PostBarCommand(kPane2ButtonID, kCloseSecondPaneCommand);
    EXPECT_EQ(m_app->Prefs().singlePane, 1);
    PostBarCommand(kPane1ButtonID, kOpenSecondPaneCommand);
    EXPECT_EQ(m_app->Prefs().singlePane, 0);
    EXPECT_TRUE(form.Pane1().HasText());
}

TEST_F(ReadingCommandsTest, SelectVerseGoesToTheChosenChapterAndTheBrowseToggleFlips)
{
    StartReader();
    const u16 chosen = Verse(1, 2, 5);
    SetModalFormHook([&](CPALForm& run, u16* result) -> bool {
        auto* selector = dynamic_cast<CVerseSelectorForm*>(&run);
        EXPECT_NE(selector, nullptr);
        if (!selector)
            return false;
        EXPECT_EQ(selector->verse, Verse(1, 1, 1)) << "the form starts on the current place";
        selector->verse = chosen;
        *result = kSelectorOkID;
        return true;
    });
    PostMenuCommand(kSelectVerseCommand);
    SetModalFormHook({});
    ASSERT_NE(CurrentItem(), nullptr);
    EXPECT_EQ(CurrentItem()->Kind(), kLocationBiblePosition);
    EXPECT_EQ(CurrentItem()->Value(), chosen);

    const bool before = m_app->GetReferencesDatabase()->BrowsesAll();
    PostMenuCommand(kToggleBookmarkBrowsingCommand);
    EXPECT_NE(m_app->GetReferencesDatabase()->BrowsesAll(), before);
    PostMenuCommand(kToggleBookmarkBrowsingCommand);
    EXPECT_EQ(m_app->GetReferencesDatabase()->BrowsesAll(), before);
}

TEST_F(ReadingCommandsTest, ATapModeWithoutAUsableCategoryIsTurnedOffAgain)
{
    CReadingForm& form = StartReader();
    // Only the common category exists, which never counts: every mode needs a new one, and
    // the category form is left without OK.
    for (u32 mode : {1u, 2u, 3u, 4u}) {
        m_alerts.clear();
        m_formsRun.clear();
        form.SetTapModeChecked(mode);
        EXPECT_EQ(m_alerts, (std::vector<u16>{1038, 1039})) << mode;
        EXPECT_EQ(m_formsRun, std::vector<u16>{kEditCategoryFormID}) << mode;
        EXPECT_EQ(m_app->GetTapMode(), 0u) << mode;
    }
    EXPECT_EQ(m_app->GetReferencesDatabase()->GetCategoryCount(), 1u);
    m_alerts.clear();
    form.SetTapModeChecked(0);
    EXPECT_TRUE(m_alerts.empty());
    EXPECT_EQ(m_app->GetTapMode(), 0u);
}

// Answers the tap-mode form with a mode and the new-category form with OK and a name, as a
// person would; every other form is left without a result.
class TapModeFormsTest : public ReadingCommandsTest {
protected:
    void AnswerForms(u16 tapMode, const char* categoryName)
    {
        SetModalFormHook([this, tapMode, categoryName](CPALForm& form, u16* result) {
            m_formsRun.push_back(form.FormID());
            *result = 0;
            if (form.FormID() == kHighlightModeFormID) {
                static_cast<CHighlightModeForm&>(form).m_nTapMode = tapMode;
                *result = kHighlightModeOK;
            } else if (form.FormID() == kEditCategoryFormID && categoryName) {
                auto& edit = static_cast<CEditCategoryForm&>(form);
                std::snprintf(edit.m_szName, sizeof edit.m_szName, "%s", categoryName);
                *result = kEditCategoryOK;
            } else if (form.FormID() == kCategoriesFormID) {
                // The first category tapped in the list.
                const PalEvent tap = MakeListSelectEvent(kCategoriesList, HWND(), 0);
                form.HandleEvent(const_cast<PalEvent*>(&tap));
            }
            return true;
        });
    }
    std::string CategoryName(u16 category)
    {
        CBookmarkCategory* record = m_app->GetReferencesDatabase()->GetCategory(category);
        return record ? record->GetName() : "";
    }
};

TEST_F(TapModeFormsTest, HighlightModeRunsTheTapModeFormAndMakesTheCategoryItNeeds)
{
    StartReader();
    // Highlighting by words with no category yet: the new one is made and becomes current.
    AnswerForms(JoinTapMode(true, 0, 0), "Promises");
    m_alerts.clear();
    PostMenuCommand(kHighlightModeCommand);
    EXPECT_EQ(m_formsRun, (std::vector<u16>{kHighlightModeFormID, kEditCategoryFormID}));
    EXPECT_EQ(m_alerts, std::vector<u16>{1038});
    EXPECT_EQ(m_app->GetTapMode(), JoinTapMode(true, 0, 0));
    ASSERT_EQ(m_app->GetReferencesDatabase()->GetCategoryCount(), 2u);
    EXPECT_EQ(CategoryName(1), "Promises");
    EXPECT_EQ(m_app->Prefs().currentCategory, 1);

    // The same mode again changes nothing and asks for nothing more.
    m_formsRun.clear();
    PostMenuCommand(kHighlightModeCommand);
    EXPECT_EQ(m_formsRun, std::vector<u16>{kHighlightModeFormID});
    EXPECT_EQ(m_app->GetReferencesDatabase()->GetCategoryCount(), 2u);

    // Turned off: no category is asked for.
    m_formsRun.clear();
    AnswerForms(0, nullptr);
    PostMenuCommand(kHighlightModeCommand);
    EXPECT_EQ(m_formsRun, std::vector<u16>{kHighlightModeFormID});
    EXPECT_EQ(m_app->GetTapMode(), 0u);
}

TEST_F(TapModeFormsTest, WithoutACurrentCategoryTheCategoriesFormChoosesOne)
{
    CReadingForm& form = StartReader();
    CReferencesDatabase& references = *m_app->GetReferencesDatabase();
    CategoryHeader header{};
    ASSERT_EQ(references.AddCategory("Names", &header), 0);
    m_app->Prefs().currentCategory = 0;

    // The categories form is run and its first row tapped: that category becomes current.
    AnswerForms(0, nullptr);
    m_alerts.clear();
    form.SetTapModeChecked(1);
    EXPECT_EQ(m_alerts, std::vector<u16>{1036});
    EXPECT_EQ(m_formsRun, std::vector<u16>{kCategoriesFormID});
    EXPECT_EQ(m_app->Prefs().currentCategory, 1);
    EXPECT_EQ(m_app->GetTapMode(), 1u);

    // Left with none chosen, the mode is turned off again.
    SetModalFormHook([this](CPALForm& f, u16* result) {
        m_formsRun.push_back(f.FormID());
        *result = 0;
        return true;
    });
    m_app->Prefs().currentCategory = 0;
    form.SetTapModeChecked(2);
    EXPECT_EQ(m_app->GetTapMode(), 0u);
}

TEST_F(ReadingCommandsTest, PicturesShowsTheCurrentVersesPicturesInTheViewer)
{
    // A map on Genesis 1:1 in the catalogue's first image database.
    ImageModuleInput input;
    input.name = "Maps";
    input.type = 0x4D415053;  // 'MAPS'
    input.version = 101;
    test_png::PngSpec png;
    png.width = png.height = 2;
    png.colorType = 2;
    png.rows.assign(12, 0x80);
    ImageEntry map;
    map.png = test_png::Encode(png);
    map.width = 2;
    map.title = {'E', 'd', 'e', 'n'};
    input.images.push_back(map);
    input.verseImages[Verse(1, 1, 1)] = {0};
    PdbContents contents;
    std::string error;
    ASSERT_TRUE(BuildImageModule(input, &contents, &error)) << error;
    WriteDatabase("maps.pdb", contents);
    ListEntry(kImageCreator, input.type, "\\My Documents\\Orvane\\maps.pdb", input.version);
    StartReader();
    ASSERT_TRUE(m_app->GetImageManager()->Open(1));
    ASSERT_TRUE(m_app->GetImageManager()->HasImagesForVerse(Verse(1, 1, 1)));

    std::string title;
    SetModalFormHook([&](CPALForm& form, u16* result) {
        m_formsRun.push_back(form.FormID());
        const ImageViewerButton* buttons = static_cast<CImageViewerForm&>(form).Buttons();
        for (u16 i = 0; i < CImageViewerForm::kButtonCount; ++i)
            if (buttons[i].command == kViewerTitle)
                title = buttons[i].text;
        *result = 0;
        return true;
    });
    struct Case {
        u16 verse;
        std::vector<u16> forms;
    } cases[] = {
        {Verse(1, 1, 1), {kImageViewerFormID}},
        {Verse(1, 1, 2), {}},  // no pictures: no viewer
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.verse);
        m_app->GoToChapterOf(c.verse);
        m_app->SetCurrentVerse(c.verse);
        m_formsRun.clear();
        PostBarCommand(kReadingMenuBarID, kNavPictures);
        EXPECT_EQ(m_formsRun, c.forms);
    }
    EXPECT_EQ(title, "Eden");
}
