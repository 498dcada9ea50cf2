// Taps on the laid-out text of the reading form's first pane, each at the place of its link:
// the popup a footnote or a cross reference opens, with its text and text source, the
// passage a tap in the reference popup goes to, a plain tap that moves the current verse
// only, the lexicon alert; and the arrow keys that reach the popup while it shows.
#include "ReadingFormFixture.h"

#include "content/references/LocationRecord.h"
#include "content/references/PackedReference.h"
#include "host/win/WinUser.h"

namespace {

// A tap somewhere on the words of the offsets' record.
u16 Inside(u16 textPos, u16 length) { return static_cast<u16>(textPos + length / 2); }

}  // namespace

TEST_F(ReadingFormFixture, EachLinkOfThePassageOpensItsPopupOrMovesTheVerse)
{
    CReadingForm& form = StartReader();
    ASSERT_TRUE(form.Pane1().HasText());
    CVerseFormatter& verses = form.VerseFormatter1();
    ASSERT_EQ(verses.FootnoteMarkers().Count(), 1u);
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

TEST_F(ReadingFormFixture, AnInvisibleCompanionLinkOpensItsReferences)
{
    CReadingForm& form = StartReader(true);
    CVerseFormatter& verses = form.VerseFormatter1();
    ASSERT_EQ(verses.Links().Count(), 1u);
    // The link stands at the end of "And", the word before it.
    ASSERT_TRUE(TapAt(form.Pane1(), static_cast<u16>(verses.Links()[0].textPos - 2)));
    ASSERT_TRUE(form.IsPopupShown());
    EXPECT_EQ(PopupText(), "$0Genesis 1:3$");
    EXPECT_EQ(form.Popup().GetTextView()->Formatter(), &form.PopupLinkFormatter());
}

TEST_F(ReadingFormFixture, ArrowKeysReachThePopupWhileItShowsAndOtherKeysHideIt)
{
    CReadingForm& form = StartReader();
    const MarkerRecord footnote = form.VerseFormatter1().FootnoteMarkers()[0];
    ASSERT_TRUE(TapAt(form.Pane1(), Inside(footnote.textPos, footnote.length)));
    ASSERT_TRUE(form.IsPopupShown());
    ASSERT_EQ(form.DirectionHandlers().Count(), 1u);
    EXPECT_EQ(form.DirectionHandlers()[0], form.Popup().DirectionHandler());
    const u16 top = form.Pane1().TopLine();
    for (int key : {VK_DOWN, VK_UP, VK_LEFT, VK_RIGHT}) {
        PressKey(key);
        EXPECT_TRUE(form.IsPopupShown()) << key;
        EXPECT_EQ(form.Pane1().TopLine(), top) << key;
    }
    PressKey(VK_TAB);
    EXPECT_FALSE(form.IsPopupShown());
    ASSERT_EQ(form.DirectionHandlers().Count(), 1u);
    EXPECT_EQ(form.DirectionHandlers()[0], static_cast<CDirectionHandler*>(&form));
}
