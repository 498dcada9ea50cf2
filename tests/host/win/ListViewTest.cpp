// The report-style list view with check boxes, driven as the installer's selection page
// drives it: items sorted by text with their data, check and selection state, hit tests,
// the clicks the parent hears (and that a check box toggles only after the parent heard
// the click), keys, scrolling, and what it draws.
#include <gtest/gtest.h>

#include "WinTestSupport.h"
#include "host/classlib/CListCtrl.h"
#include "host/display/Display.h"
#include "host/gdi/Surface.h"
#include "host/gdi/WinGdi.h"

namespace {

using host::display::InputKind;

// Runs a sorted check box list through taps, keys and list view messages, and compares its state,
// the clicks its parent hears and the pixels it draws. Input is pushed to the display queue and
// pumped; the list then notifies ParentProc, which records the click in Heard and runs the action
// in OnClick, if one is set. Both are shared by the tests, so the fixture resets them. Time is a
// fake clock that a test must move on itself when two taps are not to count as a double click.
struct HeardClick {
    UINT code;
    int item;
    POINT at;
    std::vector<bool> checksSeen;  // every item's check state as the parent heard the click
};

// The window procedure is a plain function with no fixture to reach, so the record lives in a
// function's static, where ParentProc and the tests both find it. SetUp empties it.
std::vector<HeardClick>& Heard()
{
    static std::vector<HeardClick> heard;
    return heard;
}

// What the parent does on a click, besides recording it.
std::function<void(HWND list, const NMITEMACTIVATE&)>& OnClick()
{
    // Empty unless a test sets it, and ParentProc checks for that before the call, since calling
    // an empty std::function throws.
    static std::function<void(HWND, const NMITEMACTIVATE&)> action;
    return action;
}

LRESULT ParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NOTIFY) {
        const auto& record = *reinterpret_cast<const NMITEMACTIVATE*>(lParam);
        HWND list = record.hdr.hwndFrom;
        EXPECT_EQ(static_cast<UINT_PTR>(record.hdr.idFrom), wParam);  // a packed field: read by value
        HeardClick click{record.hdr.code, record.iItem, record.ptAction, {}};
        // Asked while the list is still waiting for this notification to return, so the answers
        // show the check states at the moment of the click.
        int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
        for (int i = 0; i < count; ++i)
            click.checksSeen.push_back(SendMessageW(list, LVM_GETITEMSTATE, i, LVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(2));
        // Stored before the action runs, so checksSeen holds the states from before the action
        // could change them.
        Heard().push_back(click);
        if (OnClick())
            OnClick()(list, record);
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

constexpr int kListX = 10;
constexpr int kListY = 20;

// Owns the parent window and the list under test. A test calls MakeList and then usually AddItems;
// the helpers below work in the list's client coordinates and item indexes.
class ListViewTest : public WinTest {
protected:
    void SetUp() override
    {
        WinTest::SetUp();
        Heard().clear();
        OnClick() = nullptr;
        // The flag outlives the fixture, which is made anew for each test, so the window class is
        // registered only by the first one.
        static bool registered = false;
        if (!registered) {
            WNDCLASSW wc;
            wc.lpfnWndProc = ParentProc;
            wc.lpszClassName = u"ListParent";
            RegisterClassW(&wc);
            registered = true;
        }
        // The parent is a popup at (0, 0), so kListX and kListY are the list's place on the screen
        // as well as in its parent.
        parent = CreateWindowExW(0, u"ListParent", u"", WS_POPUP | WS_VISIBLE, 0, 0, 240, 320, HWND(), HMENU(),
                                 HINSTANCE(), nullptr);
    }
    void TearDown() override
    {
        // The list goes first, while the parent and whatever the base class tears down are still
        // there.
        list.DestroyWindow();
        OnClick() = nullptr;
        WinTest::TearDown();
    }

    // The selection page's list: report style, no header, sorted, one 150-pixel column.
    void MakeList(int height = 120, DWORD extraStyle = 0)
    {
        // The 150-pixel column leaves part of the 200-pixel width without a row, which the hit
        // test for the right of the column uses.
        HWND hwnd = CreateWindowExW(0, WC_LISTVIEWW, u"",
                                    WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_NOCOLUMNHEADER |
                                        LVS_SORTASCENDING | LVS_SHOWSELALWAYS | extraStyle,
                                    kListX, kListY, 200, height, parent, HMENU(1000u), HINSTANCE(), nullptr);
        ASSERT_TRUE(hwnd);
        list.Attach(hwnd);
        // Check boxes are an extended style, which a list view takes by message after it is made.
        // Set before the first insertion, it gives each later item a box.
        list.SetExtendedStyle(LVS_EX_CHECKBOXES);
        list.InsertColumn(0, u"", LVCFMT_LEFT, 150);
    }
    void AddItems(std::initializer_list<const char16_t*> texts)
    {
        // Every call counts from 10 again in the order the texts are given, so the data tells
        // where an item came from after sorting. Items of two calls can share a number.
        LPARAM data = 10;
        for (const char16_t* text : texts)
            list.InsertItem(LVIF_TEXT | LVIF_PARAM, list.GetItemCount(), text, 0, 0, 0, data++);
        host::win::PumpUntilIdle();
    }
    std::vector<std::u16string> Texts() const
    {
        std::vector<std::u16string> texts;
        for (int i = 0; i < list.GetItemCount(); ++i)
            texts.push_back(list.GetItemText(i, 0).Str());
        return texts;
    }
    std::vector<bool> Checks() const
    {
        std::vector<bool> checks;
        for (int i = 0; i < list.GetItemCount(); ++i)
            checks.push_back(list.GetCheck(i) != FALSE);
        return checks;
    }
    // LVNI_SELECTED searches after the given index, so -1 starts at the first row, and the -1
    // returned at the end stops the loop. The indexes come out ascending.
    std::vector<int> Selected() const
    {
        std::vector<int> selected;
        for (int i = list.GetNextItem(-1, LVNI_SELECTED); i >= 0; i = list.GetNextItem(i, LVNI_SELECTED))
            selected.push_back(i);
        return selected;
    }
    // The middle of an item's check box or label, in the list's client coordinates.
    POINT PointOn(int index, UINT part) const
    {
        RECT r;
        EXPECT_TRUE(list.GetItemRect(index, &r, part));
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    // The display takes screen coordinates, so the list's origin is added: a client point (40, 30)
    // is pushed as (50, 50). The clock does not move here; tests put AdvanceFakeClock between
    // taps.
    void Tap(POINT p)
    {
        host::display::PushInput({InputKind::PenDown, kListX + p.x, kListY + p.y, 0});
        host::display::PushInput({InputKind::PenUp, kListX + p.x, kListY + p.y, 0});
        host::win::PumpUntilIdle();
    }
    // Pushes one event only. A key sent with KeyDown counts as held until its KeyUp, which is how
    // the Ctrl and Shift clicks are made.
    void Key(InputKind kind, int key)
    {
        host::display::PushInput({kind, 0, 0, key});
        host::win::PumpUntilIdle();
    }

    HWND parent;
    CListCtrl list;
};

TEST_F(ListViewTest, ItemsAreSortedByTextWithoutRegardToCaseAndKeepTheirData)
{
    MakeList();
    AddItems({u"Strong's", u"bible", u"Apocrypha", u"KJV", u"apocrypha"});
    EXPECT_EQ(Texts(), (std::vector<std::u16string>{u"Apocrypha", u"apocrypha", u"bible", u"KJV", u"Strong's"}));
    // The texts were given as 10 to 14. Apocrypha (12) stands before apocrypha (14) because texts
    // that differ only in case keep the order they came in.
    const DWORD_PTR data[] = {12, 14, 11, 13, 10};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(list.GetItemData(i), data[i]) << i;
    EXPECT_EQ(Checks(), std::vector<bool>(5, false));  // a check box list starts its items unticked

    // An item may come ticked, and the ticks are read and written per item.
    list.InsertItem(LVIF_TEXT | LVIF_STATE, 0, u"Zebra", INDEXTOSTATEIMAGEMASK(2), LVIS_STATEIMAGEMASK, 0, 0);
    // Zebra was inserted at index 0 but sorts to the end, so index 0 is still Apocrypha. The ticks
    // expected below are this one and the one Zebra brought along to index 5.
    EXPECT_TRUE(list.SetCheck(0));
    EXPECT_TRUE(list.SetCheck(1, FALSE));
    EXPECT_EQ(Checks(), (std::vector<bool>{true, false, false, false, false, true}));
    // Six items end at index 5.
    EXPECT_FALSE(list.SetCheck(6));
    EXPECT_TRUE(list.SetItemData(2, 99));
    EXPECT_EQ(list.GetItemData(2), 99u);
    EXPECT_TRUE(list.DeleteItem(0));
    EXPECT_EQ(list.GetItemCount(), 5);
    EXPECT_TRUE(list.DeleteAllItems());
    EXPECT_EQ(list.GetItemCount(), 0);
    // Clearing the items leaves the columns.
    EXPECT_EQ(list.GetColumnWidth(0), 150);
}

TEST_F(ListViewTest, ItemsGivenInOrderGoLastAndOneOutOfOrderFindsItsPlace)
{
    MakeList();
    // In order, equal texts among them: each goes last, equal texts in the order they came.
    AddItems({u"a", u"B", u"b", u"c"});
    EXPECT_EQ(Texts(), (std::vector<std::u16string>{u"a", u"B", u"b", u"c"}));
    // Out of order: after the texts equal to it, before the greater.
    AddItems({u"b", u"A", u"C"});
    EXPECT_EQ(Texts(), (std::vector<std::u16string>{u"a", u"A", u"B", u"b", u"b", u"c", u"C"}));
    // The first call gave a, B, b, c the data 10 to 13 and the second gave b, A, C 10 to 12. The
    // late b (10) therefore follows B (11) and b (12), and A (11) follows a (10).
    const DWORD_PTR data[] = {10, 11, 11, 12, 10, 13, 12};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(list.GetItemData(i), data[i]) << i;
}

TEST_F(ListViewTest, SelectionAndFocusFollowTheStateCalls)
{
    MakeList();
    AddItems({u"a", u"b", u"c", u"d"});
    list.SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // The mask names the bits to change and the state gives their values. Selecting row 3 adds to
    // the selection, but the focus moves there from row 1.
    list.SetItemState(3, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    EXPECT_EQ(Selected(), (std::vector<int>{1, 3}));
    EXPECT_EQ(list.GetSelectedCount(), 2u);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), 3);  // one item holds the focus
    EXPECT_EQ(list.GetItemState(1, LVIS_SELECTED | LVIS_FOCUSED), LVIS_SELECTED);
    // Index -1 applies the change to every item.
    list.SetItemState(-1, 0, LVIS_SELECTED);
    EXPECT_TRUE(Selected().empty());
}

TEST_F(ListViewTest, ASingleSelectionListKeepsOneSelection)
{
    MakeList(120, LVS_SINGLESEL);
    AddItems({u"a", u"b", u"c"});
    list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    // Without LVS_SINGLESEL this would give two selected rows, as in the test above; here row 0
    // loses its selection to row 2.
    list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(Selected(), (std::vector<int>{2}));
}

TEST_F(ListViewTest, HitTestsTellTheCheckBoxFromTheLabelAndFromNowhere)
{
    MakeList();
    AddItems({u"a", u"b"});
    struct Case {
        const char* what;
        POINT p;
        int item;
        UINT flags;
    };
    RECT row1;
    // Row 1 is the last row, so its bounds give both a height that lies beside a row and one that
    // lies below them all.
    list.GetItemRect(1, &row1, LVIR_BOUNDS);
    const Case cases[] = {
        {"box", PointOn(1, LVIR_ICON), 1, LVHT_ONITEMSTATEICON},
        {"label", PointOn(0, LVIR_LABEL), 0, LVHT_ONITEMLABEL},
        {"right of the column", {170, row1.top + 2}, -1, LVHT_NOWHERE},
        {"below the items", {40, row1.bottom + 5}, -1, LVHT_NOWHERE | LVHT_BELOW},
    };
    for (const Case& c : cases) {
        // Reset for each case, so flags left by the case before cannot pass for this one's.
        UINT flags = 0;
        EXPECT_EQ(list.HitTest(c.p, &flags), c.item) << c.what;
        EXPECT_EQ(flags, c.flags) << c.what;
    }
}

TEST_F(ListViewTest, AClickSelectsTheRowAndTellsTheParent)
{
    MakeList();
    AddItems({u"a", u"b", u"c"});
    Tap(PointOn(1, LVIR_LABEL));
    ASSERT_EQ(Heard().size(), 1u);
    EXPECT_EQ(Heard()[0].code, NM_CLICK);
    EXPECT_EQ(Heard()[0].item, 1);
    EXPECT_EQ(list.HitTest(Heard()[0].at), 1);  // the parent hit-tests the point it is given
    EXPECT_EQ(Selected(), (std::vector<int>{1}));
    EXPECT_EQ(Checks(), (std::vector<bool>{false, false, false}));

    // Empty space below the rows clears the selection and reports no item.
    RECT last;
    list.GetItemRect(2, &last, LVIR_BOUNDS);
    // Keeps the next tap from pairing with the first as a double click.
    host::sys::AdvanceFakeClock(1000);
    Tap(POINT{40, last.bottom + 10});
    ASSERT_EQ(Heard().size(), 2u);
    EXPECT_EQ(Heard()[1].item, -1);
    EXPECT_TRUE(Selected().empty());
}

TEST_F(ListViewTest, ARowRemovedWhileThePenIsDownIsNoLongerReported)
{
    MakeList();
    AddItems({u"a", u"b", u"c"});
    // The last row's check box is used so that the lift could also have toggled something. No row
    // moves up into its place when it is deleted.
    POINT p = PointOn(2, LVIR_ICON);
    host::display::PushInput({InputKind::PenDown, kListX + p.x, kListY + p.y, 0});
    // Pumped before the deletion, so the list has taken the press on row 2 while that row still
    // exists.
    host::win::PumpUntilIdle();
    list.DeleteItem(2);
    host::display::PushInput({InputKind::PenUp, kListX + p.x, kListY + p.y, 0});
    host::win::PumpUntilIdle();
    ASSERT_EQ(Heard().size(), 1u);
    // The click is still told at the lift, but with no item, and neither remaining box is ticked.
    EXPECT_EQ(Heard()[0].item, -1);
    EXPECT_EQ(Checks(), (std::vector<bool>{false, false}));
}

TEST_F(ListViewTest, TwoQuickClicksAreAClickAndADoubleClick)
{
    MakeList();
    AddItems({u"a", u"b"});
    POINT p = PointOn(0, LVIR_LABEL);
    Tap(p);
    // 200 is soon enough to pair two taps. The third tap comes just as soon after the second, yet
    // counts as a single click because the double click has used up the pair; the fourth comes 600
    // after it and is single too.
    host::sys::AdvanceFakeClock(200);
    Tap(p);
    host::sys::AdvanceFakeClock(200);
    Tap(p);  // a third click starts over
    host::sys::AdvanceFakeClock(600);
    Tap(p);  // too late to pair with the third
    std::vector<UINT> codes;
    for (const HeardClick& click : Heard())
        codes.push_back(click.code);
    EXPECT_EQ(codes, (std::vector<UINT>{NM_CLICK, NM_DBLCLK, NM_CLICK, NM_CLICK}));
}

TEST_F(ListViewTest, ACheckBoxTogglesAfterTheParentHeardTheClickAndLeavesTheSelection)
{
    MakeList();
    AddItems({u"a", u"b", u"c"});
    // A selection on another row shows that a tap on a box does not move it.
    list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    Tap(PointOn(2, LVIR_ICON));
    ASSERT_EQ(Heard().size(), 1u);
    UINT flags = 0;
    EXPECT_EQ(list.HitTest(Heard()[0].at, &flags), 2);
    EXPECT_EQ(flags, LVHT_ONITEMSTATEICON);
    // The parent saw the box of row 2 still empty, and it is ticked once the tap is over. Code
    // that reads the check state in its click handler gets the old state.
    EXPECT_EQ(Heard()[0].checksSeen, (std::vector<bool>{false, false, false}));
    EXPECT_EQ(Checks(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(Selected(), (std::vector<int>{0}));
    // Makes the second tap a click of its own, which then takes the tick away again.
    host::sys::AdvanceFakeClock(1000);
    Tap(PointOn(2, LVIR_ICON));
    EXPECT_EQ(Checks(), (std::vector<bool>{false, false, false}));
}

TEST_F(ListViewTest, SelectedRowsFollowTheClickedBoxWhenTheParentSetsThemAsTheSelectionPageDoes)
{
    MakeList();
    AddItems({u"a", u"b", u"c", u"d"});
    list.SetCheck(0, TRUE);
    for (int i : {0, 1, 3})
        list.SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
    // The selection page: the other selected items get the opposite of the clicked one's state.
    OnClick() = [](HWND hwnd, const NMITEMACTIVATE& record) {
        LVHITTESTINFO hit;
        hit.pt = record.ptAction;
        int item = static_cast<int>(SendMessageW(hwnd, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
        // The action works only for a tap on the box of a selected row. A tap on a label or on an
        // unselected row's box leaves the other rows alone.
        if (item < 0 || !(hit.flags & LVHT_ONITEMSTATEICON) || !(SendMessageW(hwnd, LVM_GETITEMSTATE, item, LVIS_SELECTED)))
            return;
        // This is the state before the toggle, as the list changes the clicked box only after this
        // handler returns.
        bool checked = SendMessageW(hwnd, LVM_GETITEMSTATE, item, LVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(2);
        LVITEMW state;
        state.stateMask = LVIS_STATEIMAGEMASK;
        // State image 1 is an empty box and 2 a ticked one. The others get the opposite of the old
        // state, which is what the clicked row will have after its toggle.
        state.state = INDEXTOSTATEIMAGEMASK(checked ? 1 : 2);
        for (int i = -1; (i = static_cast<int>(SendMessageW(hwnd, LVM_GETNEXTITEM, i, LVNI_SELECTED))) >= 0;)
            if (i != item)
                SendMessageW(hwnd, LVM_SETITEMSTATE, i, reinterpret_cast<LPARAM>(&state));
    };
    // Rows 0, 1 and 3 are selected and only 0 is ticked. Box 1 is empty, so the handler ticks 0
    // and 3 and the list then ticks 1; row 2 is not selected and stays empty.
    Tap(PointOn(1, LVIR_ICON));
    EXPECT_EQ(Checks(), (std::vector<bool>{true, true, false, true}));
    host::sys::AdvanceFakeClock(1000);
    // Box 3 is now ticked, so the handler clears 0 and 1 and the list then clears 3.
    Tap(PointOn(3, LVIR_ICON));
    EXPECT_EQ(Checks(), (std::vector<bool>{false, false, false, false}));
}

TEST_F(ListViewTest, ControlAndShiftClicksAddToTheSelection)
{
    MakeList();
    AddItems({u"a", u"b", u"c", u"d", u"e"});
    // A plain click selects row 1 alone. With Ctrl held, the next one adds row 3 to it.
    Tap(PointOn(1, LVIR_LABEL));
    Key(InputKind::KeyDown, VK_CONTROL);
    host::sys::AdvanceFakeClock(1000);
    Tap(PointOn(3, LVIR_LABEL));
    EXPECT_EQ(Selected(), (std::vector<int>{1, 3}));
    host::sys::AdvanceFakeClock(1000);
    Tap(PointOn(1, LVIR_LABEL));  // Ctrl on a selected row takes it out, and focuses it
    EXPECT_EQ(Selected(), (std::vector<int>{3}));
    Key(InputKind::KeyUp, VK_CONTROL);
    // Ctrl is let go first, so that the next tap is a Shift click alone.
    Key(InputKind::KeyDown, VK_SHIFT);
    host::sys::AdvanceFakeClock(1000);
    Tap(PointOn(4, LVIR_LABEL));  // from the focused row to this one
    Key(InputKind::KeyUp, VK_SHIFT);
    // The range starts at row 1, which had the focus though it was no longer selected, and runs to
    // the tapped row 4.
    EXPECT_EQ(Selected(), (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(ListViewTest, ArrowsMoveTheSelectionAndSpaceTicksTheFocusedRow)
{
    MakeList();
    AddItems({u"a", u"b", u"c"});
    Tap(PointOn(0, LVIR_LABEL));
    Key(InputKind::KeyDown, VK_DOWN);
    Key(InputKind::KeyDown, VK_DOWN);
    // The selection goes from 0 to 1 to 2, and the third press finds no row below and stays on 2.
    Key(InputKind::KeyDown, VK_DOWN);
    EXPECT_EQ(Selected(), (std::vector<int>{2}));
    // The arrows moved the focus along with the selection, so the tick goes to row 2 and not to
    // the row tapped first.
    Key(InputKind::KeyDown, VK_SPACE);
    EXPECT_EQ(Checks(), (std::vector<bool>{false, false, true}));
    Key(InputKind::KeyDown, VK_HOME);
    EXPECT_EQ(Selected(), (std::vector<int>{0}));
}

TEST_F(ListViewTest, ALongListScrollsAndHitTestsFollowTheScroll)
{
    MakeList(80);
    for (int i = 0; i < 30; ++i) {
        std::u16string text = u"item ";
        // Gives labels of equal length: item A0 for 0, item C5 for 25. Their sorted order is the
        // order of i, so a row's index is also its number.
        text += static_cast<char16_t>(u'A' + i / 10);
        text += static_cast<char16_t>(u'0' + i % 10);
        list.InsertItem(i, text.c_str());
    }
    host::win::PumpUntilIdle();
    int page = static_cast<int>(list.SendMessage(LVM_GETCOUNTPERPAGE));
    // The sums below need a list that shows more than one row but not all 30.
    ASSERT_GT(page, 1);
    ASSERT_LT(page, 30);
    EXPECT_TRUE(list.EnsureVisible(25, FALSE));
    int top = static_cast<int>(list.SendMessage(LVM_GETTOPINDEX));
    // The list scrolls just far enough to make row 25 the last whole one: 25 - page + 1. With 5
    // rows to a page the top row is 21.
    EXPECT_EQ(top, 26 - page);
    EXPECT_EQ(list.HitTest(PointOn(top, LVIR_LABEL)), top);
    RECT first;
    list.GetItemRect(top, &first, LVIR_BOUNDS);
    // Row rectangles move with the scrolling, and without a header the top row starts at 0.
    EXPECT_EQ(first.top, 0);
    list.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0));
    // The last page ends with row 29, so with 5 rows to a page its top is 25, and the page up
    // below goes to 20.
    EXPECT_EQ(list.SendMessage(LVM_GETTOPINDEX), 30 - page);
    list.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_PAGEUP, 0));
    EXPECT_EQ(list.SendMessage(LVM_GETTOPINDEX), 30 - 2 * page);
    // The scroll bar at the right edge takes the pen, not the rows under it.
    RECT client;
    list.GetClientRect(&client);
    EXPECT_EQ(list.HitTest(POINT{client.right - 3, 5}), -1);
}

TEST_F(ListViewTest, AFillWithRedrawHeldLaysOutTheScrollBarWhenRedrawIsLetGo)
{
    MakeList(80);
    // Looked up anew at each use, since the bar is a child window that may not exist until the
    // list needs one.
    auto scrollBar = [this] { return GetWindow(list.m_hWnd, GW_CHILD); };
    list.SendMessage(WM_SETREDRAW, FALSE);
    for (int i = 0; i < 30; ++i) {
        std::u16string text = u"item ";
        text += static_cast<char16_t>(u'A' + i / 10);
        text += static_cast<char16_t>(u'0' + i % 10);
        LVITEMW item{};
        item.mask = LVIF_TEXT | LVIF_STATE;
        item.iItem = i;
        item.pszText = text.data();
        item.stateMask = LVIS_STATEIMAGEMASK;
        // Rows 0, 3, 6 and so on come ticked.
        item.state = INDEXTOSTATEIMAGEMASK(i % 3 == 0 ? 2 : 1);
        list.SendMessage(LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
    EXPECT_EQ(list.GetItemCount(), 30);
    // While redraw is held the bar may be missing or hidden; either will do.
    EXPECT_FALSE(scrollBar() && IsWindowVisible(scrollBar()));
    list.SendMessage(WM_SETREDRAW, TRUE);
    host::win::PumpUntilIdle();
    ASSERT_TRUE(scrollBar());
    EXPECT_TRUE(IsWindowVisible(scrollBar()));
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    ASSERT_TRUE(GetScrollInfo(scrollBar(), SB_CTL, &info));
    // The range counts rows from 0, so 30 items end at 29, and the page is the number of whole
    // rows in view.
    EXPECT_EQ(info.nMax, 29);
    EXPECT_EQ(static_cast<int>(info.nPage), static_cast<int>(list.SendMessage(LVM_GETCOUNTPERPAGE)));
    EXPECT_EQ(info.nPos, 0);
    // The check state given with each item is kept, as one set afterwards would be.
    std::vector<bool> expected;
    for (int i = 0; i < 30; ++i)
        expected.push_back(i % 3 == 0);
    EXPECT_EQ(Checks(), expected);
}

// Reads the headless screen at a point in the list's client coordinates, so the window must have
// been pumped to paint first.
std::uint32_t Pixel(int x, int y) { return host::gdi::Screen().At(kListX + x, kListY + y); }
// A COLORREF has red in its low byte, while the screen's pixels have it above green and blue. Pure
// red, 0x0000FF as a COLORREF, becomes 0xFF0000.
std::uint32_t PixelOf(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }

TEST_F(ListViewTest, RowsShowTheirBoxTickAndSelection)
{
    MakeList();
    AddItems({u"alpha", u"beta"});
    list.SetCheck(0, TRUE);
    list.SetFocus();
    // Row 0 is ticked and not selected, row 1 selected and not ticked, so each look is checked
    // apart from the other.
    list.SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    host::win::PumpUntilIdle();
    POINT box0 = PointOn(0, LVIR_ICON);
    POINT box1 = PointOn(1, LVIR_ICON);
    EXPECT_EQ(Pixel(box0.x, box0.y), 0u) << "the tick";
    EXPECT_EQ(Pixel(box1.x, box1.y), PixelOf(GetSysColor(COLOR_WINDOW))) << "an empty box";
    RECT box;
    list.GetItemRect(1, &box, LVIR_ICON);
    EXPECT_EQ(Pixel(box.left, box.top), 0u) << "the box's frame";
    RECT label;
    list.GetItemRect(1, &label, LVIR_LABEL);
    // Near the right end of the label, well past the short text, so the background is read and not
    // a letter.
    EXPECT_EQ(Pixel(label.right - 5, box1.y), PixelOf(GetSysColor(COLOR_HIGHLIGHT))) << "the selection";
    RECT label0;
    list.GetItemRect(0, &label0, LVIR_LABEL);
    // Counts pixels that differ from the background in the first 30 columns of the label. A low
    // bound is enough to show that text was drawn without tying the test to the font's shapes.
    int inked = 0;
    for (int x = label0.left; x < label0.left + 30; ++x)
        for (int y = label0.top; y < label0.bottom; ++y)
            inked += Pixel(x, y) != PixelOf(GetSysColor(COLOR_WINDOW));
    EXPECT_GT(inked, 10) << "the text";
}

TEST_F(ListViewTest, AHeaderTakesTheTopOfTheListWhenItIsShown)
{
    // Made here and not by MakeList, which passes LVS_NOCOLUMNHEADER. This list has no check boxes
    // or sorting either.
    HWND hwnd = CreateWindowExW(0, WC_LISTVIEWW, u"", WS_CHILD | WS_VISIBLE | LVS_REPORT, kListX, kListY, 200, 100,
                                parent, HMENU(1001u), HINSTANCE(), nullptr);
    list.Attach(hwnd);
    list.InsertColumn(0, u"Name", LVCFMT_LEFT, 150);
    list.InsertItem(0, u"a");
    host::win::PumpUntilIdle();
    RECT row;
    list.GetItemRect(0, &row, LVIR_BOUNDS);
    EXPECT_GT(row.top, 0);
    // Half the first row's top lies in the middle of the header, which belongs to no item.
    EXPECT_EQ(list.HitTest(POINT{20, row.top / 2}), -1);
    EXPECT_EQ(list.HitTest(POINT{20, (row.top + row.bottom) / 2}), 0);
    EXPECT_EQ(Pixel(1, 1), PixelOf(GetSysColor(COLOR_BTNFACE)));
}

}  // namespace

namespace {

// TRUE for WM_INITDIALOG leaves the first focus to the dialog; FALSE for the rest hands each
// message to the default handling.
INT_PTR PageProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

TEST_F(ListViewTest, ADialogResourceMakesTheControlsByTheirClassNames)
{
    HWND page = CreateDialogParamW(HINSTANCE(), MAKEINTRESOURCEW(200), parent, PageProc, 0);
    ASSERT_TRUE(page);
    HWND listView = GetDlgItem(page, 1000);
    ASSERT_TRUE(listView);
    DWORD style = static_cast<DWORD>(GetWindowLongW(listView, GWL_STYLE));
    // Compares only the list view's own style bits, so window styles such as WS_CHILD in the
    // resource do not matter.
    EXPECT_EQ(style & (LVS_TYPEMASK | LVS_NOCOLUMNHEADER | LVS_SORTASCENDING | LVS_SHOWSELALWAYS),
              LVS_REPORT | LVS_NOCOLUMNHEADER | LVS_SORTASCENDING | LVS_SHOWSELALWAYS);
    // The first value is the mask of bits to change, the second their new state.
    SendMessageW(listView, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_CHECKBOXES, LVS_EX_CHECKBOXES);
    LVITEMW item;
    item.mask = LVIF_TEXT;
    item.pszText = const_cast<LPWSTR>(u"b");
    SendMessageW(listView, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    item.pszText = const_cast<LPWSTR>(u"a");
    // The message returns the index the item ended up at: a goes before b whatever place was asked
    // for.
    EXPECT_EQ(SendMessageW(listView, LVM_INSERTITEMW, 1, reinterpret_cast<LPARAM>(&item)), 0);  // sorted first
    HWND bar = GetDlgItem(page, 1001);
    ASSERT_TRUE(bar);
    SendMessageW(bar, PBM_SETRANGE32, 0, 100);
    SendMessageW(bar, PBM_SETPOS, 42, 0);
    // The bar, too, is made from the class name in the resource; a position read back shows that
    // its own window procedure answers.
    EXPECT_EQ(SendMessageW(bar, PBM_GETPOS, 0, 0), 42);
    DestroyWindow(page);
}

}  // namespace
