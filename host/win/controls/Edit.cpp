// The edit control: a single-line or multi-line text with a caret and a selection, typing,
// the pen, the clipboard commands and one level of undo. A multi-line edit wraps its words at
// its width (unless it scrolls sideways) and, with WS_VSCROLL, has a scroll bar at its right
// edge. A read-only edit shows no caret. Changes are told to the parent with EN_CHANGE, sent
// as the platform does.
#include <algorithm>

#include "host/gdi/WinGdi.h"
#include "host/sys/Clipboard.h"
#include "host/sys/LocalMemory.h"
#include "host/sys/Sound.h"
#include "host/win/Classes.h"
#include "host/win/controls/ComboBox.h"
#include "host/win/controls/ControlSupport.h"
#include "host/win/controls/EditBuffer.h"
#include "host/win/controls/ScrollBar.h"

namespace host::win {
namespace {

constexpr int kMargin = 2;

// The layout depends on the buffer's text, the font and the width. Whatever changes one of these
// must update the layout or forget it, or the line indexes no longer fit the text.
struct EditState : ControlState {
    EditBuffer buffer;
    EditLayout layout;  // the lines of the buffer's text, kept from change to change
    HFONT font;
    bool focused = false;
    bool tracking = false;
    int scrollX = 0;          // single-line: pixels of text hidden at the left
    std::size_t topLine = 0;  // multi-line: the first line shown
    HWND scrollBar;
};

EditState& StateOf(Window& w) { return ControlStateOf<EditState>(w); }

bool IsMultiLine(const Window& w) { return (w.style & ES_MULTILINE) != 0; }
bool IsReadOnly(const Window& w) { return (w.style & ES_READONLY) != 0; }
// The distance from the client's edge to the text: 3 pixels with a border, 2 without. Painting,
// hit testing and scrolling all use it and so agree on where the text starts.
int Inset(const Window& w) { return ((w.style & WS_BORDER) ? 1 : 0) + kMargin; }
bool HasScrollBar(const Window& w) { return IsMultiLine(w) && (w.style & WS_VSCROLL); }
bool Wraps(const Window& w) { return IsMultiLine(w) && !(w.style & ES_AUTOHSCROLL); }

// The width the text is laid out in: the client less the margins and the scroll bar.
int TextWidth(const Window& w)
{
    int width = static_cast<int>(ClientRect(w).right) - 2 * Inset(w);
    if (HasScrollBar(w))
        width -= GetSystemMetrics(SM_CXVSCROLL);
    // At least one pixel, so a client narrower than its margins still gives the layout a positive
    // width.
    return std::max(1, width);
}

using Line = EditLine;

EditLayout::Measure MeasureIn(HWND hwnd, HFONT font) { return CharEdgesMeasure(hwnd, font); }

// The lines of the text: a single-line edit's one line, a multi-line edit's as laid out.
const std::vector<Line>& LinesOf(HWND hwnd, Window& w)
{
    EditState& s = StateOf(w);
    // Lines are built only when asked for after a Forget, so several changes in a row cost one
    // layout. The reference returned points into the layout and must not be kept across a change
    // of the text, font or size.
    if (!s.layout.Valid()) {
        const EditBreaks breaks = !IsMultiLine(w) ? EditBreaks::kNone
                                  : Wraps(w)      ? EditBreaks::kLineBreaksAndWidth
                                                  : EditBreaks::kLineBreaks;
        s.layout.Build(s.buffer.Text(), breaks, TextWidth(w), MeasureIn(hwnd, s.font));
    }
    return s.layout.Lines();
}

int VisibleLines(HWND hwnd, Window& w)
{
    int room = static_cast<int>(ClientRect(w).bottom) - 2 * Inset(w);
    // Only whole lines count: a 60-pixel client without a border has 56 pixels of room, which is 4
    // lines of 13. The result is never below 1, so paging and scrolling always have a line to work
    // with.
    return std::max(1, room / LineHeight(hwnd, StateOf(w).font));
}

std::size_t MaxTopLine(HWND hwnd, Window& w)
{
    std::size_t count = LinesOf(hwnd, w).size();
    std::size_t rows = static_cast<std::size_t>(VisibleLines(hwnd, w));
    // Compared before subtracting because the values are unsigned: 10 lines in 4 rows give 6,
    // while 3 lines in 4 rows must give 0 and not wrap round.
    return count > rows ? count - rows : 0;
}

// The scroll bar's range and position, from the lines as they are laid out now.
void SetScrollBarInfo(HWND hwnd)
{
    // This also runs later, as the callback UpdateScrollBar hands to DeferScrollInfo, so the edit
    // may be gone by then.
    if (!IsWindow(hwnd))
        return;
    Window& self = Get(hwnd);
    EditState& s = StateOf(self);
    if (!s.scrollBar)
        return;
    // Takes back the deferred callback before the real values are set.
    DeferScrollInfo(s.scrollBar, nullptr, HWND());
    SCROLLINFO info;
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    // The last line's index, not the count. With 10 lines and a page of 4 the bar's furthest
    // position is 9 - 4 + 1 = 6, the same as MaxTopLine.
    info.nMax = static_cast<int>(LinesOf(hwnd, self).size()) - 1;
    info.nPage = static_cast<UINT>(VisibleLines(hwnd, self));
    info.nPos = static_cast<int>(s.topLine);
    SetScrollInfo(s.scrollBar, SB_CTL, &info, TRUE);
}

// The scroll bar at the right edge, made when first needed and kept in step with the view.
// Text shown from its first line needs no layout for the view: while its lines are not laid
// out, the bar's range waits until the bar is read or drawn.
void UpdateScrollBar(HWND hwnd, Window& w)
{
    EditState& s = StateOf(w);
    // Text that got shorter may leave the view past its end, so topLine is pulled back. At 0 there
    // is nothing to pull back, and the test avoids forcing a layout.
    if (s.topLine > 0)
        s.topLine = std::min(s.topLine, MaxTopLine(hwnd, w));
    if (!HasScrollBar(w))
        return;
    RECT client = ClientRect(w);
    const int border = (w.style & WS_BORDER) ? 1 : 0;
    const int width = GetSystemMetrics(SM_CXVSCROLL);
    RECT place{client.right - border - width, border, client.right - border, client.bottom - border};
    if (!s.scrollBar) {
        HWND bar = CreateWindowExW(0, u"SCROLLBAR", u"", WS_CHILD | WS_VISIBLE | SBS_VERT, place.left, place.top, width,
                                   place.bottom - place.top, hwnd, HMENU(), HINSTANCE(), nullptr);
        // Creating or moving the bar sends messages, and their handlers may destroy the edit. From
        // here on `w` and `s` are not used again; the state is fetched anew from the handle.
        if (!IsWindow(hwnd))
            return;
        StateOf(Get(hwnd)).scrollBar = bar;
    } else {
        MoveWindow(s.scrollBar, place.left, place.top, width, place.bottom - place.top, TRUE);
    }
    if (!IsWindow(hwnd))
        return;
    EditState& now = StateOf(Get(hwnd));
    if (now.layout.Valid()) {
        SetScrollBarInfo(hwnd);
        return;
    }
    DeferScrollInfo(now.scrollBar, &SetScrollBarInfo, hwnd);
    // The redraw makes the bar ask for its range, which then runs the deferred callback.
    InvalidateRect(now.scrollBar, nullptr, TRUE);
}

// Shows from `line` on, as far as the text goes.
void ScrollToLine(HWND hwnd, Window& w, long line)
{
    StateOf(w).topLine = static_cast<std::size_t>(std::clamp<long>(line, 0, static_cast<long>(MaxTopLine(hwnd, w))));
    UpdateScrollBar(hwnd, w);
    if (IsWindow(hwnd))
        InvalidateRect(hwnd, nullptr, TRUE);
}

std::u16string_view LineText(const std::u16string& text, const Line& line)
{
    // A view into `text`, without a copy: it holds only until the text changes. The line's end is
    // exclusive.
    return std::u16string_view(text).substr(line.start, line.end - line.start);
}

// Keeps the caret inside the view: a single-line edit's across, a multi-line edit's lines.
void ScrollToCaret(HWND hwnd, Window& w)
{
    EditState& s = StateOf(w);
    if (IsMultiLine(w)) {
        s.scrollX = 0;
        // The text's start is on its first line, laid out or not.
        const std::size_t line = s.buffer.Caret() == 0 ? 0 : (LinesOf(hwnd, w), s.layout.LineOf(s.buffer.Caret()));
        std::size_t rows = static_cast<std::size_t>(VisibleLines(hwnd, w));
        if (line < s.topLine)
            s.topLine = line;
        else if (line >= s.topLine + rows)
            s.topLine = line - rows + 1;
        UpdateScrollBar(hwnd, w);
        return;
    }
    if (s.buffer.Caret() == 0) {
        s.scrollX = 0;  // the text's start is in view without measuring it
        return;
    }
    const std::u16string& text = s.buffer.Text();
    // The whole text is measured, since the last edge is needed below as well as the caret's.
    std::vector<int> edges = CharEdges(hwnd, s.font, text);
    int caretX = edges[s.buffer.Caret()];
    int width = std::max(1, static_cast<int>(ClientRect(w).right) - 2 * Inset(w));
    // With a width of 100 and the caret at 130, scrollX becomes 30 and the caret stands at the
    // right edge. A caret left of the view sets scrollX to its own x.
    if (caretX - s.scrollX > width)
        s.scrollX = caretX - width;
    if (caretX < s.scrollX)
        s.scrollX = caretX;
    // Also takes back scrolling that shorter text no longer needs: text 90 wide in a width of 100
    // allows no scrolling, so scrollX returns to 0.
    s.scrollX = std::max(0, std::min(s.scrollX, std::max(0, edges.back() - width)));
}

std::size_t PositionAt(HWND hwnd, Window& w, POINT p)
{
    EditState& s = StateOf(w);
    const std::u16string& text = s.buffer.Text();
    const std::vector<Line>& lines = LinesOf(hwnd, w);
    int lineHeight = LineHeight(hwnd, s.font);
    int row = std::clamp((static_cast<int>(p.y) - Inset(w)) / lineHeight + static_cast<int>(s.topLine), 0,
                         static_cast<int>(lines.size()) - 1);
    const Line& line = lines[static_cast<std::size_t>(row)];
    std::vector<int> edges = CharEdges(hwnd, s.font, LineText(text, line));
    // The x is turned from client to text coordinates before the edges are searched, and the index
    // found is counted from the line's start.
    return line.start + NearestEdge(edges, static_cast<int>(p.x) - Inset(w) + s.scrollX);
}

// After every change of the text: the window's own copy and the lines follow the buffer's
// last change (or take the whole text anew), the view follows, and the parent is told.
void Changed(HWND hwnd, Window& w, bool notify, bool whole = false)
{
    EditState& s = StateOf(w);
    const std::u16string& text = s.buffer.Text();
    // Text set as a whole is copied and its layout dropped. Otherwise only the changed part is
    // carried over, which works only if w.text matched the buffer before the change and Changed
    // runs once after each one.
    if (whole) {
        w.text = text;
        s.layout.Forget();
    } else {
        const EditChange change = s.buffer.LastChange();
        // Typing X over "bc" in "abcd" is at 1, removed 2, inserted 1: two characters leave w.text
        // and the one at index 1 of the new text goes in, giving "aXd".
        w.text.replace(change.at, change.removed, text, change.at, change.inserted);
        if (s.layout.Valid())
            s.layout.Update(text, change, MeasureIn(hwnd, s.font));
    }
    // Comes after the layout's update, because finding the caret's line reads the lines.
    ScrollToCaret(hwnd, w);
    InvalidateRect(hwnd, nullptr, TRUE);
    // Sent last, since the parent may destroy the control as it handles EN_CHANGE. Callers must
    // not touch `w` afterwards without checking the handle.
    if (notify)
        SendNotify(hwnd, EN_CHANGE);
}

void SelectionMoved(HWND hwnd, Window& w)
{
    // A multi-line edit may move its view here and a single-line one its scrollX. The whole client
    // is redrawn because the selection and the caret are both part of the painting.
    ScrollToCaret(hwnd, w);
    InvalidateRect(hwnd, nullptr, TRUE);
}

// `byUser`: typed or pasted, so that text the limit refuses is answered with the beep.
bool Replace(HWND hwnd, Window& w, std::u16string_view text, bool byUser)
{
    bool truncated = false;
    // The text may be taken in part, so `changed` and `truncated` can both be true. The parent
    // then gets EN_CHANGE first and EN_MAXTEXT after it.
    bool changed = StateOf(w).buffer.ReplaceSelection(text, &truncated);
    if (changed)
        Changed(hwnd, w, true);
    if (truncated && byUser)
        MessageBeep(MB_OK);
    // The EN_CHANGE handler may have destroyed the window. Unlike the beep, this notification also
    // goes out for text the program inserts.
    if (truncated && IsWindow(hwnd))
        SendNotify(hwnd, EN_MAXTEXT);
    return changed;
}

void CopyToClipboard(HWND hwnd, const std::u16string& text)
{
    // With nothing selected the clipboard keeps what it holds, because the return comes before
    // EmptyClipboard.
    if (text.empty() || !OpenClipboard(hwnd))
        return;
    EmptyClipboard();
    // LHND asks for zeroed memory, so the extra element is already the terminator and only the
    // characters are copied.
    HLOCAL memory = LocalAlloc(LHND, (text.size() + 1) * sizeof(char16_t));
    if (auto* out = static_cast<char16_t*>(LocalLock(memory))) {
        std::copy(text.begin(), text.end(), out);
        LocalUnlock(memory);
        // Once SetClipboardData succeeds the system owns the block, so it is freed here only on
        // failure.
        if (!SetClipboardData(CF_UNICODETEXT, memory))
            LocalFree(memory);
    }
    CloseClipboard();
}

// The clipboard's text, read no further than its block; a single-line edit takes only
// the first line of it.
std::u16string ClipboardText(HWND hwnd, bool multiLine)
{
    std::u16string text;
    if (!OpenClipboard(hwnd))
        return text;
    HANDLE memory = GetClipboardData(CF_UNICODETEXT);
    if (const auto* data = static_cast<const char16_t*>(LocalLock(memory))) {
        // The block's size bounds the loop, so text without a terminator ends with the block.
        std::size_t capacity = LocalSize(memory) / sizeof(char16_t);
        for (std::size_t i = 0; i < capacity && data[i]; ++i)
            text.push_back(data[i]);
        LocalUnlock(memory);
    }
    CloseClipboard();
    // "ab\r\ncd" gives "ab". Without a line break the search returns npos and substr keeps the
    // whole text.
    if (!multiLine)
        text = text.substr(0, text.find_first_of(u"\r\n"));
    return text;
}

bool AcceptsCharacter(const Window& w, char16_t c)
{
    // Refuses control characters, Tab among them. Backspace and Enter are below 0x20 too, which is
    // why OnChar handles them before it asks here.
    if (c < 0x20 || c == 0x7F)
        return false;
    return !(w.style & ES_NUMBER) || (c >= u'0' && c <= u'9');
}

void OnChar(HWND hwnd, Window& w, char16_t c)
{
    EditState& s = StateOf(w);
    // The Ctrl codes come before the read-only test so that copying works in a read-only edit.
    // Paste, cut and undo make that test themselves in EditProc, and as sent messages they pass
    // through the window procedure like those of the program.
    switch (c) {
    case 3:  // Ctrl+C
        CopyToClipboard(hwnd, s.buffer.SelectedText());
        return;
    case 22:  // Ctrl+V
        SendMessageW(hwnd, WM_PASTE, 0, 0);
        return;
    case 24:  // Ctrl+X
        SendMessageW(hwnd, WM_CUT, 0, 0);
        return;
    case 26:  // Ctrl+Z
        SendMessageW(hwnd, WM_UNDO, 0, 0);
        return;
    default:
        break;
    }
    if (IsReadOnly(w))
        return;
    if (c == VK_BACK) {
        if (s.buffer.DeleteBackward())
            Changed(hwnd, w, true);
    } else if (c == VK_RETURN) {
        // One Enter puts in two characters, which the Left and Right keys later step over
        // together. In a single-line edit Enter does nothing.
        if (IsMultiLine(w))
            Replace(hwnd, w, u"\r\n", true);
    } else if (AcceptsCharacter(w, c)) {
        Replace(hwnd, w, std::u16string_view(&c, 1), true);
    }
}

void OnKeyDown(HWND hwnd, Window& w, int key)
{
    EditState& s = StateOf(w);
    bool extend = GetKeyState(VK_SHIFT) != 0;
    const std::u16string& text = s.buffer.Text();
    // LinesOf has to come before LineOf, as it builds the layout when there is none. `text`,
    // `lines` and `line` refer into the state and hold only until the text changes.
    const std::vector<Line>& lines = LinesOf(hwnd, w);
    const std::size_t lineIndex = s.layout.LineOf(s.buffer.Caret());
    const Line& line = lines[lineIndex];
    std::size_t caret = s.buffer.Caret();
    if (IsMultiLine(w) && (key == VK_UP || key == VK_DOWN || key == VK_PRIOR || key == VK_NEXT)) {
        // A page is one line less than what is visible, so a line stays in view for orientation: 4
        // rows move by 3. With a single row it still moves by 1.
        const long step = key == VK_UP || key == VK_DOWN ? 1 : std::max(1, VisibleLines(hwnd, w) - 1);
        const long by = key == VK_UP || key == VK_PRIOR ? -step : step;
        if (IsReadOnly(w)) {
            // Nothing to edit: the keys move the view.
            ScrollToLine(hwnd, w, static_cast<long>(s.topLine) + by);
            return;
        }
        // Up on the first line and Down on the last stay on that line, and a page that runs past
        // an end stops there.
        const long target = std::clamp<long>(static_cast<long>(lineIndex) + by, 0, static_cast<long>(lines.size()) - 1);
        const Line& to = lines[static_cast<std::size_t>(target)];
        // The caret keeps its x in pixels, not its character count. From x = 12 to a line with
        // edges {0, 5, 11, 16} it lands on 11, that line's third boundary.
        std::vector<int> from = CharEdges(hwnd, s.font, LineText(text, line));
        std::vector<int> edges = CharEdges(hwnd, s.font, LineText(text, to));
        caret = to.start + NearestEdge(edges, from[caret - line.start]);
        s.buffer.MoveCaret(caret, extend);
        SelectionMoved(hwnd, w);
        return;
    }
    switch (key) {
    // Without Shift a selection collapses to its start on Left and to its end on Right, and the
    // caret goes no further. Otherwise a "\r\n" counts as one step: in "ab\r\ncd" Left from 4 goes
    // to 2, and Right from 2 goes to 4.
    case VK_LEFT:
        if (!extend && s.buffer.HasSelection())
            caret = s.buffer.SelectionStart();
        else if (caret > 0)
            caret -= (caret >= 2 && text[caret - 1] == u'\n' && text[caret - 2] == u'\r') ? 2 : 1;
        break;
    case VK_RIGHT:
        if (!extend && s.buffer.HasSelection())
            caret = s.buffer.SelectionEnd();
        else if (caret < text.size())
            caret += (text[caret] == u'\r' && caret + 1 < text.size() && text[caret + 1] == u'\n') ? 2 : 1;
        break;
    case VK_HOME:
        // Home and End go to the ends of the line as laid out, so in wrapped text they stay on the
        // row shown.
        caret = line.start;
        break;
    case VK_END:
        caret = line.end;
        break;
    case VK_DELETE:
        // Returns without reaching the caret move below: Changed has already scrolled and redrawn,
        // and its notification may have ended the window.
        if (!IsReadOnly(w) && s.buffer.DeleteForward())
            Changed(hwnd, w, true);
        return;
    default:
        return;
    }
    s.buffer.MoveCaret(caret, extend);
    SelectionMoved(hwnd, w);
}

void PaintEdit(HWND hwnd, Window& w)
{
    bool grey = IsReadOnly(w) || !IsEnabled(w);
    // Read-only and disabled edits ask for the static control's colours. The question goes to the
    // parent, so from here on `self` is used in place of `w`.
    ControlPaint paint(hwnd, grey ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT);
    if (!paint.Control())
        return;
    Window& self = *paint.Control();
    HDC hdc = paint.Dc();
    EditState& s = StateOf(self);
    const RECT& client = paint.Client();
    if (self.style & WS_BORDER)
        FrameRect(hdc, &client, HBRUSH(GetStockObject(BLACK_BRUSH)));
    if (s.font)
        SelectObject(hdc, s.font);
    SetBkMode(hdc, TRANSPARENT);
    int inset = Inset(self);
    // One pixel is left over on each side of the text for the caret. With an inset of 2 and a text
    // width of 96 the clip runs from 1 to 99, and a caret at the far right fills 98 to 99.
    IntersectClipRect(hdc, inset - 1, inset - 1, inset + TextWidth(self) + 1, client.bottom - inset + 1);
    const std::u16string& text = s.buffer.Text();
    const std::vector<Line>& lines = LinesOf(hwnd, self);
    int lineHeight = LineHeight(hwnd, s.font);
    COLORREF textColour = IsEnabled(self) ? GetSysColor(COLOR_WINDOWTEXT) : GetSysColor(COLOR_GRAYTEXT);
    std::size_t selStart = s.buffer.SelectionStart(), selEnd = s.buffer.SelectionEnd();
    bool showSelection = s.focused || (self.style & ES_NOHIDESEL);
    // Starts at the first line in view and stops at the first one whose top is below the client,
    // so a line cut off at the bottom is still drawn.
    for (std::size_t i = s.topLine; i < lines.size(); ++i) {
        int top = inset + static_cast<int>(i - s.topLine) * lineHeight;
        if (top >= client.bottom)
            break;
        std::u16string_view piece = LineText(text, lines[i]);
        std::vector<int> edges = CharEdges(hwnd, s.font, piece);
        int left = inset - s.scrollX;
        SetTextColor(hdc, textColour);
        ExtTextOutW(hdc, left, top, 0, nullptr, piece.data(), static_cast<UINT>(piece.size()), nullptr);
        // The selection is cut to this line and counted from its start: a selection from 3 to 10
        // on a line from 5 to 8 gives 0 to 3. On a line outside the selection both ends clamp to
        // the same place and no band is drawn.
        std::size_t from = std::clamp(selStart, lines[i].start, lines[i].end) - lines[i].start;
        std::size_t to = std::clamp(selEnd, lines[i].start, lines[i].end) - lines[i].start;
        if (showSelection && from < to) {
            // The line was already drawn in the normal colour. The band covers the selected part,
            // and that part is drawn again over it from its own left edge.
            RECT band{left + edges[from], top, left + edges[to], top + lineHeight};
            FillRect(hdc, &band, GetSysColorBrush(COLOR_HIGHLIGHT));
            SetTextColor(hdc, GetSysColor(COLOR_HIGHLIGHTTEXT));
            ExtTextOutW(hdc, band.left, top, 0, nullptr, piece.data() + from, static_cast<UINT>(to - from), nullptr);
        }
        // The caret is a one-pixel bar drawn with the text, so it appears, moves or goes only with
        // a repaint. Whatever moves it or changes the focus must invalidate the window.
        std::size_t caret = s.buffer.Caret();
        if (s.focused && !IsReadOnly(self) && caret >= lines[i].start && caret <= lines[i].end) {
            RECT bar{left + edges[caret - lines[i].start], top, left + edges[caret - lines[i].start] + 1, top + lineHeight};
            FillRect(hdc, &bar, HBRUSH(GetStockObject(BLACK_BRUSH)));
        }
    }
}

void OnVScroll(HWND hwnd, Window& w, WORD code, WORD thumb)
{
    // Targets past either end are fine here, since ScrollToLine clamps them.
    const long top = static_cast<long>(StateOf(w).topLine);
    const long page = std::max(1, VisibleLines(hwnd, w) - 1);
    switch (code) {
    case SB_LINEUP: ScrollToLine(hwnd, w, top - 1); break;
    case SB_LINEDOWN: ScrollToLine(hwnd, w, top + 1); break;
    case SB_PAGEUP: ScrollToLine(hwnd, w, top - page); break;
    case SB_PAGEDOWN: ScrollToLine(hwnd, w, top + page); break;
    case SB_THUMBTRACK:
    // The thumb's position is a line index, because SetScrollBarInfo gives the bar topLine as its
    // position.
    case SB_THUMBPOSITION: ScrollToLine(hwnd, w, thumb); break;
    case SB_TOP: ScrollToLine(hwnd, w, 0); break;
    case SB_BOTTOM: ScrollToLine(hwnd, w, static_cast<long>(MaxTopLine(hwnd, w))); break;
    default: break;
    }
}

LRESULT OnSelectionMessage(HWND hwnd, Window& w, UINT message, WPARAM wParam, LPARAM lParam)
{
    EditState& s = StateOf(w);
    if (message == EM_GETSEL) {
        auto start = static_cast<DWORD>(s.buffer.SelectionStart());
        auto end = static_cast<DWORD>(s.buffer.SelectionEnd());
        // Either pointer may be null. Through them go the full positions, while the return value
        // packs both into 16 bits each, so a position of 70000 is returned as 65535.
        if (auto* out = reinterpret_cast<DWORD*>(wParam))
            *out = start;
        if (auto* out = reinterpret_cast<DWORD*>(lParam))
            *out = end;
        return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(std::min<DWORD>(start, 0xFFFF)),
                                             static_cast<WORD>(std::min<DWORD>(end, 0xFFFF))));
    }
    // Cast through 32 bits to keep the sign where WPARAM is wider: 0xFFFFFFFF becomes -1 and not
    // 4294967295.
    s.buffer.SetSelection(static_cast<long>(static_cast<std::int32_t>(wParam)), static_cast<long>(static_cast<std::int32_t>(lParam)));
    SelectionMoved(hwnd, w);
    return 0;
}

}  // namespace

LRESULT EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window* w = Find(hwnd);
    if (!w)
        return 0;
    // Good only until a message goes out that may destroy the window. Cases that go on after such
    // a call test the handle and fetch the state again.
    EditState& s = StateOf(*w);
    switch (message) {
    case WM_CREATE:
        // The text given at creation goes straight into the buffer, so the parent gets no
        // EN_CHANGE for it.
        s.buffer.SetText(w->text);
        UpdateScrollBar(hwnd, *w);
        return 0;
    case WM_PAINT:
        PaintEdit(hwnd, *w);
        return 0;
    case WM_ERASEBKGND:
        return 1;  // painted with the parent's brush in WM_PAINT
    case WM_GETDLGCODE:
        // As part of a combo box, the edit adds the combo's own answer to its flags.
        if (HWND combo = ComboBoxOfEdit(hwnd))
            return SendMessageW(combo, WM_GETDLGCODE, wParam, lParam) | DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_HASSETSEL;
        // A field of several lines takes Enter for a new line.
        return DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_HASSETSEL | (IsMultiLine(*w) ? DLGC_WANTALLKEYS : 0);
    case WM_SETTEXT:
        s.buffer.SetText(lParam ? reinterpret_cast<const char16_t*>(lParam) : u"");
        // The view goes back to the start before Changed runs, which then works out the scrolling
        // from the new caret. EN_CHANGE follows only for a single-line edit.
        s.scrollX = 0;
        s.topLine = 0;
        Changed(hwnd, *w, !IsMultiLine(*w), true);
        return TRUE;
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    case WM_CHAR:
        OnChar(hwnd, *w, static_cast<char16_t>(wParam));
        return 0;
    case WM_KEYDOWN:
        // The combo box whose part this is takes Escape while its list is down.
        if (HWND combo = ComboBoxOfEdit(hwnd); combo && wParam == VK_ESCAPE && SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0))
            return SendMessageW(combo, WM_KEYDOWN, wParam, lParam);
        OnKeyDown(hwnd, *w, static_cast<int>(wParam));
        return 0;
    case WM_LBUTTONDOWN: {
        // Moving the focus sends messages to both windows concerned, and a handler may destroy
        // this one.
        SetFocus(hwnd);
        if (!IsWindow(hwnd))
            return 0;
        Window& self = Get(hwnd);
        StateOf(self).buffer.MoveCaret(PositionAt(hwnd, self, PointOf(lParam)), GetKeyState(VK_SHIFT) != 0);
        StateOf(self).tracking = true;
        // With the capture held, the drag keeps getting moves when the pen leaves the client.
        SetCapture(hwnd);
        SelectionMoved(hwnd, self);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (s.tracking) {
            // Always extends: the selection's other end stays where the press put it.
            s.buffer.MoveCaret(PositionAt(hwnd, *w, PointOf(lParam)), true);
            SelectionMoved(hwnd, *w);
        }
        return 0;
    case WM_LBUTTONUP:
        if (s.tracking) {
            // Cleared before the release, which itself brings WM_CAPTURECHANGED. That message also
            // ends the drag when another window takes the capture.
            s.tracking = false;
            ReleaseCapture();
        }
        return 0;
    case WM_CAPTURECHANGED:
        s.tracking = false;
        return 0;
    case WM_SETFOCUS:
        s.focused = true;
        InvalidateRect(hwnd, nullptr, TRUE);
        SendNotify(hwnd, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        s.focused = false;
        InvalidateRect(hwnd, nullptr, TRUE);
        SendNotify(hwnd, EN_KILLFOCUS);
        return 0;
    case EM_GETSEL:
    case EM_SETSEL:
        return OnSelectionMessage(hwnd, *w, message, wParam, lParam);
    case EM_REPLACESEL:
        Replace(hwnd, *w, lParam ? reinterpret_cast<const char16_t*>(lParam) : u"", false);
        // A zero wParam asks for a replacement that cannot be undone. The undo is dropped only
        // afterwards, because the replacement records one, and only if the parent's handlers left
        // the window alive.
        if (!wParam && IsWindow(hwnd))
            StateOf(Get(hwnd)).buffer.ForgetUndo();
        return 0;
    case EM_LIMITTEXT:
        s.buffer.SetLimit(static_cast<std::size_t>(wParam));
        return 0;
    case EM_GETLIMITTEXT:
        return static_cast<LRESULT>(s.buffer.Limit());
    case EM_SETREADONLY:
        w->style = wParam ? (w->style | ES_READONLY) : (w->style & ~ES_READONLY);
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    case EM_CANUNDO:
        return s.buffer.CanUndo() ? TRUE : FALSE;
    case EM_EMPTYUNDOBUFFER:
        s.buffer.ForgetUndo();
        return 0;
    case EM_GETMODIFY:
        return s.buffer.Modified() ? TRUE : FALSE;
    case EM_SETMODIFY:
        s.buffer.SetModified(wParam != 0);
        return 0;
    case EM_GETLINECOUNT:
        return static_cast<LRESULT>(LinesOf(hwnd, *w).size());
    case EM_GETFIRSTVISIBLELINE:
        return IsMultiLine(*w) ? static_cast<LRESULT>(s.topLine) : 0;
    case EM_LINESCROLL:
        if (!IsMultiLine(*w))
            return FALSE;
        // lParam is a signed count of lines, so -3 scrolls up by three.
        ScrollToLine(hwnd, *w, static_cast<long>(s.topLine) + static_cast<long>(static_cast<std::int32_t>(lParam)));
        return TRUE;
    case WM_VSCROLL:
        OnVScroll(hwnd, *w, LOWORD(wParam), HIWORD(wParam));
        return 0;
    case EM_SCROLLCARET:
        SelectionMoved(hwnd, *w);
        return TRUE;
    case WM_COPY:
        CopyToClipboard(hwnd, s.buffer.SelectedText());
        return 0;
    case WM_CUT:
        if (IsReadOnly(*w) || !s.buffer.HasSelection())
            return 0;
        // Copied first, as the replacement takes the selection away.
        CopyToClipboard(hwnd, s.buffer.SelectedText());
        Replace(hwnd, *w, u"", true);
        return 0;
    case WM_CLEAR:
        if (!IsReadOnly(*w))
            Replace(hwnd, *w, u"", true);
        return 0;
    case WM_PASTE:
        if (!IsReadOnly(*w))
            Replace(hwnd, *w, ClipboardText(hwnd, IsMultiLine(*w)), true);
        return 0;
    case WM_UNDO:
    case EM_UNDO:
        if (IsReadOnly(*w) || !s.buffer.Undo())
            return FALSE;
        // Passed on as a partial change, so the buffer's last change must describe what the undo
        // did.
        Changed(hwnd, *w, true);
        return TRUE;
    case WM_SETFONT:
        s.font = HFONT(static_cast<std::uint32_t>(wParam));
        // Character widths and the line height both depend on the font, so the old breaks and the
        // count of visible lines no longer hold.
        s.layout.Forget();
        UpdateScrollBar(hwnd, *w);
        if (lParam && IsWindow(hwnd))
            InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return static_cast<LRESULT>(s.font.id());
    case WM_SIZE:
        // A new width moves the word breaks, and the bar has to follow the right edge.
        s.layout.Forget();
        UpdateScrollBar(hwnd, *w);
        if (IsWindow(hwnd))
            InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_ENABLE:
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

}  // namespace host::win
