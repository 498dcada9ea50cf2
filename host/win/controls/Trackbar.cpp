// The trackbar (slider): a thumb on a channel between a minimum and a maximum. Unlike the
// scroll bar it moves its own position, then tells the parent with WM_HSCROLL (WM_VSCROLL
// when vertical): the pen drags the thumb or pages towards it, the keys step by a line.
#include <algorithm>

#include "host/gdi/WinGdi.h"
#include "host/win/Classes.h"
#include "host/win/controls/ControlSupport.h"

namespace host::win {
namespace {

// Keeps a slider's range and position, and maps between positions and places along the channel
// with ThumbCentre and PositionAt. Pen, timer and key messages work out a new position, MoveTo
// clamps and stores it, and Notify then tells the parent, so a handler that asks for the position
// reads the new one. Setting the position or range by message changes the state without notifying
// the parent. A press is remembered in the window's state until release or loss of the capture,
// and timer ticks repeat its paging meanwhile.
constexpr int kThumbLength = 10;
// Half a thumb plus one, here 6, so the thumb stays inside the control at both ends: at the
// minimum it covers 1 to 11.
constexpr int kChannelInset = kThumbLength / 2 + 1;

enum class Hold { None, PageUp, PageDown, Thumb };

// min <= pos <= max holds between messages: MoveTo, SetRange and TBM_SETPOS each clamp, and
// std::clamp itself needs min <= max.
struct TrackbarState : ControlState {
    LONG min = 0;
    LONG max = 100;
    LONG pos = 0;
    LONG page = 20;
    LONG line = 1;
    Hold held = Hold::None;
    // Updated by moves, so that a timer tick knows which way and how far to page.
    POINT pen;
};

TrackbarState& StateOf(Window& w) { return ControlStateOf<TrackbarState>(w); }

bool IsVertical(const Window& w) { return (w.style & TBS_VERT) != 0; }
int Along(const Window& w, POINT p) { return IsVertical(w) ? p.y : p.x; }
int Length(const Window& w) { return IsVertical(w) ? ClientRect(w).bottom : ClientRect(w).right; }

// For a control 212 long the channel is 200; in a range of 0..100, position 30 puts the centre at
// 6 + 60 = 66. An empty range keeps the thumb at the start.
int ThumbCentre(const Window& w, const TrackbarState& s)
{
    int channel = std::max(1, Length(w) - 2 * kChannelInset);
    LONG span = s.max - s.min;
    return kChannelInset + (span > 0 ? static_cast<int>(static_cast<long long>(channel) * (s.pos - s.min) / span) : 0);
}

// The inverse of ThumbCentre, rounded to the nearest position. With a channel of 200 and range
// 0..100, a pen at 66 gives (60 * 100 + 100) / 200 = 30 and one at 67 gives 31. A pen beyond the
// channel counts as its nearer end.
LONG PositionAt(const Window& w, const TrackbarState& s, POINT p)
{
    // At least 1, as it is the divisor below and a very short control would make it zero or
    // negative.
    int channel = std::max(1, Length(w) - 2 * kChannelInset);
    long long span = s.max - s.min;
    long long offset = std::clamp(Along(w, p) - kChannelInset, 0, channel);
    return s.min + static_cast<LONG>((offset * span + channel / 2) / channel);
}

// The position is cut to 16 bits: 70000 arrives as 4464, so a parent with a wide range must ask
// with TBM_GETPOS. Codes sent without a position carry 0.
void Notify(HWND hwnd, const Window& w, WORD code, LONG pos = 0)
{
    if (!w.parent)
        return;
    SendMessageW(w.parent, IsVertical(w) ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, static_cast<WORD>(pos)),
                 static_cast<LPARAM>(hwnd.id()));
}

// Moves the thumb; true when it moved.
bool MoveTo(HWND hwnd, TrackbarState& s, LONG pos)
{
    // Lets callers overshoot: from 95, a page of 20 asks for 115 and lands on 100.
    pos = std::clamp(pos, s.min, std::max(s.min, s.max));
    if (pos == s.pos)
        return false;
    s.pos = pos;
    InvalidateRect(hwnd, nullptr, TRUE);
    return true;
}

// One page towards the held pen, while the thumb has not reached it.
void PageStep(HWND hwnd, Window& w)
{
    TrackbarState& s = StateOf(w);
    int centre = ThumbCentre(w, s);
    int at = Along(w, s.pen);
    // The direction stays as it was at the press, so a pen that crosses to the other side of the
    // thumb stops the paging instead of turning it round.
    if (s.held == Hold::PageUp && at < centre - kThumbLength / 2) {
        // The larger of the two keeps a page from passing the pen: from 50 with a page of 20 and
        // the pen at 35, the thumb goes to 35, not 30.
        MoveTo(hwnd, s, std::max(s.pos - s.page, PositionAt(w, s, s.pen)));
        Notify(hwnd, w, TB_PAGEUP);
    } else if (s.held == Hold::PageDown && at > centre + kThumbLength / 2) {
        MoveTo(hwnd, s, std::min(s.pos + s.page, PositionAt(w, s, s.pen)));
        Notify(hwnd, w, TB_PAGEDOWN);
    }
}

void OnPenDown(HWND hwnd, Window& w, POINT p)
{
    SetFocus(hwnd);
    // Changing the focus runs other handlers, which may destroy this window.
    if (!IsWindow(hwnd))
        return;
    TrackbarState& s = StateOf(Get(hwnd));
    s.pen = p;
    int offset = Along(w, p) - ThumbCentre(w, s);
    SetCapture(hwnd);
    // A press within 5 of the centre takes the thumb. No grip offset is kept, so the first move
    // centres the thumb on the pen.
    if (std::abs(offset) <= kThumbLength / 2) {
        s.held = Hold::Thumb;
        return;
    }
    s.held = offset < 0 ? Hold::PageUp : Hold::PageDown;
    SetTimer(hwnd, kRepeatTimerID, kRepeatDelayMs, nullptr);
    PageStep(hwnd, w);
}

void OnPenMove(HWND hwnd, Window& w, POINT p)
{
    TrackbarState& s = StateOf(w);
    s.pen = p;
    // The parent hears of a drag only when the position really changes.
    if (s.held == Hold::Thumb && MoveTo(hwnd, s, PositionAt(w, s, p)))
        Notify(hwnd, w, TB_THUMBTRACK, s.pos);
}

void OnPenUp(HWND hwnd, Window& w)
{
    TrackbarState& s = StateOf(w);
    const Hold held = ReleaseHeldPart(hwnd, s.held);
    if (held == Hold::None)
        return;
    // The drag has already stored the position; this reports it as final, ahead of the closing
    // TB_ENDTRACK.
    if (held == Hold::Thumb)
        Notify(hwnd, w, TB_THUMBPOSITION, s.pos);
    // The parent may have destroyed the control while handling the message before.
    if (IsWindow(hwnd))
        Notify(hwnd, Get(hwnd), TB_ENDTRACK);
}

// Looks the key up as a notification code, moves by that code, then reports it. The report goes
// out even when the thumb was already at the end, and a TB_ENDTRACK closes each key press, repeats
// included. Keys outside the table do nothing.
void OnKey(HWND hwnd, Window& w, int key)
{
    TrackbarState& s = StateOf(w);
    struct KeyStep {
        int key;
        WORD code;
    };
    static const KeyStep kSteps[] = {{VK_LEFT, TB_LINEUP}, {VK_UP, TB_LINEUP},       {VK_RIGHT, TB_LINEDOWN},
                                     {VK_DOWN, TB_LINEDOWN}, {VK_PRIOR, TB_PAGEUP}, {VK_NEXT, TB_PAGEDOWN},
                                     {VK_HOME, TB_TOP},     {VK_END, TB_BOTTOM}};
    const KeyStep* step = std::find_if(std::begin(kSteps), std::end(kSteps), [&](const KeyStep& k) { return k.key == key; });
    if (step == std::end(kSteps))
        return;
    switch (step->code) {
    case TB_LINEUP: MoveTo(hwnd, s, s.pos - s.line); break;
    case TB_LINEDOWN: MoveTo(hwnd, s, s.pos + s.line); break;
    case TB_PAGEUP: MoveTo(hwnd, s, s.pos - s.page); break;
    case TB_PAGEDOWN: MoveTo(hwnd, s, s.pos + s.page); break;
    // Top is the minimum and bottom the maximum, on a vertical bar as well.
    case TB_TOP: MoveTo(hwnd, s, s.min); break;
    default: MoveTo(hwnd, s, s.max); break;
    }
    Notify(hwnd, w, step->code);
    if (IsWindow(hwnd))
        Notify(hwnd, Get(hwnd), TB_ENDTRACK);
}

void PaintTrackbar(HWND hwnd)
{
    ControlPaint paint(hwnd, WM_CTLCOLORSTATIC);
    // Without a control there is nothing left to draw on.
    if (!paint.Control())
        return;
    Window& self = *paint.Control();
    HDC hdc = paint.Dc();
    TrackbarState& s = StateOf(self);
    const RECT& client = paint.Client();
    bool vertical = IsVertical(self);
    int breadth = vertical ? client.right : client.bottom;
    int middle = breadth / 2;
    HBRUSH black = HBRUSH(GetStockObject(BLACK_BRUSH));
    RECT channel = vertical ? RECT{middle - 2, kChannelInset, middle + 2, client.bottom - kChannelInset}
                            : RECT{kChannelInset, middle - 2, client.right - kChannelInset, middle + 2};
    FillRect(hdc, &channel, GetSysColorBrush(COLOR_WINDOW));
    FrameRect(hdc, &channel, black);
    int centre = ThumbCentre(self, s);
    int half = kThumbLength / 2;
    RECT thumb = vertical ? RECT{2, centre - half, client.right - 2, centre + half}
                          : RECT{centre - half, 2, centre + half, client.bottom - 2};
    // Drawn after the channel so that the thumb covers it.
    FillRect(hdc, &thumb, GetSysColorBrush(COLOR_BTNFACE));
    FrameRect(hdc, &thumb, black);
}

void SetRange(HWND hwnd, TrackbarState& s, LONG min, LONG max, bool redraw)
{
    s.min = min;
    s.max = std::max(min, max);
    // Must follow the two lines above, which put the bounds in order for the clamp.
    s.pos = std::clamp(s.pos, s.min, s.max);
    if (redraw)
        InvalidateRect(hwnd, nullptr, TRUE);
}

}  // namespace

LRESULT TrackbarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window* w = Find(hwnd);
    if (!w)
        return 0;
    TrackbarState& s = StateOf(*w);
    switch (message) {
    case WM_PAINT:
        PaintTrackbar(hwnd);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case TBM_GETPOS:
        return s.pos;
    case TBM_GETRANGEMIN:
        return s.min;
    case TBM_GETRANGEMAX:
        return s.max;
    case TBM_SETPOS:
        s.pos = std::clamp(static_cast<LONG>(lParam), s.min, s.max);
        if (wParam)
            InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case TBM_SETRANGE:
        // Each half of lParam is a signed 16-bit number, so 0xFFF6 in the low word means a minimum
        // of -10.
        SetRange(hwnd, s, static_cast<SHORT>(LOWORD(static_cast<std::uintptr_t>(lParam))),
                 static_cast<SHORT>(HIWORD(static_cast<std::uintptr_t>(lParam))), wParam != 0);
        return 0;
    case TBM_SETRANGEMIN:
        // A minimum above the maximum takes the maximum along: 0..100 with a new minimum of 150
        // becomes 150..150, and the position follows to 150.
        SetRange(hwnd, s, static_cast<LONG>(lParam), std::max(s.max, static_cast<LONG>(lParam)), wParam != 0);
        return 0;
    case TBM_SETRANGEMAX:
        // The mirror case: a maximum below the minimum pulls the minimum down with it.
        SetRange(hwnd, s, std::min(s.min, static_cast<LONG>(lParam)), static_cast<LONG>(lParam), wParam != 0);
        return 0;
    case TBM_SETPAGESIZE: {
        LONG old = s.page;
        s.page = static_cast<LONG>(lParam);
        return old;
    }
    case TBM_GETPAGESIZE:
        return s.page;
    case TBM_SETLINESIZE: {
        LONG old = s.line;
        s.line = static_cast<LONG>(lParam);
        return old;
    }
    case TBM_GETLINESIZE:
        return s.line;
    case WM_LBUTTONDOWN:
        if (IsEnabled(*w))
            OnPenDown(hwnd, *w, PointOf(lParam));
        return 0;
    case WM_MOUSEMOVE:
        OnPenMove(hwnd, *w, PointOf(lParam));
        return 0;
    case WM_LBUTTONUP:
        OnPenUp(hwnd, *w);
        return 0;
    case WM_CAPTURECHANGED:
        // Another window taking the capture ends the press as a release would, so the parent still
        // gets TB_ENDTRACK.
        if (s.held != Hold::None && HWND(static_cast<std::uint32_t>(lParam)) != hwnd)
            OnPenUp(hwnd, *w);
        return 0;
    case WM_TIMER:
        if (wParam == kRepeatTimerID) {
            // From the second tick on, the shorter interval replaces the first delay.
            SetTimer(hwnd, kRepeatTimerID, kRepeatIntervalMs, nullptr);
            PageStep(hwnd, *w);
        }
        return 0;
    case WM_KEYDOWN:
        OnKey(hwnd, *w, static_cast<int>(wParam));
        return 0;
    case WM_ENABLE:
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

}  // namespace host::win
