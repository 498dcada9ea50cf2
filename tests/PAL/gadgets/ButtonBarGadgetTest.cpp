// The button bar on a form's static control: the widths and places of its buttons, the
// button under a point for the hit test and the pen alike, what a tap posts, the pictures
// drawn where their alignment puts them, and the rows of a TLBR resource.
#include "GadgetTestSupport.h"
#include "PenGadgetForms.h"

#include <cstring>
#include <memory>

#include "PAL/gadgets/ButtonBarGadget.h"

namespace {

using namespace gadget_test;

constexpr u16 kClearBitmap = 7950;  // 11 x 11, a black cross on white
constexpr u32 kBarColour = 0xE0E0FF;
constexpr u32 kButtonColour = 0xFFFFC0;

// The record starts zeroed and at most kButtonTextSize - 1 characters are copied, so the text
// stays terminated and a longer one is cut.
ButtonRecord Button(u16 command, u16 bitmap, const char* text, u8 flags = 0, u8 fixedWidth = 0)
{
    ButtonRecord b{};
    b.commandID = command;
    b.bitmapID = bitmap;
    std::strncpy(b.text, text, kButtonTextSize - 1);
    b.flags = flags;
    b.fixedWidth = fixedWidth;
    b.backColor = kButtonColour;
    return b;
}

// Records where the bar asks for its pictures.
class CRecordingBar : public CButtonBarGadget {
public:
    using CButtonBarGadget::CButtonBarGadget;
    // Notes the id and corner, then hands over to the base class, so tests can check both the
    // requested places and the pixels on the screen.
    void DrawButtonBitmap(CUiServices* ui, u16 id, i16 x, i16 y, u32 key, i16 w, i16 h) override
    {
        pictures.push_back({id, x, y});
        CButtonBarGadget::DrawButtonBitmap(ui, id, x, y, key, w, h);
    }
    struct Picture {
        u16 id;
        i16 x, y;
        // Lets whole vectors of pictures be compared in one expectation.
        bool operator==(const Picture&) const = default;
    };
    std::vector<Picture> pictures;
};

// The bar's control is 120 x 34 at (20, 40). Row 0 (16 high): A picture only, B picture
// and text, a hidden button, a spacer; row 1 (18 high): bold text, disabled text, a fixed
// width; row 2 starts at the bar's height.
class ButtonBarGadgetTest : public GadgetTest {
protected:
    // The bar is attached to the form object and given its font before the window is created and
    // opened. The rows are left empty, so each test fills its own.
    void SetUp() override
    {
        GadgetTest::SetUp();
        form = std::make_unique<CTestForm>(IDD_BAR_FORM);
        bar = std::make_unique<CRecordingBar>(form.get(), IDC_BAR);
        bar->SetFont(kCellFont);
        form->Create();
        form->DispatchOpen();
        PumpApp();
    }
    // The form is closed while the bar still exists, and the bar goes before the form whose
    // pointer it was built with.
    void TearDown() override
    {
        form->DispatchClose();
        bar.reset();
        form.reset();
        GadgetTest::TearDown();
    }
    // Rows go in by ascending index because a row past the next free one is refused, and heights
    // are set afterwards because a new row starts at the font's line height. Heights 16 and 18 add
    // up to the bar's 34, which puts row 2 just outside. A failed ASSERT leaves only this helper,
    // not the test that called it.
    void FillRows()
    {
        const ButtonRecord row0[] = {Button(1, kClearBitmap, ""), Button(2, kClearBitmap, "Go"),
                                     Button(3, 0, "X", kButtonHidden), Button(0, 0, "", 0, 10)};
        const ButtonRecord row1[] = {Button(4, 0, "Back", kButtonBold), Button(5, 0, "Next", kButtonDisabled),
                                     Button(6, 0, "Wide", 0, 50)};
        const ButtonRecord row2[] = {Button(7, 0, "Low")};
        ASSERT_TRUE(bar->AddButtons(4, row0, 0));
        ASSERT_TRUE(bar->AddButtons(3, row1, 1));
        ASSERT_TRUE(bar->AddButtons(1, row2, 2));
        bar->SetRowHeight(0, 16);
        bar->SetRowHeight(1, 18);
    }
    // Hands the pen-down straight to the bar, past the event queue; the result tells whether the
    // bar took it.
    bool Tap(i16 x, i16 y)
    {
        PalEvent pen;
        pen.eType = penDownEvent;
        pen.screenX = x;
        pen.screenY = y;
        return bar->HandleEvent(&pen);
    }

    std::unique_ptr<CTestForm> form;
    std::unique_ptr<CRecordingBar> bar;
};

// The widths follow from a 6-pixel space, 6-pixel cells and the 11-pixel picture: 6 + 11 = 17 for
// the picture alone, 6 + 11 + 6 + 2 * 6 = 35 with "Go", and 6 + 4 * 6 = 30 for "Next". Each x is
// the sum of the shown widths before it, so the row 1 buttons start at 20, 20 + 35 = 55 and 55 +
// 30 = 85.
TEST_F(ButtonBarGadgetTest, ButtonsAreMeasuredAndPlacedRowByRow)
{
    FillRows();
    struct Case {
        const char* what;
        u16 command;
        PalRect bounds;
    } cases[] = {
        {"picture only: space + picture", 1, {20, 40, 17, 16}},
        {"picture and text: space + picture + space + text", 2, {37, 40, 35, 16}},
        {"a hidden button takes no place", 3, {0, 0, 0, 0}},
        {"bold text in bold cells", 4, {20, 56, 35, 18}},
        {"after the bold button", 5, {55, 56, 30, 18}},
        {"a fixed width wins", 6, {85, 56, 50, 18}},
        {"a row starting at the bar's height is not found", 7, {0, 0, 0, 0}},
        {"no such command", 99, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Filled with ones so that the zero rectangle expected for a hidden or unknown button has
        // to be written by the call.
        PalRect r{1, 1, 1, 1};
        bar->GetButtonBounds(&r, c.command);
        EXPECT_EQ(r.x, c.bounds.x);
        EXPECT_EQ(r.y, c.bounds.y);
        EXPECT_EQ(r.width, c.bounds.width);
        EXPECT_EQ(r.height, c.bounds.height);
    }
}

// Right and bottom edges count as inside and the earlier button wins. Button 1 spans x 20 to 37,
// so 37 is still its own and 38 is button 2's. Button 2 ends at 72 and the 10-wide spacer at 82,
// so 73 and 80 hit the spacer, whose command is 0, while 100 hits nothing.
TEST_F(ButtonBarGadgetTest, TheHitTestAndThePenAgreeOnEveryPoint)
{
    FillRows();
    // Drops select events queued so far, so that each case counts only what its own tap posts.
    TakeEvents(buttonBarSelectEvent);
    struct Case {
        const char* what;
        i16 x, y;
        u16 hit;     // HitTest
        u16 posted;  // the command a pen-down posts, 0 = nothing
    } cases[] = {
        {"the bar's corner", 20, 40, 1, 1},
        {"the shared edge hits the left button", 37, 45, 1, 1},
        {"one pixel right of it", 38, 45, 2, 2},
        {"the hidden button's place belongs to the spacer", 73, 45, 0, 0},
        {"a spacer is hit and posts nothing", 80, 45, 0, 0},
        {"right of row 0's last button, above a wider row 1", 100, 45, kNoButton, 0},
        {"the line between the rows hits the upper row", 20, 56, 1, 1},
        {"just below it", 20, 57, 4, 4},
        {"a disabled button is hit and posts nothing", 60, 60, 5, 0},
        {"the fixed-width button", 100, 60, 6, 6},
        {"right of row 1's last button", 139, 73, kNoButton, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(bar->HitTest(0, c.x, c.y), c.hit);
        EXPECT_TRUE(Tap(c.x, c.y)) << "a pen-down inside the bar is always taken";
        const std::vector<PalEvent> posted = TakeEvents(buttonBarSelectEvent);
        if (c.posted == 0) {
            EXPECT_TRUE(posted.empty());
            continue;
        }
        // Fatal, because the next line reads the first event.
        ASSERT_EQ(posted.size(), 1u);
        const ButtonBarSelection s = ReadButtonBarSelection(posted[0]);
        EXPECT_EQ(s.gadgetID, IDC_BAR);
        EXPECT_EQ(s.commandID, c.posted);
    }
    EXPECT_EQ(bar->HitTest(0, 19, 45), kNoButton) << "left of the bar";
    EXPECT_EQ(bar->HitTest(0, 30, 39), kNoButton) << "above the bar";
    EXPECT_FALSE(Tap(19, 45)) << "a pen-down outside the bar is left to others";
}

TEST_F(ButtonBarGadgetTest, APressFlashesTheButtonAndTheHandlerFindsItByCommandAfterARebuild)
{
    FillRows();
    // Forgets the pictures drawn before the press, leaving only those of the press to compare.
    bar->pictures.clear();
    ASSERT_TRUE(Tap(38, 45));
    // Drawn pressed, then at once as it was; picture and text are centred in the inner
    // box of 33 x 14, the content being as high as a line.
    const CRecordingBar::Picture at{kClearBitmap, 39, static_cast<i16>(40 + (14 - CellLineHeight()) / 2)};
    // Two equal entries, one for the pressed look and one for the restored. The content is 11 + 6
    // + 12 = 29 wide, so in the 33-wide inner box it starts (33 - 29) / 2 = 2 pixels in, at 37 + 2
    // = 39.
    EXPECT_EQ(bar->pictures, (std::vector<CRecordingBar::Picture>{at, at}));

    // The owner rebuilds its bar before the queued event is handled: the event names the
    // command, and the bar's record of it is the new one.
    bar->RemoveAllButtons();
    const ButtonRecord again[] = {Button(2, 0, "Renamed")};
    bar->AddButtons(1, again, 0);
    // The event was posted by the tap above but is taken only now, after the bar's records were
    // replaced.
    const std::vector<PalEvent> posted = TakeEvents(buttonBarSelectEvent);
    ASSERT_EQ(posted.size(), 1u);
    const ButtonRecord* record = bar->FindButton(ReadButtonBarSelection(posted[0]).commandID);
    ASSERT_NE(record, nullptr);
    EXPECT_STREQ(record->text, "Renamed");
    EXPECT_EQ(bar->RowCount(), 3) << "emptying keeps the rows";
    EXPECT_EQ(bar->RowHeight(1), 18);
}

TEST_F(ButtonBarGadgetTest, PicturesAreDrawnWhereTheAlignmentPutsThem)
{
    // The corners come from an inner box of 28 x 14 in the 30 x 16 button. Centred gives 20 + (28
    // - 11) / 2 = 28 and 40 + (14 - 11) / 2 = 41 with integer division; right and bottom give 20 +
    // 28 - 11 = 37 and 40 + 14 - 11 = 43.
    struct Case {
        const char* what;
        u8 flags;
        int x, y;  // the picture's corner in the 30 x 16 button at (20, 40)
    } cases[] = {
        {"centred", 0, 28, 41},
        {"left and top", 1 << kButtonAlignShift, 20, 40},
        {"right and bottom", 2 << kButtonAlignShift, 37, 43},
        {"3 is left and top", 3 << kButtonAlignShift, 20, 40},
    };
    bar->SetBackgroundColor(kBarColour);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptying keeps the row, so from the second case on the button goes into the existing row
        // 0.
        bar->RemoveAllButtons();
        const ButtonRecord b = Button(1, kClearBitmap, "", c.flags, 30);
        bar->AddButtons(1, &b, 0);
        bar->SetRowHeight(0, 16);
        // Draws through the form's own update, so the pixels read below include the form around
        // the bar.
        form->DispatchUpdate(frmDrawUpdateCode);
        const HWND w = form->m_hWnd;
        EXPECT_EQ(FormPixel(w, c.x + 1, c.y + 1), 0x000000u) << "the cross";
        EXPECT_EQ(FormPixel(w, c.x, c.y), kButtonColour) << "white is left out of the picture";
        EXPECT_EQ(FormPixel(w, 19, 60), kBarColour) << "the bar's background reaches a pixel beyond it";
        EXPECT_EQ(FormPixel(w, 18, 60), 0xFFFFFFu) << "the form beyond";
        EXPECT_EQ(FormPixel(w, 80, 45), kBarColour) << "right of the last button";
    }
}

TEST_F(ButtonBarGadgetTest, RowsAreAddedInOrderAndLoadedFromAResource)
{
    const ButtonRecord one = Button(1, 0, "A");
    // A row can be added only at an index up to the current count: with no rows 1 is refused and 0
    // accepted, and with one row 2 is refused and 1 accepted. A refusal adds no row.
    EXPECT_FALSE(bar->AddButtons(1, &one, 1)) << "row 1 before row 0";
    EXPECT_EQ(bar->RowCount(), 0);
    ASSERT_TRUE(bar->AddButtons(1, &one, 0));
    EXPECT_EQ(bar->RowHeight(0), CellLineHeight()) << "a new row is a line of the bar's font";
    EXPECT_FALSE(bar->AddButtons(1, &one, 2));
    ASSERT_TRUE(bar->AddButtons(1, &one, 1));

    ASSERT_TRUE(bar->LoadFromResource(7950));
    EXPECT_EQ(bar->RowCount(), 2);
    EXPECT_EQ(bar->RowHeight(0), 16) << "the stored height replaces the font's";
    EXPECT_EQ(bar->RowHeight(1), 18);
    // GetButton takes the place in the row first and the row second, so this is the fourth button
    // of row 0.
    ASSERT_NE(bar->GetButton(3, 0), nullptr);
    EXPECT_EQ(bar->GetButton(4, 0), nullptr) << "the earlier buttons were emptied first";
    EXPECT_EQ(bar->GetButton(0, 0)->commandID, 1010);
    EXPECT_EQ(bar->GetButton(0, 0)->bitmapID, kClearBitmap);
    const ImageObject image = bar->GetButton(0, 0)->image;  // read by value: the field is packed
    EXPECT_EQ(image, nullptr);
    EXPECT_EQ(bar->GetButton(2, 0)->fixedWidth, 8);
    EXPECT_STREQ(bar->GetButton(3, 0)->text, "Go");
    EXPECT_EQ(bar->GetButton(3, 0)->flags, kButtonBold);
    EXPECT_EQ(bar->GetButton(1, 1)->flags, kButtonDisabled);
    EXPECT_EQ(bar->GetButton(1, 1)->textColor, 0x808080u);
    EXPECT_EQ(bar->GetButton(1, 1)->backColor, 0xFFFFFFu);
    EXPECT_EQ(bar->GetButton(0, 2), nullptr);

    // A failed load still empties the buttons but keeps the two rows, so a caller cannot count on
    // the old contents after a false result.
    EXPECT_FALSE(bar->LoadFromResource(4242)) << "missing";
    EXPECT_EQ(bar->GetButton(0, 0), nullptr);
    EXPECT_EQ(bar->RowCount(), 2);
    // Loaded again so that the truncated resource meets a filled bar; the null button afterwards
    // then shows that the failure emptied it.
    ASSERT_TRUE(bar->LoadFromResource(7950));
    EXPECT_FALSE(bar->LoadFromResource(IDR_TRUNCATED_BAR)) << "two buttons promised, one there";
    EXPECT_EQ(bar->GetButton(0, 0), nullptr);
}

TEST_F(ButtonBarGadgetTest, HiddenButtonsTakeNoPlaceAndCloseEmptiesTheRows)
{
    FillRows();
    bar->HideAllButtons();
    PalRect r{1, 1, 1, 1};
    bar->GetButtonBounds(&r, 1);
    EXPECT_EQ(r.width, 0);
    EXPECT_EQ(bar->HitTest(0, 20, 40), kNoButton);
    // Clears the hidden flag of command 2 alone. Command 1 before it stays hidden and takes no
    // width, so the button moves from x 37 to the bar's left edge at 20.
    bar->GetButton(1, 0)->flags = 0;
    bar->GetButtonBounds(&r, 2);
    EXPECT_EQ(r.x, 20) << "the first shown button starts the row";
    bar->RemoveButton(2);
    EXPECT_EQ(bar->FindButton(2), nullptr);
    // Removal closes the gap: command 3 moves from place 2 to place 1, so places found earlier no
    // longer hold.
    EXPECT_EQ(bar->GetButton(1, 0)->commandID, 3);
    bar->Close();
    EXPECT_EQ(bar->GetButton(0, 0), nullptr);
    EXPECT_EQ(bar->FindButton(4), nullptr);
}

}  // namespace
