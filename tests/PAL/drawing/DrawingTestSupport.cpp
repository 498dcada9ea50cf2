/*
 * Builds the screen the drawing tests run on and reads its pixels back. SetUp starts from a reset
 * window manager, a fake clock and a resized screen, puts one popup over all of it, and makes that
 * popup the draw window once the screen is white. The pixel helpers go straight to the host
 * screen's buffer, so a check does not depend on the drawing code it judges. MakeFilledBitmap does
 * use the drawing code, and so borrows the draw window and back colour and puts both back.
 */
#include "DrawingTestSupport.h"

#include <algorithm>

#include "PAL/drawing/DrawingPrimitives.h"
#include "PAL/drawing/OffscreenWindows.h"
#include "host/gdi/Surface.h"
#include "host/sys/Clock.h"
#include "host/win/MessageLoop.h"
#include "host/win/WinUser.h"

namespace drawing_test {
namespace {

constexpr const char16_t* kPlainClass = u"DrawingTestPlain";

// Paints nothing, so that only the drawing under test changes the screen.
LRESULT PlainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_ERASEBKGND)
        return 1;
    // The BeginPaint and EndPaint pair validates the update region; without it WM_PAINT would keep
    // coming and the pump in SetUp could not run idle.
    if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        BeginPaint(hwnd, &paint);
        EndPaint(hwnd, &paint);
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

void DrawingTest::SetUp()
{
    host::win::ResetWindowManager();
    host::sys::UseFakeClock(1000);
    host::gdi::ResizeScreen(kWidth, kHeight);
    // The flag outlives each test, so the class is registered once per process; later tests rely
    // on it surviving ResetWindowManager.
    static bool registered = false;
    if (!registered) {
        WNDCLASSW wc;
        wc.lpfnWndProc = PlainProc;
        wc.lpszClassName = kPlainClass;
        RegisterClassW(&wc);
        registered = true;
    }
    window = CreateWindowExW(0, kPlainClass, u"", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight, HWND(), HMENU(),
                             HINSTANCE(), nullptr);
    host::win::PumpUntilIdle();
    // Filled after the pump, so whatever showing the window left on the screen is painted over.
    FillScreen(kWhite);
    ResetDrawStateForTesting();
    WinSetDrawWindow(window);
}

void DrawingTest::TearDown()
{
    ResetDrawStateForTesting();
    host::win::ResetWindowManager();
    host::gdi::ResizeScreen(240, 320);
    host::sys::UseRealClock();
}

// The top byte is masked off so that results compare equal to constants such as kRed.
std::uint32_t DrawingTest::Pixel(int x, int y) { return host::gdi::Screen().At(x, y) & 0xFFFFFF; }

void DrawingTest::SetPixel(int x, int y, std::uint32_t rgb) { host::gdi::Screen().At(x, y) = rgb; }

void DrawingTest::FillScreen(std::uint32_t rgb)
{
    std::fill(host::gdi::Screen().pixels.begin(), host::gdi::Screen().pixels.end(), rgb);
}

std::string DrawingTest::Rows(int top, int rows, std::uint32_t ink)
{
    std::string out;
    for (int y = top; y < top + rows; ++y) {
        for (int x = 0; x < kWidth; ++x)
            out += Pixel(x, y) == ink ? '#' : '.';
        out += '\n';
    }
    return out;
}

PalRect DrawingTest::InkBox(std::uint32_t ink)
{
    // The box starts inside out, so the first hit sets all four edges and right stays -1 when
    // nothing matches.
    int left = kWidth, top = kHeight, right = -1, bottom = -1;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (Pixel(x, y) != ink)
                continue;
            left = std::min(left, x);
            top = std::min(top, y);
            right = std::max(right, x);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0)
        return PalRect{};
    // Right and bottom are inclusive, hence the + 1: ink at (3, 5) and (6, 5) gives {3, 5, 4, 1}.
    return PalRect{static_cast<i16>(left), static_cast<i16>(top), static_cast<i16>(right - left + 1),
                   static_cast<i16>(bottom - top + 1)};
}

int DrawingTest::InkCount(std::uint32_t ink)
{
    return static_cast<int>(std::count_if(host::gdi::Screen().pixels.begin(), host::gdi::Screen().pixels.end(),
                                          [ink](std::uint32_t p) { return (p & 0xFFFFFF) == ink; }));
}

HWND MakeFilledBitmap(int width, int height, std::uint32_t rgb)
{
    u16 error = 0;
    HWND bitmap = WinCreateOffscreenWindow(static_cast<i16>(width), static_cast<i16>(height), 0, &error);
    HWND previous = WinSetDrawWindow(bitmap);
    u32 oldBack = WinSetBackColor(rgb);
    const PalRect all{0, 0, static_cast<i16>(width), static_cast<i16>(height)};
    EraseRectangleExactly(all);
    WinSetBackColor(oldBack);
    WinSetDrawWindow(previous);
    return bitmap;
}

}  // namespace drawing_test
