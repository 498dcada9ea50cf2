// The reading form's command toolbar over a Bible that has footnotes, Strong's numbers and a
// companion: the buttons and pictures for the place, the tap mode, the switches and reading
// mode; a tap running the menu command; the category's colour sample in the framebuffer; the
// reading buttons' hit test.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "LinkTapFixture.h"
#include "PostedEvents.h"
#include "content/references/LocationRecord.h"
#include "content/references/PackedReference.h"
#include "host/display/headless/HeadlessBackend.h"
#include "host/gdi/Surface.h"
#include "host/shell/Shell.h"
#include "host/win/WinUser.h"
#include "PAL/ApplicationLib/FormFunctions.h"
#include "PAL/drawing/DrawingPrimitives.h"
#include "PAL/gadgets/MenuBar.h"

namespace {

constexpr u32 kSampleText = 0xC00000;
constexpr u32 kSampleBack = 0x00A000;
constexpr u32 kSampleUnderline = 0x0000C0;
constexpr u32 kPictureBlue = 0x0046AA;  // the ink of the Add To Bookmarks ribbon

// "id:picture" for every shown button, left to right ("id" alone without a picture).
std::string ShownButtons(CReadingCommandBar& bar)
{
    std::string shown;
    for (u16 i = 0; const ButtonRecord* button = bar.GetButton(i, 0); ++i) {
        if (button->flags & kButtonHidden)
            continue;
        shown += (shown.empty() ? "" : " ") + std::to_string(button->commandID);
        if (button->bitmapID)
            shown += ":" + std::to_string(button->bitmapID);
    }
    return shown;
}

class ReadingCommandBarTest : public LinkTapFixture {
protected:
    CReadingCommandBar& Bar() { return m_form->CommandBar(); }

    // The reader with its toolbar shown at the top, laid out and drawn.
    void StartWithToolbar()
    {
        StartReader();
        m_app->Prefs().commandToolbar = kToolbarShow;
        m_app->Prefs().toolbarPosition = kToolbarTop;
        Redraw();
    }

    POINT m_sampleOffset{};

    void RunCommand(u16 command)
    {
        PostMenuCommand(command);
        EXPECT_GE(RunUntilIdle(), 0);
    }

    // The centre of a shown button, in screen coordinates.
    POINT ButtonCentre(u16 command)
    {
        PalRect rect{};
        Bar().GetButtonBounds(&rect, command);
        EXPECT_GT(rect.width, 0) << command << " is not shown";
        POINT p{rect.x + rect.width / 2, rect.y + rect.height / 2};
        ClientToScreen(m_form->GetSafeHwnd(), &p);
        return p;
    }

    u32 ScreenPixel(int x, int y) { return host::gdi::Screen().At(x, y) & 0xFFFFFF; }

    // The top-left corner of a shown button, in screen coordinates.
    POINT ButtonOrigin(u16 command)
    {
        PalRect rect{};
        Bar().GetButtonBounds(&rect, command);
        POINT origin{rect.x, rect.y};
        ClientToScreen(m_form->GetSafeHwnd(), &origin);
        return origin;
    }

    // Whether the button shows a sample of these colours where the first one found stood:
    // a 3 x 3 block of the fill in a two-pixel frame (the buttons with samples are alike).
    bool HasSample(u16 command, u32 fill, u32 frame)
    {
        const POINT origin = ButtonOrigin(command);
        const int bx = origin.x + m_sampleOffset.x, by = origin.y + m_sampleOffset.y;
        for (int y = by - 2; y <= by + 4; ++y)
            for (int x = bx - 2; x <= bx + 4; ++x) {
                const bool inner = x >= bx && x < bx + 3 && y >= by && y < by + 3;
                if (ScreenPixel(x, y) != (inner ? fill : frame))
                    return false;
            }
        return true;
    }

    u16 AddColouredCategory(u16 highlighting)
    {
        CReferencesDatabase* references = m_app->GetReferencesDatabase();
        CategoryHeader header = references->GetCategory(0)->GetHeader();
        header.highlighting = highlighting;
        header.textColour = kSampleText;
        header.backgroundColour = kSampleBack;
        header.underlineStyle = 1;
        header.underlineColour = kSampleUnderline;
        EXPECT_EQ(references->AddCategory("Promises", &header), 0);
        return static_cast<u16>(references->GetCategoryCount() - 1);
    }

    void Redraw()
    {
        FrmUpdateForm(kReadingFormID, frmRelayoutUpdateCode);
        EXPECT_GE(RunUntilIdle(), 0);
    }
};

TEST_F(ReadingCommandBarTest, ButtonsAndPicturesFollowThePlaceTapModeSwitchesAndReading)
{
    StartReader();
    ReaderPrefs& prefs = m_app->Prefs();
    const std::string marks = "1204:1242 1203:1244 1208:1286";
    struct Case {
        const char* what;
        std::function<void()> change;
        std::string shown;
    };
    const Case cases[] = {
        {"a second place: something before, nothing after",
         [&] {
             m_app->GoToChapterOf(Verse(1, 2, 1));
             RunUntilIdle();
         },
         "57445 1201:1238 1202:1282 " + marks + " 34765:1250 34766:1254 34767:1258 1106:1246"},
        {"back to the oldest place: nothing before, something after", [&] { RunCommand(kCmdPrevious); },
         "57445 1201:1280 1202:1240 " + marks + " 34765:1250 34766:1254 34767:1258 1106:1246"},
        {"footnotes switched off", [&] { RunCommand(kCmdFootnotes); },
         "57445 1201:1280 1202:1240 " + marks + " 34765:1250 34766:1254 34767:1260 1106:1246"},
        {"cross references switched off", [&] { RunCommand(kCmdCrossReferences); },
         "57445 1201:1280 1202:1240 " + marks + " 34765:1250 34766:1256 34767:1260 1106:1246"},
        // Marks only shows the same picture as numbers.
        {"Strong's marks only",
         [&] {
             prefs.display.strongsNumbers = kStrongsMarksOnly;
             Bar().RefreshToggleButtons();
         },
         "57445 1201:1280 1202:1240 " + marks + " 34765:1250 34766:1256 34767:1260 1106:1246"},
        {"Strong's switched off", [&] { RunCommand(kCmdStrongs); },
         "57445 1201:1280 1202:1240 " + marks + " 34765:1248 34766:1256 34767:1260 1106:1246"},
        // In a tap mode the browse toggle shows, and Previous and Next go by marks: there are none.
        {"tap mode", [&] { m_app->SetTapMode(1); },
         "57445 34764:1302 1201:1280 1202:1282 " + marks + " 34765:1248 34766:1256 34767:1260 1106:1246"},
        {"reading runs", [&] { Bar().ShowReadingButtons(false); }, "34763:1310 34762:1308"},
        {"reading paused", [&] { Bar().ShowReadingButtons(true); }, "34763:1306 34762:1308"},
        {"reading stopped", [&] { Bar().HideReadingButtons(); },
         "57445 34764:1302 1201:1280 1202:1282 " + marks + " 34765:1248 34766:1256 34767:1260 1106:1246"},
    };
    for (const Case& c : cases) {
        c.change();
        EXPECT_EQ(ShownButtons(Bar()), c.shown) << c.what;
    }
    // The switches went through the preferences record.
    EXPECT_EQ(prefs.display.showFootnotes, 0);
    EXPECT_EQ(prefs.display.showCrossReferences, 0);
    EXPECT_EQ(prefs.display.strongsNumbers, kStrongsHidden);
    // The name button names the main Bible by its short name in the catalogue.
    const BibleBookInfo* info = m_app->GetCatalogue()->FindBibleInfo(kBibleType, kCompanionType);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(std::string(Bar().FindButton(kCmdBibleName)->text),
              std::string(info->shortName, strnlen(info->shortName, sizeof info->shortName)));
}

TEST_F(ReadingCommandBarTest, ATapRunsTheMenuCommandOfTheButton)
{
    StartWithToolbar();
    m_app->GoToChapterOf(Verse(1, 2, 1));
    RunUntilIdle();
    // The footnote switch, then Previous back to Genesis 1.
    POINT p = ButtonCentre(kCmdFootnotes);
    host::display::ScriptTap(p.x, p.y);
    EXPECT_GE(RunUntilIdle(), 0);
    EXPECT_EQ(m_app->Prefs().display.showFootnotes, 0);
    EXPECT_EQ(Bar().FindButton(kCmdFootnotes)->bitmapID, kPicFootnotesHidden);
    p = ButtonCentre(kCmdPrevious);
    host::display::ScriptTap(p.x, p.y);
    EXPECT_GE(RunUntilIdle(), 0);
    EXPECT_EQ(m_app->GetCurrentVerse(), Verse(1, 1, 1));
}

TEST_F(ReadingCommandBarTest, TheCurrentCategorysSampleStandsInTheLowerRightOfThePicture)
{
    StartWithToolbar();
    const u16 category = AddColouredCategory(1);
    m_app->Prefs().currentCategory = category;
    m_app->SetTapMode(1);
    RunUntilIdle();
    Redraw();

    // Add To Bookmarks: a 3 x 3 block of the text colour inside a two-pixel frame of the
    // background colour, two underline rows below; its place fixed by the 16 x 16 picture.
    const POINT origin = ButtonOrigin(kCmdAddToBookmarks);
    POINT block{-1, -1};
    for (int y = origin.y; y < origin.y + 18 && block.x < 0; ++y)
        for (int x = origin.x; x < origin.x + 18 && block.x < 0; ++x)
            if (ScreenPixel(x, y) == kSampleText)
                block = POINT{x, y};
    ASSERT_GE(block.x, 0) << "no sample on Add To Bookmarks";
    const int left = block.x - 11, top = block.y - 10;  // the picture's corner
    EXPECT_EQ(ScreenPixel(left + 2, top + 1), kPictureBlue) << "the sample is not where the picture puts it";
    m_sampleOffset = POINT{block.x - origin.x, block.y - origin.y};
    EXPECT_TRUE(HasSample(kCmdAddToBookmarks, kSampleText, kSampleBack));
    for (int y : {block.y + 5, block.y + 6})
        for (int x = block.x - 2; x <= block.x + 4; ++x)
            EXPECT_EQ(ScreenPixel(x, y), kSampleUnderline) << x - left << ", " << y - top;
    EXPECT_TRUE(HasSample(kCmdCopyActiveVerse, kSampleText, kSampleBack));
    EXPECT_TRUE(HasSample(kCmdBrowseMarks, kSampleText, kSampleBack));

    // Browsing all categories takes the sample off the browse toggle only.
    m_app->GetReferencesDatabase()->SetBrowseAll(true);
    Redraw();
    EXPECT_FALSE(HasSample(kCmdBrowseMarks, kSampleText, kSampleBack));
    EXPECT_TRUE(HasSample(kCmdAddToBookmarks, kSampleText, kSampleBack));
    m_app->GetReferencesDatabase()->SetBrowseAll(false);

    // A current category beyond the list: the browse toggle shows the category the browse
    // cursor stands in, the other two none.
    CReferencesDatabase* references = m_app->GetReferencesDatabase();
    u8 unit[kUnitSize];
    WriteChapterUnit(unit, Verse(1, 1, 1));
    LocationRecord* mark = LocationRecord::Create(kLocationBiblePosition, Verse(1, 1, 1), sizeof unit, unit, "");
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(references->AddItem(category, category, mark, nullptr, false), category);
    LocationRecord::Free(mark);
    CBookmarkCategory* marks = references->GetCategory(category);
    ASSERT_EQ(marks->ItemCount(), 1);
    ASSERT_TRUE(references->SetCursor(category, marks->NextItem(nullptr)));
    m_app->Prefs().currentCategory = 40;
    Redraw();
    EXPECT_TRUE(HasSample(kCmdBrowseMarks, kSampleText, kSampleBack));
    EXPECT_FALSE(HasSample(kCmdAddToBookmarks, kSampleText, kSampleBack));
    EXPECT_FALSE(HasSample(kCmdCopyActiveVerse, kSampleText, kSampleBack));
    // Without a cursor, category 0 (black in white) on the browse toggle alone.
    references->ResetCursor();
    Redraw();
    EXPECT_TRUE(HasSample(kCmdBrowseMarks, 0x000000, 0xFFFFFF));
    EXPECT_FALSE(HasSample(kCmdAddToBookmarks, 0x000000, 0xFFFFFF));
    EXPECT_FALSE(HasSample(kCmdCopyActiveVerse, 0x000000, 0xFFFFFF));

    // No sample from a category without highlighting, nor with the tap mode off.
    m_app->Prefs().currentCategory = AddColouredCategory(0);
    Redraw();
    for (u16 command : {kCmdAddToBookmarks, kCmdCopyActiveVerse, kCmdBrowseMarks})
        EXPECT_FALSE(HasSample(command, kSampleText, kSampleBack)) << command;
    m_app->Prefs().currentCategory = category;
    m_app->SetTapMode(0);
    Redraw();
    for (u16 command : {kCmdAddToBookmarks, kCmdCopyActiveVerse})
        EXPECT_FALSE(HasSample(command, kSampleText, kSampleBack)) << command;
}

TEST_F(ReadingCommandBarTest, ReadingButtonsAnswerPenDownsByTheReadingState)
{
    StartWithToolbar();
    // An automatic mode keeps the bar shown while reading runs.
    m_app->Prefs().readingMode = kReadingAutoScroll;
    auto penDown = [&](u16 command, u32 type) {
        PalRect rect{};
        Bar().GetButtonBounds(&rect, command);
        PalEvent event;
        event.eType = type;
        event.screenX = static_cast<i16>(rect.x + rect.width / 2);
        event.screenY = static_cast<i16>(rect.y + rect.height / 2);
        return event;
    };
    struct Case {
        const char* what;
        u32 state;
        u16 command;
        u32 type;
        bool hit;
        u32 action;
    } cases[] = {
        {"stop", kReadingRunning, kCmdStop, penDownEvent, true, kReadingActionStop},
        {"pause while running", kReadingRunning, kCmdPauseResume, penDownEvent, true, kReadingActionPause},
        {"resume while paused", kReadingPaused, kCmdPauseResume, penDownEvent, true, kReadingActionResume},
        {"pause/resume while stopped", kReadingStopped, kCmdPauseResume, penDownEvent, true, kReadingActionStop},
        {"a pen move", kReadingRunning, kCmdStop, penMoveEvent, false, kReadingActionNone},
    };
    for (const Case& c : cases) {
        // No message is pumped here, so the reading loop a start queues never runs.
        m_app->SetReadingState(c.state);
        Bar().ShowReadingButtons(c.state == kReadingPaused);
        u32 action = kReadingActionNone;
        const PalEvent event = penDown(c.command, c.type);
        EXPECT_EQ(Bar().ReadingButtonAt(&event, &action), c.hit) << c.what;
        EXPECT_EQ(action, c.action) << c.what;
    }
    // Beside the two buttons, and on a hidden bar, nothing is hit.
    PalEvent event = penDown(kCmdStop, penDownEvent);
    event.screenX = static_cast<i16>(event.screenX + 60);
    u32 action = kReadingActionNone;
    EXPECT_FALSE(Bar().ReadingButtonAt(&event, &action));
    event = penDown(kCmdStop, penDownEvent);
    Bar().Hide(m_form->GetSafeHwnd());
    EXPECT_FALSE(Bar().ReadingButtonAt(&event, &action));
    EXPECT_EQ(action, kReadingActionNone);
    m_app->SetReadingState(kReadingStopped);
}

TEST_F(ReadingCommandBarTest, TheBarSitsAtTheTopOrSixteenRowsAboveTheMenuBar)
{
    StartReader();
    ReaderPrefs& prefs = m_app->Prefs();
    i16 width = 0, height = 0;
    WinGetDisplayExtent(&width, &height);
    // The menu bar covers the extent's last rows; the bar stands above it.
    const i16 bottom = BottomAboveMenuBar(m_form->GetSafeHwnd(), height);
    ASSERT_LT(bottom, height);
    struct Case {
        const char* what;
        u32 toolbar, position, readingMode, readingState;
        bool panelUp;
        bool shown;
        i16 y;
    } cases[] = {
        {"top", kToolbarShow, kToolbarTop, kReadingManual, kReadingStopped, false, true, 1},
        {"bottom", kToolbarShow, kToolbarBottom, kReadingManual, kReadingStopped, false, true, i16(bottom - 16)},
        // The panel shortens the extent and stands above the menu bar: the bar stands 16 rows
        // above the panel.
        {"bottom, panel up", kToolbarShow, kToolbarBottom, kReadingManual, kReadingStopped, true, true,
         i16(bottom - kInputPanelHeight - 16)},
        {"auto show, panel up", kToolbarAutoShow, kToolbarTop, kReadingManual, kReadingStopped, true, false, 0},
        {"auto show, panel down", kToolbarAutoShow, kToolbarTop, kReadingManual, kReadingStopped, false, true, 1},
        {"manual reading runs", kToolbarShow, kToolbarTop, kReadingManual, kReadingRunning, false, false, 0},
        {"auto-scroll reading runs", kToolbarShow, kToolbarTop, kReadingAutoScroll, kReadingRunning, false, true, 1},
        {"hidden by the setting", kToolbarHide, kToolbarTop, kReadingManual, kReadingStopped, false, false, 0},
        {"no such setting", 7, kToolbarTop, kReadingManual, kReadingStopped, false, false, 0},
    };
    for (const Case& c : cases) {
        prefs.commandToolbar = c.toolbar;
        prefs.toolbarPosition = c.position;
        prefs.readingMode = c.readingMode;
        ASSERT_TRUE(SHSipPreference(m_form->GetSafeHwnd(), c.panelUp ? SIP_UP : SIP_DOWN));
        RunUntilIdle();
        // Set after the pump and cleared before the next: the reading loop a start queues
        // finds reading stopped and ends at once.
        m_app->SetReadingState(c.readingState);
        m_form->CommandBar().Layout();
        EXPECT_EQ(Bar().IsVisible(), c.shown) << c.what;
        if (c.shown) {
            const PalRect& rect = Bar().BarRect();
            EXPECT_EQ(rect.x, 2) << c.what;
            EXPECT_EQ(rect.y, c.y) << c.what;
            EXPECT_EQ(rect.width, width - 4) << c.what;
            EXPECT_EQ(rect.height, 16) << c.what;
        }
        m_app->SetReadingState(kReadingStopped);
    }
}

}  // namespace
