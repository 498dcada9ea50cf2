// A text view on an open form: a pen-down posts the tap event, whose point the form's
// formatter hit-tests to find the word tapped; pen input on the view's scroll bar scrolls
// it by lines, pages and the thumb.
#include "GadgetForms.h"
#include "TestApp.h"

#include <cstring>
#include <string>

#include "host/display/headless/HeadlessBackend.h"

#include "PAL/ApplicationLib/EventQueue.h"
#include "PAL/system/MemBlock.h"
#include "PAL/textview/RegionTextView.h"
#include "PAL/textview/TextFormatter.h"

namespace {

// Plain text in the default font; the link it finds is the tapped word's offset.
class LinkFormatter : public CTextFormatter {
public:
    LinkFormatter()
    {
        const u16 one = 1;
        std::memcpy(m_base + 2, &one, 2);
        std::memcpy(m_base + 16, &one, 2);
        std::memcpy(m_base + 18, &one, 2);
    }
    void* ExpandTag(const u8*, u16*, u16*, u16) override { return nullptr; }
    const u8* StyleForLetter(u8 letter, u16*, u16) override { return letter == '0' ? m_base : nullptr; }
    LocationRecord* LinkAt(CTextView*, u32*) override { return nullptr; }

private:
    u8 m_base[82] = {};
};

// The tap events waiting in the thread's queue, taken off it.
std::vector<PalEvent> TakeTaps()
{
    std::vector<PalEvent> taps;
    MSG msg;
    while (PeekMessageW(&msg, HWND(), kPalEventMessage, kPalEventMessage, PM_REMOVE)) {
        if (msg.wParam != kPalEventTag)
            continue;
        auto* event = reinterpret_cast<PalEvent*>(msg.lParam);
        if (event->eType == textViewTapEvent)
            taps.push_back(*event);
        FreeQueuedEvent(event);
    }
    return taps;
}

class TapTest : public PalTest {};

TEST_F(TapTest, APenDownOnTheActiveFormsViewPostsItsPoint)
{
    CTestForm form(IDD_SCROLL_FORM);
    form.Create();
    PumpApp();
    LinkFormatter formatter;
    CRegionTextView view(&form, 77, 0, 10);
    const PalRect bounds{10, 20, 200, 100};
    view.SetBounds(form.m_hWnd, &bounds);
    view.Update();
    view.SetFormatter(&formatter);
    char* text = CopyStringBlock("In the beginning");
    ASSERT_TRUE(view.SetText(text));
    TakeTaps();

    PalEvent pen;
    pen.eType = penDownEvent;
    pen.screenX = 12;
    pen.screenY = 25;
    EXPECT_TRUE(view.HandleEvent(&pen));
    const std::vector<PalEvent> taps = TakeTaps();
    ASSERT_EQ(taps.size(), 1u);
    const TextViewTap tap = ReadTextViewTap(taps[0]);
    EXPECT_EQ(tap.viewID, 77);
    EXPECT_EQ(tap.x, 12);
    EXPECT_EQ(tap.y, 25);
    // What the form's formatter does with it: the word under the point.
    u16 offset = 0;
    EXPECT_TRUE(view.HitTest(static_cast<u32>(tap.x) | static_cast<u32>(tap.y) << 16, &offset, nullptr, nullptr));
    EXPECT_EQ(offset, 0);
    EXPECT_EQ(view.HitWordLength(), 2);

    // Outside the view, or another event: not taken.
    pen.screenX = 5;
    EXPECT_FALSE(view.HandleEvent(&pen));
    pen.screenX = 12;
    pen.eType = penUpEvent;
    EXPECT_FALSE(view.HandleEvent(&pen));
    EXPECT_TRUE(TakeTaps().empty());
    form.DispatchClose();
}

TEST_F(TapTest, AViewOfAFormThatIsNotOpenPostsNothing)
{
    CTestForm form(IDD_SCROLL_FORM);
    CRegionTextView view(&form, 78, 0, 10);
    const PalRect bounds{0, 0, 100, 100};
    view.SetBounds(HWND(), &bounds);
    view.Update();
    PalEvent pen;
    pen.eType = penDownEvent;
    pen.screenX = 5;
    pen.screenY = 5;
    EXPECT_FALSE(view.HandleEvent(&pen));
    EXPECT_TRUE(TakeTaps().empty());
}

// Pen input at a distance along the bar from its top edge.
void Pen(HWND bar, host::display::InputKind kind, int along)
{
    RECT r;
    GetWindowRect(bar, &r);
    host::display::PushInput({kind, (r.left + r.right) / 2, r.top + along, 0});
}

void Tap(HWND bar, int along)
{
    Pen(bar, host::display::InputKind::PenDown, along);
    Pen(bar, host::display::InputKind::PenUp, along);
    PumpApp();
}

TEST_F(TapTest, TheScrollBarScrollsTheViewByLinesPagesAndThumb)
{
    CTestForm form(IDD_SCROLL_FORM);
    LinkFormatter formatter;
    CRegionTextView view(&form, 77, IDC_SCROLL_BAR, 10);
    std::string markup;
    for (int n = 0; n < 60; ++n)
        markup += "line" + std::to_string(n) + "$\x0A";
    form.Create();
    const PalRect bounds{0, 20, 236, 160};
    view.SetBounds(form.m_hWnd, &bounds);
    view.SetFormatter(&formatter);
    ASSERT_TRUE(view.SetText(CopyStringBlock(markup.c_str())));
    form.DispatchOpen();
    PumpApp();
    view.Update();
    view.Draw();
    HWND bar = GetDlgItem(form.m_hWnd, IDC_SCROLL_BAR);
    ASSERT_TRUE(bar);
    ASSERT_TRUE(view.IsScrollable());
    PalRect barBounds;
    view.GetScrollBarBounds(&barBounds, IDC_SCROLL_BAR);
    EXPECT_EQ(barBounds.x, 236 - 14);
    const i16 page = view.GetPageSize();
    ASSERT_GT(page, 1);

    Tap(bar, 155);  // the down arrow
    EXPECT_EQ(view.TopLine(), 1);
    Tap(bar, 130);  // the track below the thumb
    EXPECT_EQ(view.TopLine(), 1 + page);
    Tap(bar, 5);  // the up arrow
    EXPECT_EQ(view.TopLine(), page);
    // The thumb dragged to the bottom: the last page.
    const u16 before = view.TopLine();
    Pen(bar, host::display::InputKind::PenDown, 40);
    Pen(bar, host::display::InputKind::PenMove, 150);
    Pen(bar, host::display::InputKind::PenUp, 150);
    PumpApp();
    EXPECT_GT(view.TopLine(), before);
    form.DispatchClose();
}

}  // namespace
