// The progress bar: range, position, delta and step messages, and the bar it draws.
#include <gtest/gtest.h>

#include "WinTestSupport.h"
#include "host/classlib/CProgressCtrl.h"
#include "host/gdi/Surface.h"
#include "host/gdi/WinGdi.h"

namespace {

class ProgressTest : public WinTest {
protected:
    void SetUp() override
    {
        WinTest::SetUp();
        parent = MakeRecorder(0, 0, 240, 320);
        bar.Attach(CreateWindowExW(0, PROGRESS_CLASSW, u"", WS_CHILD | WS_VISIBLE, 20, 40, 104, 16, parent, HMENU(1001u),
                                   HINSTANCE(), nullptr));
        ASSERT_TRUE(bar.GetSafeHwnd());
    }
    void TearDown() override
    {
        // The bar is a child of a window the base fixture cleans up, so its control object
        // destroys it first, while the handle is still valid.
        bar.DestroyWindow();
        WinTest::TearDown();
    }

    HWND parent;
    CProgressCtrl bar;
};

TEST_F(ProgressTest, PositionStaysInsideTheRangeAndStepsStartOverPastTheEnd)
{
    int low = -1;
    int high = -1;
    bar.GetRange(low, high);
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 100);
    struct Step {
        const char* what;
        std::function<int()> act;
        int returned;  // the old position
        int pos;
    };
    // The rows run in order and each starts from the position the one before left: 55 is pulled to
    // 20 by the range 10 to 20, and 14 is what the last row gets back. The narrowing row returns
    // GetPos, so its result is the new position. 70000 does not fit in 16 bits, so the last row
    // needs the 32-bit range.
    const Step steps[] = {
        {"set", [&] { return bar.SetPos(30); }, 0, 30},
        {"past the top", [&] { return bar.SetPos(150); }, 30, 100},
        {"below the bottom", [&] { return bar.SetPos(-5); }, 100, 0},
        {"delta", [&] { return bar.OffsetPos(45); }, 0, 45},
        {"step of ten", [&] { return bar.StepIt(); }, 45, 55},
        {"a narrower range moves the position in", [&] { bar.SetRange(10, 20); return bar.GetPos(); }, 20, 20},
        {"step four", [&] { bar.SetStep(4); return bar.StepIt(); }, 20, 14},  // 24 starts over: 10 + 14 % 10
        {"32-bit range", [&] { bar.SetRange32(0, 100000); return bar.SetPos(70000); }, 14, 70000},
    };
    for (const Step& step : steps) {
        // The action has to run before the position is read, as it is what changes it.
        EXPECT_EQ(step.act(), step.returned) << step.what;
        EXPECT_EQ(bar.GetPos(), step.pos) << step.what;
    }
    bar.GetRange(low, high);
    EXPECT_EQ(high, 100000);
    // With PBM_GETRANGE, TRUE asks for the low limit and FALSE for the high one.
    EXPECT_EQ(bar.SendMessage(PBM_GETRANGE, TRUE), 0);
    EXPECT_EQ(bar.SendMessage(PBM_GETRANGE, FALSE), 100000);
}

TEST_F(ProgressTest, TheBarFillsInProportionToThePosition)
{
    bar.SetRange32(0, 200);
    bar.SetPos(50);  // a quarter of the 100 pixels inside the frame
    host::win::PumpUntilIdle();
    // Row 48 is the middle of the bar, which starts at y 40 and is 16 high; x counts from the
    // bar's left edge.
    auto pixel = [](int x) { return host::gdi::Screen().At(20 + x, 48); };
    // A COLORREF keeps red in the lowest byte while the surface keeps it in the highest of three,
    // so the channels are swapped before comparing.
    auto rgb = [](COLORREF c) { return std::uint32_t((GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c)); };
    EXPECT_EQ(pixel(0), 0u) << "the frame";
    EXPECT_EQ(pixel(3), rgb(GetSysColor(COLOR_HIGHLIGHT)));
    // The frame takes 2 pixels on each side of the 104. 50 of 200 fills 25 of the 100 inside,
    // pixels 2 to 26, so 26 is the last filled one.
    EXPECT_EQ(pixel(26), rgb(GetSysColor(COLOR_HIGHLIGHT)));
    EXPECT_EQ(pixel(28), rgb(GetSysColor(COLOR_BTNFACE))) << "the trough, not a field's white";
    EXPECT_EQ(pixel(90), rgb(GetSysColor(COLOR_BTNFACE)));
    bar.SetPos(200);
    host::win::PumpUntilIdle();
    // Pixel 101 is the last one inside the frame, so a full position leaves no gap at the end.
    EXPECT_EQ(pixel(101), rgb(GetSysColor(COLOR_HIGHLIGHT)));
}

}  // namespace
