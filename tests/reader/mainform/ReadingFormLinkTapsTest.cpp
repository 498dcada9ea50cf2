// Taps on the laid-out text of the reading form's first pane, each at the place of its link:
// the popup a footnote or a cross reference opens, with its text and text source, the
// passage a tap in the reference popup goes to, a plain tap that moves the current verse
// only, the lexicon alert; and the arrow keys that reach the popup while it shows.
#include "LinkTapFixture.h"

#include "content/references/LocationRecord.h"
#include "content/references/PackedReference.h"
#include "host/shell/Shell.h"
#include "host/win/WinUser.h"

namespace {

// A tap somewhere on the words of the offsets' record.
u16 Inside(u16 textPos, u16 length) { return static_cast<u16>(textPos + length / 2); }

}  // namespace

TEST_F(LinkTapFixture, EachLinkOfThePassageOpensItsPopupOrMovesTheVerse)
{
    CReadingForm& form = StartReader();
    ASSERT_TRUE(form.Pane1().HasText());
    CVerseFormatter& verses = form.VerseFormatter1();
    ASSERT_EQ(verses.FootnoteMarkers().Count(), 3u);
    ASSERT_EQ(verses.ReferenceMarkers().Count(), 1u);
    ASSERT_EQ(verses.StrongsNumbers().Count(), 1u);
    const u32 places = HistoryCount();
    const u8* passage = form.Pane1().Text();

    // The footnote: its text in the plain popup style, and no place pushed.
    const MarkerRecord footnote = verses.FootnoteMarkers()[0];
    ASSERT_TRUE(TapAt(form.Pane1(), Inside(footnote.textPos, footnote.length)));
    EXPECT_TRUE(form.IsPopupShown());
    EXPECT_EQ(PopupText(), "Or, the heavens");
    EXPECT_EQ(form.Popup().GetTextView()->Formatter(), &form.PopupStyleFormatter());
    EXPECT_EQ(HistoryCount(), places);
    PressKey(VK_TAB);
    EXPECT_FALSE(form.IsPopupShown());
    // A marker of a footnote the text does not hold opens nothing.
    const MarkerRecord missing = verses.FootnoteMarkers()[1];
    ASSERT_TRUE(TapAt(form.Pane1(), Inside(missing.textPos, missing.length)));
    EXPECT_FALSE(form.IsPopupShown());
    EXPECT_EQ(HistoryCount(), places);
    EXPECT_EQ(m_app->GetCurrentVerse(), Verse(1, 1, 1)) << "the tap missed the marker";

    // The cross reference: the list with full book names, in the link popup.
    const MarkerRecord marker = verses.ReferenceMarkers()[0];
    ASSERT_TRUE(TapAt(form.Pane1(), Inside(marker.textPos, marker.length)));
    ASSERT_TRUE(form.IsPopupShown());
    EXPECT_EQ(PopupText(), "$0Genesis 1:3$");
    EXPECT_EQ(form.Popup().GetTextView()->Formatter(), &form.PopupLinkFormatter());
    // A tap on the reference goes to the listed verses and closes the popup.
    ASSERT_TRUE(TapAt(*form.Popup().GetTextView(), 3));
    EXPECT_FALSE(form.IsPopupShown());
    EXPECT_EQ(HistoryCount(), places + 1);
    ASSERT_NE(CurrentItem(), nullptr);
    EXPECT_EQ(CurrentItem()->Kind(), kLocationBiblePosition);
    EXPECT_EQ(CurrentItem()->Value(), Verse(1, 1, 3));
    EXPECT_EQ(ReadVerseIndex(CurrentItem()->Data()), Verse(1, 1, 3));

    // Back to the chapter: a Strong's number without a lexicon says so and opens nothing.
    m_app->GoToChapterOf(Verse(1, 1, 1));
    RunUntilIdle();
    const WideMarkerRecord number = verses.StrongsNumbers()[0];
    m_alerts.clear();
    ASSERT_TRUE(TapAt(form.Pane1(), Inside(number.textPos, number.length)));
    EXPECT_EQ(m_alerts, std::vector<u16>{1018});
    EXPECT_FALSE(form.IsPopupShown());

    // Plain text of verse 3 makes it the current verse; the passage stays.
    const u32 before = HistoryCount();
    passage = form.Pane1().Text();
    const VerseMapEntry third = verses.VerseMap()[2];
    ASSERT_EQ(third.verse, Verse(1, 1, 3));
    ASSERT_TRUE(TapAt(form.Pane1(), static_cast<u16>(third.blockEnd + 4)));
    EXPECT_EQ(m_app->GetCurrentVerse(), Verse(1, 1, 3));
    EXPECT_EQ(HistoryCount(), before);
    EXPECT_EQ(CurrentItem()->Kind(), kLocationBiblePosition);
    EXPECT_EQ(form.Pane1().Text(), passage);
    EXPECT_FALSE(form.IsPopupShown());
}

TEST_F(LinkTapFixture, AnInvisibleCompanionLinkOpensItsReferences)
{
    CReadingForm& form = StartReader({.companionLinks = true});
    CVerseFormatter& verses = form.VerseFormatter1();
    ASSERT_EQ(verses.Links().Count(), 1u);
    // The link stands at the end of "And", the word before it.
    ASSERT_TRUE(TapAt(form.Pane1(), static_cast<u16>(verses.Links()[0].textPos - 2)));
    ASSERT_TRUE(form.IsPopupShown());
    EXPECT_EQ(PopupText(), "$0Genesis 1:3$");
    EXPECT_EQ(form.Popup().GetTextView()->Formatter(), &form.PopupLinkFormatter());
}

TEST_F(LinkTapFixture, ArrowKeysReachThePopupWhileItShowsAndOtherKeysHideIt)
{
    CReadingForm& form = StartReader();
    // The long footnote of 1:4, which the popup shows a page at a time.
    const MarkerRecord footnote = form.VerseFormatter1().FootnoteMarkers()[2];
    ASSERT_TRUE(TapAt(form.Pane1(), Inside(footnote.textPos, footnote.length)));
    ASSERT_TRUE(form.IsPopupShown());
    ASSERT_EQ(form.DirectionHandlers().Count(), 1u);
    EXPECT_EQ(form.DirectionHandlers()[0], form.Popup().DirectionHandler());
    CTextView& popup = *form.Popup().GetTextView();
    const u16 page = popup.GetVisibleLineCount(true);
    ASSERT_GT(popup.GetLineCount(), 2 * page) << "the note must be longer than two pages";
    const u16 paneTop = form.Pane1().TopLine();
    struct Step {
        int key;
        u16 top;  // the popup's top line after the key
    } steps[] = {
        {VK_DOWN, page}, {VK_DOWN, u16(2 * page)}, {VK_LEFT, u16(2 * page)}, {VK_RIGHT, u16(2 * page)},
        {VK_UP, page},   {VK_UP, 0},               {VK_UP, 0},
    };
    for (const Step& step : steps) {
        PressKey(step.key);
        EXPECT_TRUE(form.IsPopupShown()) << step.key;
        EXPECT_EQ(popup.TopLine(), step.top) << step.key;
        EXPECT_EQ(form.Pane1().TopLine(), paneTop) << step.key;
    }
    // Paging down stops where the last line is the last one wholly shown.
    for (int i = 0; i < 6; ++i)
        PressKey(VK_DOWN);
    EXPECT_EQ(popup.TopLine(), popup.GetMax());
    PressKey(VK_TAB);
    EXPECT_FALSE(form.IsPopupShown());
    ASSERT_EQ(form.DirectionHandlers().Count(), 1u);
    EXPECT_EQ(form.DirectionHandlers()[0], static_cast<CDirectionHandler*>(&form));
}

TEST_F(LinkTapFixture, ATapOnABookmarkWithANoteShowsTheNoteUnlessATapModeIsOn)
{
    CReadingForm& form = StartReader();
    const u16 third = Verse(1, 1, 3);
    u8 unit[kUnitSize];
    WriteEndUnit(unit, third);
    LocationRecord* bookmark = LocationRecord::Create(kLocationBiblePosition, third, sizeof unit, unit, "Light\nGod speaks");
    m_app->GetReferencesDatabase()->AddItem(0, 0, bookmark, nullptr, true);
    LocationRecord::Free(bookmark);
    m_app->GoToChapterOf(Verse(1, 1, 1));
    RunUntilIdle();
    const VerseMapEntry entry = form.VerseFormatter1().VerseMap()[2];
    ASSERT_EQ(entry.verse, third);
    const u16 current = m_app->GetCurrentVerse();

    ASSERT_TRUE(TapAt(form.Pane1(), static_cast<u16>(entry.blockEnd + 4)));
    ASSERT_TRUE(form.IsPopupShown());
    // The title in bold, then the note (the view keeps its style codes in its own form).
    const std::string note = PopupText();
    EXPECT_EQ(note.substr(0, 7), "$bLight");
    EXPECT_EQ(note.substr(note.size() - 10), "God speaks");
    EXPECT_EQ(form.Popup().GetTextView()->Formatter(), &form.PopupStyleFormatter());
    EXPECT_EQ(m_app->GetCurrentVerse(), current);
    PressKey(VK_TAB);

    // In a tap mode the same tap selects the character under it instead.
    m_app->SetTapMode(1);
    ASSERT_TRUE(TapAt(form.Pane1(), static_cast<u16>(entry.blockEnd + 4)));
    EXPECT_FALSE(form.IsPopupShown());
    EXPECT_EQ(form.Selection().End() - form.Selection().Start(), 1);
}

TEST_F(LinkTapFixture, AStrongsNumberOpensItsArticleAndALinkThereReplacesItInPlace)
{
    CReadingForm& form = StartReader({.lexicon = true});
    const WideMarkerRecord number = form.VerseFormatter1().StrongsNumbers()[0];
    m_alerts.clear();
    ASSERT_TRUE(TapAt(form.Pane1(), Inside(number.textPos, number.length)));
    EXPECT_TRUE(m_alerts.empty());
    ASSERT_TRUE(form.IsPopupShown());
    CTextView& popup = *form.Popup().GetTextView();
    EXPECT_EQ(popup.Formatter(), &form.StrongsFormatter());
    EXPECT_NE(PopupText().find("God; see"), std::string::npos) << PopupText();
    const PalRect anchor = form.Popup().Anchor();

    // The number the article refers to: the other article, beside the same word, still open.
    const std::size_t link = PopupText().find("H1254");
    ASSERT_NE(link, std::string::npos) << PopupText();
    ASSERT_TRUE(TapAt(popup, static_cast<u16>(link + 1)));
    ASSERT_TRUE(form.IsPopupShown());
    EXPECT_NE(PopupText().find("to create"), std::string::npos) << PopupText();
    EXPECT_EQ(form.Popup().Anchor().x, anchor.x);
    EXPECT_EQ(form.Popup().Anchor().y, anchor.y);
}

// A number the chosen lexicon holds no article for shows no popup, and no alert either.
TEST_F(LinkTapFixture, AStrongsNumberTheLexiconLacksShowsNothing)
{
    CReadingForm& form = StartReader({.lexicon = true, .lexiconLacksPassageNumber = true});
    const WideMarkerRecord number = form.VerseFormatter1().StrongsNumbers()[0];
    m_alerts.clear();
    ASSERT_TRUE(TapAt(form.Pane1(), Inside(number.textPos, number.length)));
    EXPECT_TRUE(m_alerts.empty());
    EXPECT_FALSE(form.IsPopupShown());
}

TEST_F(LinkTapFixture, AWordHeldWhileDictionariesAreOpenShowsItsArticleOrItsHits)
{
    for (u32 dictionaries : {1u, 2u}) {
        SCOPED_TRACE(dictionaries);
        FreshDevice();
        CReadingForm& form = StartReader({.dictionaries = dictionaries});
        host::shell::SetGestureHookForTesting([](const SHRGINFO&) -> DWORD { return GN_CONTEXTMENU; });
        const u16 at = static_cast<u16>(form.VerseFormatter1().VerseMap()[0].blockEnd + 8);  // "beginning"
        ASSERT_TRUE(TapAt(form.Pane1(), at));
        host::shell::SetGestureHookForTesting(nullptr);
        ASSERT_TRUE(form.IsPopupShown());
        EXPECT_EQ(form.Popup().GetTextView()->Formatter(), &form.ArticleFormatter());
        if (dictionaries == 1) {
            // The one hit's article, of its dictionary.
            EXPECT_NE(PopupText().find("the start of all things"), std::string::npos) << PopupText();
            EXPECT_EQ(form.ArticleFormatter().CurrentDictionary(), 0);
            continue;
        }
        // A hit of each dictionary; a tap on the second opens its article in its place.
        ASSERT_EQ(form.ArticleFormatter().Hits().Count(), 2u);
        EXPECT_EQ(form.ArticleFormatter().CurrentDictionary(), CArticleFormatter::kNoDictionary);
        const HitRecord second = form.ArticleFormatter().Hits()[1];
        // (The hit begins with its paragraph break.)
        ASSERT_TRUE(TapAt(*form.Popup().GetTextView(), static_cast<u16>(second.textPos + 4)));
        ASSERT_TRUE(form.IsPopupShown());
        EXPECT_NE(PopupText().find("first of all"), std::string::npos) << PopupText();
        EXPECT_EQ(form.ArticleFormatter().CurrentDictionary(), 1);
    }
}
