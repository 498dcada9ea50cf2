// The progress bar: a bar filled from the left in proportion to its position within its
// range. It only shows; it takes no input.
#include <algorithm>

#include "host/gdi/WinGdi.h"
#include "host/win/Classes.h"
#include "host/win/CommonControls.h"
#include "host/win/controls/ControlSupport.h"

namespace host::win {
namespace {

struct ProgressState : ControlState {
    int low = 0;
    int high = 100;
    int pos = 0;
    int step = 10;
};

ProgressState& StateOf(Window& w) { return ControlStateOf<ProgressState>(w); }

// The filled part of the bar's inside, from the left edge.
int FilledWidth(const ProgressState& s, int inside)
{
    long long span = static_cast<long long>(s.high) - s.low;
    if (span <= 0 || inside <= 0)
        return 0;
    return static_cast<int>((static_cast<long long>(s.pos) - s.low) * inside / span);
}

void PaintProgress(HWND hwnd)
{
    ControlPaint paint(hwnd, WM_CTLCOLORSTATIC);
    if (!paint.Control())
        return;
    Window& self = *paint.Control();
    HDC hdc = paint.Dc();
    ProgressState& s = StateOf(self);
    const RECT& client = paint.Client();
    RECT inside{client.left + 2, client.top + 2, client.right - 2, client.bottom - 2};
    // The part still to fill is the bar's grey trough: white inside a frame reads as an empty field.
    FillRect(hdc, &inside, GetSysColorBrush(COLOR_BTNFACE));
    RECT filled = inside;
    filled.right = inside.left + FilledWidth(s, inside.right - inside.left);
    if (filled.right > filled.left)
        FillRect(hdc, &filled, GetSysColorBrush(COLOR_HIGHLIGHT));
    FrameRect(hdc, &client, HBRUSH(GetStockObject(BLACK_BRUSH)));
}

// Sets the position within the range; the old position.
LRESULT MoveTo(HWND hwnd, ProgressState& s, long long pos)
{
    int old = s.pos;
    s.pos = static_cast<int>(std::clamp<long long>(pos, s.low, std::max(s.low, s.high)));
    if (s.pos != old)
        InvalidateRect(hwnd, nullptr, TRUE);
    return old;
}

// Sets the range; the old one, as the 16-bit pair the platform answers.
LRESULT SetRange(HWND hwnd, ProgressState& s, int low, int high)
{
    LRESULT old = static_cast<LRESULT>(MAKELONG(static_cast<WORD>(s.low), static_cast<WORD>(s.high)));
    s.low = low;
    s.high = high;
    MoveTo(hwnd, s, s.pos);
    InvalidateRect(hwnd, nullptr, TRUE);
    return old;
}

}  // namespace

LRESULT ProgressProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window* w = Find(hwnd);
    if (!w)
        return 0;
    ProgressState& s = StateOf(*w);
    switch (message) {
    case WM_PAINT:
        PaintProgress(hwnd);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case PBM_SETRANGE:
        return SetRange(hwnd, s, LOWORD(static_cast<std::uintptr_t>(lParam)), HIWORD(static_cast<std::uintptr_t>(lParam)));
    case PBM_SETRANGE32:
        return SetRange(hwnd, s, static_cast<int>(wParam), static_cast<int>(lParam));
    case PBM_GETRANGE:
        if (auto* range = reinterpret_cast<PBRANGE*>(lParam))
            *range = PBRANGE{s.low, s.high};
        return wParam ? s.low : s.high;
    case PBM_SETPOS:
        return MoveTo(hwnd, s, static_cast<int>(wParam));
    case PBM_DELTAPOS:
        return MoveTo(hwnd, s, static_cast<long long>(s.pos) + static_cast<int>(wParam));
    case PBM_GETPOS:
        return s.pos;
    case PBM_SETSTEP: {
        int old = s.step;
        s.step = static_cast<int>(wParam);
        return old;
    }
    case PBM_STEPIT: {
        // Past the end the bar starts over from the beginning, as the platform's does.
        long long next = static_cast<long long>(s.pos) + s.step;
        long long span = static_cast<long long>(s.high) - s.low;
        if (span > 0 && next > s.high)
            next = s.low + (next - s.low) % span;
        return MoveTo(hwnd, s, next);
    }
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

}  // namespace host::win
