// The scroll-bar control: a range, a page and a position, drawn as two arrows, a track
// and a thumb. The pen sends WM_VSCROLL / WM_HSCROLL to the parent, repeating while an
// arrow or the track is held; the parent moves the position itself.
#include <algorithm>

#include "host/gdi/WinGdi.h"
#include "host/win/Classes.h"
#include "host/win/controls/ControlSupport.h"
#include "host/win/controls/ScrollBar.h"

namespace host::win {
namespace {

// Turns presses on a bar into scroll messages for the parent window, and draws the bar from the
// range, page and position it was given. LayoutOf is the shared geometry: hit testing, dragging
// and painting work from it, so the part the pen touches agrees with the part that is drawn. A
// press stores the touched part in the window's state; timer ticks repeat it through Step, moves
// drag the thumb, and a release or a lost capture ends it. A range put off with DeferScrollInfo is
// fetched before a message that needs it is handled.
enum class Part { None, LineUp, LineDown, PageUp, PageDown, Thumb };

// Keeps a thumb large enough to hit when the page is tiny beside the range.
constexpr int kMinThumb = 8;

// Both ways of setting the range raise a max below min up to min, so min <= max holds and the
// clamping below has valid bounds.
struct ScrollBarState : ControlState {
    int min = 0;
    int max = 100;
    UINT page = 0;
    int pos = 0;
    // Where the thumb has been dragged to, from press to release; pos itself stays put until the
    // parent sets it.
    int trackPos = 0;
    Part held = Part::None;
    int grabOffset = 0;  // where on the thumb the pen holds it
    // The pen's last place, kept up by moves because a timer tick carries no point of its own.
    POINT pen;
    void (*refresh)(HWND owner) = nullptr;  // the range waits on its owner
    HWND owner;
};

ScrollBarState& StateOf(Window& w) { return ControlStateOf<ScrollBarState>(w); }

bool IsVertical(const Window& w) { return (w.style & SBS_VERT) != 0; }

// The last page must end at max, so the position stops short of it: 0..100 with a page of 10 gives
// 100 - 9 = 91. A page of 0 or 1 leaves max itself reachable, and a page larger than the range
// gives min.
int HighestPosition(const ScrollBarState& s)
{
    int page = static_cast<int>(s.page);
    return std::max(s.min, s.max - std::max(page - 1, 0));
}

int Clamp(const ScrollBarState& s, int pos) { return std::clamp(pos, s.min, HighestPosition(s)); }

// The bar's parts along its length, in client coordinates.
struct Layout {
    int length;      // of the whole bar
    int arrow;       // length of each arrow
    int thumbStart;
    int thumbLength;
};

// Takes the position as an argument so that painting can show a dragged thumb. For a bar 16 wide
// and 200 long, range 0..100, page 10: arrows 16, track 168, thumb 168 * 10 / 101 = 16, room 152,
// and position 45 of 91 starts the thumb at 16 + 75 = 91.
Layout LayoutOf(const Window& w, const ScrollBarState& s, int pos)
{
    RECT client = ClientRect(w);
    Layout l;
    l.length = IsVertical(w) ? client.bottom : client.right;
    int breadth = IsVertical(w) ? client.right : client.bottom;
    // On a bar too short for two square arrows, each takes half and no track is left.
    l.arrow = std::min(breadth, l.length / 2);
    int track = std::max(0, l.length - 2 * l.arrow);
    int range = s.max - s.min + 1;
    // Without a page there is no proportion to show, so the thumb is as long as the bar is broad.
    // The product is formed in 64 bits since track times page can exceed an int.
    l.thumbLength = s.page > 0 && range > 0 ? static_cast<int>(static_cast<long long>(track) * s.page / range) : breadth;
    // The track is the outer limit: on a track shorter than the minimum thumb, the thumb shrinks
    // to fit.
    l.thumbLength = std::min(track, std::max(kMinThumb, l.thumbLength));
    int span = HighestPosition(s) - s.min;
    int room = track - l.thumbLength;
    l.thumbStart = l.arrow + (span > 0 ? static_cast<int>(static_cast<long long>(room) * (pos - s.min) / span) : 0);
    return l;
}

int Along(const Window& w, POINT p) { return IsVertical(w) ? p.y : p.x; }

Part PartAt(const Window& w, const ScrollBarState& s, POINT p)
{
    Layout l = LayoutOf(w, s, s.pos);
    int at = Along(w, p);
    if (at < l.arrow)
        return Part::LineUp;
    if (at >= l.length - l.arrow)
        return Part::LineDown;
    if (at < l.thumbStart)
        return Part::PageUp;
    if (at >= l.thumbStart + l.thumbLength)
        return Part::PageDown;
    return Part::Thumb;
}

// The position that puts the thumb's held point under the pen.
int PositionFor(const Window& w, const ScrollBarState& s, POINT p)
{
    // Only the lengths are used here, and they don't depend on the position passed in.
    Layout l = LayoutOf(w, s, s.pos);
    int room = l.length - 2 * l.arrow - l.thumbLength;
    int span = HighestPosition(s) - s.min;
    if (room <= 0 || span <= 0)
        return s.min;
    int offset = Along(w, p) - s.grabOffset - l.arrow;
    // Adding half the room rounds to the nearest position, undoing the cut made in LayoutOf: with
    // room 152 and span 91, an offset of 75 gives (6825 + 76) / 152 = 45. A pen beyond either end
    // is brought back by Clamp.
    return Clamp(s, s.min + static_cast<int>((static_cast<long long>(offset) * span + room / 2) / room));
}

// The message has 16 bits for the position, so a larger one arrives cut; SIF_TRACKPOS gives the
// whole value during a drag. The parent's handler may destroy the bar, so callers check before
// touching it again.
void Notify(HWND hwnd, const Window& w, WORD code, int pos = 0)
{
    if (!w.parent)
        return;
    SendMessageW(w.parent, IsVertical(w) ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, static_cast<WORD>(pos)),
                 static_cast<LPARAM>(hwnd.id()));
}

WORD CodeOf(Part part)
{
    switch (part) {
    case Part::LineUp: return SB_LINEUP;
    case Part::LineDown: return SB_LINEDOWN;
    case Part::PageUp: return SB_PAGEUP;
    // Stands for PageDown: Step, the one caller, has already turned away None and Thumb.
    default: return SB_PAGEDOWN;
    }
}

// One step of a held arrow or track; the track stops repeating once the thumb has
// reached the pen.
void Step(HWND hwnd, Window& w)
{
    ScrollBarState& s = StateOf(w);
    if (s.held == Part::None || s.held == Part::Thumb)
        return;
    bool onTrack = s.held == Part::PageUp || s.held == Part::PageDown;
    // Relies on the parent having moved the position since the last step. The timer isn't stopped
    // here, so paging resumes if the pen moves further along the same way, but it doesn't reverse
    // when the thumb is passed.
    if (onTrack && PartAt(w, s, s.pen) != s.held)
        return;
    Notify(hwnd, w, CodeOf(s.held));
}

void OnPenDown(HWND hwnd, Window& w, POINT p)
{
    ScrollBarState& s = StateOf(w);
    s.held = PartAt(w, s, p);
    s.pen = p;
    SetCapture(hwnd);
    if (s.held == Part::Thumb) {
        // Remembering the grip keeps the thumb from jumping: with the thumb starting at 91 and the
        // pen at 95, the offset is 4.
        s.grabOffset = Along(w, p) - LayoutOf(w, s, s.pos).thumbStart;
        s.trackPos = s.pos;
        return;
    }
    SetTimer(hwnd, kRepeatTimerID, kRepeatDelayMs, nullptr);
    // The first step goes out at once; the timer brings the later ones, after a longer first wait
    // set apart from the repeat interval.
    Step(hwnd, w);
}

void OnPenMove(HWND hwnd, Window& w, POINT p)
{
    ScrollBarState& s = StateOf(w);
    s.pen = p;
    if (s.held != Part::Thumb)
        return;
    int pos = PositionFor(w, s, p);
    // Small moves that round to the same position send nothing.
    if (pos == s.trackPos)
        return;
    // State and redraw come before the message, because the bar may be gone when it returns.
    s.trackPos = pos;
    InvalidateRect(hwnd, nullptr, TRUE);
    Notify(hwnd, w, SB_THUMBTRACK, pos);
}

void OnPenUp(HWND hwnd, Window& w)
{
    ScrollBarState& s = StateOf(w);
    const Part held = ReleaseHeldPart(hwnd, s.held);
    if (held == Part::None)
        return;
    if (held == Part::Thumb)
        Notify(hwnd, w, SB_THUMBPOSITION, s.trackPos);
    // The handler of the message above may have destroyed the bar, so the window is looked up
    // afresh.
    if (IsWindow(hwnd))
        Notify(hwnd, Get(hwnd), SB_ENDSCROLL);
    InvalidateRect(hwnd, nullptr, TRUE);
}

// Four one-pixel bars make the triangle, 1, 3, 5 and 7 long for up and the reverse for down. On a
// horizontal bar, up means left.
void DrawArrow(HDC hdc, const RECT& box, bool vertical, bool up)
{
    FillRect(hdc, &box, GetSysColorBrush(COLOR_BTNFACE));
    HBRUSH black = HBRUSH(GetStockObject(BLACK_BRUSH));
    FrameRect(hdc, &box, black);
    int cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
    for (int i = 0; i < 4; ++i) {
        int reach = up ? i : 3 - i;
        RECT line = vertical ? RECT{cx - reach, cy - 2 + i, cx + reach + 1, cy - 1 + i}
                             : RECT{cx - 2 + i, cy - reach, cx - 1 + i, cy + reach + 1};
        FillRect(hdc, &line, black);
    }
}

void PaintScrollBar(HWND hwnd, Window& w)
{
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    ScrollBarState& s = StateOf(w);
    RECT client = ClientRect(w);
    bool vertical = IsVertical(w);
    // During a drag the thumb follows the pen even if the parent hasn't set the position yet.
    Layout l = LayoutOf(w, s, s.held == Part::Thumb ? s.trackPos : s.pos);
    auto span = [&](int from, int to) {
        return vertical ? RECT{0, from, client.right, to} : RECT{from, 0, to, client.bottom};
    };
    RECT track = span(l.arrow, l.length - l.arrow);
    FillRect(hdc, &track, GetSysColorBrush(COLOR_SCROLLBAR));
    DrawArrow(hdc, span(0, l.arrow), vertical, true);
    DrawArrow(hdc, span(l.length - l.arrow, l.length), vertical, false);
    // A disabled bar, or one with a single position, shows a bare track.
    if (IsEnabled(w) && s.max > s.min) {
        RECT thumb = span(l.thumbStart, l.thumbStart + l.thumbLength);
        FillRect(hdc, &thumb, GetSysColorBrush(COLOR_BTNFACE));
        FrameRect(hdc, &thumb, HBRUSH(GetStockObject(BLACK_BRUSH)));
    }
    EndPaint(hwnd, &ps);
}

// Range, page and position are applied in that order, as each is limited by the one before. With
// 0..100 and page 10, a position of 95 becomes 91. The answer is the position after clamping.
int SetScrollInfoOf(HWND hwnd, Window& w, const SCROLLINFO* info, bool redraw)
{
    ScrollBarState& s = StateOf(w);
    if (!info)
        return s.pos;
    if (info->fMask & SIF_RANGE) {
        s.min = info->nMin;
        s.max = std::max(info->nMin, info->nMax);
    }
    if (info->fMask & SIF_PAGE)
        s.page = std::min<UINT>(info->nPage, static_cast<UINT>(s.max - s.min + 1));
    if (info->fMask & SIF_POS)
        s.pos = info->nPos;
    // Done even without SIF_POS, since a new range or page can leave the old position outside.
    s.pos = Clamp(s, s.pos);
    if (redraw)
        InvalidateRect(hwnd, nullptr, TRUE);
    return s.pos;
}

BOOL GetScrollInfoOf(ScrollBarState& s, SCROLLINFO* info)
{
    if (!info)
        return FALSE;
    if (info->fMask & SIF_RANGE) {
        info->nMin = s.min;
        info->nMax = s.max;
    }
    if (info->fMask & SIF_PAGE)
        info->nPage = s.page;
    if (info->fMask & SIF_POS)
        info->nPos = s.pos;
    if (info->fMask & SIF_TRACKPOS)
        info->nTrackPos = s.held == Part::Thumb ? s.trackPos : s.pos;
    return TRUE;
}

// The messages that read, draw or change the range, or start a press that moves along it.
bool UsesRange(UINT message)
{
    switch (message) {
    case WM_PAINT:
    case SBM_SETSCROLLINFO:
    case SBM_GETSCROLLINFO:
    case SBM_SETPOS:
    case SBM_GETPOS:
    case SBM_SETRANGE:
    case SBM_GETRANGE:
    case WM_LBUTTONDOWN:
        return true;
    default:
        return false;
    }
}

}  // namespace

void DeferScrollInfo(HWND bar, void (*refresh)(HWND owner), HWND owner)
{
    if (Window* w = Find(bar)) {
        ScrollBarState& s = StateOf(*w);
        // A later call replaces an earlier wait; a null refresh also drops the owner.
        s.refresh = refresh;
        s.owner = refresh ? owner : HWND();
    }
}

LRESULT ScrollBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window* w = Find(hwnd);
    if (!w)
        return 0;
    if (StateOf(*w).refresh && UsesRange(message)) {
        ScrollBarState& waiting = StateOf(*w);
        void (*refresh)(HWND) = waiting.refresh;
        const HWND owner = waiting.owner;
        // Cleared before the call: refresh sets the range through messages to this same bar, which
        // would otherwise start the refresh again.
        waiting.refresh = nullptr;
        // If the owner is gone, the bar carries on with the numbers it has.
        if (IsWindow(owner))
            refresh(owner);
        // Refresh runs the owner's code, which may destroy the bar, so the earlier pointer can't
        // be relied on.
        w = Find(hwnd);
        if (!w)
            return 0;
    }
    ScrollBarState& s = StateOf(*w);
    switch (message) {
    case WM_PAINT:
        PaintScrollBar(hwnd, *w);
        return 0;
    case WM_ERASEBKGND:
        // Arrows and track together cover the client area, so erasing first would only flicker.
        return 1;
    case SBM_SETSCROLLINFO:
        return SetScrollInfoOf(hwnd, *w, reinterpret_cast<const SCROLLINFO*>(lParam), wParam != 0);
    case SBM_GETSCROLLINFO:
        return GetScrollInfoOf(s, reinterpret_cast<SCROLLINFO*>(lParam));
    case SBM_SETPOS: {
        int old = s.pos;
        // Narrowing to 32 signed bits keeps a negative position negative in a 64-bit wParam.
        s.pos = Clamp(s, static_cast<int>(static_cast<std::int32_t>(wParam)));
        if (lParam)
            InvalidateRect(hwnd, nullptr, TRUE);
        return old;
    }
    case SBM_GETPOS:
        return s.pos;
    case SBM_SETRANGE: {
        int old = s.pos;
        s.min = static_cast<std::int32_t>(wParam);
        s.max = std::max(s.min, static_cast<int>(static_cast<std::int32_t>(lParam)));
        // Trimmed before the position is clamped: going from 0..100 with page 50 to 0..20 makes
        // the page 21, which leaves 0 as the one position.
        s.page = std::min<UINT>(s.page, static_cast<UINT>(s.max - s.min + 1));
        s.pos = Clamp(s, s.pos);
        InvalidateRect(hwnd, nullptr, TRUE);
        return old;
    }
    case SBM_GETRANGE:
        if (auto* out = reinterpret_cast<int*>(wParam))
            *out = s.min;
        if (auto* out = reinterpret_cast<int*>(lParam))
            *out = s.max;
        return 0;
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
        // When the capture goes elsewhere in mid-press no button-up need follow, so the press ends
        // here and the parent still gets SB_ENDSCROLL.
        if (s.held != Part::None && HWND(static_cast<std::uint32_t>(lParam)) != hwnd)
            OnPenUp(hwnd, *w);
        return 0;
    case WM_TIMER:
        if (wParam == kRepeatTimerID) {
            // Setting the same timer again replaces the long first delay with the shorter repeat
            // interval.
            SetTimer(hwnd, kRepeatTimerID, kRepeatIntervalMs, nullptr);
            Step(hwnd, *w);
        }
        return 0;
    case WM_ENABLE:
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

}  // namespace host::win
