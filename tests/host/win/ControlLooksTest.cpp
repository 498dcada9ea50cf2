// What the standard controls look like in the states that must read at a glance: a disabled
// push button greyed, a press cut short by disabling not left drawn, a bordered static framed.
#include "WinTestSupport.h"

#include "host/gdi/Surface.h"
#include "host/gdi/WinGdi.h"

namespace {

class ControlLooksTest : public WinTest {};

// How many pixels of the window's place on the screen are black, after the window manager
// has painted everything.
int BlackPixels(HWND hwnd, RECT inside = RECT{0, 0, 0, 0})
{
    host::win::PumpUntilIdle();
    RECT r;
    GetWindowRect(hwnd, &r);
    if (inside.right > 0)
        r = RECT{r.left + inside.left, r.top + inside.top, r.left + inside.right, r.top + inside.bottom};
    int black = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            black += (host::gdi::Screen().At(x, y) & 0xFFFFFFu) == 0 ? 1 : 0;
    return black;
}

TEST_F(ControlLooksTest, ADisabledButtonIsGreyedAndAPressCutShortIsNotLeftDrawn)
{
    HWND parent = MakeRecorder(0, 0, 200, 100);
    HWND button = CreateWindowExW(0, u"BUTTON", u"Next >", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, 10, 80, 24, parent,
                                  HMENU(1u), HINSTANCE(), nullptr);
    EXPECT_GT(BlackPixels(button), 0) << "an enabled button has a black frame and text";
    EnableWindow(button, FALSE);
    EXPECT_EQ(BlackPixels(button), 0) << "a disabled one has neither";

    EnableWindow(button, TRUE);
    SendMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_GT(BlackPixels(button, RECT{4, 4, 76, 20}), 500) << "drawn pressed: filled black";
    EnableWindow(button, FALSE);
    EnableWindow(button, TRUE);
    EXPECT_LT(BlackPixels(button, RECT{4, 4, 76, 20}), 200) << "the press ended with the disabling";
}

TEST_F(ControlLooksTest, ABorderedStaticIsFramed)
{
    HWND parent = MakeRecorder(0, 0, 200, 100);
    for (DWORD border : {DWORD(0), WS_BORDER}) {
        HWND pane = CreateWindowExW(0, u"STATIC", u"", WS_CHILD | WS_VISIBLE | border, 10, 10, 60, 40, parent, HMENU(2u),
                                    HINSTANCE(), nullptr);
        EXPECT_EQ(BlackPixels(pane), border ? 2 * 60 + 2 * 38 : 0);
        DestroyWindow(pane);
    }
}

}  // namespace
