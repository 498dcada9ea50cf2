// The concordance form in the running program: a search of the Lookup text shows its count
// and the verses, and a tap on a verse leaves for the reader with a location that carries
// the way back to the same search.
#include <cstring>
#include <string>
#include <vector>

#include "PAL/ApplicationLib/EventQueue.h"
#include "PAL/ApplicationLib/FormGadget.h"
#include "PAL/ApplicationLib/LaunchBlock.h"
#include "PAL/ApplicationLib/ModalFormTesting.h"
#include "PAL/system/FieldShims.h"
#include "PAL/system/MemBlock.h"
#include "ReaderAppFixture.h"
#include "content/databases/DatabaseList.h"
#include "content/modules/ConcordanceModule.h"
#include "content/references/LocationRecord.h"
#include "content/sources/ModuleOpenStatus.h"
#include "content/sources/OpenDatabaseCache.h"
#include "content/references/PackedReference.h"
#include "content/userdata/HistoryList.h"
#include "host/display/Snapshot.h"
#include "host/gdi/Surface.h"
#include "host/win/WinUser.h"
#include "study/concordance/ConcordanceForm.h"
#include "study/concordance/ConcordancePrefsForm.h"
#include "study/concordance/SearchRangeForm.h"
#include "reader/mainform/ReadingFormCommandIds.h"
#include "reader/mainform/ReadingNavigationBar.h"
#include "tests/TestPictures.h"
#include "tools/mkmodule/ConcordanceModuleWriter.h"

namespace {

class ConcordanceFormTest : public ReaderAppFixture {
protected:
    // The concordance of one word in these verses (ListConcordance's "light" in verse 0
    // when none are given).
    CConcordanceForm* StartInConcordanceMode(std::vector<u16> verses = {})
    {
        InstallBible();
        StorePreferencesNamingBible();
        if (verses.empty()) {
            ListConcordance();
        } else {
            ConcordanceModuleInput input;
            input.name = "Word Concordance";
            input.type = kConcordanceType;
            input.version = 125;
            input.words.push_back({{'w', 'o', 'r', 'd'}, verses});
            PdbContents contents;
            ConcordanceModuleReport report;
            std::string error;
            EXPECT_TRUE(BuildConcordanceModule(input, &contents, &report, &error)) << error;
            WriteDatabase("word.pdb", contents);
            ListEntry(kConcordanceCreator, kConcordanceType, "\\My Documents\\Orvane\\word.pdb");
        }
        InstallSibling(1);
        CReaderMainApp& app = StartWithBlock(NewModeLaunchBlock(launchConcordanceMode));
        EXPECT_EQ(app.Mode(), kProductConcordance);
        return dynamic_cast<CConcordanceForm*>(app.FindOpenForm(kConcordanceFormID));
    }

    // Where each laid-out line of the view starts, from the view's left edge, as it is drawn:
    // the style of the line's first byte gives the margin, and the first line of a paragraph
    // also its first-line indent.
    static std::vector<i32> LineStarts(CTextView& view)
    {
        view.LayoutAll();
        std::vector<i32> starts;
        for (const TextLine& line : view.Lines()) {
            const TextRunStyle& run = view.Runs()[line.run];
            starts.push_back(run.leftMargin + (line.paragraphStart ? run.firstIndent : 0) + line.alignOffset);
        }
        return starts;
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

TEST_F(ConcordanceFormTest, ASearchShowsItsCountAndATapLeavesForTheReaderAndComesBackToTheSearch)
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

TEST_F(ConcordanceFormTest, NothingFoundDisablesTheCountAndAnEmptyLookupShowsTheHelp)
{
    CConcordanceForm* form = StartInConcordanceMode();
    ASSERT_NE(form, nullptr);
    form->Entry().SetText("darkness");
    form->RunLookup();
    EXPECT_EQ(m_app->SearchMatchCount(), 0);
    EXPECT_NE(std::string(reinterpret_cast<const char*>(form->ResultView().Text())).find("There are not any verses"), std::string::npos);
    u8 history[128];
    form->Entry().GetHistory(history);
    EXPECT_EQ(history[0], 0xFF);
    ASSERT_NE(form->Toolbar(), nullptr);
    EXPECT_TRUE(form->Toolbar()->IsButtonDisabled(kConcordanceMatchCountCommand));
    EXPECT_FALSE(form->Toolbar()->IsButtonHidden(kConcordanceBackCommand));

    form->Entry().SetText(nullptr);
    form->RunLookup();
    EXPECT_EQ(std::strncmp(reinterpret_cast<const char*>(form->ResultView().Text()), "Please, enter", 13), 0);
}

TEST_F(ConcordanceFormTest, ALookupWithoutAWordIsAnsweredAsNothingFound)
{
    CConcordanceForm* form = StartInConcordanceMode();
    ASSERT_NE(form, nullptr);
    const std::string nothingFound = "There are not any verses";
    // Punctuation alone, open quotes and brackets, and a letter outside the plain ones.
    for (const char* lookup : {"!", "\"", "\"\"\"", "((((", "$", "&", "[", "]", ".", "\xDF", "! \" ,"}) {
        SCOPED_TRACE(lookup);
        form->Entry().SetText("LIGHT");
        form->RunLookup();
        EXPECT_EQ(m_app->SearchMatchCount(), 1);
        form->Entry().SetText(lookup);
        form->RunLookup();
        // The relayout the search button posts, then the scroll bar's question to the view.
        PalEvent relayout{};
        relayout.eType = frmUpdateEvent;
        relayout.data.frmUpdate.formID = kConcordanceFormID;
        relayout.data.frmUpdate.updateCode = 0x8002;
        EvtAddEventToQueue(&relayout);
        RunUntilIdle();
        EXPECT_FALSE(form->ResultView().IsScrollable());
        form->ResultView().LayoutAll();
        ASSERT_NE(form->ResultView().Text(), nullptr);
        EXPECT_NE(std::string(reinterpret_cast<const char*>(form->ResultView().Text())).find(nothingFound),
                  std::string::npos);
        EXPECT_EQ(m_app->SearchMatchCount(), 0);
        EXPECT_TRUE(form->Toolbar()->IsButtonDisabled(kConcordanceMatchCountCommand));
        u8 history[128];
        form->Entry().GetHistory(history);
        EXPECT_STREQ(reinterpret_cast<const char*>(history), "LIGHT") << "only searches that found verses are kept";
    }
}

TEST_F(ConcordanceFormTest, TheCountButtonLaysOutSmallResultsAsksForMediumOnesAndRefusesLargeOnes)
{
    const struct {
        u16 verses;
        std::vector<u16> alerts;
        bool laidOut;
    } cases[] = {{100, {}, true}, {101, {1005}, true}, {1001, {1006}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.verses);
        FreshDevice();
        std::vector<u16> verses(c.verses);
        for (u16 v = 0; v < c.verses; ++v)
            verses[v] = u16(v * 30);
        CConcordanceForm* form = StartInConcordanceMode(verses);
        ASSERT_NE(form, nullptr);
        form->Entry().SetText("word");
        form->RunLookup();
        m_alerts.clear();
        form->OnToolbarCommand(kConcordanceMatchCountCommand);
        EXPECT_EQ(m_alerts, c.alerts);
        // Laid out whole, no tag of the record is left in the text.
        const std::string text(reinterpret_cast<const char*>(form->ResultView().Text()));
        EXPECT_EQ(text.find("$@V") == std::string::npos, c.laidOut);
        Stop();
    }
}

TEST_F(ConcordanceFormTest, TheManagersOpenByTypeShareTheModuleAndReportWhyNot)
{
    ASSERT_NE(StartInConcordanceMode(), nullptr);
    ConcordanceManager& words = m_app->Concordance();
    ConcordanceManager& numbers = m_app->StrongsConcordance();
    ASSERT_TRUE(words.IsOpen());
    EXPECT_EQ(words.KeyType(), 0x454E);
    // The same type in the other manager shares the open module.
    EXPECT_TRUE(numbers.Open(kConcordanceType));
    EXPECT_EQ(numbers.Module(), words.Module());
    EXPECT_EQ(m_app->GetOpenDatabases()->ReferenceCount(words.Module()), 2);
    numbers.Close(true);
    EXPECT_EQ(m_app->GetOpenDatabases()->ReferenceCount(words.Module()), 1);

    const struct {
        u32 type;
        bool opened;
        u16 status;
    } cases[] = {
        {0, true, 0},                                   // nothing asked for
        {0x5A5A5A5A, false, kModuleNotInCatalogue},     // 'ZZZZ'
        {0x57454243, false, kModuleNotInstalled},       // 'WEBC', catalogued, not on the device
    };
    for (const auto& c : cases) {
        EXPECT_EQ(numbers.Open(c.type), c.opened) << c.type;
        EXPECT_EQ(numbers.Status(), c.status) << c.type;
        EXPECT_FALSE(numbers.IsOpen());
        EXPECT_EQ(numbers.Selection(), 0u);
    }
    // An installed version above the catalogue's range, in the application's own list.
    DatabaseList& list = *m_app->GetDatabaseList();
    DatabaseListEntry entry{};
    entry.identity.creator = kConcordanceCreator;
    entry.identity.type = kConcordanceType;
    u16 index = 0;
    ASSERT_TRUE(list.Find(kMatchCreator | kMatchType, &entry, &index));
    entry.version = 200;
    ASSERT_TRUE(list.Write(index, &entry));
    EXPECT_FALSE(numbers.Open(kConcordanceType));
    EXPECT_EQ(numbers.Status(), kModuleVersionAboveCatalogue);

    // In the reader mode nothing is opened, and that is no failure.
    m_app->EnterReaderMode(nullptr, false);
    RunUntilIdle();
    EXPECT_TRUE(numbers.Open(kConcordanceType));
    EXPECT_FALSE(numbers.IsOpen());
}

TEST_F(ConcordanceFormTest, RecordBytesThatLookLikeMarkupAreLaidOutAsPagesByTheView)
{
    // Verse 36 is stored as 00 24 ("$" after a NUL) and verse 9280 as 24 40 ("$@"): the view
    // must hand them to the formatter, never read them as its own markup or end at the NUL.
    CConcordanceForm* form = StartInConcordanceMode({36, 9280, 9281});
    ASSERT_NE(form, nullptr);
    form->Entry().SetText("word");
    form->RunLookup();
    EXPECT_EQ(m_app->SearchMatchCount(), 3);
    form->ResultView().LayoutAll();
    const std::string text(reinterpret_cast<const char*>(form->ResultView().Text()));
    auto reference = [&](VerseIndex index) {
        u16 book = 0, chapter = 0, verse = 0;
        m_app->GetVersification()->SplitVerseIndex(index, &book, &chapter, &verse);
        return std::to_string(chapter + 1) + ":" + std::to_string(verse + 1);
    };
    // Two books, so two pages; the names are empty in this concordance's book table.
    EXPECT_EQ(text, "$n$c $v" + reference(36) + "$\x0c$n$c $v" + reference(9280) + ", " +
                        reference(9281).substr(reference(9281).find(':') + 1));
    EXPECT_EQ(m_app->SearchMatchCount(), 3);
}

TEST_F(ConcordanceFormTest, TheMenuCommandsRunTheirFormsAndOnlyAChangeConfirmedSearchesAgain)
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

TEST_F(ConcordanceFormTest, TheArrowKeysPageTheResultsAndStopAtEitherEnd)
{
    // Enough verses for a list much longer than the view.
    std::vector<u16> verses;
    for (u16 v = 0; v < 400; ++v)
        verses.push_back(u16(v * 20));
    CConcordanceForm* form = StartInConcordanceMode(verses);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->SearchBar().RowHeight(0), 16);
    form->Entry().SetText("word");
    form->RunLookup();
    RunUntilIdle();
    CConcordanceResultView& view = form->ResultView();
    ASSERT_GT(view.GetLineCount(), 2 * view.GetVisibleLineCount(true));
    EXPECT_EQ(FrmGetFocus(form->GetSafeHwnd()), kConcordanceEntryBar);
    // The view, the entry's bar and the search bar take their controls' input.
    for (CFormGadget* gadget : {static_cast<CFormGadget*>(&view), static_cast<CFormGadget*>(&form->Entry().ButtonBar()),
                                static_cast<CFormGadget*>(&form->SearchBar())}) {
        auto* control = dynamic_cast<CControlAdaptor*>(gadget->Adaptor());
        EXPECT_TRUE(control && control->GetSafeHwnd() == GetDlgItem(form->GetSafeHwnd(), gadget->ID())) << gadget->ID();
    }
    auto key = [&](u16 chr) {
        PalEvent event{};
        event.eType = keyDownEvent;
        event.data.keyDown.chr = chr;
        return form->PreHandleEvent(&event);
    };
    // Backspace, left and right are the Lookup field's; letters are typed into it.
    for (u16 chr : {u16(8), u16(37), u16(39), u16('a'), u16('.')}) {
        EXPECT_FALSE(key(chr)) << chr;
        EXPECT_EQ(view.TopLine(), 0) << chr;
    }
    // Up at the first line stays there; down moves a page: the whole lines shown less one.
    EXPECT_TRUE(key(38));
    EXPECT_EQ(view.TopLine(), 0);
    const u16 page = u16(view.GetVisibleLineCount(true) - 1);
    EXPECT_TRUE(key(40));
    EXPECT_EQ(view.TopLine(), page);
    EXPECT_TRUE(key(38));
    EXPECT_EQ(view.TopLine(), 0);

    // Down pages until the text's last line is the last whole line shown, and no further.
    u16 before = 0xFFFF;
    for (int i = 0; i < 100 && view.TopLine() != before; ++i) {
        before = view.TopLine();
        key(40);
    }
    const u32 lines = view.Lines().Count();
    EXPECT_TRUE(view.LayoutComplete());
    EXPECT_GE(view.TopLine() + view.GetVisibleLineCount(true), lines);
    // A line down still shows a part-shown last line whole; once it is shown at all, nothing.
    form->OnDirection(kDirectionLineDown);
    const u16 afterLine = view.TopLine();
    EXPECT_GE(afterLine + view.GetVisibleLineCount(false), lines);
    form->OnDirection(kDirectionLineDown);
    EXPECT_EQ(view.TopLine(), afterLine);
    // Line up moves one line; left and right do nothing.
    form->OnDirection(kDirectionLineUp);
    EXPECT_EQ(view.TopLine(), afterLine - 1);
    form->OnDirection(kDirectionLeft);
    form->OnDirection(kDirectionRight);
    EXPECT_EQ(view.TopLine(), afterLine - 1);
}

TEST_F(ConcordanceFormTest, TheSearchRangeFormIsNoPopupTakesItsTreesInputAndStopsWhenMinimised)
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

TEST_F(ConcordanceFormTest, TheReadersBackButtonSearchesTheSameWordAgain)
{
    CConcordanceForm* form = StartInConcordanceMode();
    ASSERT_NE(form, nullptr);
    form->Entry().SetText("LIGHT");
    form->RunLookup();
    RunUntilIdle();
    form->ResultView().LayoutAll();
    LocationRecord* location = FirstVerseLocation(*form);
    ASSERT_NE(location, nullptr);
    m_app->ShowLocationInReader(location);
    RunUntilIdle();
    ASSERT_EQ(m_app->Mode(), kProductReader);
    // The reading form's return button, as its bar posts it.
    PalEvent event{};
    event.eType = buttonBarSelectEvent;
    const ButtonBarSelection bar{kReadingMenuBarID, kNavBackToConcordance};
    std::memcpy(event.data.raw, &bar, sizeof bar);
    ASSERT_TRUE(EvtAddEventToQueue(&event));
    RunUntilIdle();
    EXPECT_EQ(m_app->Mode(), kProductConcordance);
    form = dynamic_cast<CConcordanceForm*>(m_app->FindOpenForm(kConcordanceFormID));
    ASSERT_NE(form, nullptr);
    ASSERT_NE(form->Entry().GetText(), nullptr);
    EXPECT_STREQ(form->Entry().GetText(), "LIGHT");
    EXPECT_EQ(m_app->SearchMatchCount(), 1);
}

TEST_F(ConcordanceFormTest, TheHelpWrapsFlushWhileResultEntriesKeepTheirHangingIndent)
{
    // Sixty verses of one book: one page of references, longer than a line.
    std::vector<u16> verses(60);
    for (u16 v = 0; v < verses.size(); ++v)
        verses[v] = v;
    CConcordanceForm* form = StartInConcordanceMode(verses);
    ASSERT_NE(form, nullptr);
    CConcordanceResultView& view = form->ResultView();
    ASSERT_EQ(std::strncmp(reinterpret_cast<const char*>(view.Text()), "Please, enter", 13), 0);
    const std::vector<i32> help = LineStarts(view);
    // Its three paragraphs wrap on the narrow screen: some lines carry on a paragraph.
    ASSERT_GT(help.size(), 3u);
    for (std::size_t i = 1; i < help.size(); ++i)
        EXPECT_EQ(help[i], help[0]) << "help line " << i;

    m_app->Prefs().showVerseExcerpt = 0;
    form->Entry().SetText("word");
    form->OnPrefsChanged(&m_app->Prefs(), &m_app->Prefs());
    const std::vector<i32> page = LineStarts(view);
    ASSERT_GT(page.size(), 1u);
    EXPECT_EQ(view.Lines()[0].paragraphStart, 1);
    for (std::size_t i = 1; i < page.size(); ++i)
        EXPECT_GT(page[i], page[0]) << "result line " << i;

    // The messages shown in place of a result wrap flush again.
    form->Entry().SetText("nowhere");
    form->RunLookup();
    const std::vector<i32> nothing = LineStarts(view);
    ASSERT_GT(nothing.size(), 2u);
    for (std::size_t i = 1; i < nothing.size(); ++i)
        EXPECT_EQ(nothing[i], nothing[0]) << "message line " << i;
}

TEST_F(ConcordanceFormTest, ResultLinesWrapClearOfTheScrollBarInEveryTextSize)
{
    // Enough pages of references to scroll, each longer than a line.
    std::vector<u16> verses(400);
    for (u16 v = 0; v < verses.size(); ++v)
        verses[v] = v;
    constexpr int kGap = 3;
    for (u32 size : {0u, 1u, 2u}) {
        SCOPED_TRACE(testing::Message() << "text size " << size);
        FreshDevice();
        CConcordanceForm* form = StartInConcordanceMode(verses);
        ASSERT_NE(form, nullptr);
        m_app->Prefs().showVerseExcerpt = 0;
        m_app->Prefs().concordanceTextSize = size;
        form->Entry().SetText("word");
        form->OnPrefsChanged(&m_app->Prefs(), &m_app->Prefs());
        RunUntilIdle();
        form->DrawAll();
        const std::string picture = TestPicturePath("concordance-result-size" + std::to_string(size) + ".png");
        EXPECT_TRUE(host::display::WriteScreenPng(picture.c_str())) << picture;
        CConcordanceResultView& view = form->ResultView();
        ASSERT_TRUE(view.IsScrollable());
        const PalRect& bounds = view.Bounds();
        POINT origin{bounds.x, bounds.y};
        ClientToScreen(form->GetSafeHwnd(), &origin);
        const int barLeft = origin.x + bounds.width - kTextViewScrollBarWidth;
        const host::gdi::Surface& screen = host::gdi::Screen();
        int inkNearBar = 0, inkInGap = 0;
        for (int y = origin.y; y < origin.y + bounds.height && y < screen.height; ++y) {
            for (int x = barLeft - 24; x < barLeft; ++x) {
                const bool ink = (screen.At(x, y) & 0xFFFFFF) != 0xFFFFFF;
                inkNearBar += ink && x < barLeft - kGap;
                inkInGap += ink && x >= barLeft - kGap;
            }
        }
        // Text runs up to the gap, and none into it.
        EXPECT_GT(inkNearBar, 0);
        EXPECT_EQ(inkInGap, 0);
        Stop();
    }
}

}  // namespace
