// The list view in report style: rows of one or more columns, an optional header, check
// boxes as the rows' state images, sorting by text as items are added, and selection by
// pen (Ctrl adds or removes a row, Shift extends from the focused row) and keys. A click
// tells the parent with NM_CLICK (NM_DBLCLK for the second of two quick clicks) through
// WM_NOTIFY; a click on a check box toggles it after the parent has heard the click, so
// the parent reads the state the user saw.
#include <algorithm>
#include <string>
#include <vector>

#include "host/gdi/WinGdi.h"
#include "host/sys/CaseFold.h"
#include "host/sys/Process.h"
#include "host/win/Classes.h"
#include "host/win/CommonControls.h"
#include "host/win/controls/ControlSupport.h"

namespace host::win {
namespace {

// Keeps rows of text with their selection, focus and check marks, and answers the LVM_ messages,
// the pen and the keys by changing them. Changes to the rows' number or height, or to the top row,
// end in Changed, which brings the top into range, lays out the scroll bar and asks for painting.
// RowRect, BoxRect and LabelRect serve both the hit test and the painting, so the two agree. A
// click spans two messages: OnPenDown records what was hit, OnPenUp tells the parent and then
// toggles the box. After SetFocus or a notification the window is looked up again, as it may be
// gone.
constexpr UINT kUnchecked = INDEXTOSTATEIMAGEMASK(1);
// The state image's number sits in bits 12 to 15 of an item's state, so unchecked is 0x1000 and
// checked 0x2000; 0 there means the item was never given a box.
constexpr UINT kChecked = INDEXTOSTATEIMAGEMASK(2);
constexpr DWORD kDoubleClickMs = 500;
// In pixels, and for x and y apart: a second click 4 to the right and 4 down still counts as a
// double click.
constexpr int kDoubleClickSlop = 4;
constexpr int kBoxInset = 2;

// Selection, focus and check mark are bits of `state`, so they travel with the item when others
// are inserted or deleted, and no index has to be shifted for them.
struct ListViewItem {
    std::u16string text;
    LPARAM data = 0;
    UINT state = 0;
};

struct ListViewColumn {
    std::u16string title;
    int width = 0;
};

// What one list view window holds. `top` is the index of the first row shown; UpdateScrollBar
// brings it back into range after a change, but not while redrawing is held.
struct ListViewState : ControlState {
    std::vector<ListViewItem> items;
    std::vector<ListViewColumn> columns;
    DWORD exStyle = 0;
    std::size_t top = 0;
    HFONT font;
    // The font's line height, measured when first asked after the font is set (0 until then):
    // every row's place rests on it, and a measure takes a device context.
    mutable int lineHeight = 0;
    // Null until rows are first hidden; from then on the same child window is hidden, shown and
    // moved as needed.
    HWND scrollBar;
    // Between WM_SETREDRAW FALSE and TRUE, a fill of many items lays out the scroll bar and
    // asks for painting once, when redrawing is let go.
    bool redrawHeld = false;
    // The pen: the row and part it went down on, and the last click for double clicks.
    bool tracking = false;
    // -1 when the pen went down on no row. The index is not adjusted when items come or go during
    // the press, so OnPenUp and Notify check it again.
    int pressedItem = -1;
    bool pressedOnBox = false;
    // Where the pen went down. The click is reported and toggled at this point, wherever the pen
    // is lifted.
    POINT downAt;
    // Whether the last click can be the first of a double click.
    bool clicked = false;
    DWORD lastClickTick = 0;
    POINT lastClickAt;
};

ListViewState& StateOf(Window& w) { return ControlStateOf<ListViewState>(w); }

bool HasCheckBoxes(const ListViewState& s) { return (s.exStyle & LVS_EX_CHECKBOXES) != 0; }
bool HasHeader(const Window& w) { return (w.style & LVS_NOCOLUMNHEADER) == 0; }
// Measures once and keeps the result, through the mutable field, until WM_SETFONT sets it back to
// 0.
int FontLineHeight(HWND hwnd, const ListViewState& s)
{
    if (s.lineHeight == 0)
        s.lineHeight = LineHeight(hwnd, s.font);
    return s.lineHeight;
}
// The taller of text and check box, each with two pixels to spare, so that a box fits its row even
// with a small font. The box counts even when the list shows none.
int RowHeight(HWND hwnd, const ListViewState& s) { return std::max(FontLineHeight(hwnd, s) + 2, kCheckBoxSize + 2); }
int HeaderHeight(HWND hwnd, const Window& w, const ListViewState& s) { return HasHeader(w) ? FontLineHeight(hwnd, s) + 4 : 0; }
// With boxes the text starts 4 pixels after the box; without them it starts at the inset itself.
int TextLeft(const ListViewState& s) { return HasCheckBoxes(s) ? kBoxInset + kCheckBoxSize + 4 : kBoxInset; }
int ItemCount(const ListViewState& s) { return static_cast<int>(s.items.size()); }
// WPARAM is unsigned, so -1 becomes a huge number and fails this one comparison as well.
bool IsItem(const ListViewState& s, WPARAM index) { return index < s.items.size(); }
// The width of the first column, the one the rows' text stands in; 0 while there are no columns.
int ColumnWidth(const ListViewState& s) { return s.columns.empty() ? 0 : s.columns[0].width; }

int ScrollBarWidth(const ListViewState& s) { return s.scrollBar && IsWindowVisible(s.scrollBar) ? GetSystemMetrics(SM_CXVSCROLL) : 0; }

// Whole rows below the header: a client height of 200 with a header of 20 and rows of 18 gives 10.
// At least 1, even when the header takes all the room, so that paging always moves.
std::size_t VisibleRows(HWND hwnd, Window& w)
{
    ListViewState& s = StateOf(w);
    int room = static_cast<int>(ClientRect(w).bottom) - HeaderHeight(hwnd, w, s);
    return static_cast<std::size_t>(std::max(room / RowHeight(hwnd, s), 1));
}

// The largest top that still fills the page: 30 items with 10 rows give 20, and 0 when everything
// fits.
std::size_t MaxTop(HWND hwnd, Window& w)
{
    std::size_t rows = VisibleRows(hwnd, w);
    std::size_t count = StateOf(w).items.size();
    return count > rows ? count - rows : 0;
}

// Shows the scroll bar at the right edge while rows are hidden, and keeps it in step.
void UpdateScrollBar(HWND hwnd, Window& w)
{
    ListViewState& s = StateOf(w);
    // Comes first, so that after a deletion the top is in range for everything below. When no bar
    // is needed MaxTop is 0, and so the top is 0 as well.
    s.top = std::min(s.top, MaxTop(hwnd, w));
    bool needed = s.items.size() > VisibleRows(hwnd, w);
    if (!needed) {
        if (s.scrollBar)
            ShowWindow(s.scrollBar, SW_HIDE);
        return;
    }
    RECT client = ClientRect(w);
    int width = GetSystemMetrics(SM_CXVSCROLL);
    int header = HeaderHeight(hwnd, w, s);
    if (!s.scrollBar) {
        // Made on first need. Creating a child can run the parent's code, so the window is checked
        // and its state fetched again afterwards instead of going on with `w` and `s`.
        HWND bar = CreateWindowExW(0, u"SCROLLBAR", u"", WS_CHILD | SBS_VERT, client.right - width, header, width,
                                   client.bottom - header, hwnd, HMENU(), HINSTANCE(), nullptr);
        if (!IsWindow(hwnd))
            return;
        StateOf(Get(hwnd)).scrollBar = bar;
    } else {
        MoveWindow(s.scrollBar, client.right - width, header, width, client.bottom - header, TRUE);
    }
    ListViewState& now = StateOf(Get(hwnd));
    SCROLLINFO info;
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    // A scroll bar's furthest position is nMax - nPage + 1. For 30 items and 10 rows that is 29 -
    // 10 + 1 = 20, the same as MaxTop.
    info.nMax = ItemCount(now) - 1;
    info.nPage = static_cast<UINT>(VisibleRows(hwnd, Get(hwnd)));
    info.nPos = static_cast<int>(now.top);
    SetScrollInfo(now.scrollBar, SB_CTL, &info, TRUE);
    ShowWindow(now.scrollBar, SW_SHOW);
}

// The common end of changes that move rows. While redrawing is held it does nothing; WM_SETREDRAW
// calls it once on release to catch up.
void Changed(HWND hwnd, Window& w)
{
    if (StateOf(w).redrawHeld)
        return;
    UpdateScrollBar(hwnd, w);
    // Laying out the scroll bar may have created a window, and this one may have gone meanwhile.
    if (IsWindow(hwnd))
        InvalidateRect(hwnd, nullptr, TRUE);
}

// Scrolls by as little as needed: with 10 rows and top 0, index 14 makes the top 5. It goes
// through Changed even when the top stays, so callers get their repaint from here.
void EnsureVisible(HWND hwnd, Window& w, std::size_t index)
{
    ListViewState& s = StateOf(w);
    std::size_t rows = VisibleRows(hwnd, w);
    if (index < s.top)
        s.top = index;
    else if (index >= s.top + rows)
        s.top = index + 1 - rows;
    Changed(hwnd, w);
}

// The row's rectangle, and the parts of it a hit test and the painting use.
RECT RowRect(HWND hwnd, Window& w, std::size_t index)
{
    ListViewState& s = StateOf(w);
    int height = RowHeight(hwnd, s);
    // The difference is taken in signed numbers, so a row above the top gets a place above its
    // true area instead of a wrapped one. With a header of 20, rows of 18 and top 5, row 7 runs
    // from 56 to 74.
    int top = HeaderHeight(hwnd, w, s) + (static_cast<int>(index) - static_cast<int>(s.top)) * height;
    int right = 0;
    for (const ListViewColumn& column : s.columns)
        right += column.width;
    return RECT{0, top, right, top + height};
}

// Centred in the row's height, which RowHeight keeps at least two pixels larger than the box.
RECT BoxRect(HWND hwnd, Window& w, std::size_t index)
{
    RECT row = RowRect(hwnd, w, index);
    int top = row.top + (row.bottom - row.top - kCheckBoxSize) / 2;
    return RECT{kBoxInset, top, kBoxInset + kCheckBoxSize, top + kCheckBoxSize};
}

RECT LabelRect(HWND hwnd, Window& w, std::size_t index)
{
    ListViewState& s = StateOf(w);
    RECT row = RowRect(hwnd, w, index);
    // With LVS_EX_FULLROWSELECT the label runs across all columns, otherwise to the end of the
    // first; in that case it is kept from ending left of where the text starts.
    int right = (s.exStyle & LVS_EX_FULLROWSELECT) ? row.right : std::max(ColumnWidth(s), TextLeft(s));
    return RECT{TextLeft(s) - 2, row.top, right, row.bottom};
}

// The right and bottom edges do not belong to the rectangle, so a point on the border of two rows
// falls in one of them only.
bool Contains(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

void HitTest(HWND hwnd, Window& w, LVHITTESTINFO* info)
{
    ListViewState& s = StateOf(w);
    // The answer for a miss is set first, so that the early returns below leave a complete result.
    // The header, the visible scroll bar and points outside the client area all end as such a
    // miss.
    info->iItem = -1;
    info->iSubItem = 0;
    info->flags = LVHT_NOWHERE;
    POINT p = info->pt;
    RECT client = ClientRect(w);
    int header = HeaderHeight(hwnd, w, s);
    if (p.y < header || p.x < 0 || p.x >= client.right - ScrollBarWidth(s) || p.y >= client.bottom)
        return;
    // The header was ruled out above, so the division has no negative part; a y of 56 with a
    // header of 20 and rows of 18 is the third row from the top.
    std::size_t row = s.top + static_cast<std::size_t>((p.y - header) / RowHeight(hwnd, s));
    if (row >= s.items.size()) {
        info->flags = LVHT_NOWHERE | LVHT_BELOW;
        return;
    }
    // What is left of the text but neither box nor label, such as the gap around the box, counts
    // as the icon and still names the row. A point to the right of the label leaves with iItem -1.
    if (HasCheckBoxes(s) && Contains(BoxRect(hwnd, w, row), p))
        info->flags = LVHT_ONITEMSTATEICON;
    else if (Contains(LabelRect(hwnd, w, row), p))
        info->flags = LVHT_ONITEMLABEL;
    else if (p.x < TextLeft(s))
        info->flags = LVHT_ONITEMICON;
    else
        return;
    info->iItem = static_cast<int>(row);
}

// Returns the index the item got, which in a sorted list need not be the one asked for, or -1 when
// there is no item or it names a later column.
LRESULT Insert(HWND hwnd, Window& w, const LVITEMW* item)
{
    ListViewState& s = StateOf(w);
    if (!item || item->iSubItem != 0)
        return -1;
    // The text is made in place, not assigned into an empty string: a fill copies thousands.
    ListViewItem added{(item->mask & LVIF_TEXT) && item->pszText ? std::u16string(item->pszText) : std::u16string()};
    if (item->mask & LVIF_PARAM)
        added.data = item->lParam;
    if (item->mask & LVIF_STATE)
        added.state = item->state & item->stateMask;
    // An item that brings no state image starts unchecked. Without check boxes the bits stay 0
    // until LVM_SETEXTENDEDLISTVIEWSTYLE turns the boxes on.
    if (HasCheckBoxes(s) && !(added.state & LVIS_STATEIMAGEMASK))
        added.state |= kUnchecked;
    // Negative places become 0 and places past the end append. With a sort style this is replaced
    // below.
    std::size_t at = std::min(static_cast<std::size_t>(std::max(item->iItem, 0)), s.items.size());
    if (w.style & (LVS_SORTASCENDING | LVS_SORTDESCENDING)) {
        // Texts compare without regard to case; equal texts keep the order they came in. The
        // items are in order already, so the place is found by halving: a long list of equal
        // names fills in n log n, not n squared. An item given in order, as a sorted
        // catalogue fills the list, goes last after one comparison.
        bool descending = (w.style & LVS_SORTDESCENDING) != 0;
        // True for the items the new one goes behind, equal ones included. Adding "pear" to
        // "apple", "Pear", "plum" in ascending order gives true, true, false, so it lands at 2.
        // The halving needs this run of true followed by false.
        auto goesAfter = [&](const ListViewItem& other) {
            return descending ? !host::sys::LessIgnoringCase(other.text, added.text)
                              : !host::sys::LessIgnoringCase(added.text, other.text);
        };
        auto place = s.items.empty() || goesAfter(s.items.back())
                         ? s.items.end()
                         : std::partition_point(s.items.begin(), s.items.end(), goesAfter);
        at = static_cast<std::size_t>(place - s.items.begin());
    }
    // The item is moved from only here, after the search, because goesAfter reads its text by
    // reference.
    s.items.insert(s.items.begin() + static_cast<std::ptrdiff_t>(at), std::move(added));
    Changed(hwnd, w);
    return static_cast<LRESULT>(at);
}

// Sets the state bits under `mask` of one item; only one item holds the focus, and a
// single-selection list only one selection.
void SetState(Window& w, std::size_t index, UINT state, UINT mask)
{
    ListViewState& s = StateOf(w);
    // Bits outside the mask are dropped, so the tests below look only at what is really being set.
    // The index must be valid, and repainting is left to the caller.
    state &= mask;
    if ((mask & LVIS_FOCUSED) && (state & LVIS_FOCUSED)) {
        for (ListViewItem& other : s.items)
            other.state &= ~LVIS_FOCUSED;
    }
    if ((mask & LVIS_SELECTED) && (state & LVIS_SELECTED) && (w.style & LVS_SINGLESEL)) {
        for (ListViewItem& other : s.items)
            other.state &= ~LVIS_SELECTED;
    }
    ListViewItem& item = s.items[index];
    // Bits outside the mask stay as they were: 0x1003 (unchecked, selected, focused) with mask
    // LVIS_SELECTED and state 0 becomes 0x1001.
    item.state = (item.state & ~mask) | state;
}

LRESULT SetItemState(HWND hwnd, Window& w, WPARAM index, const LVITEMW* item)
{
    ListViewState& s = StateOf(w);
    if (!item)
        return FALSE;
    // An index of -1 means every item; the cast makes it match in 32 or 64 bits. The focus is left
    // out of the mask, as one item at most can hold it. In a single-selection list, selecting all
    // this way leaves the last item selected.
    if (static_cast<int>(index) == -1) {
        for (std::size_t i = 0; i < s.items.size(); ++i)
            SetState(w, i, item->state, item->stateMask & ~LVIS_FOCUSED);
    } else if (IsItem(s, index)) {
        SetState(w, index, item->state, item->stateMask);
    } else {
        return FALSE;
    }
    InvalidateRect(hwnd, nullptr, TRUE);
    return TRUE;
}

// cchTextMax counts the closing zero: with 5, "Report" is cut to "Repo" and 4 is returned. Without
// a buffer or room nothing is written.
LRESULT CopyText(const std::u16string& text, LVITEMW* item)
{
    if (!item || !item->pszText || item->cchTextMax <= 0)
        return 0;
    std::size_t count = std::min(text.size(), static_cast<std::size_t>(item->cchTextMax - 1));
    std::copy_n(text.begin(), count, item->pszText);
    item->pszText[count] = 0;
    return static_cast<LRESULT>(count);
}

// Fills in just the fields the mask names, and of the state just the bits in stateMask; the caller
// provides the text buffer.
LRESULT GetItem(ListViewState& s, LVITEMW* item)
{
    if (!item || item->iItem < 0 || !IsItem(s, static_cast<WPARAM>(item->iItem)) || item->iSubItem != 0)
        return FALSE;
    const ListViewItem& found = s.items[static_cast<std::size_t>(item->iItem)];
    if (item->mask & LVIF_TEXT)
        CopyText(found.text, item);
    if (item->mask & LVIF_PARAM)
        item->lParam = found.data;
    if (item->mask & LVIF_STATE)
        item->state = found.state & item->stateMask;
    return TRUE;
}

LRESULT SetItem(HWND hwnd, Window& w, const LVITEMW* item)
{
    ListViewState& s = StateOf(w);
    if (!item || item->iItem < 0 || !IsItem(s, static_cast<WPARAM>(item->iItem)) || item->iSubItem != 0)
        return FALSE;
    auto index = static_cast<std::size_t>(item->iItem);
    if (item->mask & LVIF_TEXT)
        s.items[index].text = item->pszText ? item->pszText : u"";
    if (item->mask & LVIF_PARAM)
        s.items[index].data = item->lParam;
    // Goes through SetState and not straight to the field, so that the rules on one focus and
    // single selection hold here too.
    if (item->mask & LVIF_STATE)
        SetState(w, index, item->state, item->stateMask);
    InvalidateRect(hwnd, nullptr, TRUE);
    return TRUE;
}

// Looks after `start`, so -1 begins at the first item. An item must have every wanted bit; when
// neither selected nor focused is asked for, the very next item is the answer. Other flags are
// ignored.
LRESULT NextItem(const ListViewState& s, WPARAM start, UINT flags)
{
    UINT wanted = flags & (LVNI_SELECTED | LVNI_FOCUSED);
    for (int i = static_cast<int>(start) + 1; i < ItemCount(s); ++i) {
        if ((s.items[static_cast<std::size_t>(i)].state & wanted) == wanted)
            return i;
    }
    return -1;
}

LRESULT ItemRect(HWND hwnd, Window& w, WPARAM index, RECT* rect)
{
    if (!rect || !IsItem(StateOf(w), index))
        return FALSE;
    // On the way in, the rectangle's left field says which part is wanted; the answer then
    // overwrites it. Unlisted parts get the whole row.
    switch (rect->left) {
    case LVIR_ICON: *rect = BoxRect(hwnd, w, index); break;
    case LVIR_LABEL: *rect = LabelRect(hwnd, w, index); break;
    default: *rect = RowRect(hwnd, w, index); break;
    }
    return TRUE;
}

void ToggleCheck(HWND hwnd, Window& w, std::size_t index)
{
    ListViewItem& item = StateOf(w).items[index];
    // Anything other than checked becomes checked, so an item with no state image is checked by
    // its first toggle. The other state bits are kept.
    UINT image = (item.state & LVIS_STATEIMAGEMASK) == kChecked ? kUnchecked : kChecked;
    item.state = (item.state & ~LVIS_STATEIMAGEMASK) | image;
    InvalidateRect(hwnd, nullptr, TRUE);
}

// Selects the row the pen or a key reached: alone, or added or removed with Ctrl, or the
// run from the focused row with Shift.
void SelectByUser(HWND hwnd, Window& w, int index, bool control, bool shift)
{
    ListViewState& s = StateOf(w);
    // In a single-selection list Ctrl and Shift have no effect on what is selected: the row
    // reached is selected alone.
    bool single = (w.style & LVS_SINGLESEL) != 0;
    // A press on no row clears the selection, unless Ctrl or Shift is held, and leaves the focus
    // where it was.
    if (index < 0) {
        if (!control && !shift)
            for (ListViewItem& item : s.items)
                item.state &= ~LVIS_SELECTED;
        InvalidateRect(hwnd, nullptr, TRUE);
        return;
    }
    auto at = static_cast<std::size_t>(index);
    if (control && !single) {
        s.items[at].state ^= LVIS_SELECTED;
    } else if (shift && !single) {
        // The focused row is the fixed end of the run: with focus on 2, Shift on row 5 selects 2
        // to 5, and Shift on row 0 after that selects 0 to 2. With no focus the run is the one
        // row. Rows outside the run are deselected.
        LRESULT anchor = NextItem(s, static_cast<WPARAM>(-1), LVNI_FOCUSED);
        std::size_t from = anchor < 0 ? at : static_cast<std::size_t>(anchor);
        for (std::size_t i = 0; i < s.items.size(); ++i) {
            bool inside = i >= std::min(from, at) && i <= std::max(from, at);
            s.items[i].state = inside ? s.items[i].state | LVIS_SELECTED : s.items[i].state & ~LVIS_SELECTED;
        }
    } else {
        for (ListViewItem& item : s.items)
            item.state &= ~LVIS_SELECTED;
        s.items[at].state |= LVIS_SELECTED;
    }
    // With Shift the focus stays, so that the next Shift click extends from the same row.
    if (!shift)
        SetState(w, at, LVIS_FOCUSED, LVIS_FOCUSED);
    EnsureVisible(hwnd, w, at);
}

void Notify(HWND hwnd, Window& w, UINT code, int item, POINT at)
{
    if (!w.parent)
        return;
    NMITEMACTIVATE record;
    record.hdr.hwndFrom = hwnd;
    record.hdr.idFrom = w.id;
    record.hdr.code = code;
    // The row the pen went down on may have gone while the pen was held.
    const ListViewState& s = StateOf(w);
    // An index no longer in the list is sent as -1, and the item's data is then not filled in.
    record.iItem = item >= 0 && IsItem(s, static_cast<WPARAM>(item)) ? item : -1;
    record.ptAction = at;
    if (record.iItem >= 0)
        record.lParam = s.items[static_cast<std::size_t>(item)].data;
    // The parent handles this before the call returns and may change the list or destroy the
    // window, so a caller must not rely on `w` or an index afterwards. The record lives on this
    // stack for just that long.
    SendMessageW(w.parent, WM_NOTIFY, static_cast<WPARAM>(w.id), reinterpret_cast<LPARAM>(&record));
}

void OnPenDown(HWND hwnd, POINT p)
{
    // Focus comes first because its handlers may destroy the window; the window and its state are
    // looked up after the check.
    SetFocus(hwnd);
    if (!IsWindow(hwnd))
        return;
    Window& w = Get(hwnd);
    ListViewState& s = StateOf(w);
    LVHITTESTINFO hit;
    hit.pt = p;
    HitTest(hwnd, w, &hit);
    s.tracking = true;
    s.downAt = p;
    s.pressedItem = hit.iItem;
    s.pressedOnBox = (hit.flags & LVHT_ONITEMSTATEICON) != 0;
    SetCapture(hwnd);
    // A press on a check box leaves selection and focus alone; its toggle waits for the lift.
    if (!s.pressedOnBox)
        SelectByUser(hwnd, w, hit.iItem, GetKeyState(VK_CONTROL) < 0, GetKeyState(VK_SHIFT) < 0);
}

void OnPenUp(HWND hwnd)
{
    Window& w = Get(hwnd);
    ListViewState& s = StateOf(w);
    // A lift without a press in this list, or after the capture was lost, is no click.
    if (!s.tracking)
        return;
    s.tracking = false;
    if (GetCapture() == hwnd)
        ReleaseCapture();
    DWORD now = GetTickCount();
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFF00 to 0x50 is
    // 0x150, or 336 ms. Time is taken between lifts, distance between presses.
    bool second = s.clicked && now - s.lastClickTick <= kDoubleClickMs &&
                  std::abs(s.downAt.x - s.lastClickAt.x) <= kDoubleClickSlop &&
                  std::abs(s.downAt.y - s.lastClickAt.y) <= kDoubleClickSlop;
    // The second click of a double click does not start the next one.
    s.clicked = !second;
    s.lastClickTick = now;
    s.lastClickAt = s.downAt;
    // Copied out before the parent is told, since its handler may take the window and this state
    // away.
    int item = s.pressedItem;
    bool onBox = s.pressedOnBox;
    POINT at = s.downAt;
    Notify(hwnd, w, second ? NM_DBLCLK : NM_CLICK, item, at);
    // The parent may have changed the list while it heard the click.
    if (!onBox || !IsWindow(hwnd))
        return;
    Window& after = Get(hwnd);
    LVHITTESTINFO hit;
    hit.pt = at;
    HitTest(hwnd, after, &hit);
    // The box is toggled only if the same row still has its box under the point. The flag also
    // rules out a press on no row, where both indexes would be -1.
    if (hit.iItem == item && (hit.flags & LVHT_ONITEMSTATEICON))
        ToggleCheck(hwnd, after, static_cast<std::size_t>(item));
}

void OnKey(HWND hwnd, Window& w, WPARAM key)
{
    ListViewState& s = StateOf(w);
    if (s.items.empty())
        return;
    // -1 when no row has the focus, which the keys below allow for.
    LRESULT focused = NextItem(s, static_cast<WPARAM>(-1), LVNI_FOCUSED);
    int last = ItemCount(s) - 1;
    int page = static_cast<int>(VisibleRows(hwnd, w));
    int target = -1;
    switch (key) {
    case VK_UP: target = focused < 0 ? 0 : std::max(0, static_cast<int>(focused) - 1); break;
    case VK_DOWN: target = focused < 0 ? 0 : std::min(last, static_cast<int>(focused) + 1); break;
    // Without a focus this goes below 0 and is brought up to the first row.
    case VK_PRIOR: target = std::max(0, static_cast<int>(focused) - page); break;
    // No focus counts as row 0. With 30 items and a page of 10, row 25 goes to 29, the last.
    case VK_NEXT: target = std::min(last, static_cast<int>(std::max<LRESULT>(focused, 0)) + page); break;
    case VK_HOME: target = 0; break;
    case VK_END: target = last; break;
    case VK_SPACE:
        // Space changes the check and nothing else; selection, focus and scrolling stay.
        if (HasCheckBoxes(s) && focused >= 0)
            ToggleCheck(hwnd, w, static_cast<std::size_t>(focused));
        return;
    default: return;
    }
    // Called without modifiers, so a key selects its target alone, moves the focus there and
    // scrolls it into view.
    SelectByUser(hwnd, w, target, false, false);
}

void PaintListView(HWND hwnd)
{
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    Window& self = Get(hwnd);
    ListViewState& s = StateOf(self);
    RECT client = ClientRect(self);
    // The whole background is filled here, because WM_ERASEBKGND is answered without painting.
    FillRect(hdc, &client, GetSysColorBrush(COLOR_WINDOW));
    if (s.font)
        SelectObject(hdc, s.font);
    SetBkMode(hdc, TRANSPARENT);
    HBRUSH black = HBRUSH(GetStockObject(BLACK_BRUSH));
    bool enabled = IsEnabled(self);
    int header = HeaderHeight(hwnd, self, s);
    if (header > 0) {
        int left = 0;
        // The header boxes stand side by side, each starting where the one before ends, as RowRect
        // adds up the widths.
        for (const ListViewColumn& column : s.columns) {
            RECT box{left, 0, left + column.width, header};
            FillRect(hdc, &box, GetSysColorBrush(COLOR_BTNFACE));
            FrameRect(hdc, &box, black);
            RECT text{box.left + 3, 0, box.right - 2, header};
            SetTextColor(hdc, GetSysColor(COLOR_BTNTEXT));
            DrawTextW(hdc, column.title.c_str(), static_cast<int>(column.title.size()), &text,
                      DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
            left = box.right;
        }
    }
    bool focusShown = GetFocus() == hwnd;
    // Stops at the first row that starts below the client area, so a long list costs no more than
    // the rows in sight.
    for (std::size_t i = s.top; i < s.items.size(); ++i) {
        RECT row = RowRect(hwnd, self, i);
        if (row.top >= client.bottom)
            break;
        const ListViewItem& item = s.items[i];
        if (HasCheckBoxes(s)) {
            RECT box = BoxRect(hwnd, self, i);
            DrawCheckBox(hdc, box.left, box.top, (item.state & LVIS_STATEIMAGEMASK) == kChecked ? BST_CHECKED : BST_UNCHECKED);
        }
        RECT label = LabelRect(hwnd, self, i);
        // A label wider than the window ends where the scroll bar starts.
        label.right = std::min(label.right, client.right - ScrollBarWidth(s));
        // Without the focus the selection shows only with LVS_SHOWSELALWAYS, and then in the
        // button colour instead of the highlight.
        bool selected = (item.state & LVIS_SELECTED) != 0 && (focusShown || (self.style & LVS_SHOWSELALWAYS));
        if (selected)
            FillRect(hdc, &label, GetSysColorBrush(focusShown ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
        if (focusShown && (item.state & LVIS_FOCUSED))
            FrameRect(hdc, &label, HBRUSH(GetStockObject(GRAY_BRUSH)));
        // Being disabled wins over being selected; the highlight's text colour is used only on the
        // highlight's own background.
        int color = !enabled ? COLOR_GRAYTEXT : selected && focusShown ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT;
        SetTextColor(hdc, GetSysColor(color));
        RECT text{label.left + 2, label.top, label.right - 2, label.bottom};
        // Clipped to the label less its margins, so a long text does not run on into the next
        // column.
        ExtTextOutW(hdc, text.left, text.top + 1, ETO_CLIPPED, &text, item.text.c_str(),
                    static_cast<UINT>(item.text.size()), nullptr);
    }
    // Comes last, as the rows and the header are painted over the same edge pixels.
    if (self.style & WS_BORDER)
        FrameRect(hdc, &client, black);
    EndPaint(hwnd, &ps);
}

void Scroll(HWND hwnd, Window& w, WORD code, WORD thumb)
{
    ListViewState& s = StateOf(w);
    std::size_t page = VisibleRows(hwnd, w);
    std::size_t max = MaxTop(hwnd, w);
    switch (code) {
    // Tested before subtracting, since the top is unsigned and would wrap below 0; paging up does
    // the same.
    case SB_LINEUP: s.top = s.top > 0 ? s.top - 1 : 0; break;
    case SB_LINEDOWN: s.top = std::min(max, s.top + 1); break;
    case SB_PAGEUP: s.top = s.top > page ? s.top - page : 0; break;
    case SB_PAGEDOWN: s.top = std::min(max, s.top + page); break;
    case SB_THUMBTRACK:
    // Dragging and letting go are treated alike, so the rows follow the thumb while it moves.
    case SB_THUMBPOSITION: s.top = std::min<std::size_t>(max, thumb); break;
    case SB_TOP: s.top = 0; break;
    case SB_BOTTOM: s.top = max; break;
    default: return;
    }
    // Also hands the new top to the scroll bar, whose thumb moves only when it is told to.
    Changed(hwnd, w);
}

LRESULT InsertColumn(HWND hwnd, Window& w, WPARAM index, const LVCOLUMNW* column)
{
    ListViewState& s = StateOf(w);
    if (!column)
        return -1;
    ListViewColumn added;
    if ((column->mask & LVCF_TEXT) && column->pszText)
        added.title = column->pszText;
    if (column->mask & LVCF_WIDTH)
        added.width = std::max(column->cx, 0);
    // An index past the last column appends, and so does -1, which is huge as an unsigned number.
    std::size_t at = std::min(static_cast<std::size_t>(index), s.columns.size());
    s.columns.insert(s.columns.begin() + static_cast<std::ptrdiff_t>(at), std::move(added));
    InvalidateRect(hwnd, nullptr, TRUE);
    return static_cast<LRESULT>(at);
}

}  // namespace

// Messages for a window that is no longer found are answered with 0. Handlers that work on one
// item check its index here or in the helper they call, since the helpers that toggle or set state
// index the items directly.
LRESULT ListViewProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window* w = Find(hwnd);
    if (!w)
        return 0;
    ListViewState& s = StateOf(*w);
    switch (message) {
    case WM_PAINT:
        PaintListView(hwnd);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_SETREDRAW:
        s.redrawHeld = wParam == FALSE;
        if (!s.redrawHeld)
            Changed(hwnd, *w);
        return 0;
    case LVM_GETITEMCOUNT:
        return ItemCount(s);
    case LVM_INSERTITEMW:
        return Insert(hwnd, *w, reinterpret_cast<const LVITEMW*>(lParam));
    case LVM_DELETEITEM:
        if (!IsItem(s, wParam))
            return FALSE;
        s.items.erase(s.items.begin() + static_cast<std::ptrdiff_t>(wParam));
        // Brings the top back when the deletion left it past the last full page.
        Changed(hwnd, *w);
        return TRUE;
    case LVM_DELETEALLITEMS:
        s.items.clear();
        s.top = 0;
        Changed(hwnd, *w);
        return TRUE;
    case LVM_GETITEMW:
        return GetItem(s, reinterpret_cast<LVITEMW*>(lParam));
    case LVM_SETITEMW:
        return SetItem(hwnd, *w, reinterpret_cast<const LVITEMW*>(lParam));
    case LVM_GETITEMTEXTW: {
        // One column of text: a later column reads as empty.
        auto* item = reinterpret_cast<LVITEMW*>(lParam);
        if (!IsItem(s, wParam) || !item)
            return 0;
        return CopyText(item->iSubItem == 0 ? s.items[wParam].text : std::u16string(), item);
    }
    case LVM_SETITEMTEXTW: {
        auto* item = reinterpret_cast<const LVITEMW*>(lParam);
        if (!IsItem(s, wParam) || !item || item->iSubItem != 0)
            return FALSE;
        s.items[wParam].text = item->pszText ? item->pszText : u"";
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    }
    case LVM_GETITEMSTATE:
        return IsItem(s, wParam) ? static_cast<LRESULT>(s.items[wParam].state & static_cast<UINT>(lParam)) : 0;
    case LVM_SETITEMSTATE:
        return SetItemState(hwnd, *w, wParam, reinterpret_cast<const LVITEMW*>(lParam));
    case LVM_GETNEXTITEM:
        return NextItem(s, wParam, static_cast<UINT>(lParam));
    case LVM_GETSELECTEDCOUNT:
        return std::count_if(s.items.begin(), s.items.end(),
                             [](const ListViewItem& item) { return (item.state & LVIS_SELECTED) != 0; });
    case LVM_HITTEST: {
        auto* info = reinterpret_cast<LVHITTESTINFO*>(lParam);
        if (!info)
            return -1;
        HitTest(hwnd, *w, info);
        return info->iItem;
    }
    case LVM_GETITEMRECT:
        return ItemRect(hwnd, *w, wParam, reinterpret_cast<RECT*>(lParam));
    case LVM_ENSUREVISIBLE:
        if (!IsItem(s, wParam))
            return FALSE;
        EnsureVisible(hwnd, *w, wParam);
        return TRUE;
    case LVM_GETTOPINDEX:
        return static_cast<LRESULT>(s.top);
    case LVM_GETCOUNTPERPAGE:
        return static_cast<LRESULT>(VisibleRows(hwnd, *w));
    case LVM_INSERTCOLUMNW:
        return InsertColumn(hwnd, *w, wParam, reinterpret_cast<const LVCOLUMNW*>(lParam));
    case LVM_SETCOLUMNWIDTH:
        if (wParam >= s.columns.size())
            return FALSE;
        // The width is the low word read with its sign, so a negative one becomes 0 and not some
        // 65,000 pixels.
        s.columns[wParam].width = std::max(static_cast<int>(static_cast<SHORT>(LOWORD(static_cast<std::uintptr_t>(lParam)))), 0);
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    case LVM_GETCOLUMNWIDTH:
        return wParam < s.columns.size() ? s.columns[wParam].width : 0;
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
        DWORD old = s.exStyle;
        // A mask of 0 replaces the whole style. With boxes on, setting LVS_EX_FULLROWSELECT under
        // its own mask keeps them; with mask 0 it turns them off.
        DWORD mask = wParam ? static_cast<DWORD>(wParam) : 0xFFFFFFFFu;
        s.exStyle = (s.exStyle & ~mask) | (static_cast<DWORD>(lParam) & mask);
        // Items added while there were no boxes get the unchecked image now. Checks already set
        // are kept, also through a time with the boxes turned off.
        if (HasCheckBoxes(s))
            for (ListViewItem& item : s.items)
                if (!(item.state & LVIS_STATEIMAGEMASK))
                    item.state |= kUnchecked;
        InvalidateRect(hwnd, nullptr, TRUE);
        return old;
    }
    case LVM_GETEXTENDEDLISTVIEWSTYLE:
        return s.exStyle;
    case WM_LBUTTONDOWN:
        // A disabled list ignores the press; the lift then finds no tracking and does nothing
        // either.
        if (IsEnabled(*w))
            OnPenDown(hwnd, PointOf(lParam));
        return 0;
    case WM_LBUTTONUP:
        OnPenUp(hwnd);
        return 0;
    case WM_CAPTURECHANGED:
        // Losing the capture calls the click off. OnPenUp has already cleared this when it
        // releases the capture itself.
        s.tracking = false;
        return 0;
    case WM_KEYDOWN:
        OnKey(hwnd, *w, wParam);
        return 0;
    case WM_VSCROLL:
        Scroll(hwnd, *w, LOWORD(wParam), HIWORD(wParam));
        return 0;
    case WM_SIZE:
        Changed(hwnd, *w);
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
        // The colours of the selection, the focus frame and the text depend on focus and enabling,
        // so the rows are painted again.
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_SETFONT:
        s.font = HFONT(static_cast<std::uint32_t>(wParam));
        // Forgets the old measure before Changed runs, which works out the rows and the scroll bar
        // from the new font's height.
        s.lineHeight = 0;
        Changed(hwnd, *w);
        return 0;
    case WM_GETFONT:
        return static_cast<LRESULT>(s.font.id());
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

}  // namespace host::win
