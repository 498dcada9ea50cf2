/*
 * Builds the window, services and form once, in a fixed order, and hands the same set to each
 * caller.
 */
#include "BenchScreen.h"

#include "PAL/drawing/DrawState.h"
#include "host/gdi/Surface.h"
#include "host/win/MessageLoop.h"
#include "host/win/WinUser.h"

BenchScreen& TheBenchScreen()
{
    static BenchScreen screen = [] {
        host::win::ResetWindowManager();
        // The same size as the window below, which therefore covers the whole screen.
        host::gdi::ResizeScreen(240, 320);
        // The class has to be registered before a window can be created by its name.
        WNDCLASSW wc;
        wc.lpfnWndProc = DefWindowProcW;
        wc.lpszClassName = u"BenchScreen";
        RegisterClassW(&wc);
        BenchScreen made;
        made.window = CreateWindowExW(0, u"BenchScreen", u"", WS_POPUP | WS_VISIBLE, 0, 0, 240, 320, HWND(), HMENU(),
                                      HINSTANCE(), nullptr);
        host::win::PumpUntilIdle();
        WinSetDrawWindow(made.window);
        made.ui = CUiServices::Create();
        made.form = new CPALForm(1);
        return made;
    }();
    return screen;
}
