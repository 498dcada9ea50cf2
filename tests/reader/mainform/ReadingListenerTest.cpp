// The reading form as the application's listener, over Bibles built for the test: the panes'
// sources and texts for each kind of place, the bookmark pre-selection, the popup's keys and
// direction handlers, and the refreshes on preference and tap-mode changes.
#include <gtest/gtest.h>

#include <cstring>

#include "ReadingPanesFixture.h"
#include "content/references/LocationRecord.h"
#include "content/references/PackedReference.h"
#include "content/userdata/BookmarkCategory.h"

namespace {

// Each test gets its own started program and an empty m_category. ShowBrowsedPlace fills
// m_category on its first call and reuses it, so several places browsed in one test share one
// category.
class ReadingListenerTest : public ReadingPanesFixture {
protected:
    void SetUp() override
    {
        // The Bibles are installed before the program starts, and m_app is used only after the
        // start.
        ReadingPanesFixture::SetUp();
        InstallTestBibles();
        StartReader();
        m_app->Prefs().commandToolbar = kToolbarHide;
    }

    // A place reached while browsing bookmarks, with the cursor on the item given.
    void ShowBrowsedPlace(const LocationRecord* item, u16 chapterVerse)
    {
        CReferencesDatabase* references = m_app->GetReferencesDatabase();
        if (m_category == kNoCategory) {
            CategoryHeader header{0, 0, 1, kNoColour, 0xFFFF00, kNoColour, 0, 0, 0, 0xFFFF, 0xFFFF};
            ASSERT_EQ(references->AddCategory("Marked", &header), 0);
            // The new category is taken to be the last one: with three categories its index is 2.
            m_category = static_cast<u16>(references->GetCategoryCount() - 1);
        }
        // AddItem reports which category record holds the item. The copy is looked for there,
        // while the cursor below is still set through m_category.
        const u16 holder = references->AddItem(m_category, m_category, item, nullptr, false);
        ASSERT_NE(holder, kNoCategory);
        // The cursor is put on the stored copy.
        const LocationRecord* stored = nullptr;
        CBookmarkCategory* record = references->GetCategory(holder);
        // Sizes are compared first so that memcmp never reads past the shorter record. The first
        // identical record wins, and since the cursor rests on this copy, callers can free their
        // own item afterwards.
        for (LocationRecord* p = record->NextItem(nullptr); p && !stored; p = record->NextItem(p))
            if (p->Size() == item->Size() && std::memcmp(p, item, item->Size()) == 0)
                stored = p;
        ASSERT_NE(stored, nullptr);
        // The cursor must be in place before Show, because the pre-selection is made for the item
        // under it.
        ASSERT_TRUE(references->SetCursor(m_category, stored));
        u8 unit[kUnitSize];
        WriteChapterUnit(unit, chapterVerse);
        Show(LocationRecord::Create(kLocationBookmarkTapPosition, chapterVerse, sizeof unit, unit, ""));
    }

    u16 m_category = kNoCategory;
};

TEST_F(ReadingListenerTest, EveryKindOfPlaceGivesThePanesTheFormattersText)
{
    CheckPassagesOfEveryKind(Verse(42, 2, 0));
}

TEST_F(ReadingListenerTest, ABrowsedBookmarkIsPreselectedAndAStaleSelectionIsDropped)
{
    m_app->SetTapMode(1);
    CReadingForm& form = Form();
    // Places are counted from 0 here, so (42, 2, 15) is chapter 3, verse 16 of the 43rd book.
    const u16 john3v16 = Verse(42, 2, 15);
    LocationRecord* verse = LocationRecord::Create(kLocationBiblePosition, john3v16, 0, nullptr, "");
    ShowBrowsedPlace(verse, john3v16);
    LocationRecord::Free(verse);
    CVerseFormatter& formatter = form.VerseFormatter1();
    // Both entries are needed: a verse is selected from its own start up to the start of the next.
    // With starts at 500 and 620 the selection is 500 to 620, the end not included. The assertions
    // also guard the pointers used below.
    ASSERT_NE(formatter.FindVerseEntry(john3v16), nullptr);
    ASSERT_NE(formatter.FindVerseEntry(john3v16 + 1), nullptr);
    const u16 start = formatter.FindVerseEntry(john3v16)->textPos;
    const u16 end = formatter.FindVerseEntry(john3v16 + 1)->textPos;
    EXPECT_EQ(form.Selection().Start(), start);
    EXPECT_EQ(form.Selection().End(), end);

    // A word range over two verses: from a character of the first to one of the last.
    BookmarkRange range{john3v16, 2, static_cast<u16>(john3v16 + 1), 4};
    LocationRecord* words = LocationRecord::Create(kLocationTextRange, john3v16, sizeof range, &range, "");
    ShowBrowsedPlace(words, john3v16);
    LocationRecord::Free(words);
    // The entries are looked up again because the passage has been shown anew. With starts at 500
    // and 620 the range runs from 502 to 624.
    EXPECT_EQ(form.Selection().Start(), formatter.FindVerseEntry(john3v16)->textPos + 2);
    EXPECT_EQ(form.Selection().End(), formatter.FindVerseEntry(john3v16 + 1)->textPos + 4);

    // The chapter's last verse has no following verse in the text: nothing is selected, and
    // the offsets of the text before are not kept either.
    const u16 last = Verse(42, 2, 35);
    // Index 35 is verse 36, where the chapter ends, so no next entry exists to give the selection
    // its end.
    LocationRecord* lastVerse = LocationRecord::Create(kLocationBiblePosition, last, 0, nullptr, "");
    ShowBrowsedPlace(lastVerse, last);
    LocationRecord::Free(lastVerse);
    EXPECT_TRUE(form.Selection().IsEmpty());

    // A place not reached by browsing clears the selection.
    form.Selection().Select(3, 9);
    // The selection was just set by hand to 3 to 9, so finding it empty shows that this call
    // cleared it.
    ShowChapter(john3v16);
    EXPECT_TRUE(form.Selection().IsEmpty());
}

TEST_F(ReadingListenerTest, ArrowKeysScrollTheShownPopupAndOtherEventsCloseIt)
{
    CReadingForm& form = Form();
    ShowChapter(Verse(42, 2, 0));
    // Keys 37 to 40 are the left, up, right and down arrows; 36 and 41 lie just outside and check
    // both ends of that range. The popup is not shown yet, so only the answer of IsDismissEvent is
    // tested.
    struct Case {
        u32 type;
        u16 key;
        bool dismisses;
    } cases[] = {{keyDownEvent, 37, false}, {keyDownEvent, 38, false}, {keyDownEvent, 39, false},
                 {keyDownEvent, 40, false}, {keyDownEvent, 36, true},  {keyDownEvent, 41, true},
                 {keyDownEvent, 'a', true}, {penDownEvent, 0, true},   {penUpEvent, 0, false}};
    for (const Case& c : cases) {
        PalEvent event;
        event.eType = c.type;
        event.data.keyDown.chr = c.key;
        EXPECT_EQ(form.Popup().IsDismissEvent(&event), c.dismisses) << c.type << " " << c.key;
    }

    auto handlers = [&form] {
        std::vector<CDirectionHandler*> list(form.DirectionHandlers().begin(), form.DirectionHandlers().end());
        return list;
    };
    // The popup's handler takes the form's place in the list instead of joining it, so an arrow
    // key reaches one of them at a time. Hiding the popup must put the form back.
    EXPECT_EQ(handlers(), std::vector<CDirectionHandler*>{&form});
    const char note[] = "A note";
    void* text = MemBlockNew(sizeof note);
    // The size includes the NUL, 7 bytes for "A note".
    std::memcpy(text, note, sizeof note);
    form.Popup().GetTextView()->SetFormatter(&form.PopupStyleFormatter());
    ASSERT_TRUE(form.Popup().ShowAt(PalRect{40, 60, 20, 12}, text, kPopupNoAnchor));
    EXPECT_TRUE(form.IsPopupShown());
    EXPECT_EQ(handlers(), std::vector<CDirectionHandler*>{form.Popup().DirectionHandler()});
    EXPECT_FALSE(form.Tips().TipsEnabled());
    form.HidePopup();
    EXPECT_EQ(handlers(), std::vector<CDirectionHandler*>{&form});
    EXPECT_TRUE(form.Tips().TipsEnabled());
}

TEST_F(ReadingListenerTest, NewPreferencesLeaveThePanesEmptyUntilTheNextPlace)
{
    CReadingForm& form = Form();
    ShowChapter(Verse(42, 2, 0));
    ASSERT_TRUE(form.Pane1().HasText());
    ASSERT_TRUE(form.Pane2().HasText());
    // A copy is needed because the live preferences are changed in place; a reference would show
    // the new size as the old one.
    ReaderPrefs before = m_app->Prefs();
    // The new size differs from the old whatever it was: 2 becomes 1, and any other value becomes
    // 2.
    m_app->Prefs().display.textSize = before.display.textSize == 2 ? 1 : 2;
    form.OnPrefsChanged(&m_app->Prefs(), &before);
    EXPECT_FALSE(form.Pane1().HasText());
    EXPECT_FALSE(form.Pane2().HasText());
    ShowChapter(Verse(42, 2, 0));
    EXPECT_TRUE(form.Pane1().HasText());
}

TEST_F(ReadingListenerTest, TheTapModeSwitchesBetweenTheTwoCopyCommands)
{
    CReadingForm& form = Form();
    HMENU menu = form.MenuHandle();
    ASSERT_TRUE(menu);
    // The order goes from a tap mode to none and on to another, so both commands are seen to
    // change in each direction.
    for (u32 mode : {1u, 0u, 3u}) {
        m_app->SetTapMode(mode);
        // GetMenuState returns all bits set for a command the menu lacks, which reads as greyed. A
        // missing command still fails, since each of the two is expected to be enabled in at least
        // one of these modes.
        EXPECT_EQ((GetMenuState(menu, kCopyActiveVerseCommand, MF_BYCOMMAND) & MF_GRAYED) != 0, mode != 0) << mode;
        EXPECT_EQ((GetMenuState(menu, kCopyHighlightCommand, MF_BYCOMMAND) & MF_GRAYED) != 0, mode == 0) << mode;
        EXPECT_EQ(form.TapModeSelector().CurrentItem(), mode);
    }
}

TEST_F(ReadingListenerTest, TheBibleMenuCascadesTheFourMenusInOrder)
{
    HMENU bible = GetSubMenu(Form().MenuHandle(), 0);
    ASSERT_TRUE(bible);
    ASSERT_EQ(GetMenuItemCount(bible), 4);
    const char16_t* names[] = {u"Read", u"View", u"Edit", u"Book"};
    const UINT firsts[] = {1301, 1201, 1100, 1003};
    for (int i = 0; i < 4; ++i) {
        char16_t text[32] = {};
        // The buffer and info are made anew each round, because the call overwrites cch with the
        // length of the text it found.
        MENUITEMINFOW info;
        info.cbSize = sizeof info;
        info.fMask = MIIM_STRING;
        info.dwTypeData = text;
        info.cch = 32;
        // TRUE selects the item by position, so the names are checked in the order shown.
        ASSERT_TRUE(GetMenuItemInfoW(bible, static_cast<UINT>(i), TRUE, &info));
        EXPECT_EQ(std::u16string(text), names[i]);
        HMENU cascade = GetSubMenu(bible, i);
        ASSERT_TRUE(cascade) << i;
        // The first command of each cascade identifies the menu behind the name, so a right title
        // over the wrong menu fails here.
        EXPECT_EQ(GetMenuItemID(cascade, 0), firsts[i]);
    }
}

}  // namespace
