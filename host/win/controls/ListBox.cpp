// The list box: a column of texts with one selected, picked with the pen. It also serves
// as the drop-down list of the combo box, which drives it through its messages.
#include <algorithm>
#include <string>
#include <vector>

#include "host/gdi/WinGdi.h"
#include "host/win/Classes.h"
#include "host/win/controls/ControlSupport.h"

namespace host::win {
namespace {

// Keeps a column of texts, the selected index and the first row shown, and answers the LB_
// messages by changing that state and asking for a repaint, which reads it back. ListBoxProc is
// the way in and hands the work to the helpers above it. Inserting and deleting shift the selected
// index, so that it stays with its text. A pen press starts tracking, moves select the row
// beneath, and the lift tells the parent; a selection set by message tells nobody.
struct ListBoxState : ControlState {
    std::vector<std::u16string> items;
    LRESULT selection = LB_ERR;
    std::size_t top = 0;
    HFONT font;
    bool tracking = false;
    bool rowClicked = false;  // the pen went down on, or moved over, an item
};

ListBoxState& StateOf(Window& w) { return ControlStateOf<ListBoxState>(w); }

// Two pixels more than a line of text; the painting starts the text one pixel below the row's top.
int ItemHeight(HWND hwnd, const ListBoxState& s) { return LineHeight(hwnd, s.font) + 2; }

// Counts whole rows only: a client height of 100 with rows of 18 gives 5, though a cut-off sixth
// is painted. The answer is at least 1, so that index + 1 - rows in ScrollIntoView never passes
// the index.
std::size_t VisibleRows(HWND hwnd, Window& w)
{
    int rows = static_cast<int>(ClientRect(w).bottom) / ItemHeight(hwnd, StateOf(w));
    return static_cast<std::size_t>(std::max(rows, 1));
}

// Moves the top by as little as brings the selection into view: with 5 rows, top 3 and selection
// 12, the top becomes 8 and rows 8 to 12 show. Without a selection the top stays where it is.
void ScrollIntoView(HWND hwnd, Window& w)
{
    ListBoxState& s = StateOf(w);
    if (s.selection < 0)
        return;
    auto index = static_cast<std::size_t>(s.selection);
    std::size_t rows = VisibleRows(hwnd, w);
    if (index < s.top)
        s.top = index;
    else if (index >= s.top + rows)
        s.top = index + 1 - rows;
}

// After a change of size: no empty rows below the last item while items are hidden
// above, and the selection in view.
void FitTop(HWND hwnd, Window& w)
{
    ListBoxState& s = StateOf(w);
    std::size_t rows = VisibleRows(hwnd, w);
    // With 20 items and top 15, growing from 5 to 8 rows pulls the top back to 12; once every item
    // fits it becomes 0. The size is compared first because the subtraction is unsigned.
    s.top = std::min(s.top, s.items.size() > rows ? s.items.size() - rows : 0);
    ScrollIntoView(hwnd, w);
}

// The item row under a point of the client area, whether or not an item is there.
std::size_t RowAt(HWND hwnd, Window& w, POINT p)
{
    // A point above the client area counts as the first row shown. With rows of 18, y 40 is the
    // third row from the top.
    int row = std::max(0, static_cast<int>(p.y)) / ItemHeight(hwnd, StateOf(w));
    return StateOf(w).top + static_cast<std::size_t>(row);
}

// Returns the index the text got. An appended text goes last, or to its sorted place with
// LBS_SORT; an inserted one goes to the index in wParam, or last when that is negative.
LRESULT Insert(Window& w, WPARAM wParam, LPARAM lParam, bool append)
{
    ListBoxState& s = StateOf(w);
    std::u16string text = lParam ? reinterpret_cast<const char16_t*>(lParam) : u"";
    std::size_t at = s.items.size();
    if (append && (w.style & LBS_SORT)) {
        // The order is by UTF-16 code units, so "Zoo" comes before "apple"; a text equal to others
        // goes after them.
        at = static_cast<std::size_t>(std::upper_bound(s.items.begin(), s.items.end(), text) - s.items.begin());
    } else if (!append && static_cast<std::int32_t>(wParam) >= 0) {
        // An index equal to the count is allowed and appends; a larger one fails with nothing
        // changed.
        if (wParam > s.items.size())
            return LB_ERR;
        at = static_cast<std::size_t>(wParam);
    }
    s.items.insert(s.items.begin() + static_cast<std::ptrdiff_t>(at), std::move(text));
    // An item put at or before the selected one pushes it down by one. LB_ERR is negative and so
    // below every index, and stays as it is.
    if (s.selection >= static_cast<LRESULT>(at))
        ++s.selection;
    return static_cast<LRESULT>(at);
}

LRESULT Delete(Window& w, WPARAM index)
{
    ListBoxState& s = StateOf(w);
    if (index >= s.items.size())
        return LB_ERR;
    s.items.erase(s.items.begin() + static_cast<std::ptrdiff_t>(index));
    // Deleting the selected item leaves nothing selected; the selection does not pass to a
    // neighbour.
    if (s.selection == static_cast<LRESULT>(index))
        s.selection = LB_ERR;
    else if (s.selection > static_cast<LRESULT>(index))
        --s.selection;
    // Keeps the top on an item. The empty list is handled apart, since size() - 1 would wrap
    // around.
    s.top = std::min(s.top, s.items.empty() ? 0 : s.items.size() - 1);
    return static_cast<LRESULT>(s.items.size());
}

// Returns the length without the closing zero. The buffer must have room for one character more
// than that; with a null buffer only the length is given.
LRESULT CopyItem(const ListBoxState& s, WPARAM index, LPARAM buffer)
{
    if (index >= s.items.size())
        return LB_ERR;
    const std::u16string& text = s.items[index];
    if (auto* out = reinterpret_cast<char16_t*>(buffer)) {
        std::copy(text.begin(), text.end(), out);
        out[text.size()] = 0;
    }
    return static_cast<LRESULT>(text.size());
}

// An index outside the items, negative ones included, clears the selection. The parent is not told
// from here.
void Select(HWND hwnd, Window& w, LRESULT index)
{
    ListBoxState& s = StateOf(w);
    s.selection = index >= 0 && static_cast<std::size_t>(index) < s.items.size() ? index : LB_ERR;
    ScrollIntoView(hwnd, w);
    InvalidateRect(hwnd, nullptr, TRUE);
}

void PaintListBox(HWND hwnd)
{
    ControlPaint paint(hwnd, WM_CTLCOLORLISTBOX);
    if (!paint.Control())
        return;
    Window& self = *paint.Control();
    HDC hdc = paint.Dc();
    ListBoxState& s = StateOf(self);
    const RECT& client = paint.Client();
    if (s.font)
        SelectObject(hdc, s.font);
    SetBkMode(hdc, TRANSPARENT);
    int height = ItemHeight(hwnd, s);
    // Rows are drawn from the top one until one would start below the client area, so a partly
    // visible last row is drawn too.
    for (std::size_t i = s.top; i < s.items.size(); ++i) {
        int top = static_cast<int>(i - s.top) * height;
        if (top >= client.bottom)
            break;
        RECT row{0, top, client.right, top + height};
        bool selected = static_cast<LRESULT>(i) == s.selection;
        if (selected)
            FillRect(hdc, &row, GetSysColorBrush(COLOR_HIGHLIGHT));
        // Set anew for each row, as the row before may have left the highlight's text colour.
        SetTextColor(hdc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        ExtTextOutW(hdc, 2, top + 1, 0, nullptr, s.items[i].c_str(), static_cast<UINT>(s.items[i].size()), nullptr);
    }
    // Drawn last, since the border lies inside the client area and the rows' highlight would cover
    // it.
    if (self.style & WS_BORDER)
        FrameRect(hdc, &client, HBRUSH(GetStockObject(BLACK_BRUSH)));
}

}  // namespace

LRESULT ListBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window* w = Find(hwnd);
    if (!w)
        return 0;
    ListBoxState& s = StateOf(*w);
    switch (message) {
    case WM_PAINT:
        PaintListBox(hwnd);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case LB_ADDSTRING:
    case LB_INSERTSTRING: {
        LRESULT at = Insert(*w, wParam, lParam, message == LB_ADDSTRING);
        InvalidateRect(hwnd, nullptr, TRUE);
        return at;
    }
    case LB_DELETESTRING: {
        LRESULT left = Delete(*w, wParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return left;
    }
    case LB_RESETCONTENT:
        s.items.clear();
        s.selection = LB_ERR;
        s.top = 0;
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case LB_GETCOUNT:
        return static_cast<LRESULT>(s.items.size());
    case LB_GETCURSEL:
        return s.selection;
    case LB_SETCURSEL: {
        // Narrowed to 32 bits with a sign, so that a -1 passed as 0xFFFFFFFF still reads as -1.
        // That clears the selection, and the answer is then LB_ERR.
        auto index = static_cast<LRESULT>(static_cast<std::int32_t>(wParam));
        Select(hwnd, *w, index);
        return index >= 0 && static_cast<std::size_t>(index) < s.items.size() ? index : LB_ERR;
    }
    case LB_GETTEXT:
        return CopyItem(s, wParam, lParam);
    case LB_GETTEXTLEN:
        return wParam < s.items.size() ? static_cast<LRESULT>(s.items[wParam].size()) : LB_ERR;
    case LB_GETTOPINDEX:
        return static_cast<LRESULT>(s.top);
    case LB_SETTOPINDEX:
        if (wParam >= s.items.size())
            return LB_ERR;
        // Any item may become the top one, even the last; FitTop pulls it back at the next change
        // of size.
        s.top = static_cast<std::size_t>(wParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case LB_GETITEMHEIGHT:
        return ItemHeight(hwnd, s);
    case LB_ITEMFROMPOINT: {
        // The nearest item, with the high word 1 when the point is outside the client area
        // or below the last item.
        POINT p = PointOf(lParam);
        std::size_t row = RowAt(hwnd, *w, p);
        bool outside = !InClient(*w, p) || row >= s.items.size();
        // With 3 items, top 0 and rows of 18, y 90 falls on row 5: the answer is index 2 with the
        // high word 1. An empty list gives index 0, also marked as outside.
        std::size_t index = s.items.empty() ? 0 : std::min(row, s.items.size() - 1);
        return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(index), outside ? 1 : 0));
    }
    case WM_LBUTTONDOWN:
        // Taking the focus can run other windows' code, which may destroy this one; hence the
        // check before the state is touched.
        SetFocus(hwnd);
        if (!IsWindow(hwnd))
            return 0;
        StateOf(Get(hwnd)).tracking = true;
        StateOf(Get(hwnd)).rowClicked = false;
        SetCapture(hwnd);
        // The press goes on as a move at the same point, so the row is selected at once and not
        // only on the lift.
        [[fallthrough]];
    case WM_MOUSEMOVE:
        // Outside the client area or below the last item a drag changes nothing: the last row
        // reached stays selected.
        if (s.tracking && InClient(Get(hwnd), PointOf(lParam))) {
            std::size_t row = RowAt(hwnd, Get(hwnd), PointOf(lParam));
            if (row < s.items.size()) {
                s.rowClicked = true;
                Select(hwnd, Get(hwnd), static_cast<LRESULT>(row));
            }
        }
        return 0;
    case WM_LBUTTONUP: {
        // The selection is told on every lift of a click on an item, changed or not: a
        // second tap on the selected row is how the forms above learn of it.
        const bool clicked = s.tracking && s.rowClicked;
        if (s.tracking) {
            s.tracking = false;
            ReleaseCapture();
        }
        if (clicked && IsWindow(hwnd) && (Get(hwnd).style & LBS_NOTIFY))
            SendNotify(hwnd, LBN_SELCHANGE);
        return 0;
    }
    case WM_CAPTURECHANGED:
        // When the capture goes elsewhere during a press, the lift that follows reports nothing.
        s.tracking = false;
        return 0;
    case WM_SIZE:
        FitTop(hwnd, *w);
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_SETFONT:
        s.font = HFONT(static_cast<std::uint32_t>(wParam));
        if (lParam)
            InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return static_cast<LRESULT>(s.font.id());
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

}  // namespace host::win
