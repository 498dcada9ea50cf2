// The scroll bar gadget on a form's scroll-bar control: pen input on the bar moving a
// test source by line, page and thumb, the bar showing the source's range, and hiding.
#include "GadgetForms.h"
#include "TestApp.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "PAL/ApplicationLib/FormFunctions.h"
#include "PAL/gadgets/ScrollBarGadget.h"
#include "host/display/headless/HeadlessBackend.h"

namespace {

using host::display::InputKind;

// A source of positions min..max with a page, that moves itself as a text view would.
class CTestScrollSource : public CScrollSource {
public:
    // The delta is recorded before the position is clamped, so a test sees what the gadget asked
    // for and not what was left of it. The sum is made in int and cannot wrap: 39 + 10 gives 49,
    // which is held to 40.
    void ScrollBy(i16 delta, u16 scrollBarID) override
    {
        scrolls.push_back(delta);
        askedBy = scrollBarID;
        value = static_cast<i16>(std::clamp<int>(value + delta, min, max));
    }
    // The gadget offers each move here first. Answering true claims the event, and ScrollBy is
    // then not called for it.
    bool ScrollByEvent(const PalEvent*, i16 delta, u16) override
    {
        offered.push_back(delta);
        return takeEvents;
    }
    void GetScrollBarBounds(PalRect* out, u16) override { *out = bounds; }
    bool IsScrollable(u16) override { return scrollable; }
    bool IsShown(u16) override { return shown; }
    i16 GetValue(u16) override { return value; }
    // Stores the value without clamping or recording, so a move made this way would be missing
    // from the scrolls list.
    void SetValue(i16 v, u16) override { value = v; }
    i16 GetMin(u16) override { return min; }
    i16 GetMax(u16) override { return max; }
    i16 GetPageSize(u16) override { return page; }

    PalRect bounds;
    bool scrollable = true;
    bool shown = true;
    bool takeEvents = false;
    // These defaults give the bar a range of 0 to 49, and the tap and drag tables below are worked
    // out from them.
    i16 value = 0, min = 0, max = 40, page = 10;
    std::vector<i16> scrolls;  // every ScrollBy delta
    std::vector<i16> offered;  // every ScrollByEvent delta
    u16 askedBy = 0;
};

// The bars are 16 x 160 pixels: arrows of 16 at both ends, a track of 128 between.
constexpr PalRect kBarBounds{220, 20, 16, 160};
// The same size as the first bar and 30 pixels to its left, so a distance along one bar means the
// same part of the other.
constexpr PalRect kOtherBarBounds{190, 20, 16, 160};

class ScrollBarGadgetTest : public PalTest {
protected:
    // The bounds are set before the form opens because opening places the bars from them. The
    // window handles can be fetched only once Create has made the controls.
    void SetUp() override
    {
        PalTest::SetUp();
        source.bounds = kBarBounds;
        other.bounds = kOtherBarBounds;
        form = std::make_unique<CTestForm>(IDD_SCROLL_FORM);
        gadget = std::make_unique<CScrollBarGadget>(form.get(), IDC_SCROLL_BAR, &source);
        otherGadget = std::make_unique<CScrollBarGadget>(form.get(), IDC_OTHER_BAR, &other);
        form->Create();
        form->DispatchOpen();
        PumpApp();
        bar = GetDlgItem(form->m_hWnd, IDC_SCROLL_BAR);
        otherBar = GetDlgItem(form->m_hWnd, IDC_OTHER_BAR);
    }

    // The gadgets were built with pointers to the form and the sources, so they go before the form
    // does. A test may already have reset otherGadget, and resetting it again does nothing.
    void TearDown() override
    {
        form->DispatchClose();
        otherGadget.reset();
        gadget.reset();
        form.reset();
        PalTest::TearDown();
    }

    static SCROLLINFO Info(HWND window)
    {
        SCROLLINFO si;
        si.fMask = SIF_ALL;
        GetScrollInfo(window, SB_CTL, &si);
        return si;
    }

    // Pen input at a distance along a bar, from its top edge.
    static void Pen(HWND window, InputKind kind, int along)
    {
        // The point is in screen coordinates, centred across the bar. The distance may be negative
        // or greater than the bar's length, which the drag test uses to leave the bar. Nothing is
        // pumped here, so several inputs can be queued as one gesture.
        RECT r;
        GetWindowRect(window, &r);
        host::display::PushInput({kind, (r.left + r.right) / 2, r.top + along, 0});
    }
    static void Tap(HWND window, int along)
    {
        Pen(window, InputKind::PenDown, along);
        Pen(window, InputKind::PenUp, along);
        PumpApp();
    }

    // Members are destroyed in reverse order, so the sources and the form, declared before the
    // gadgets, outlive them even without the resets in TearDown.
    CTestScrollSource source;
    CTestScrollSource other;
    std::unique_ptr<CTestForm> form;
    std::unique_ptr<CScrollBarGadget> gadget;
    std::unique_ptr<CScrollBarGadget> otherGadget;
    HWND bar;
    HWND otherBar;
};

TEST_F(ScrollBarGadgetTest, OpeningTheFormPlacesTheBarAndShowsTheSourcesRange)
{
    PalRect placed;
    FrmGetObjectBounds(form->m_hWnd, IDC_SCROLL_BAR, &placed);
    EXPECT_EQ(placed.x, kBarBounds.x);
    EXPECT_EQ(placed.y, kBarBounds.y);
    EXPECT_EQ(placed.width, kBarBounds.width);
    EXPECT_EQ(placed.height, kBarBounds.height);
    // A Win32 scroll bar can reach at most nMax - nPage + 1. Here that is 49 - 10 + 1 = 40, the
    // source's own maximum.
    SCROLLINFO si = Info(bar);
    EXPECT_EQ(si.nMin, 0);
    EXPECT_EQ(si.nMax, 49);  // the greatest position plus a page less one
    EXPECT_EQ(si.nPage, 10u);
    EXPECT_EQ(si.nPos, 0);
    EXPECT_TRUE(IsWindowVisible(bar));
}

// One tap after another, each from where the last left the source; the thumb is 25
// pixels long and moves over 103 pixels for the 40 positions.
TEST_F(ScrollBarGadgetTest, TapsOnArrowsAndTrackScrollTheSourceByLinesAndPages)
{
    // The arrows cover 0 to 15 and 144 to 159, so 8 and 152 are their middles. The track points
    // must miss the thumb at each step: at position 31 it starts near 16 + 31 * 103 / 40 = 95 and
    // ends near 120, still above 130.
    constexpr int kUpArrow = 8, kDownArrow = 152, kTrackHigh = 20, kTrackLow = 130;
    struct Case {
        const char* what;
        int along;
        i16 delta;
        i16 value;
    } cases[] = {
        {"down arrow: a line", kDownArrow, 1, 1},
        {"track below the thumb: a page", kTrackLow, 10, 11},
        {"and again", kTrackLow, 10, 21},
        {"and again", kTrackLow, 10, 31},
        {"a page down stops at the last page", kTrackLow, 9, 40},
        {"a line down at the end moves nothing", kDownArrow, 0, 40},
        {"up arrow: a line", kUpArrow, -1, 39},
        {"track above the thumb: a page", kTrackHigh, -10, 29},
        {"and again", kTrackHigh, -10, 19},
        {"and again", kTrackHigh, -10, 9},
        {"a page up stops at the top", kTrackHigh, -9, 0},
        {"a line up at the top moves nothing", kUpArrow, 0, 0},
    };
    // The cases share one source and depend on their order. Near an end the gadget itself shortens
    // the step: from 31 a page down asks for 9, not 10. At the very end it still makes one call,
    // with a delta of 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        source.scrolls.clear();
        Tap(bar, c.along);
        EXPECT_EQ(source.scrolls, std::vector<i16>{c.delta});
        EXPECT_EQ(source.askedBy, IDC_SCROLL_BAR);
        EXPECT_EQ(source.value, c.value);
        EXPECT_EQ(Info(bar).nPos, c.value);
        EXPECT_TRUE(other.scrolls.empty());
    }
}

TEST_F(ScrollBarGadgetTest, DraggingTheThumbScrollsTheSourceToWhereItIsDropped)
{
    // The thumb moves as far as the pen does, so the first drag covers 72 - 21 = 51 pixels, and 51
    // * 40 / 103 = 19.8 gives position 20. Each grab point has to lie on the thumb where the last
    // case left it: at 20 it spans about 67 to 92, at 40 about 119 to 144.
    struct Case {
        const char* what;
        int grab;  // along the bar, on the thumb
        int drop;
        i16 value;
    } cases[] = {
        {"half way down", 21, 72, 20},     // 51 of the 103 pixels
        {"past the end", 72, 300, 40},     // held to the last page
        {"back to the top", 120, -50, 0},  // and above it to the first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        i16 before = source.value;
        source.scrolls.clear();
        // All three inputs are queued before the pump, so the bar sees the press, the move and the
        // release as one drag.
        Pen(bar, InputKind::PenDown, c.grab);
        Pen(bar, InputKind::PenMove, c.drop);
        Pen(bar, InputKind::PenUp, c.drop);
        PumpApp();
        // The track moves the source; the drop at the same place moves it no further.
        std::vector<i16> moves;
        // Zero deltas are dropped, since a release may report a move of nothing. What remains has
        // to be a single step covering the whole distance, such as -40 for the drag back to the
        // top.
        std::copy_if(source.scrolls.begin(), source.scrolls.end(), std::back_inserter(moves), [](i16 d) { return d != 0; });
        EXPECT_EQ(moves, std::vector<i16>{static_cast<i16>(c.value - before)});
        EXPECT_EQ(source.value, c.value);
        EXPECT_EQ(Info(bar).nPos, c.value);
    }
}

TEST_F(ScrollBarGadgetTest, TheBarFollowsTheSourceAndHidesWithNothingToScroll)
{
    // nMax is the greater of max and value, plus the page, less one: 50 + 10 - 1 = 59 in the
    // second case and 3 + 5 - 1 = 7 in the last. With a page of 0 or min equal to max the range is
    // still written although the bar is hidden. A source that is not scrollable gets zeros.
    struct Case {
        const char* what;
        bool scrollable;
        i16 value, min, max, page;
        bool visible;
        int nMax;
        UINT nPage;
        int nPos;
    } cases[] = {
        {"a range and a page", true, 5, 0, 40, 10, true, 49, 10, 5},
        {"a value past the greatest position widens the range", true, 50, 0, 40, 10, true, 59, 10, 50},
        {"nothing to scroll", false, 5, 0, 40, 10, false, 0, 0, 0},
        {"a page of 0", true, 5, 0, 40, 0, false, 39, 0, 5},
        {"shown again with a range", true, 7, 0, 20, 5, true, 24, 5, 7},
        {"min equal to max", true, 3, 3, 3, 5, false, 7, 5, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        source.scrollable = c.scrollable;
        source.value = c.value;
        source.min = c.min;
        source.max = c.max;
        source.page = c.page;
        // Changing the source's fields tells the gadget nothing. The bar shows the new values only
        // after this call.
        gadget->UpdateScrollBar();
        SCROLLINFO si = Info(bar);
        EXPECT_EQ(IsWindowVisible(bar) != 0, c.visible);
        EXPECT_EQ(gadget->IsVisible(), c.visible);
        EXPECT_EQ(si.nMax, c.nMax);
        EXPECT_EQ(si.nPage, c.nPage);
        EXPECT_EQ(si.nPos, c.nPos);
        EXPECT_TRUE(IsWindowVisible(otherBar));
    }
}

TEST_F(ScrollBarGadgetTest, UpdateMovesTheBarToTheSourcesBoundsAndKeepsItHiddenWhenEmptyOrItsSourceHidden)
{
    // Either flag alone hides the bar, and each hidden case is followed by a shown one to prove
    // that it comes back. The bounds differ from one case to the next, so a hidden bar that was
    // not moved would be caught.
    struct Case {
        const char* what;
        bool scrollable;
        bool shown;
        PalRect bounds;
    } cases[] = {
        {"visible bar", true, true, {200, 40, 12, 100}},
        {"hidden bar", false, true, {180, 60, 14, 120}},
        {"shown again", true, true, {220, 20, 16, 160}},
        {"its source hidden", true, false, {200, 40, 12, 100}},
        {"its source shown again", true, true, {220, 20, 16, 160}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        source.scrollable = c.scrollable;
        source.shown = c.shown;
        source.bounds = c.bounds;
        // Update also places the control, whereas the range test above only needs UpdateScrollBar.
        gadget->Update();
        PalRect placed;
        FrmGetObjectBounds(form->m_hWnd, IDC_SCROLL_BAR, &placed);
        EXPECT_EQ(placed.x, c.bounds.x);
        EXPECT_EQ(placed.y, c.bounds.y);
        EXPECT_EQ(placed.width, c.bounds.width);
        EXPECT_EQ(placed.height, c.bounds.height);
        EXPECT_EQ(IsWindowVisible(bar) != 0, c.scrollable && c.shown);
    }
}

TEST_F(ScrollBarGadgetTest, EachBarScrollsOnlyItsOwnSource)
{
    // 152 is the middle of the down arrow on this bar too, so its source moves by one line.
    Tap(otherBar, 152);
    EXPECT_EQ(other.scrolls, std::vector<i16>{1});
    EXPECT_EQ(other.askedBy, IDC_OTHER_BAR);
    EXPECT_TRUE(source.scrolls.empty());
    EXPECT_TRUE(source.offered.empty());

    // The event of another bar is left to the other gadgets, even sent to this one.
    PalEvent e;
    // The event is built by hand and given straight to the wrong gadget. PreviewEvent has to
    // answer false on the bar id, so that the gadget owning that bar can still take it.
    e.eType = sclRepeatEvent;
    e.data.sclRepeat.scrollBarID = IDC_OTHER_BAR;
    e.data.sclRepeat.scrollBarWindow = otherBar;
    e.data.sclRepeat.value = 1;
    e.data.sclRepeat.newValue = 2;
    EXPECT_FALSE(gadget->PreviewEvent(&e));
    EXPECT_TRUE(source.scrolls.empty());

    // With its gadget gone the other bar's taps scroll nothing.
    otherGadget.reset();
    EXPECT_EQ(form->FindGadget(IDC_OTHER_BAR), nullptr);
    other.scrolls.clear();
    Tap(otherBar, 152);
    EXPECT_TRUE(other.scrolls.empty());
    EXPECT_TRUE(IsWindow(otherBar));
}

TEST_F(ScrollBarGadgetTest, AMoveOfTwoLinesScrollsByTwoOnceBeforeTheFormsHandler)
{
    // The bar is brought to the source's position first, so that the event's old value of 3 agrees
    // with both.
    source.value = 3;
    gadget->UpdateScrollBar();
    // Offers from opening the form are dropped, so the loop at the end judges only this event.
    Offers().clear();
    PalEvent e;
    e.eType = sclRepeatEvent;
    e.data.sclRepeat.scrollBarID = IDC_SCROLL_BAR;
    e.data.sclRepeat.scrollBarWindow = bar;
    // The gadget scrolls by the difference of the two values, 5 - 3 = 2, in one call and not line
    // by line.
    e.data.sclRepeat.value = 3;
    e.data.sclRepeat.newValue = 5;
    EXPECT_TRUE(form->DispatchEvent(&e));
    EXPECT_EQ(source.offered, std::vector<i16>{2});
    EXPECT_EQ(source.scrolls, std::vector<i16>{2});
    EXPECT_EQ(source.value, 5);
    EXPECT_EQ(Info(bar).nPos, 5);
    // The gadget takes the event before the form's own HandleEvent stage, so no offer of it may be
    // recorded there.
    for (const Offer& o : Offers())
        EXPECT_FALSE(o.stage == "HandleEvent" && o.eType == sclRepeatEvent);
}

// Once the source claims the event, moving is its own business. This one does not move, so its
// value and the bar's position both stay at 0 after the single offer of one line.
TEST_F(ScrollBarGadgetTest, ASourceThatTakesTheEventIsNotScrolledAndTheBarStays)
{
    source.takeEvents = true;
    Tap(bar, 152);
    EXPECT_EQ(source.offered, std::vector<i16>{1});
    EXPECT_TRUE(source.scrolls.empty());
    EXPECT_EQ(source.value, 0);
    EXPECT_EQ(Info(bar).nPos, 0);
}

}  // namespace
