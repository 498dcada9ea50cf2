/*
 * Builds small trees of recorder windows and checks how the window manager orders them, finds the
 * one under a point, routes pen and key input, maps coordinates and destroys them. Input is pushed
 * into the headless display and reaches a window only when the message loop is pumped. Where a
 * test changes focus, enabling or lifetime between two inputs, it pumps first, so that the earlier
 * input is delivered under the old state. The record is cleared after set-up wherever creation or
 * focus messages could blur the counts.
 */
#include "WinTestSupport.h"

#include "host/display/headless/HeadlessBackend.h"

namespace {

class WindowTreeTest : public WinTest {};

// Walks from the first child through its next siblings, which lists the children from the top of
// the z-order to the bottom.
std::vector<HWND> Children(HWND parent)
{
    std::vector<HWND> out;
    for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        out.push_back(c);
    return out;
}

}  // namespace

TEST_F(WindowTreeTest, NewChildrenGoUnderTheirSiblingsAndCanBeMovedToTheBottom)
{
    HWND top = MakeRecorder(0, 0, 100, 100);
    HWND a = MakeRecorder(0, 0, 10, 10, top, 1);
    HWND b = MakeRecorder(0, 0, 10, 10, top, 2);
    HWND c = MakeRecorder(0, 0, 10, 10, top, 3);
    EXPECT_EQ(Children(top), (std::vector<HWND>{a, b, c}));
    // The two flags make the call ignore the zero position and size, so only the order changes: a
    // goes from first to last.
    SetWindowPos(a, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(Children(top), (std::vector<HWND>{b, c, a}));
    EXPECT_EQ(GetDlgItem(top, 3), c);
    EXPECT_EQ(GetDlgCtrlID(c), 3);
}

TEST_F(WindowTreeTest, ChildrenAtAnyDepthAreChildrenAndAnOwnedPopupIsNot)
{
    HWND top = MakeRecorder(0, 0, 100, 100);
    HWND child = MakeRecorder(0, 0, 50, 50, top, 1);
    HWND grandchild = MakeRecorder(0, 0, 10, 10, child, 2);
    // WS_POPUP makes top the owner of this window and not its parent, although it is passed in the
    // same argument.
    HWND owned = CreateWindowExW(0, u"STATIC", u"", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, top, HMENU(), HINSTANCE(), nullptr);
    ASSERT_TRUE(owned);
    ASSERT_EQ(GetParent(owned), top);  // the owner, as GetParent gives it for a popup
    EXPECT_TRUE(IsChild(top, child));
    EXPECT_TRUE(IsChild(top, grandchild));
    EXPECT_TRUE(IsChild(child, grandchild));
    EXPECT_FALSE(IsChild(top, owned));
    EXPECT_FALSE(IsChild(top, top));
    EXPECT_FALSE(IsChild(grandchild, child));
}

TEST_F(WindowTreeTest, HitTestingTakesTheTopmostVisibleEnabledChild)
{
    HWND top = MakeRecorder(0, 0, 100, 100);
    HWND upper = MakeRecorder(10, 10, 50, 50, top, 1);
    HWND lower = MakeRecorder(0, 0, 100, 100, top, 2);
    HWND hidden = MakeRecorder(0, 0, 100, 100, top, 3, 0);
    HWND nested = MakeRecorder(5, 5, 10, 10, upper, 4);
    // Raised above its siblings, the hidden window covers every point inside top, so it would win
    // each hit there if visibility were not checked. Its extra style of 0 leaves out WS_VISIBLE.
    SetWindowPos(hidden, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    struct Case {
        POINT p;
        HWND expected;
    } cases[] = {
        {{20, 20}, nested},  // upper's own child, in upper's coordinates (5..15)
        {{40, 40}, upper},
        {{80, 80}, lower},
        {{150, 10}, HWND()},
    };
    // upper was created before lower and so lies above it. nested covers 15 to 25 on the screen,
    // 10 for upper plus 5 of its own, which takes in (20, 20). The point at x = 150 is outside top
    // and hits nothing.
    for (const Case& c : cases)
        EXPECT_EQ(WindowFromPoint(c.p), c.expected) << c.p.x << "," << c.p.y;
    EnableWindow(upper, FALSE);
    EXPECT_EQ(WindowFromPoint(POINT{40, 40}), lower) << "a disabled control lets what lies under it have the pen";
}

TEST_F(WindowTreeTest, OneTapGivesOneDownAndOneUpToTheWindowThatWasHit)
{
    HWND top = MakeRecorder(0, 0, 100, 100);
    HWND child = MakeRecorder(10, 10, 20, 20, top, 1);
    host::win::PumpUntilIdle();
    Recorded().clear();
    // Down on the child, a move and the up outside it: the pen stays with the child.
    host::display::PushInput({host::display::InputKind::PenDown, 15, 15, 0});
    host::display::PushInput({host::display::InputKind::PenMove, 60, 60, 0});
    host::display::PushInput({host::display::InputKind::PenUp, 70, 70, 0});
    // A lower bound, because the loop may handle other messages besides the three pen events.
    EXPECT_GE(host::win::PumpUntilIdle(), 3);
    ASSERT_EQ(RecordedOf(WM_LBUTTONDOWN).size(), 1u);
    ASSERT_EQ(RecordedOf(WM_LBUTTONUP).size(), 1u);
    EXPECT_EQ(RecordedOf(WM_LBUTTONDOWN)[0].hwnd, child);
    // Relative to the child, whose left edge is at 10: 15 - 10 = 5. The up outside it is measured
    // the same way, 70 - 10 = 60.
    EXPECT_EQ(GET_X_LPARAM(RecordedOf(WM_LBUTTONDOWN)[0].lParam), 5);
    EXPECT_EQ(RecordedOf(WM_MOUSEMOVE, child).size(), 1u);
    EXPECT_EQ(RecordedOf(WM_LBUTTONUP)[0].hwnd, child);
    EXPECT_EQ(GET_X_LPARAM(RecordedOf(WM_LBUTTONUP)[0].lParam), 60);
    EXPECT_EQ(GetAsyncKeyState(VK_LBUTTON), 0);
}

TEST_F(WindowTreeTest, AWindowUnderAModalOneTakesNoPenButOneThatNeverActivatesDoes)
{
    using host::display::InputKind;
    HWND top = MakeRecorder(0, 0, 100, 100);
    HWND child = MakeRecorder(10, 10, 20, 20, top, 1);
    HWND shellButton = MakeRecorder(60, 60, 20, 20, top, 2);
    SetWindowLongW(shellButton, GWL_EXSTYLE, WS_EX_NOACTIVATE);
    host::win::PumpUntilIdle();
    Recorded().clear();
    // A stroke begun on the child before a box disabled its window ends with no move or up there.
    host::display::PushInput({InputKind::PenDown, 15, 15, 0});
    // The down has to be delivered while top is still enabled; left in the queue, it would be
    // hit-tested after the box had disabled the window.
    host::win::PumpUntilIdle();
    EnableWindow(top, FALSE);
    host::display::PushInput({InputKind::PenMove, 16, 16, 0});
    host::display::PushInput({InputKind::PenUp, 16, 16, 0});
    // A whole tap on the child under the box, then one on the window that never activates.
    host::display::ScriptTap(15, 15);
    host::display::ScriptTap(65, 65);
    host::win::PumpUntilIdle();
    EXPECT_EQ(RecordedOf(WM_LBUTTONDOWN, child).size(), 1u) << "the down before the box only";
    EXPECT_TRUE(RecordedOf(WM_MOUSEMOVE, child).empty());
    EXPECT_TRUE(RecordedOf(WM_LBUTTONUP, child).empty());
    EXPECT_EQ(RecordedOf(WM_LBUTTONDOWN, shellButton).size(), 1u);
    EXPECT_EQ(RecordedOf(WM_LBUTTONUP, shellButton).size(), 1u);
    // The child got no up, yet the button must not stay pressed in the key state.
    EXPECT_EQ(GetAsyncKeyState(VK_LBUTTON), 0);
}

TEST_F(WindowTreeTest, KeysGoToTheFocusWindowAndTranslateIntoCharacters)
{
    HWND top = MakeRecorder(0, 0, 100, 100);
    HWND child = MakeRecorder(0, 0, 10, 10, top, 1);
    SetFocus(child);
    // Drops what creation and the focus change sent, so that only the key's messages are counted.
    Recorded().clear();
    host::display::ScriptKey('A');
    host::win::PumpUntilIdle();
    ASSERT_EQ(RecordedOf(WM_KEYDOWN, child).size(), 1u);
    EXPECT_EQ(RecordedOf(WM_KEYDOWN, child)[0].wParam, WPARAM('A'));
    ASSERT_EQ(RecordedOf(WM_CHAR, child).size(), 1u);
    // The key code is the capital letter, but with no Shift held the character is the small one.
    EXPECT_EQ(RecordedOf(WM_CHAR, child)[0].wParam, WPARAM('a'));
    EXPECT_EQ(RecordedOf(WM_KEYUP, child).size(), 1u);
}

TEST_F(WindowTreeTest, AKeyReleasedAfterItsWindowWentIsNoKeyOfTheWindowThatFollows)
{
    using host::display::InputKind;
    HWND box = MakeRecorder(0, 0, 100, 100);
    HWND next = MakeRecorder(0, 0, 100, 100);
    HWND nextChild = MakeRecorder(0, 0, 10, 10, next, 1);
    SetFocus(box);
    Recorded().clear();
    // Enter pressed in the box closes it; the form that opens then has the focus at the release.
    host::display::PushInput({InputKind::KeyDown, 0, 0, VK_RETURN});
    // Delivers the press while box still has the focus, which ties the key to box before it is
    // destroyed.
    host::win::PumpUntilIdle();
    DestroyWindow(box);
    SetFocus(nextChild);
    host::display::PushInput({InputKind::KeyUp, 0, 0, VK_RETURN});
    // A whole key in the new window is its own.
    host::display::ScriptKey(VK_SPACE);
    host::win::PumpUntilIdle();
    EXPECT_EQ(RecordedOf(WM_KEYDOWN, box).size(), 1u);
    // One release, not two: the one for Enter is dropped because its press went to box.
    ASSERT_EQ(RecordedOf(WM_KEYUP, nextChild).size(), 1u);
    EXPECT_EQ(RecordedOf(WM_KEYUP, nextChild)[0].wParam, WPARAM(VK_SPACE));
}

TEST_F(WindowTreeTest, CoordinatesMapBetweenWindowsAndTheScreen)
{
    HWND top = MakeRecorder(20, 30, 100, 100);
    HWND child = MakeRecorder(5, 6, 10, 10, top, 1);
    POINT p{1, 2};
    // Adds the offsets of both windows: 1 + 5 + 20 = 26 and 2 + 6 + 30 = 38. Mapping back into top
    // takes off only its own 20 and 30, leaving 6 and 8.
    ClientToScreen(child, &p);
    EXPECT_EQ(p.x, 26);
    EXPECT_EQ(p.y, 38);
    MapWindowPoints(HWND(), top, &p, 1);
    EXPECT_EQ(p.x, 6);
    EXPECT_EQ(p.y, 8);
    RECT r;
    GetWindowRect(child, &r);
    EXPECT_EQ(r.left, 25);
    GetClientRect(child, &r);
    EXPECT_EQ(r.right, 10);
    MoveWindow(child, 0, 0, 30, 40, FALSE);
    // The record was not cleared after creation, so the last WM_SIZE is the one to look at. Its
    // low word is the new width.
    ASSERT_FALSE(RecordedOf(WM_SIZE, child).empty());
    EXPECT_EQ(LOWORD(RecordedOf(WM_SIZE, child).back().lParam), 30);
}

TEST_F(WindowTreeTest, DestroyingAParentDestroysItsChildrenParentFirst)
{
    HWND top = MakeRecorder(0, 0, 100, 100);
    HWND child = MakeRecorder(0, 0, 10, 10, top, 1);
    Recorded().clear();
    DestroyWindow(top);
    // With no window given, the messages of both windows come back in the order they arrived.
    auto destroys = RecordedOf(WM_DESTROY);
    ASSERT_EQ(destroys.size(), 2u);
    EXPECT_EQ(destroys[0].hwnd, top);
    EXPECT_EQ(destroys[1].hwnd, child);
    EXPECT_FALSE(IsWindow(child));
}
