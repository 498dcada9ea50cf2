// Popup menu tracking driven by scripted taps: picks, dismissals, the owner's
// notifications and owner-drawn items, the placement and the message filter.
#include <algorithm>
#include <vector>

#include "WinTestSupport.h"
#include "host/display/headless/HeadlessBackend.h"
#include "host/gdi/WinGdi.h"
#include "host/win/MenuTesting.h"
#include "host/win/Menus.h"
#include "host/win/PopupMenu.h"

namespace {

// The size of one owner-drawn row. Its address is handed to the menu as item data, so a row has to
// outlive the menu that refers to it.
struct OwnerDrawRow {
    UINT width;
    UINT height;
};

// Copies of the structures OwnerProc received, kept because the originals belong to the sender.
// The measured ones are copied after the size is filled in.
std::vector<MEASUREITEMSTRUCT> g_measured;
std::vector<DRAWITEMSTRUCT> g_drawn;

// An owner that records what it is told and measures owner-drawn rows from their data.
LRESULT OwnerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Recorded().push_back(RecordedMessage{hwnd, message, wParam, lParam});
    if (message == WM_MEASUREITEM) {
        auto* m = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        // The item data is cast without a check, so an owner-drawn item shown for a window of this
        // class must carry the address of an OwnerDrawRow.
        const auto* row = reinterpret_cast<const OwnerDrawRow*>(m->itemData);
        m->itemWidth = row->width;
        m->itemHeight = row->height;
        g_measured.push_back(*m);
        return TRUE;
    }
    if (message == WM_DRAWITEM) {
        g_drawn.push_back(*reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

class PopupMenuTest : public WinTest {
protected:
    void SetUp() override
    {
        WinTest::SetUp();
        // SetUp runs for every test but the window class lasts for the process, so it is
        // registered the first time and then reused.
        static bool registered = false;
        if (!registered) {
            WNDCLASSW wc;
            wc.lpfnWndProc = OwnerProc;
            wc.lpszClassName = u"MenuOwner";
            RegisterClassW(&wc);
            registered = true;
        }
        // The owner fills the 240 x 320 area, so a tap that the menu failed to take would land on
        // it and be recorded.
        owner = CreateWindowExW(0, u"MenuOwner", u"", WS_POPUP | WS_VISIBLE, 0, 0, 240, 320, HWND(), HMENU(),
                                HINSTANCE(), nullptr);
        SetActiveWindow(owner);
        menu = CreatePopupMenu();
        // Rows count from 0 and include the separator: 0 is command 101, 1 the separator, 2 the
        // grayed 102 and 3 command 103.
        AppendMenuW(menu, MF_STRING, 101, u"&One");
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenuW(menu, MF_STRING | MF_GRAYED, 102, u"Two");
        AppendMenuW(menu, MF_STRING, 103, u"Three");
        g_measured.clear();
        g_drawn.clear();
    }
    void TearDown() override
    {
        // The hook may hold a pointer to this fixture and the filter may feed a test's own list,
        // so both are taken off before the next test shows a menu.
        host::win::SetPopupMenuHook({});
        host::win::SetMessageFilter(nullptr);
        DestroyMenu(menu);
        WinTest::TearDown();
    }

    static POINT Centre(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

    // Taps, once the popup is up, the rows given (-1: a point outside the popup).
    void TapRowsWhenShown(std::vector<int> rows)
    {
        // The hook runs later, inside the tracking call, when this function has long returned;
        // rows is therefore captured by value.
        host::win::SetPopupMenuHook([this, rows](HWND, HMENU shown) {
            for (int row : rows) {
                RECT r;
                if (row < 0) {
                    // The tests that use this helper open the popup at (20, 40), so a point at y 5
                    // lies above it.
                    host::display::ScriptTap(230, 5);
                } else {
                    ASSERT_TRUE(GetMenuItemRect(owner, shown, static_cast<UINT>(row), &r));
                    POINT p = Centre(r);
                    host::display::ScriptTap(p.x, p.y);
                }
            }
        });
    }

    HWND owner;
    HMENU menu;
};

TEST_F(PopupMenuTest, TapsPickEnabledItemsAndATapOutsideDismisses)
{
    struct Case {
        const char* what;
        std::vector<int> rows;
        BOOL expected;
    };
    // For {1, 2, 3} the first two taps leave the popup open and the third picks 103. For {-1, 0}
    // the first tap ends the tracking with 0, and the tap on row 0 must not count as a pick.
    const Case cases[] = {
        {"first item", {0}, 101},
        {"last item", {3}, 103},
        {"a separator and a grayed item take no pick", {1, 2, 3}, 103},
        {"outside", {-1}, 0},
        {"outside before an item", {-1, 0}, 0},
    };
    for (const Case& c : cases) {
        Recorded().clear();
        TapRowsWhenShown(c.rows);
        EXPECT_EQ(TrackPopupMenuEx(menu, TPM_RETURNCMD, 20, 40, owner, nullptr), c.expected) << c.what;
        EXPECT_EQ(RecordedOf(WM_INITMENUPOPUP, owner).size(), 1u) << c.what;
        EXPECT_EQ(RecordedOf(WM_INITMENUPOPUP, owner)[0].wParam, static_cast<WPARAM>(menu.id()));
        // Taps left over after a dismissal, as in the last case, would otherwise reach the owner
        // in the next pump and fail the WM_LBUTTONDOWN check.
        host::display::ClearInput();
        host::win::PumpUntilIdle();
        EXPECT_TRUE(RecordedOf(WM_COMMAND, owner).empty()) << "returned, not posted";
        EXPECT_TRUE(RecordedOf(WM_LBUTTONDOWN, owner).empty()) << "the menu takes the taps";
    }
    EXPECT_EQ(GetActiveWindow(), owner) << "the menu never takes the activation";
    EXPECT_EQ(GetCapture(), HWND());
}

TEST_F(PopupMenuTest, WithoutReturnCommandThePickIsPostedToTheOwner)
{
    TapRowsWhenShown({3});
    // Without TPM_RETURNCMD the result reports success and not the command, so it is true for the
    // dismissal further down as well.
    EXPECT_TRUE(TrackPopupMenu(menu, TPM_LEFTALIGN, 20, 40, 0, owner, nullptr));
    // The pick is waiting in the queue as a posted WM_COMMAND, and this pump delivers it to the
    // owner.
    ASSERT_GE(host::win::PumpUntilIdle(), 0);
    auto commands = RecordedOf(WM_COMMAND, owner);
    ASSERT_EQ(commands.size(), 1u);
    // A zero high word and a zero lParam mark a command that comes from a menu, not from a control
    // or an accelerator.
    EXPECT_EQ(commands[0].wParam, MAKEWPARAM(103, 0));
    EXPECT_EQ(commands[0].lParam, 0);

    Recorded().clear();
    TapRowsWhenShown({-1});
    EXPECT_TRUE(TrackPopupMenu(menu, 0, 20, 40, 0, owner, nullptr));
    host::win::PumpUntilIdle();
    EXPECT_TRUE(RecordedOf(WM_COMMAND, owner).empty());
}

TEST_F(PopupMenuTest, OwnerDrawnRowsAreMeasuredAndDrawnByTheOwnerAboveTheBottomPoint)
{
    HMENU popup = CreatePopupMenu();
    // With MF_OWNERDRAW the text argument is plain item data, so the address of a row travels
    // through it and comes back as itemData.
    static const OwnerDrawRow rows[] = {{9, 7}, {9, 16}};
    AppendMenuW(popup, MF_OWNERDRAW, 200, reinterpret_cast<LPCWSTR>(&rows[0]));
    AppendMenuW(popup, MF_OWNERDRAW, 201, reinterpret_cast<LPCWSTR>(&rows[1]));
    // Filled in by the hook through its reference capture; the hook runs within TrackPopupMenuEx
    // below, while this local still exists.
    RECT second{};
    host::win::SetPopupMenuHook([&](HWND shown, HMENU m) {
        RECT first;
        ASSERT_TRUE(GetMenuItemRect(owner, m, 0, &first));
        ASSERT_TRUE(GetMenuItemRect(owner, m, 1, &second));
        // The heights must be what the owner answered, 7 and 16, with no padding added and no gap
        // between the rows.
        EXPECT_EQ(first.bottom - first.top, 7);
        EXPECT_EQ(second.bottom - second.top, 16);
        EXPECT_EQ(second.top, first.bottom);
        RECT window;
        GetWindowRect(shown, &window);
        EXPECT_EQ(window.bottom, 200) << "bottom-aligned: the popup ends at y";
        EXPECT_EQ(window.left, 50);
        // Paints the popup at once, so that both rows have been drawn before the scripted tap
        // closes it.
        UpdateWindow(shown);
        POINT p = Centre(second);
        host::display::ScriptTap(p.x, p.y);
    });
    EXPECT_EQ(TrackPopupMenuEx(popup, TPM_BOTTOMALIGN | TPM_RETURNCMD, 50, 200, owner, nullptr), 201);
    ASSERT_EQ(g_measured.size(), 2u);
    EXPECT_EQ(g_measured[0].CtlType, ODT_MENU);
    EXPECT_EQ(g_measured[1].itemID, 201u);
    EXPECT_EQ(static_cast<ULONG_PTR>(g_measured[1].itemData), reinterpret_cast<ULONG_PTR>(&rows[1]));
    // Measuring is expected exactly once a row, but rows may be redrawn, for example when one is
    // highlighted, so this is a lower bound. The first pass goes from top to bottom, which puts
    // row 201 at index 1.
    ASSERT_GE(g_drawn.size(), 2u);
    const DRAWITEMSTRUCT& drawn = g_drawn[1];
    EXPECT_EQ(drawn.CtlType, ODT_MENU);
    EXPECT_EQ(drawn.itemID, 201u);
    // For a menu, hwndItem carries the menu handle in place of a window.
    EXPECT_EQ(drawn.hwndItem, HWND(popup));
    EXPECT_EQ(static_cast<ULONG_PTR>(drawn.itemData), reinterpret_cast<ULONG_PTR>(&rows[1]));
    EXPECT_EQ(drawn.rcItem.bottom - drawn.rcItem.top, 16);
    EXPECT_TRUE(drawn.hDC);
    DestroyMenu(popup);
}

TEST_F(PopupMenuTest, EscapeDismissesAndOtherMessagesPassTheFilter)
{
    // Static, so that the filter lambda can reach it without a capture; it keeps its contents for
    // the life of the process and is cleared before use.
    static std::vector<UINT> filtered;
    filtered.clear();
    host::win::SetMessageFilter([](MSG* msg) {
        filtered.push_back(msg->message);
        // False lets the message go on to be dispatched, which the last check of this test relies
        // on.
        return false;
    });
    host::win::SetPopupMenuHook([this](HWND, HMENU) {
        PostMessageW(owner, WM_APP + 1, 0, 0);
        host::display::ScriptKey(VK_ESCAPE);
    });
    EXPECT_EQ(TrackPopupMenuEx(menu, TPM_RETURNCMD, 20, 40, owner, nullptr), 0);
    EXPECT_NE(std::find(filtered.begin(), filtered.end(), WM_APP + 1), filtered.end());
    EXPECT_EQ(std::find(filtered.begin(), filtered.end(), WM_KEYDOWN), filtered.end()) << "keys belong to the menu";
    // No pump follows the tracking call, so the menu's own loop must have dispatched the owner's
    // message.
    EXPECT_EQ(RecordedOf(WM_APP + 1, owner).size(), 1u) << "dispatched after the filter";
}

TEST_F(PopupMenuTest, BadArgumentsAndEmptyMenusShowNothing)
{
    HMENU empty = CreatePopupMenu();
    // No hook is set in this test, so nothing would tap a popup that did appear; the calls have to
    // return by themselves. They try a menu without items, an unknown menu and an unknown owner.
    EXPECT_FALSE(TrackPopupMenuEx(empty, TPM_RETURNCMD, 0, 0, owner, nullptr));
    EXPECT_FALSE(TrackPopupMenuEx(HMENU(77u), TPM_RETURNCMD, 0, 0, owner, nullptr));
    EXPECT_FALSE(TrackPopupMenuEx(menu, TPM_RETURNCMD, 0, 0, HWND(999u), nullptr));
    RECT r;
    // Item rectangles exist only while the popup is up, which is why the other tests ask for them
    // inside the hook.
    EXPECT_FALSE(GetMenuItemRect(owner, menu, 0, &r)) << "not shown";
    DestroyMenu(empty);
}

}  // namespace
