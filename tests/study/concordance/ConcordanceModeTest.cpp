// The concordance form in the running program: a search of the Lookup text shows its count
// and the verses, a tap on a verse leaves for the reader with a location that carries the
// way back to the same search, and the application's menu runs the form's commands.
#include <cstring>
#include <string>
#include <vector>

#include "PAL/ApplicationLib/EventQueue.h"
#include "PAL/ApplicationLib/FieldShims.h"
#include "PAL/ApplicationLib/FormGadget.h"
#include "PAL/ApplicationLib/LaunchBlock.h"
#include "PAL/ApplicationLib/ModalFormTesting.h"
#include "PAL/gadgets/ButtonBarGadget.h"
#include "PAL/system/MemBlock.h"
#include "ReaderAppFixture.h"
#include "content/databases/DatabaseList.h"
#include "content/modules/ConcordanceModule.h"
#include "content/references/LocationRecord.h"
#include "content/references/PackedReference.h"
#include "content/sources/ModuleOpenStatus.h"
#include "content/sources/OpenDatabaseCache.h"
#include "content/userdata/HistoryList.h"
#include "host/display/Snapshot.h"
#include "host/gdi/Surface.h"
#include "host/win/WinUser.h"
#include "reader/mainform/ReadingFormCommandIds.h"
#include "reader/mainform/ReadingNavigationBar.h"
#include "study/concordance/ConcordanceForm.h"
#include "study/concordance/ConcordancePrefsForm.h"
#include "study/concordance/SearchRangeForm.h"
#include "tests/TestPictures.h"
#include "tools/mkmodule/ConcordanceModuleWriter.h"

namespace {

class ConcordanceModeTest : public ReaderAppFixture {
protected:
    // The Bible's one-word concordance ("light" in verse 0), in the concordance mode.
    CConcordanceForm* StartInConcordanceMode()
    {
        InstallBible();
        StorePreferencesNamingBible();
        ListConcordance();
        InstallSibling(1);
        CReaderMainApp& app = StartWithBlock(NewModeLaunchBlock(launchConcordanceMode));
        EXPECT_EQ(app.Mode(), kProductConcordance);
        return dynamic_cast<CConcordanceForm*>(app.FindOpenForm(kConcordanceFormID));
    }

    // The concordance mode with "LIGHT" searched and its result laid out.
    CConcordanceForm* StartWithLightFound()
    {
        CConcordanceForm* form = StartInConcordanceMode();
        if (!form)
            return nullptr;
        form->Entry().SetText("LIGHT");
        form->RunLookup();
        RunUntilIdle();
        form->ResultView().LayoutAll();
        return form;
    }

    // The location under the first point of the view's first line that has one.
    LocationRecord* FirstVerseLocation(CConcordanceForm& form)
    {
        const PalRect& bounds = form.ResultView().Bounds();
        for (i16 x = bounds.x; x < bounds.x + bounds.width; x += 2)
            if (LocationRecord* location = form.VerseLocationAt(u32(u16(x)) | u32(u16(bounds.y + 4)) << 16))
                return location;
        return nullptr;
    }
};

TEST_F(ConcordanceModeTest, ASearchShowsItsCountAndATapLeavesForTheReaderAndComesBackToTheSearch)
{
    CConcordanceForm* form = StartInConcordanceMode();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(m_alerts, std::vector<u16>{});
    // Before any search the view shows the help text.
    ASSERT_NE(form->ResultView().Text(), nullptr);
    EXPECT_EQ(std::strncmp(reinterpret_cast<const char*>(form->ResultView().Text()), "Please, enter", 13), 0);

    form->Entry().SetText("LIGHT");
    form->RunLookup();
    EXPECT_EQ(m_app->SearchMatchCount(), 1);
    RunUntilIdle();
    form->ResultView().LayoutAll();
    // The record was laid out into its one page; the history holds the Lookup text.
    EXPECT_EQ(std::strncmp(reinterpret_cast<const char*>(form->ResultView().Text()), "$n$c", 4), 0);
    u8 lookups[128];
    form->Entry().GetHistory(lookups);
    EXPECT_STREQ(reinterpret_cast<const char*>(lookups), "LIGHT");

    LocationRecord* location = FirstVerseLocation(*form);
    ASSERT_NE(location, nullptr);
    EXPECT_EQ(location->Kind(), kConcordanceLocationKind);
    EXPECT_EQ(location->Value(), 0);
    // The verse's reference list padded to an even length, the top line, the Lookup text.
    const u8* data = static_cast<const u8*>(location->Data());
    const u32 listLength = PackedListLength(data);
    const u32 padded = listLength + (listLength & 1);
    EXPECT_EQ(location->DataLength(), padded + 2 + 5 + 1);
    EXPECT_EQ(ReadVerseIndex(data), 0);
    EXPECT_STREQ(reinterpret_cast<const char*>(data + padded + 2), "LIGHT");

    m_app->ShowLocationInReader(location);
    RunUntilIdle();
    EXPECT_EQ(m_app->Mode(), kProductReader);
    const LocationRecord* newest = m_app->GetReferencesDatabase()->GetHistory()->PreviousItem(nullptr);
    ASSERT_NE(newest, nullptr);
    EXPECT_EQ(newest->Kind(), kConcordanceLocationKind);
    EXPECT_EQ(newest->Value(), 0);

    // Back as the reader's return button goes: the word and the top line behind the list.
    const u8* back = static_cast<const u8*>(newest->Data());
    i16 topLine = 0;
    std::memcpy(&topLine, back + padded, sizeof topLine);
    const std::string word(reinterpret_cast<const char*>(back + padded + 2));
    m_app->LookUpInConcordance(word.c_str(), topLine);
    RunUntilIdle();
    EXPECT_EQ(m_app->Mode(), kProductConcordance);
    form = dynamic_cast<CConcordanceForm*>(m_app->FindOpenForm(kConcordanceFormID));
    ASSERT_NE(form, nullptr);
    ASSERT_NE(form->Entry().GetText(), nullptr);
    EXPECT_STREQ(form->Entry().GetText(), "LIGHT");
    EXPECT_EQ(m_app->SearchMatchCount(), 1);
    EXPECT_EQ(std::strncmp(reinterpret_cast<const char*>(form->ResultView().Text()), "$n$c", 4), 0);
}

// Activate Books' Done closes every module and opens the selection again: the result in view
// was found in the modules that closed, and is drawn again only as found in the new ones.
TEST_F(ConcordanceModeTest, ASelectionAppliedUnderAStandingResultTakesTheResultAwayOrSearchesAgain)
{
    const struct {
        const char* what;
        bool concordanceKept;
    } cases[] = {{"the same selection again", true}, {"the concordance left out", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FreshDevice();
        CConcordanceForm* form = StartWithLightFound();
        ASSERT_NE(form, nullptr);
        ASSERT_EQ(std::strncmp(reinterpret_cast<const char*>(form->ResultView().Text()), "$n$c", 4), 0);

        SelectionRecord selection = m_app->Prefs().selection;
        if (!c.concordanceKept)
            selection.concordance = 0;
        m_app->ApplySelection(&selection);
        // The list is drawn as it stands now.
        InvalidateRect(GetDlgItem(form->GetSafeHwnd(), kConcordanceResultView), nullptr, TRUE);
        RunUntilIdle();
        const char* shown = reinterpret_cast<const char*>(form->ResultView().Text());
        if (c.concordanceKept) {
            EXPECT_EQ(m_app->SearchMatchCount(), 1);
            ASSERT_NE(shown, nullptr);
            EXPECT_EQ(std::strncmp(shown, "$n$c", 4), 0);
        } else {
            // No concordance open: Activate Books is asked for again, over an empty list.
            EXPECT_EQ(shown, nullptr);
            EXPECT_EQ(m_app->SearchMatchCount(), 0);
        }
        Stop();
    }
}

TEST_F(ConcordanceModeTest, TheMenuCommandsRunTheirFormsAndOnlyAChangeConfirmedSearchesAgain)
{
    const struct {
        u16 command;
        u16 answer;           // the button the form closes with
        u16 formRun;
        bool searchesAgain;  // the Lookup text's search reaches the view
    } cases[] = {
        {1903, 0, 1100, false},  // Activate Books for the concordance
        {1904, 0, 1100, false},  // ... and for the Strong's concordance
        {1910, kConcordancePrefsOK, kConcordancePrefsFormID, true},
        {1910, kConcordancePrefsCancel, kConcordancePrefsFormID, false},
        {1911, kSearchRangeOK, kSearchRangeFormID, true},
        {1911, kSearchRangeCancel, kSearchRangeFormID, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.command << " answered " << c.answer);
        FreshDevice();
        CConcordanceForm* form = StartInConcordanceMode();
        ASSERT_NE(form, nullptr);
        const u8 excerptBefore = m_app->Prefs().showVerseExcerpt;
        m_formsRun.clear();
        SetModalFormHook([&](CPALForm& run, u16* result) {
            m_formsRun.push_back(run.FormID());
            // A person who changes the excerpt box before OK.
            if (auto* prefs = dynamic_cast<CConcordancePrefsForm*>(&run))
                prefs->excerpt ^= 1;
            *result = c.answer;
            return true;
        });
        form->Entry().SetText("LIGHT");
        EXPECT_TRUE(m_app->RunMenuCommand(c.command));
        RunUntilIdle();
        EXPECT_EQ(m_formsRun, std::vector<u16>{c.formRun});
        const bool searched = std::strncmp(reinterpret_cast<const char*>(form->ResultView().Text()), "Please, enter", 13) != 0;
        EXPECT_EQ(searched, c.searchesAgain);
        EXPECT_EQ(m_app->Prefs().showVerseExcerpt != excerptBefore, c.answer == kConcordancePrefsOK);
        Stop();
    }
}

TEST_F(ConcordanceModeTest, TheSearchRangeFormIsNoPopupTakesItsTreesInputAndStopsWhenMinimised)
{
    ASSERT_NE(StartInConcordanceMode(), nullptr);
    bool checked = false;
    SetModalFormHook([&](CPALForm& run, u16* result) -> bool {
        auto* form = dynamic_cast<CSearchRangeFormPpc*>(&run);
        EXPECT_NE(form, nullptr);
        if (form) {
            // The dialog's script gives it the popup style; the form takes it away.
            EXPECT_EQ(GetWindowLongW(form->GetSafeHwnd(), GWL_STYLE) & WS_POPUP, 0);
            auto* tree = dynamic_cast<CControlAdaptor*>(form->Tree().Adaptor());
            EXPECT_TRUE(tree && tree->GetSafeHwnd() == GetDlgItem(form->GetSafeHwnd(), kSearchRangeTree));
            MSG stop;
            EXPECT_FALSE(PeekMessageW(&stop, HWND(), kStopMessage, kStopMessage, PM_NOREMOVE));
            form->SendMessage(WM_SIZE, SIZE_MINIMIZED, 0);
            EXPECT_TRUE(PeekMessageW(&stop, HWND(), kStopMessage, kStopMessage, PM_REMOVE));
            checked = true;
        }
        *result = kSearchRangeCancel;
        return true;
    });
    EXPECT_TRUE(m_app->RunMenuCommand(1911));
    EXPECT_TRUE(checked);
}

TEST_F(ConcordanceModeTest, TheReadersBackButtonSearchesTheSameWordAgain)
{
    CConcordanceForm* form = StartWithLightFound();
    ASSERT_NE(form, nullptr);
    LocationRecord* location = FirstVerseLocation(*form);
    ASSERT_NE(location, nullptr);
    m_app->ShowLocationInReader(location);
    RunUntilIdle();
    ASSERT_EQ(m_app->Mode(), kProductReader);
    // The reading form's return button, as its bar posts it.
    ASSERT_TRUE(PostButtonBarSelection({kReadingMenuBarID, kNavBackToConcordance}));
    RunUntilIdle();
    EXPECT_EQ(m_app->Mode(), kProductConcordance);
    form = dynamic_cast<CConcordanceForm*>(m_app->FindOpenForm(kConcordanceFormID));
    ASSERT_NE(form, nullptr);
    ASSERT_NE(form->Entry().GetText(), nullptr);
    EXPECT_STREQ(form->Entry().GetText(), "LIGHT");
    EXPECT_EQ(m_app->SearchMatchCount(), 1);
}

}  // namespace
