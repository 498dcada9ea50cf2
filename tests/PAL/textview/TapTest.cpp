// A pen-down on a text view of the open form posts the tap event, whose point the form's
// formatter hit-tests to find the word tapped; a closed form's view posts nothing.
#include "TestApp.h"
#include "TestForms.h"

#include <cstring>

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
    CTestForm form(IDD_MAIN_FORM);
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
    u16 id;
    i16 x, y;
    std::memcpy(&id, taps[0].data.raw, 2);
    std::memcpy(&x, taps[0].data.raw + 2, 2);
    std::memcpy(&y, taps[0].data.raw + 4, 2);
    EXPECT_EQ(id, 77);
    EXPECT_EQ(x, 12);
    EXPECT_EQ(y, 25);
    // What the form's formatter does with it: the word under the point.
    u16 offset = 0;
    EXPECT_TRUE(view.HitTest(static_cast<u32>(x) | static_cast<u32>(y) << 16, &offset, nullptr, nullptr));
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
    CTestForm form(IDD_SECOND_FORM);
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

}  // namespace
