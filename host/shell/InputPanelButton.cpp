// The input-panel button at the right end of a menu bar: a small keyboard picture, drawn
// pressed while the panel is up; a tap raises or lowers the panel for the bar's window.
#include "host/gdi/WinGdi.h"
#include "host/shell/Shell.h"
#include "host/win/RegisterClassOnce.h"
#include "host/win/WinConstants.h"
#include "host/win/WinUser.h"
#include "host/win/controls/CommandBar.h"

#include <string_view>
#include <vector>

namespace {

std::vector<HWND> g_buttons;

HWND TopLevelOf(HWND hwnd)
{
    while (HWND parent = GetParent(hwnd))
        hwnd = parent;
    return hwnd;
}

void DrawKeyboard(HDC hdc, const RECT& client, bool up)
{
    FillRect(hdc, &client, GetSysColorBrush(COLOR_BTNFACE));
    RECT top{0, 0, client.right, 1};
    FillRect(hdc, &top, HBRUSH(GetStockObject(BLACK_BRUSH)));
    const int width = 16, height = 10;
    const int left = (client.right - width) / 2, y = (client.bottom - height) / 2;
    RECT body{left, y, left + width, y + height};
    if (up) {
        RECT lit{body.left - 2, body.top - 2, body.right + 2, body.bottom + 2};
        FillRect(hdc, &lit, HBRUSH(GetStockObject(BLACK_BRUSH)));
    }
    FillRect(hdc, &body, HBRUSH(GetStockObject(WHITE_BRUSH)));
    FrameRect(hdc, &body, HBRUSH(GetStockObject(BLACK_BRUSH)));
    // Two rows of keys and a space bar.
    for (int row = 0; row < 2; ++row)
        for (int key = 0; key < 5; ++key) {
            RECT r{body.left + 2 + key * 3, body.top + 2 + row * 2, body.left + 3 + key * 3, body.top + 3 + row * 2};
            FillRect(hdc, &r, HBRUSH(GetStockObject(BLACK_BRUSH)));
        }
    RECT space{body.left + 4, body.bottom - 3, body.right - 4, body.bottom - 2};
    FillRect(hdc, &space, HBRUSH(GetStockObject(BLACK_BRUSH)));
}

LRESULT InputPanelButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hwnd, &ps);
        RECT client;
        GetClientRect(hwnd, &client);
        DrawKeyboard(hdc, client, host::shell::IsInputPanelUp());
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_LBUTTONUP:
        SHSipPreference(TopLevelOf(hwnd), host::shell::IsInputPanelUp() ? SIP_DOWN : SIP_UP);
        return 0;
    case WM_DESTROY:
        std::erase(g_buttons, hwnd);
        return 0;
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

}  // namespace

namespace host::shell {

HWND AddInputPanelButton(HWND bar)
{
    if (!IsWindow(bar))
        return HWND();
    RegisterClassOnce(kInputPanelButtonClass, InputPanelButtonProc);
    RECT client;
    GetClientRect(bar, &client);
    // The shell's: a tap on it activates nothing, and it takes the pen while a box stands too.
    HWND button = CreateWindowExW(WS_EX_NOACTIVATE, kInputPanelButtonClass, u"", WS_CHILD | WS_VISIBLE,
                                  client.right - kInputPanelButtonWidth, 0, kInputPanelButtonWidth, client.bottom, bar,
                                  HMENU(), HINSTANCE(), nullptr);
    if (button)
        g_buttons.push_back(button);
    return button;
}

HWND EnsureMenuBar(HWND window, UINT id)
{
    if (!IsWindow(window))
        return HWND();
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char16_t name[24] = {};
        GetClassNameW(child, name, 24);
        if (std::u16string_view(name) == kCommandBarClass || std::u16string_view(name) == kSoftKeyBarClass)
            return child;
    }
    RECT client;
    GetClientRect(window, &client);
    HWND bar = CreateWindowExW(0, kCommandBarClass, u"", WS_CHILD | WS_VISIBLE, 0, client.bottom - kCommandBarHeight,
                               client.right, kCommandBarHeight, window, HMENU(id), HINSTANCE(), nullptr);
    if (!bar)
        return HWND();
    SetWindowPos(bar, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    AddInputPanelButton(bar);
    return bar;
}

void RepaintInputPanelButtons()
{
    for (HWND button : g_buttons) {
        if (IsWindow(button)) {
            InvalidateRect(button, nullptr, FALSE);
            UpdateWindow(button);
        }
    }
}

}  // namespace host::shell
