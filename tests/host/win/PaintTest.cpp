/*
 * Checks which pixels a window may draw and which windows are asked to repaint. Each test builds
 * recorder windows, pumps until their first paints are done, then fills, invalidates or hides
 * something and looks at the screen surface or at the recorded WM_PAINT messages. The pump must
 * come first, or the first paints would mix with the ones under test.
 */
#include "WinTestSupport.h"

#include "host/gdi/Surface.h"
#include "host/gdi/WinGdi.h"

namespace {

class PaintTest : public WinTest {
protected:
    void SetUp() override
    {
        WinTest::SetUp();
        host::gdi::ResizeScreen(64, 64);
    }
    // The windows go first, then the screen gets back the 240 x 320 size that other tests lay
    // their windows out for.
    void TearDown() override
    {
        WinTest::TearDown();
        host::gdi::ResizeScreen(240, 320);
    }
};

// The surface holds 0xRRGGBB, the reverse of a COLORREF: RGB(255, 0, 0) is 0x0000FF as a COLORREF
// but reads back as 0xFF0000.
std::uint32_t Pixel(int x, int y) { return host::gdi::Screen().At(x, y); }

void FillWindow(HWND hwnd, COLORREF color)
{
    HDC dc = GetDC(hwnd);
    RECT r;
    GetClientRect(hwnd, &r);
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
    ReleaseDC(hwnd, dc);
}

}  // namespace

TEST_F(PaintTest, AWindowsDrawingNeverCoversWhatLiesAboveIt)
{
    HWND top = MakeRecorder(0, 0, 64, 64);
    HWND upper = MakeRecorder(10, 10, 20, 20, top, 1);
    HWND lower = MakeRecorder(0, 0, 40, 40, top, 2);
    host::win::PumpUntilIdle();
    // The topmost window is filled first, so without clipping the two later fills would both
    // overwrite its blue at (15, 15).
    FillWindow(upper, RGB(0, 0, 255));
    FillWindow(lower, RGB(255, 0, 0));
    FillWindow(top, RGB(0, 255, 0));
    EXPECT_EQ(Pixel(15, 15), 0x0000FFu) << "the upper sibling kept its pixels";
    EXPECT_EQ(Pixel(5, 5), 0xFF0000u) << "the lower one shows where nothing covers it";
    EXPECT_EQ(Pixel(50, 50), 0x00FF00u) << "the parent draws only outside its children";
}

TEST_F(PaintTest, InvalidationLeadsToOnePaintOfThatWindow)
{
    HWND top = MakeRecorder(0, 0, 64, 64);
    HWND child = MakeRecorder(0, 0, 10, 10, top, 1);
    host::win::PumpUntilIdle();
    Recorded().clear();
    // The two invalid areas, a part and then the whole client area, merge into one update area and
    // so into one WM_PAINT.
    RECT r{0, 0, 5, 5};
    InvalidateRect(child, &r, TRUE);
    InvalidateRect(child, nullptr, FALSE);
    EXPECT_EQ(host::win::PumpUntilIdle(), 1);
    ASSERT_EQ(RecordedOf(WM_PAINT).size(), 1u);
    EXPECT_EQ(RecordedOf(WM_PAINT)[0].hwnd, child);
    EXPECT_FALSE(GetUpdateRect(child, nullptr, FALSE));
}

TEST_F(PaintTest, HidingAWindowRepaintsWhatWasUnderIt)
{
    HWND top = MakeRecorder(0, 0, 64, 64);
    HWND cover = MakeRecorder(10, 10, 20, 20, top, 1);
    host::win::PumpUntilIdle();
    Recorded().clear();
    ShowWindow(cover, SW_HIDE);
    RECT update;
    ASSERT_TRUE(GetUpdateRect(top, &update, FALSE));
    EXPECT_EQ(update.left, 10);
    EXPECT_EQ(update.right, 30);
    host::win::PumpUntilIdle();
    EXPECT_EQ(RecordedOf(WM_PAINT, top).size(), 1u);
    EXPECT_TRUE(RecordedOf(WM_PAINT, cover).empty());
}

TEST_F(PaintTest, BeginPaintClipsToTheUpdateArea)
{
    HWND top = MakeRecorder(0, 0, 64, 64);
    host::win::PumpUntilIdle();
    FillWindow(top, RGB(255, 255, 255));
    RECT part{0, 0, 8, 8};
    InvalidateRect(top, &part, FALSE);
    PAINTSTRUCT ps;
    // The fill below covers 64 x 64, but the update area is 8 x 8: (4, 4) turns black and (20, 20)
    // keeps its white.
    HDC dc = BeginPaint(top, &ps);
    RECT all{0, 0, 64, 64};
    HBRUSH black = CreateSolidBrush(0);
    FillRect(dc, &all, black);
    DeleteObject(black);
    EndPaint(top, &ps);
    EXPECT_EQ(Pixel(4, 4), 0u);
    EXPECT_EQ(Pixel(20, 20), 0xFFFFFFu);
}
