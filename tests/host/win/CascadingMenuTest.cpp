// Submenus of a tracked popup menu: opened beside their row by the pen or the arrow keys,
// picked at any depth, closed when another row of their parent is taken, and turned to the
// left at the screen's edge.
#include <algorithm>
#include <utility>
#include <vector>

#include "WinTestSupport.h"
#include "host/display/headless/HeadlessBackend.h"
#include "host/win/MenuTesting.h"
#include "host/win/Menus.h"
#include "host/win/PopupMenu.h"

namespace {

// For each menu, the rows to tap once it is shown.
using Taps = std::vector<std::pair<HMENU, std::vector<UINT>>>;

// Tracks a root menu whose second row opens more, whose own second row opens deeper; the third row
// of root is greyed. TrackPopupMenuEx returns only once the tracking has ended, so the input has
// to be queued from inside it: the popup hook runs as a menu comes up, notes the menu and its
// window in shown, and scripts taps on rows that can be measured by then.
class CascadingMenuTest : public WinTest {
protected:
    void SetUp() override
    {
        WinTest::SetUp();
        owner = MakeRecorder(0, 0, 240, 320);
        // The hundreds of a command id tell which menu was picked from: 1 for root, 2 for more, 3
        // for deeper, 4 for greyed. Submenus are built before the menu that names them, since its
        // row needs their handle.
        deeper = CreatePopupMenu();
        AppendMenuW(deeper, MF_STRING, 301, u"Z");
        more = CreatePopupMenu();
        AppendMenuW(more, MF_STRING, 201, u"Deep A");
        AppendMenuW(more, MF_POPUP, static_cast<UINT_PTR>(deeper.id()), u"Deeper");
        greyed = CreatePopupMenu();
        AppendMenuW(greyed, MF_STRING, 401, u"Never");
        root = CreatePopupMenu();
        AppendMenuW(root, MF_STRING, 101, u"One");
        AppendMenuW(root, MF_POPUP, static_cast<UINT_PTR>(more.id()), u"More");
        AppendMenuW(root, MF_POPUP | MF_GRAYED, static_cast<UINT_PTR>(greyed.id()), u"Greyed");
    }
    void TearDown() override
    {
        // The hooks hold this fixture or locals of a test by reference, so none may stay in place
        // after the test.
        host::win::SetPopupMenuHook({});
        // DestroyMenu takes submenus along, so more, deeper and greyed need no call of their own.
        DestroyMenu(root);
        WinTest::TearDown();
    }

    // Taps, as each menu comes up, the rows the script gives for it, in turn.
    void Script(Taps taps)
    {
        shown.clear();
        // The script is captured by copy because the hook runs after Script has returned.
        host::win::SetPopupMenuHook([this, taps](HWND popup, HMENU menu) {
            RECT window;
            GetWindowRect(popup, &window);
            shown.push_back(Shown{menu, window});
            auto it = std::find_if(taps.begin(), taps.end(), [&](const auto& t) { return t.first == menu; });
            if (it == taps.end())
                return;
            // All taps for a menu are queued at its one showing. With {1, 0} for root, the tap on
            // row 0 is already waiting when row 1 opens its submenu, and so lands while that
            // submenu is up.
            for (UINT row : it->second) {
                RECT r;
                ASSERT_TRUE(GetMenuItemRect(owner, menu, row, &r));
                host::display::ScriptTap((r.left + r.right) / 2, (r.top + r.bottom) / 2);
            }
        });
    }

    struct Shown {
        HMENU menu;
        RECT window;
    };
    std::vector<Shown> shown;
    HWND owner;
    HMENU root, more, deeper, greyed;
};

}  // namespace

TEST_F(CascadingMenuTest, ASubmenuOpensBesideItsRowAndItsItemsArePicked)
{
    RECT moreRow{};
    host::win::SetPopupMenuHook([&](HWND popup, HMENU menu) {
        RECT window;
        GetWindowRect(popup, &window);
        shown.push_back(Shown{menu, window});
        RECT r;
        if (menu == root) {
            ASSERT_TRUE(GetMenuItemRect(owner, root, 1, &moreRow));
            host::display::ScriptTap(moreRow.left + 5, moreRow.top + 5);
        } else if (menu == more) {
            ASSERT_TRUE(GetMenuItemRect(owner, more, 0, &r));
            host::display::ScriptTap(r.left + 5, r.top + 5);
        }
    });
    EXPECT_EQ(TrackPopupMenuEx(root, TPM_RETURNCMD, 20, 40, owner, nullptr), 201);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].menu, more);
    EXPECT_EQ(shown[1].window.left, shown[0].window.right) << "to the right of its menu";
    EXPECT_EQ(shown[1].window.top + 1, moreRow.top) << "level with its row";
    // The owner hears of each menu before it is used: the first message is for root, the second
    // for more, with the row's position in root in the low word.
    auto inits = RecordedOf(WM_INITMENUPOPUP, owner);
    ASSERT_EQ(inits.size(), 2u);
    EXPECT_EQ(inits[1].wParam, static_cast<WPARAM>(more.id()));
    EXPECT_EQ(LOWORD(static_cast<std::uintptr_t>(inits[1].lParam)), 1) << "the position of its row";
}

TEST_F(CascadingMenuTest, PicksAtEveryDepthAndRowsThatOpenNothing)
{
    struct Case {
        const char* name;
        Taps taps;
        BOOL picked;
        std::size_t menusShown;
    };
    // Two levels down, row 1 of root opens more, row 1 of more opens deeper, and its row 0 is 301,
    // with three menus shown. In the last case the tap on greyed row 2 must not end the tracking
    // either, or the tap on row 0 that follows could not pick 101.
    const Case cases[] = {
        {"two levels down", {{root, {1}}, {more, {1}}, {deeper, {0}}}, 301, 3},
        {"another row of the parent closes the submenu", {{root, {1, 0}}}, 101, 2},
        {"a greyed submenu row opens nothing", {{root, {2, 0}}}, 101, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Script(c.taps);
        EXPECT_EQ(TrackPopupMenuEx(root, TPM_RETURNCMD, 20, 40, owner, nullptr), c.picked);
        EXPECT_EQ(shown.size(), c.menusShown);
        // Input that a case leaves unused would otherwise be played into the menu of the next one.
        host::display::ClearInput();
    }
}

TEST_F(CascadingMenuTest, AtTheScreensRightEdgeTheSubmenuOpensOnTheLeft)
{
    Script({{root, {1}}, {more, {0}}});
    // With TPM_RIGHTALIGN the x given is the menu's right edge, so root ends at 240, the width of
    // the screen, and nothing is left beside it on the right.
    EXPECT_EQ(TrackPopupMenuEx(root, TPM_RETURNCMD | TPM_RIGHTALIGN, 240, 40, owner, nullptr), 201);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].window.right, shown[0].window.left);
}

TEST_F(CascadingMenuTest, ArrowKeysOpenAndCloseSubmenus)
{
    struct Case {
        const char* name;
        std::vector<int> keys;
        BOOL picked;
    };
    // The first VK_DOWN selects row 0 and the second row 1. VK_RIGHT opens the submenu with its
    // first row selected, so VK_RETURN picks 201 at once. After VK_LEFT the selection is back on
    // row 1 of root, and VK_UP moves it to 101. A dismissed menu returns 0.
    const Case cases[] = {
        {"down to the submenu row, right into it, enter", {VK_DOWN, VK_DOWN, VK_RIGHT, VK_RETURN}, 201},
        {"left closes the submenu again", {VK_DOWN, VK_DOWN, VK_RIGHT, VK_LEFT, VK_UP, VK_RETURN}, 101},
        {"escape dismisses every level", {VK_DOWN, VK_DOWN, VK_RIGHT, VK_ESCAPE}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool scripted = false;
        host::win::SetPopupMenuHook([&](HWND, HMENU) {
            // The hook runs again when the keys open the submenu; queuing them a second time there
            // would spoil the sequence.
            if (scripted)
                return;
            scripted = true;
            for (int key : c.keys)
                host::display::ScriptKey(key);
        });
        EXPECT_EQ(TrackPopupMenuEx(root, TPM_RETURNCMD, 20, 40, owner, nullptr), c.picked);
        host::display::ClearInput();
    }
}

TEST_F(CascadingMenuTest, ASubmenuWithRoomOnNeitherSideCoversLittleAndTheOpeningTapPicksNothing)
{
    // Menus almost as wide as the screen: the submenu stands against the edge with more room
    // beside its parent, over the pen that opened it; that pen's lift picks nothing, the
    // next tap does.
    HMENU wideSub = CreatePopupMenu();
    AppendMenuW(wideSub, MF_STRING, 501, u"A row of its submenu, wide too");
    HMENU wide = CreatePopupMenu();
    AppendMenuW(wide, MF_POPUP, static_cast<UINT_PTR>(wideSub.id()), u"A row of a menu, rather wide");
    int openings = 0;
    RECT opener{};
    host::win::SetPopupMenuHook([&](HWND popup, HMENU menu) {
        RECT window;
        GetWindowRect(popup, &window);
        shown.push_back(Shown{menu, window});
        RECT r;
        ASSERT_TRUE(GetMenuItemRect(owner, menu, 0, &r));
        if (menu == wide) {
            opener = r;
            // The tap lies 150 pixels into the row, where the submenu will come to stand, so the
            // lift of the pen falls on the submenu's row.
            host::display::ScriptTap(r.left + 150, r.top + 5);
        } else if (++openings == 1) {
            host::display::ScriptTap(r.left + 5, r.top + 5);
        }
    });
    EXPECT_EQ(TrackPopupMenuEx(wide, TPM_RETURNCMD, 10, 40, owner, nullptr), 501);
    ASSERT_EQ(shown.size(), 2u);
    const LONG width = shown[1].window.right - shown[1].window.left;
    EXPECT_GT(shown[0].window.right + width, 240) << "no room on the right";
    EXPECT_EQ(shown[1].window.right, 240) << "against the right edge, the roomier side";
    EXPECT_GT(shown[1].window.left, opener.left + 5) << "the parent's left part stays in view";
    EXPECT_EQ(openings, 1) << "the submenu stayed open after the opening tap's lift";
    DestroyMenu(wide);
}

TEST_F(CascadingMenuTest, ASubmenuTallerThanTheRowsBelowItsRowKeepsAboveThePointAMenuOpensUpwardFrom)
{
    // A menu bar's menu opens upward from the bar's top; a submenu of its last row that is too
    // tall for the rows below that row rises until it ends there, not over the bar. A menu
    // opened downward keeps the whole screen.
    HMENU tall = CreatePopupMenu();
    // Ten rows with ids 601 to 610, so row 9 is the last one and picks 610.
    for (UINT id = 601; id < 611; ++id)
        AppendMenuW(tall, MF_STRING, id, u"A row");
    HMENU bar = CreatePopupMenu();
    AppendMenuW(bar, MF_STRING, 101, u"One");
    AppendMenuW(bar, MF_POPUP, static_cast<UINT_PTR>(tall.id()), u"Tall");
    struct Case {
        const char* name;
        UINT flags;
        int y;
        LONG bottom;  // of the submenu
    };
    // With TPM_BOTTOMALIGN, y is where the menu ends, and its submenu may reach down to there but
    // not past the screen: 294 stays 294, while 400 is held to 320. Without the flag, y is the
    // menu's top and sets no lower limit, so the submenu may reach 320.
    const Case cases[] = {
        {"opened upward from the bar's top", TPM_BOTTOMALIGN, 294, 294},
        {"opened upward from below the screen", TPM_BOTTOMALIGN, 400, 320},
        {"opened downward", 0, 240, 320},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Script({{bar, {1}}, {tall, {9}}});
        EXPECT_EQ(TrackPopupMenuEx(bar, TPM_RETURNCMD | c.flags, 20, c.y, owner, nullptr), 610);
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_EQ(shown[1].window.bottom, c.bottom);
        EXPECT_LT(shown[1].window.top, shown[0].window.top) << "it had to rise above its row";
        host::display::ClearInput();
    }
    DestroyMenu(bar);
}
