// The text selection of pane 1 by pen in each tap mode, its scrolling at the pane's edges on
// the fake clock, its inverted colours on the screen, the three copy commands, and the
// highlight a tap mode adds from it, drawn in the pane.
#include "LinkTapFixture.h"

#include <cstring>
#include <string>

#include "PAL/ApplicationLib/ModalFormTesting.h"
#include "PAL/system/ClipboardShims.h"
#include "content/references/LocationRecord.h"
#include "content/references/PackedReference.h"
#include "content/userdata/BookmarkCategory.h"
#include "content/userdata/HistoryList.h"
#include "content/userdata/ReferencesDatabase.h"
#include "host/display/Display.h"
#include "host/display/Snapshot.h"
#include "host/gdi/Surface.h"
#include "host/sys/Clock.h"
#include "host/sys/DeviceFolder.h"
#include "host/sys/LocalMemory.h"
#include "host/win/WinUser.h"
#include "reader/annotations/AnnotationCommands.h"
#include "reader/annotations/ChooseCategoryForm.h"
#include "reader/mainform/ReadingFormCommandIds.h"
#include "tests/TestPictures.h"

namespace {

using host::display::InputKind;

bool EndsWord(u8 c) { return c == 0 || c == ' ' || c == '$' || c == 0x0A || c == 0x0C; }

class TextSelectionTest : public LinkTapFixture {
protected:
    void TearDown() override
    {
        host::sys::testing::FailLocalAllocation(0);
        host::sys::UseRealClock();
        LinkTapFixture::TearDown();
    }

    CReadingPane& Pane() { return m_form->Pane1(); }
    CTextSelection& Selection() { return m_form->Selection(); }

    // Where a word of pane 1's laid-out text starts, and where it ends.
    u16 OffsetOf(const char* word)
    {
        Pane().LayoutAll();
        const std::string text(reinterpret_cast<const char*>(Pane().Text()), Pane().TextCount());
        const size_t at = text.find(word);
        EXPECT_NE(at, std::string::npos) << word;
        return static_cast<u16>(at == std::string::npos ? 0 : at);
    }
    u16 WordEnd(u16 offset)
    {
        while (offset < Pane().TextCount() && !EndsWord(Pane().Text()[offset]))
            ++offset;
        return offset;
    }
    // A point of the pane over the character at offset, on the lines shown now.
    POINT PointOf(u16 offset)
    {
        const PalRect bounds = Pane().Bounds();
        for (i16 y = bounds.y + 1; y < bounds.y + bounds.height; ++y)
            for (i16 x = bounds.x + 1; x < bounds.x + bounds.width - kTextViewScrollBarWidth; ++x) {
                u16 at = 0, chars = 0;
                i16 rect[4];
                const u32 point = u32(u16(x)) | u32(u16(y)) << 16;
                if (Pane().HitTest(point, &at, rect, &chars) && chars > 0 && at + chars - 1 == offset)
                    return POINT{x, y};
            }
        ADD_FAILURE() << "no point shows offset " << offset;
        return POINT{0, 0};
    }
    // Pen input at a point of the form, run until the program is idle again.
    void Pen(InputKind kind, POINT at)
    {
        ClientToScreen(m_form->m_hWnd, &at);
        host::display::PushInput({kind, at.x, at.y, 0});
        EXPECT_GE(RunUntilIdle(), 0);
    }
    void Drag(u16 from, u16 to)
    {
        Pen(InputKind::PenDown, PointOf(from));
        Pen(InputKind::PenMove, PointOf(to));
        Pen(InputKind::PenUp, PointOf(to));
    }
    void RunMenu(u16 command)
    {
        PalEvent event;
        event.eType = menuEvent;
        event.data.menu.itemID = command;
        EXPECT_TRUE(m_form->HandleEvent(&event));
        EXPECT_GE(RunUntilIdle(), 0);
    }
    u16 AddCategory(const char* name, u32 background)
    {
        CategoryHeader header = DefaultCategoryHeader();
        header.highlighting = 1;
        header.backgroundColour = background;
        header.textColour = 0xFF000000;
        header.underlineColour = 0xFF000000;
        CReferencesDatabase* references = m_app->GetReferencesDatabase();
        EXPECT_EQ(references->AddCategory(name, &header), 0);
        return static_cast<u16>(references->GetCategoryCount() - 1);
    }
    // The pixels of that colour in the screen rectangle of pane 1's text from offset to end,
    // on one line.
    int PixelsOfColour(u16 offset, u32 colour)
    {
        const POINT inside = PointOf(offset);
        u16 at = 0;
        i16 rect[4];
        Pane().HitTest(u32(u16(inside.x)) | u32(u16(inside.y)) << 16, &at, rect, nullptr);
        POINT topLeft{rect[0], rect[1]};
        ClientToScreen(m_form->m_hWnd, &topLeft);
        const host::gdi::Surface& screen = host::gdi::Screen();
        int count = 0;
        for (int y = topLeft.y; y < topLeft.y + rect[3]; ++y)
            for (int x = topLeft.x; x < topLeft.x + rect[2]; ++x)
                count += screen.Contains(x, y) && (screen.At(x, y) & 0xFFFFFF) == colour;
        return count;
    }
};

// Forwards and backwards the selection is the same: characters from the one pressed to the
// one let go, or the whole words under both.
TEST_F(TextSelectionTest, EachTapModeSelectsCharactersOrWholeWordsInBothDirections)
{
    StartReader();
    const u16 first = OffsetOf("beginning");
    const u16 last = OffsetOf("heaven");
    struct Case {
        u32 mode;
        u16 start, end;
    } cases[] = {
        {1, u16(first + 2), u16(last + 3)},
        {2, first, WordEnd(last)},
        {3, u16(first + 2), u16(last + 3)},
        {4, first, WordEnd(last)},
    };
    for (const Case& c : cases) {
        m_app->SetTapMode(c.mode);
        for (const bool forwards : {true, false}) {
            SCOPED_TRACE("mode " + std::to_string(c.mode) + (forwards ? " forwards" : " backwards"));
            Selection().Reset();
            if (forwards)
                Drag(first + 2, last + 2);
            else
                Drag(last + 2, first + 2);
            EXPECT_EQ(Selection().Start(), c.start);
            EXPECT_EQ(Selection().End(), c.end);
            EXPECT_FALSE(Selection().InProgress()) << "the pen is up";
        }
    }
    // A tap takes exactly the character (or word) under the stylus, and leaves no link
    // followed: in a tap mode the pen selects.
    const u32 history = HistoryCount();
    m_app->SetTapMode(1);
    Pen(InputKind::PenDown, PointOf(first + 4));
    Pen(InputKind::PenUp, PointOf(first + 4));
    EXPECT_EQ(Selection().Start(), first + 4);
    EXPECT_EQ(Selection().End(), first + 5);
    EXPECT_EQ(HistoryCount(), history);
    m_app->SetTapMode(2);
    Pen(InputKind::PenDown, PointOf(first + 4));
    EXPECT_TRUE(Selection().InProgress());
    Pen(InputKind::PenUp, PointOf(first + 4));
    EXPECT_EQ(Selection().Start(), first);
    EXPECT_EQ(Selection().End(), WordEnd(first));
    // A mouse moved over the pane with its button up (the window back end) drags nothing.
    Pen(InputKind::PenMove, PointOf(last + 2));
    EXPECT_EQ(Selection().End(), WordEnd(first));

    // Tap mode off: the pen selects nothing.
    m_app->SetTapMode(0);
    Selection().Reset();
    Drag(first + 2, last + 2);
    EXPECT_TRUE(Selection().IsEmpty());
}

// While the stylus rests below the pane, one line scrolls in each third of a second, by a
// timer: nothing between the steps, and the selection grows with each line. Above, it
// scrolls back. The pen let go, the steps stop.
TEST_F(TextSelectionTest, ThePenBeyondAnEdgeScrollsOneLineEachThirdOfASecond)
{
    StartReader();
    // In the large text size the short chapter runs past the pane, so there is room to scroll.
    Pane().SetTextSize(2);
    host::sys::UseFakeClock(50000);
    m_app->SetTapMode(2);
    const u16 first = OffsetOf("beginning");
    Pen(InputKind::PenDown, PointOf(first));
    const PalRect bounds = Pane().Bounds();
    const POINT below{bounds.x + 20, bounds.y + bounds.height + 4};
    ASSERT_EQ(Pane().TopLine(), 0);
    Pen(InputKind::PenMove, below);
    EXPECT_EQ(Pane().TopLine(), 1) << "the first step at once";
    EXPECT_TRUE(Selection().IsWaitingToScroll());
    u16 end = Selection().End();
    EXPECT_GT(end, first);
    for (u16 step = 2; step <= 4; ++step) {
        host::sys::AdvanceFakeClock(332);
        EXPECT_GE(RunUntilIdle(), 0);
        EXPECT_EQ(Pane().TopLine(), step - 1) << "not before the third of a second";
        host::sys::AdvanceFakeClock(1);
        EXPECT_GE(RunUntilIdle(), 0);
        EXPECT_EQ(Pane().TopLine(), step);
        EXPECT_GT(Selection().End(), end) << "the selection takes in the line scrolled in";
        end = Selection().End();
    }
    EXPECT_EQ(Selection().Start(), first);

    // A move of the pen at the edge between the steps does not scroll sooner.
    host::sys::AdvanceFakeClock(100);
    Pen(InputKind::PenMove, POINT{below.x + 10, below.y});
    EXPECT_EQ(Pane().TopLine(), 4);
    host::sys::AdvanceFakeClock(233);
    EXPECT_GE(RunUntilIdle(), 0);
    EXPECT_EQ(Pane().TopLine(), 5);

    const POINT above{bounds.x + 20, bounds.y - 2};
    host::sys::AdvanceFakeClock(333);
    Pen(InputKind::PenMove, above);
    EXPECT_EQ(Pane().TopLine(), 4);
    Pen(InputKind::PenUp, above);
    EXPECT_FALSE(Selection().IsWaitingToScroll());
    host::sys::AdvanceFakeClock(2000);
    EXPECT_GE(RunUntilIdle(), 0);
    EXPECT_EQ(Pane().TopLine(), 4) << "no step after the pen is up";
}

// The selected words are drawn white on black (the pane's black on white inverted), the
// space between them too; the words around them stay as they were.
TEST_F(TextSelectionTest, TheSelectedWordsShowInInvertedColours)
{
    StartReader();
    m_app->SetTapMode(2);
    const u16 first = OffsetOf("beginning");
    const u16 second = OffsetOf("God");
    Drag(first, second);
    m_form->Pane1().Draw();
    EXPECT_TRUE(host::display::WriteScreenPng(TestPicturePath("selection-inverted.png").c_str()));
    EXPECT_GT(PixelsOfColour(first, 0x000000), PixelsOfColour(first, 0xFFFFFF)) << "a black box, white letters";
    EXPECT_GT(PixelsOfColour(second, 0x000000), PixelsOfColour(second, 0xFFFFFF));
    const u16 before = OffsetOf("the beginning");
    EXPECT_GT(PixelsOfColour(before, 0xFFFFFF), PixelsOfColour(before, 0x000000)) << "before it, as it was";
    // Tap mode off: the selection is not drawn.
    m_app->SetTapMode(0);
    m_form->Pane1().Draw();
    EXPECT_GT(PixelsOfColour(first, 0xFFFFFF), PixelsOfColour(first, 0x000000));
}

// The pieces the text view hands the selection [10, 20): inside they are inverted and joined to
// their neighbours by fills; a piece crossing either end is cut there, so each part gets its
// own colours.
TEST_F(TextSelectionTest, APieceIsInvertedInsideTheSelectionAndCutAtItsEnds)
{
    StartReader();
    m_app->SetTapMode(1);
    CTextSelection selection;
    selection.Select(10, 20);
    constexpr u32 kFills = kAttrFillGap | kAttrFillLineEnd | kAttrFillBox;
    struct Case {
        u16 textPos, offsetInWord, length;
        u16 cutLength;
        u32 flags;
        bool inverted;
    } cases[] = {
        {10, 0, 5, 5, kFills, true},                      // first word, more follows
        {12, 2, 3, 3, kFills, true},                      // later piece of the first word
        {14, 0, 3, 3, kAttrFillMargin | kFills, true},    // a word after selected ones
        {16, 0, 4, 4, kAttrFillMargin | kAttrFillBox, true},  // ends with the selection
        {17, 0, 6, 3, kAttrFillMargin | kAttrFillBox, true},  // runs past the end: cut there
        {5, 0, 10, 5, 0, false},                          // reaches into it: cut at its start
        {5, 0, 3, 3, 0, false},                           // before it
        {20, 0, 4, 4, 0, false},                          // after it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.textPos);
        TextAttributes a{};
        a.entries[0].colour = 0x000000;
        a.entries[1].colour = 0xFFFFFF;
        a.entries[2].colour = 0x0000FF;
        a.length = c.length;
        selection.DecorateWord(reinterpret_cast<const u8*>("word"), c.offsetInWord, c.length, c.textPos, &a);
        EXPECT_EQ(a.length, c.cutLength);
        EXPECT_EQ(a.flags, c.flags);
        EXPECT_EQ(a.entries[0].colour, c.inverted ? 0xFFFFFFu : 0x000000u);
        EXPECT_EQ(a.entries[1].colour, c.inverted ? 0x000000u : 0xFFFFFFu);
        EXPECT_EQ(a.entries[2].colour, c.inverted ? 0xFFFF00u : 0x0000FFu);
        if (c.flags & kAttrFillMargin) {
            EXPECT_EQ(a.entries[3].colour, 0x000000u) << "the fill before the word is the selection's";
        }
        if (c.flags & kAttrFillGap) {
            EXPECT_EQ(a.entries[4].colour, 0x000000u);
            EXPECT_EQ(a.entries[5].colour, 0x000000u);
            EXPECT_EQ(a.entries[6].colour, 0xFFFF00u);
        }
    }
}

// Copy Verses: every verse of the passage on a line of its own, markup removed; Copy Active
// Verse: the current verse; Copy Highlight: the selected text, or alert 1040 with nothing
// selected. The clipboard keeps CR LF line ends.
TEST_F(TextSelectionTest, TheCopyCommandsPutPlainBibleTextOnTheClipboard)
{
    StartReader();
    // Copy Highlight needs a tap mode, and a selection in it.
    ClipboardAddItem(kClipboardTextFormat, "older", 5);
    RunMenu(kCopyHighlightCommand);
    EXPECT_EQ(ClipboardGetText(), u"older") << "off: nothing";
    m_app->SetTapMode(2);
    m_alerts.clear();
    RunMenu(kCopyHighlightCommand);
    EXPECT_EQ(m_alerts, std::vector<u16>{1040});
    Drag(OffsetOf("beginning"), OffsetOf("heaven"));
    RunMenu(kCopyHighlightCommand);
    EXPECT_EQ(ClipboardGetText(), u"beginning God {H430} created [1] the heaven.") << "as the pane shows it";
    m_app->SetTapMode(0);

    RunMenu(kCopyVersesCommand);
    const std::u16string verses = ClipboardGetText();
    EXPECT_EQ(verses.rfind(u"In the beginning God  created  the heaven.\r\n"
                           u"And the earth was without form, and void.\r\n"
                           u"And God said, Let there be light: and there was  light.\r\n",
                           0),
              0u)
        << host::sys::ToUtf8(verses);
    size_t lines = 0;
    for (size_t at = verses.find(u"\r\n"); at != std::u16string::npos; at = verses.find(u"\r\n", at + 2))
        ++lines;
    EXPECT_EQ(lines, 31u) << "Genesis 1 has 31 verses";

    m_app->SetCurrentVerse(Verse(1, 1, 2));
    RunMenu(kCopyActiveVerseCommand);
    EXPECT_EQ(ClipboardGetText(), u"And the earth was without form, and void.");

}

// Add To Bookmarks in a tap mode keeps the dragged selection as a range of the category
// (the current one, or the one chosen from the list in modes 3 and 4); the pane then draws
// it in the category's background colour, the selection gone.
TEST_F(TextSelectionTest, AddToBookmarksKeepsTheSelectionAsAHighlightThePaneDraws)
{
    StartReader();
    struct Case {
        u32 mode;
        u32 colour;
        u16 startInWord;  // where the range starts in "beginning", dragged from its third character
    } cases[] = {
        {1, 0xFFFF00, 2},
        {2, 0x00FFFF, 0},
        {4, 0xFF00FF, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        const u16 category = AddCategory(("Marked " + std::to_string(c.mode)).c_str(), c.colour);
        m_app->Prefs().currentCategory = c.mode >= 3 ? 0 : category;
        SetModalFormHook([&](CPALForm& form, u16* result) {
            if (form.FormID() != kChooseCategoryFormID)
                return false;
            static_cast<CChooseCategoryForm&>(form).m_nChosenCategory = category;
            *result = kChooseCategoryOK;
            return true;
        });
        m_app->SetTapMode(c.mode);
        const u16 word = OffsetOf("beginning");
        // Ranges count from where the verse starts in the pane.
        const u16 verseStart = m_form->VerseFormatter1().FindVerseEntryAt(word)->textPos;
        Drag(word + 2, OffsetOf("heaven") + 2);
        AddToBookmarksCommand(*m_app);
        EXPECT_GE(RunUntilIdle(), 0);
        SetModalFormHook(nullptr);

        CBookmarkCategory* record = m_app->GetReferencesDatabase()->GetCategory(category);
        const LocationRecord* item = record ? record->NextItem(nullptr) : nullptr;
        ASSERT_NE(item, nullptr);
        ASSERT_EQ(item->Kind(), kLocationTextRange);
        const BookmarkRange range = item->Range();
        EXPECT_EQ(range.startVerse, Verse(1, 1, 1));
        EXPECT_EQ(range.startOffset, word + c.startInWord - verseStart);
        EXPECT_EQ(range.endVerse, Verse(1, 1, 1));
        EXPECT_STREQ(item->Text(), "Genesis 1:1");
        EXPECT_TRUE(Selection().IsEmpty()) << "the selection became the highlight";

        m_app->SetTapMode(0);
        m_form->Pane1().Draw();
        EXPECT_TRUE(host::display::WriteScreenPng(
            TestPicturePath("highlight-mode-" + std::to_string(c.mode) + ".png").c_str()));
        EXPECT_GT(PixelsOfColour(OffsetOf("heaven"), c.colour), 0) << "the highlight is drawn";
        EXPECT_EQ(PixelsOfColour(OffsetOf("without form"), c.colour), 0) << "verse 2 is not highlighted";
        // The next case's highlight is its own.
        m_app->GetReferencesDatabase()->RemoveItem(category, item);
        m_app->NotifyMarksChanged();
    }
}

// Memory running out half-way through Copy Verses leaves no part of the passage on the
// clipboard, and says so.
TEST_F(TextSelectionTest, ACopyThatRunsOutOfMemoryLeavesNothingAndIsReported)
{
    StartReader();
    ClipboardAddItem(kClipboardTextFormat, "older", 5);
    m_alerts.clear();
    host::sys::testing::FailLocalAllocation(5);
    RunMenu(kCopyVersesCommand);
    EXPECT_EQ(ClipboardGetText(), u"");
    EXPECT_EQ(m_alerts, std::vector<u16>{1052});
    host::sys::testing::FailLocalAllocation(0);
    RunMenu(kCopyVersesCommand);
    EXPECT_NE(ClipboardGetText(), u"");
}

}  // namespace
