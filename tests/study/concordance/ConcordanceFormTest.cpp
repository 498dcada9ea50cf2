// The concordance form over the fake study host: the Lookup text's search and its count,
// the answers shown in place of a result, the match-count button's alerts, the managers that
// open the concordances, the arrow keys and the result view's layout on the screen.
#include <cstring>
#include <string>
#include <vector>

#include "StudyFormFixture.h"

#include "PAL/ApplicationLib/EventQueue.h"
#include "PAL/ApplicationLib/FieldShims.h"
#include "PAL/ApplicationLib/FormGadget.h"
#include "content/databases/CatalogueRecords.h"
#include "content/databases/DatabaseList.h"
#include "content/modules/ConcordanceModule.h"
#include "content/sources/ModuleOpenStatus.h"
#include "host/display/Snapshot.h"
#include "host/gdi/Surface.h"
#include "host/win/WinUser.h"
#include "host/sys/Sound.h"
#include "study/concordance/ConcordanceForm.h"
#include "tests/TestPictures.h"

namespace {

class ConcordanceFormTest : public StudyFormFixture {
protected:
    // The concordance of one word in these verses ("light" in verse 0 when none are given),
    // in the concordance mode.
    CConcordanceForm* StartInConcordanceMode(std::vector<u16> verses = {})
    {
        InstallBible();
        if (verses.empty())
            InstallConcordance("light", {0});
        else
            InstallConcordance("word", verses);
        SelectionRecord selection{};
        selection.bible = kBibleType;
        selection.concordance = kConcordanceType;
        CPALForm* form = StartMode(kProductConcordance, selection, kConcordanceFormID,
                                   [this] { return new CConcordanceFormPpc(*m_host); });
        return dynamic_cast<CConcordanceForm*>(form);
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

    // Whether the found words' style letter draws as the plain text does.
    static bool FoundWordsLookPlain(CConcordanceForm& form)
    {
        TextStyle found{}, plain{};
        const u8* style = form.Formatter().StyleForLetter('r', nullptr, 0);
        if (!style)
            return false;
        std::memcpy(&found, style, sizeof found);
        if (!(style = form.Formatter().StyleForLetter('p', nullptr, 0)))
            return false;
        std::memcpy(&plain, style, sizeof plain);
        return std::memcmp(&found, &plain, sizeof found) == 0;
    }
};

TEST_F(ConcordanceFormTest, NothingFoundDisablesTheCountDrawsItsAnswerPlainAndAnEmptyLookupShowsTheHelp)
{
    CConcordanceForm* form = StartInConcordanceMode();
    ASSERT_NE(form, nullptr);
    form->Entry().SetText("darkness");
    form->RunLookup();
    EXPECT_EQ(m_host->SearchMatchCount(), 0);
    EXPECT_NE(std::string(reinterpret_cast<const char*>(form->ResultView().Text())).find("There are not any verses"), std::string::npos);
    u8 history[128];
    form->Entry().GetHistory(history);
    EXPECT_EQ(history[0], 0xFF);
    ASSERT_NE(form->Toolbar(), nullptr);
    EXPECT_TRUE(form->Toolbar()->IsButtonDisabled(kConcordanceMatchCountCommand));
    EXPECT_FALSE(form->Toolbar()->IsButtonHidden(kConcordanceBackCommand));
    // The answer's first sentence carries the found words' mark; it is no found word, and
    // drawn as one it would read as a link that leads nowhere.
    EXPECT_TRUE(FoundWordsLookPlain(*form));
    form->Entry().SetText("light");
    form->RunLookup();
    EXPECT_FALSE(FoundWordsLookPlain(*form)) << "in a result the found words stand out";

    form->Entry().SetText(nullptr);
    form->RunLookup();
    EXPECT_EQ(std::strncmp(reinterpret_cast<const char*>(form->ResultView().Text()), "Please, enter", 13), 0);
}

TEST_F(ConcordanceFormTest, ALookupWithoutAWordLeavesTheViewEmptyAndClearsTheCount)
{
    CConcordanceForm* form = StartInConcordanceMode();
    ASSERT_NE(form, nullptr);
    // Punctuation alone, open quotes and brackets, and a letter outside the plain ones.
    for (const char* lookup : {"!", "\"", "\"\"\"", "((((", "$", "&", "[", "]", ".", "\xDF", "! \" ,"}) {
        SCOPED_TRACE(lookup);
        form->Entry().SetText("LIGHT");
        form->RunLookup();
        EXPECT_EQ(m_host->SearchMatchCount(), 1);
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
        EXPECT_EQ(form->ResultView().Text(), nullptr) << "no text, not the answer of a search that found nothing";
        EXPECT_EQ(m_host->SearchMatchCount(), 0);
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
    ConcordanceManager& words = m_host->Concordance();
    ConcordanceManager& numbers = m_host->StrongsConcordance();
    ASSERT_TRUE(words.IsOpen());
    EXPECT_EQ(words.KeyType(), 0x454E);
    // The same type in the other manager shares the open module.
    EXPECT_TRUE(numbers.Open(kConcordanceType));
    EXPECT_EQ(numbers.Module(), words.Module());
    EXPECT_EQ(m_host->openDatabases->ReferenceCount(words.Module()), 2);
    numbers.Close(true);
    EXPECT_EQ(m_host->openDatabases->ReferenceCount(words.Module()), 1);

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
    DatabaseList& list = m_host->databaseList;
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
    m_host->EnterReaderMode(nullptr, false);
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
    EXPECT_EQ(m_host->SearchMatchCount(), 3);
    form->ResultView().LayoutAll();
    const std::string text(reinterpret_cast<const char*>(form->ResultView().Text()));
    auto reference = [&](VerseIndex index) {
        u16 book = 0, chapter = 0, verse = 0;
        m_host->GetVersification()->SplitVerseIndex(index, &book, &chapter, &verse);
        return std::to_string(chapter + 1) + ":" + std::to_string(verse + 1);
    };
    // Two books, so two pages; the names are empty in this concordance's book table.
    EXPECT_EQ(text, "$n$c $v" + reference(36) + "$\x0c$n$c $v" + reference(9280) + ", " +
                        reference(9281).substr(reference(9281).find(':') + 1));
    EXPECT_EQ(m_host->SearchMatchCount(), 3);
}

// The search reads the Lookup text's first 127 characters: the line holds those and refuses
// the rest with the beep.
TEST_F(ConcordanceFormTest, TheLookupLineHoldsWhatTheSearchReadsAndBeepsPastIt)
{
    CConcordanceForm* form = StartInConcordanceMode();
    ASSERT_NE(form, nullptr);
    host::sys::testing::ClearPlayedSounds();
    HWND typed = GetFocus();
    ASSERT_TRUE(typed);
    for (int i = 0; i < 130; ++i)
        SendMessageW(typed, WM_CHAR, i % 5 == 4 ? u' ' : u'l', 1);
    RunUntilIdle();
    ASSERT_NE(form->Entry().GetText(), nullptr);
    EXPECT_EQ(std::strlen(form->Entry().GetText()), kLookupTextBytes - 1u);
    EXPECT_EQ(host::sys::testing::BeepCount(), 3u);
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
    EXPECT_EQ(FrmGetFocus(form->GetSafeHwnd()), kConcordanceLookupCombo) << "typed text goes to the Lookup field";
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

    m_host->Prefs().showVerseExcerpt = 0;
    form->Entry().SetText("word");
    form->OnPrefsChanged(&m_host->Prefs(), &m_host->Prefs());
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
        m_host->Prefs().showVerseExcerpt = 0;
        m_host->Prefs().concordanceTextSize = size;
        form->Entry().SetText("word");
        form->OnPrefsChanged(&m_host->Prefs(), &m_host->Prefs());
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
