// Popup text windows on an open form: the place chosen around the anchor and the box
// shrunk to the text, the screen under the box saved once and put back, and scripted pen
// input that reaches the text, keeps the popup, scrolls it or dismisses it.
#include "PopupForms.h"
#include "TestApp.h"
#include "TextViewTestSupport.h"

#include <string>
#include <vector>

#include "host/display/Display.h"
#include "host/gdi/Surface.h"

#include "PAL/drawing/DrawState.h"
#include "PAL/drawing/DrawingPrimitives.h"
#include "PAL/system/MemBlock.h"
#include "PAL/textview/PopupTextWindow.h"

namespace {

using namespace textview_test;

// Unlike both the popup's yellow and its black frame, so a pixel read back tells whether it shows
// the box, its border or the form.
constexpr u32 kFormColour = 0x336699;

// Counts the notifications. The tests compare totals, so a second report of the same show or hide
// raises a count and fails them.
class RecordingListener : public CPopupListener {
public:
    void OnPopupShown(CPopupTextWindow*) override { ++shown; }
    void OnPopupHidden(CPopupTextWindow*) override { ++hidden; }
    int shown = 0;
    int hidden = 0;
};

// Puts a real form on the emulated screen, with fixed-width letters so that box sizes can be
// worked out by hand. A test makes either the region popup or the control popup on that form, and
// TearDown takes things down in dependency order.
class PopupTest : public PalTest {
protected:
    void SetUp() override
    {
        PalTest::SetUp();
        ui = *app->UiServicesField();
        // Owned by this fixture, not by the font manager: TearDown unregisters the factory and
        // then deletes it.
        fonts = new FixedFontFactory;
        ui->FontManager().AddFactory(fonts);
        formatter.styles['0'] = StyleRecord{}.Font(kNarrowFontId, 2).TextColour(0x000000);
        form = std::make_unique<CTestForm>(IDD_POPUP_FORM);
        // Records the type of each event that gets as far as the form. Returning false leaves the
        // event unhandled, so recording does not change what the form does with it. An event the
        // popup consumes never appears in the list.
        form->takeHandle = [this](PalEvent* e) {
            formEvents.push_back(e->eType);
            return false;
        };
        form->Create();
        PumpApp();
        WinSetDrawWindow(GetDlgItem(form->m_hWnd, kFormClientWindowID));
        FntSetFont(0);
        // Taken from the font rather than written as a number, so the expected box heights follow
        // the font's metrics. The draw window and the font have to be set first.
        lineHeight = FntLineHeight();
    }
    void TearDown() override
    {
        // The popups were built on the raw form pointer, so they go before the form. The factory
        // is removed while the application behind ui still exists, which is why the base TearDown
        // comes last.
        region.reset();
        control.reset();
        form->DispatchClose();
        form.reset();
        ui->FontManager().RemoveFactory(fonts);
        delete fonts;
        PalTest::TearDown();
    }

    // Replaces any earlier region popup. The area is 240 by 300, the same rectangle PaintForm
    // fills, so a box placed inside it lies over known pixels.
    CRegionPopup& MakeRegionPopup()
    {
        region = std::make_unique<CRegionPopup>(form.get(), 300);
        region->GetTextView()->SetFormatter(&formatter);
        const PalRect area{0, 0, 240, 300};
        region->SetPlacementBounds(&area);
        return *region;
    }
    // Form coordinates are those of the form window's client area.
    static POINT ToScreen(HWND formWindow, int x, int y)
    {
        POINT p{x, y};
        // A null target window makes this a conversion to screen coordinates, which both the input
        // queue and the screen surface use.
        MapWindowPoints(formWindow, HWND(), &p, 1);
        return p;
    }
    void TapForm(int x, int y)
    {
        // Pen-down and pen-up are both queued before the pump, so code that follows the pen until
        // it lifts finds the pen-up already waiting.
        const POINT p = ToScreen(form->m_hWnd, x, y);
        host::display::PushInput({host::display::InputKind::PenDown, p.x, p.y, 0});
        host::display::PushInput({host::display::InputKind::PenUp, p.x, p.y, 0});
        PumpApp();
    }
    u32 FormPixel(int x, int y)
    {
        const POINT p = ToScreen(form->m_hWnd, x, y);
        // Reads the screen rather than a window's own surface, so whatever lies on top is seen.
        // The mask drops the top byte, leaving a value that compares with 24-bit colours.
        return host::gdi::Screen().At(p.x, p.y) & 0xFFFFFF;
    }
    void PaintForm(u32 colour)
    {
        // The draw window is selected again on each call because showing or hiding a popup may
        // have changed it. The previous background colour is put back so later drawing is
        // unaffected.
        WinSetDrawWindow(GetDlgItem(form->m_hWnd, kFormClientWindowID));
        const u32 before = WinSetBackColor(colour);
        const PalRect all{0, 0, 240, 300};
        WinEraseRectangle(&all, 0);
        WinSetBackColor(before);
    }
    // Searches everything recorded since the list was last cleared, so a test that expects a fresh
    // event must clear formEvents or first check that the type is absent.
    bool FormSaw(u32 type) const
    {
        for (u32 t : formEvents)
            if (t == type)
                return true;
        return false;
    }

    CUiServices* ui = nullptr;
    FixedFontFactory* fonts = nullptr;
    i16 lineHeight = 0;
    TestFormatter formatter;
    std::unique_ptr<CTestForm> form;
    std::unique_ptr<CRegionPopup> region;
    std::unique_ptr<CControlPopup> control;
    std::vector<u32> formEvents;
};

struct PlacementCase {
    const char* what;
    PalRect anchor;
    int letters;  // one word of that many 6-pixel letters
    // The view's box; a negative y gives the bottom edge (-y) of a box one line high.
    PalRect expected;
};

// Each word of n letters needs a view 6n + 1 wide and one line plus 1 high: 4 letters give 25, 30
// letters give 181. The view keeps 4 pixels from the frame at the left, top and bottom, so an
// anchor ending at x 120 puts it at 124, and an anchor top of 150 puts its bottom at 146.
TEST_F(PopupTest, TheBoxGoesToTheFirstPlaceWhereTheTextFitsShrunkToIt)
{
    // With 30 letters, neither the 120 pixels right of the anchor nor the 100 left of it can hold
    // 181, so the box leaves the sides. In the last row x goes from -10 to 0 with the width still
    // 20, giving 20 + 4 = 24; cutting first would have left a width of 10 and given 14.
    const PlacementCase cases[] = {
        // Room above and right: above-right even with more room below; the frame touches the anchor.
        {"above right", {100, 150, 20, 12}, 4, {124, -146, 25, 0}},
        {"no room above: below right", {100, 2, 20, 12}, 4, {124, 18, 25, 0}},
        {"right edge, top: below left, right edge kept", {220, 2, 20, 12}, 4, {195, 18, 25, 0}},
        {"right edge: above left, bottom and right kept", {220, 150, 20, 12}, 4, {195, -146, 25, 0}},
        {"too wide for the sides: above, full width", {100, 150, 20, 12}, 30, {4, -146, 181, 0}},
        {"anchor right of the middle: moved right", {140, 150, 20, 12}, 30, {33, -146, 181, 0}},
        {"too wide, no room above: below, full width", {100, 2, 20, 12}, 30, {4, 18, 181, 0}},
        // The anchor's x is raised into the area before it is cut to it.
        {"anchor left of the area", {-10, 150, 20, 12}, 4, {24, -146, 25, 0}},
    };
    CRegionPopup& popup = MakeRegionPopup();
    for (const PlacementCase& c : cases) {
        const std::string word(c.letters, 'w');
        ASSERT_TRUE(popup.ShowAt(c.anchor, CopyStringBlock(word.c_str()), kPopupNoAnchor)) << c.what;
        const PalRect& box = popup.GetTextView()->Bounds();
        const i16 height = static_cast<i16>(lineHeight + 1);
        // A negative entry is a bottom edge: -146 becomes 146 - height. This keeps the table free
        // of the font's line height.
        const i16 y = c.expected.y < 0 ? static_cast<i16>(-c.expected.y - height) : c.expected.y;
        EXPECT_EQ(box.x, c.expected.x) << c.what;
        EXPECT_EQ(box.y, y) << c.what;
        EXPECT_EQ(box.width, c.expected.width) << c.what;
        EXPECT_EQ(box.height, height) << c.what;
        EXPECT_TRUE(popup.IsVisible()) << c.what;
        // Hidden after each row, so the next one starts from a closed popup and not from a move.
        popup.Hide();
    }
}

TEST_F(PopupTest, TheTextLiesOnTheBoxsYellowFromTheFirstPopupOn)
{
    // The runs that set no background take the view's when they are laid out: the box's
    // yellow at the first popup as at every later one.
    CRegionPopup& popup = MakeRegionPopup();
    // The second round guards against a colour that is set only after the first layout, which
    // would leave the first popup's runs with another background.
    for (int shown = 1; shown <= 2; ++shown) {
        ASSERT_TRUE(popup.ShowAt(PalRect{100, 150, 20, 12}, CopyStringBlock("ww"), kPopupNoAnchor));
        CTextView& view = *popup.GetTextView();
        // Without at least one run the loop below would pass having checked nothing.
        ASSERT_GT(view.Runs().Count(), 0u);
        for (u32 i = 0; i < view.Runs().Count(); ++i)
            EXPECT_EQ(view.Runs()[i].backColour, 0xFFFF00u) << "popup " << shown << ", run " << i;
        popup.Hide();
    }
}

TEST_F(PopupTest, ATextThatFitsNowhereFillsTheAreaAndScrolls)
{
    CRegionPopup& popup = MakeRegionPopup();
    std::string markup;
    for (int n = 0; n < 80; ++n)
        markup += "line" + std::to_string(n) + "$\x0A";
    ASSERT_TRUE(popup.ShowAt({100, 150, 20, 12}, CopyStringBlock(markup.c_str()), kPopupNoAnchor));
    const PalRect& box = popup.GetTextView()->Bounds();
    EXPECT_EQ(box.x, 4);
    EXPECT_EQ(box.y, 4);
    EXPECT_EQ(box.width, 236);
    // The area less the margins: 300 - 4 - 4 = 292 high and 240 - 4 = 236 wide. The box then
    // covers the anchor, since no place beside it is large enough.
    EXPECT_EQ(box.height, 292);
    EXPECT_TRUE(popup.GetTextView()->IsScrollable());
}

TEST_F(PopupTest, AnAnchorOutsideTheAreaShowsNothingAndLeavesTheText)
{
    CRegionPopup& popup = MakeRegionPopup();
    const PalRect area{0, 0, 100, 100};
    popup.SetPlacementBounds(&area);
    char* text = CopyStringBlock("Lamb");
    // The first anchor lies wholly outside the 100 by 100 area; the second is inside but has no
    // width. Both are refused before the popup takes the block, so the same text can be passed
    // twice and freed at the end.
    EXPECT_FALSE(popup.ShowAt({150, 150, 10, 10}, text, kPopupNoAnchor));
    EXPECT_FALSE(popup.ShowAt({50, 50, 0, 10}, text, kPopupNoAnchor));
    EXPECT_FALSE(popup.IsVisible());
    EXPECT_EQ(popup.GetTextView()->Text(), nullptr);
    MemBlockFree(text);  // still the caller's
}

TEST_F(PopupTest, TheScreenUnderTheBoxIsSavedOnceAndPutBackOnce)
{
    CRegionPopup& popup = MakeRegionPopup();
    RecordingListener listener;
    popup.AddListener(&listener);
    PaintForm(kFormColour);
    ASSERT_TRUE(popup.ShowAt({100, 150, 20, 12}, CopyStringBlock("Lamb"), kPopupNoAnchor));
    const PalRect view = popup.GetTextView()->Bounds();
    const PalRect frame = popup.FrameRect();
    EXPECT_EQ(frame.x, 120);  // the anchor's right edge
    EXPECT_EQ(frame.y + frame.height, 150);
    // Yellow in the margin and behind the text, the frame one pixel outside the box.
    EXPECT_EQ(FormPixel(frame.x + 1, frame.y + 1), kPopupBackground);
    EXPECT_EQ(FormPixel(view.x + view.width - 1, view.y + view.height - 1), kPopupBackground);
    // The border is drawn at frame.x - 1, outside FrameRect, so the saved screen area has to be
    // larger than the frame. The pixel one further out must be untouched.
    EXPECT_EQ(FormPixel(frame.x - 1, frame.y + 3), 0x000000u);
    EXPECT_EQ(FormPixel(frame.x - 2, frame.y + 3), kFormColour);
    EXPECT_EQ(listener.shown, 1);
    EXPECT_TRUE(popup.HoldsSavedBits());

    // Saving again here would capture the popup's own pixels, and the later Hide would then put
    // back yellow instead of the form.
    popup.Show();  // already shown: nothing saved again, nobody told again
    EXPECT_EQ(listener.shown, 1);

    popup.Hide();
    EXPECT_FALSE(popup.IsVisible());
    EXPECT_FALSE(popup.HoldsSavedBits());
    EXPECT_EQ(listener.hidden, 1);
    EXPECT_EQ(FormPixel(frame.x + 1, frame.y + 1), kFormColour);
    EXPECT_EQ(FormPixel(frame.x - 1, frame.y + 3), kFormColour);

    // Hiding a hidden popup restores nothing over what was drawn since.
    PaintForm(0xFF0000);
    // The form was repainted red after the first Hide, so a second restore of old bits would show
    // up as the form colour.
    popup.Hide();
    EXPECT_EQ(FormPixel(frame.x + 1, frame.y + 1), 0xFF0000u);
    EXPECT_EQ(listener.hidden, 1);

    popup.RemoveListener(&listener);
    ASSERT_TRUE(popup.ShowAt({100, 150, 20, 12}, CopyStringBlock("Lamb"), kPopupNoAnchor));
    // Still 1 after another successful show, so a removed listener is no longer told.
    EXPECT_EQ(listener.shown, 1);
}

TEST_F(PopupTest, ShowingAtANewAnchorPutsBackTheOldBoxAndDrawsTheNewOne)
{
    CRegionPopup& popup = MakeRegionPopup();
    RecordingListener listener;
    popup.AddListener(&listener);
    PaintForm(kFormColour);
    ASSERT_TRUE(popup.ShowAt({100, 150, 20, 12}, CopyStringBlock("Lamb"), kPopupNoAnchor));
    const PalRect oldFrame = popup.FrameRect();
    // No Hide in between: the popup has to restore the old box itself before it saves the screen
    // for the new one. Listeners see this as a full hide and show, hence 2 shown and 1 hidden.
    ASSERT_TRUE(popup.ShowAt({100, 2, 20, 12}, CopyStringBlock("Dove"), kPopupNoAnchor));
    const PalRect newFrame = popup.FrameRect();
    ASSERT_NE(oldFrame.y, newFrame.y);
    EXPECT_EQ(FormPixel(oldFrame.x + 1, oldFrame.y + 1), kFormColour);
    EXPECT_EQ(FormPixel(newFrame.x + 1, newFrame.y + 1), kPopupBackground);
    EXPECT_EQ(listener.shown, 2);
    EXPECT_EQ(listener.hidden, 1);
    popup.Hide();
    EXPECT_EQ(FormPixel(newFrame.x + 1, newFrame.y + 1), kFormColour);
}

TEST_F(PopupTest, PenInputReachesTheTextKeepsOnTheFrameAndDismissesElsewhere)
{
    CRegionPopup& popup = MakeRegionPopup();
    PaintForm(kFormColour);
    ASSERT_TRUE(popup.ShowAt({100, 150, 20, 12}, CopyStringBlock("Lamb"), kPopupNoAnchor));
    const PalRect view = popup.GetTextView()->Bounds();

    // Two pixels left of the view falls in the 4-pixel margin. The tap is swallowed there: it
    // neither closes the popup nor reaches the form or the text.
    TapForm(view.x - 2, view.y + 2);  // the frame's border
    EXPECT_TRUE(popup.IsVisible());
    EXPECT_FALSE(FormSaw(penDownEvent));
    EXPECT_FALSE(FormSaw(textViewTapEvent));

    TapForm(view.x + 3, view.y + 3);  // the text: the view posts its tap event
    EXPECT_TRUE(popup.IsVisible());
    EXPECT_TRUE(FormSaw(textViewTapEvent));

    formEvents.clear();
    TapForm(10, 10);  // elsewhere: closed, the pen-down consumed, the text dropped
    EXPECT_FALSE(popup.IsVisible());
    EXPECT_FALSE(FormSaw(penDownEvent));
    EXPECT_EQ(popup.GetTextView()->Text(), nullptr);
    EXPECT_EQ(FormPixel(view.x + 1, view.y + 1), kFormColour);

    // Once hidden the popup takes nothing: the next pen-down reaches the form.
    TapForm(10, 10);
    EXPECT_TRUE(FormSaw(penDownEvent));

    // A key closes it too.
    ASSERT_TRUE(popup.ShowAt({100, 150, 20, 12}, CopyStringBlock("Lamb"), kPopupNoAnchor));
    PalEvent key;
    key.eType = keyDownEvent;
    key.data.keyDown.chr = 'a';
    // Dispatched straight to the form, bypassing the input queue; true means the key was consumed
    // by closing the popup.
    EXPECT_TRUE(form->DispatchEvent(&key));
    EXPECT_FALSE(popup.IsVisible());
}

TEST_F(PopupTest, ItsOwnScrollBarScrollsItAndAnotherBarClosesIt)
{
    control = std::make_unique<CControlPopup>(form.get(), IDC_POPUP_TEXT, IDC_POPUP_BAR);
    CTextView* view = control->GetTextView();
    view->SetFormatter(&formatter);
    const PalRect area{0, 0, 240, 190};
    control->SetPlacementBounds(&area);
    std::string markup;
    for (int n = 0; n < 60; ++n)
        markup += "line" + std::to_string(n) + "$\x0A";
    ASSERT_TRUE(control->ShowAt({100, 150, 20, 12}, CopyStringBlock(markup.c_str()), kPopupNoAnchor));
    ASSERT_TRUE(view->IsScrollable());
    HWND bar = GetDlgItem(form->m_hWnd, IDC_POPUP_BAR);
    ASSERT_TRUE(IsWindowVisible(bar));

    RECT r;
    GetWindowRect(bar, &r);
    const int x = (r.left + r.right) / 2;
    // GetWindowRect already gives screen coordinates, so no conversion is needed. Five pixels
    // above the bottom hits the bar's down arrow, which moves the text by one line.
    host::display::PushInput({host::display::InputKind::PenDown, x, r.bottom - 5, 0});
    host::display::PushInput({host::display::InputKind::PenUp, x, r.bottom - 5, 0});
    PumpApp();
    EXPECT_EQ(view->TopLine(), 1);
    EXPECT_TRUE(control->IsVisible());

    HWND other = GetDlgItem(form->m_hWnd, IDC_OTHER_POPUP_BAR);
    GetWindowRect(other, &r);
    host::display::PushInput({host::display::InputKind::PenDown, (r.left + r.right) / 2, r.bottom - 5, 0});
    host::display::PushInput({host::display::InputKind::PenUp, (r.left + r.right) / 2, r.bottom - 5, 0});
    PumpApp();
    EXPECT_FALSE(control->IsVisible());
    // The popup's own bar is shown and hidden along with it, even when a different bar caused the
    // closing.
    EXPECT_FALSE(IsWindowVisible(bar));
}

TEST_F(PopupTest, DismissingEventsAreTapsKeysAndOtherScrollBars)
{
    control = std::make_unique<CControlPopup>(form.get(), IDC_POPUP_TEXT, IDC_POPUP_BAR);
    const struct {
        u32 type;
        u16 scrollBarID;
        bool dismisses;
    } cases[] = {
        {penDownEvent, 0, true},
        {keyDownEvent, 0, true},
        {5, 0, true},
        {0x6001, 0, true},
        {penUpEvent, 0, false},
        {penMoveEvent, 0, false},
        {textViewTapEvent, 0, false},
        {sclRepeatEvent, IDC_POPUP_BAR, false},
        {sclRepeatEvent, IDC_OTHER_POPUP_BAR, true},
    };
    // The popup is never shown here; the question depends on the event and the popup's own bar ID.
    // The last two rows differ in nothing but that ID, which decides between scrolling and
    // closing.
    for (const auto& c : cases) {
        PalEvent e;
        e.eType = c.type;
        e.data.sclRepeat.scrollBarID = c.scrollBarID;
        EXPECT_EQ(control->IsDismissEvent(&e), c.dismisses) << c.type << " " << c.scrollBarID;
    }
}

}  // namespace
