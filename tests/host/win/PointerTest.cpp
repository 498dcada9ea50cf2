// The pen over windows: a text that reports clicks tells its parent of a tap that ends on
// it, and the window under the pen, or the nearest parent that answers, sets the cursor. The
// wheel turns the window under the pointer.
#include "WinTestSupport.h"

#include "host/display/Display.h"

namespace {

class PointerTest : public WinTest {
protected:
    // Pumps after every event, so the windows have handled it by the time this returns and the
    // caller can check the records at once.
    static void Pen(host::display::InputKind kind, int x, int y)
    {
        host::display::PushInput({kind, x, y, 0});
        host::win::PumpUntilIdle(1000);
    }
    // A WM_COMMAND from a control carries the control's id in the low word of wParam and the
    // notification code in the high word, so both are compared.
    static std::vector<RecordedMessage> Clicks(HWND parent, UINT id)
    {
        std::vector<RecordedMessage> clicks;
        for (const RecordedMessage& m : RecordedOf(WM_COMMAND, parent))
            if (LOWORD(m.wParam) == id && HIWORD(m.wParam) == STN_CLICKED)
                clicks.push_back(m);
        return clicks;
    }
};

TEST_F(PointerTest, ATextThatReportsClicksTellsItsParentOfATapThatEndsOnIt)
{
    using host::display::InputKind;
    HWND parent = MakeRecorder(0, 0, 240, 320);
    // This text covers y 10 to 30 and the plain one below it y 50 to 70; they differ in SS_NOTIFY,
    // which is what makes a static control report clicks.
    CreateWindowExW(0, u"STATIC", u"link", WS_CHILD | WS_VISIBLE | SS_NOTIFY, 10, 10, 100, 20, parent, HMENU(5),
                    HINSTANCE(), nullptr);
    CreateWindowExW(0, u"STATIC", u"text", WS_CHILD | WS_VISIBLE, 10, 50, 100, 20, parent, HMENU(6), HINSTANCE(),
                    nullptr);
    Pen(InputKind::PenDown, 20, 20);
    Pen(InputKind::PenUp, 20, 20);
    EXPECT_EQ(Clicks(parent, 5).size(), 1u);
    Pen(InputKind::PenDown, 20, 20);
    // At y 100 the pen is below both texts, so the release falls on the parent. The records are
    // not cleared, so a count still at 1 means no new click.
    Pen(InputKind::PenMove, 20, 100);
    Pen(InputKind::PenUp, 20, 100);
    EXPECT_EQ(Clicks(parent, 5).size(), 1u) << "let go elsewhere: no click";
    Pen(InputKind::PenDown, 20, 60);
    Pen(InputKind::PenUp, 20, 60);
    EXPECT_TRUE(Clicks(parent, 6).empty()) << "a plain text reports nothing";
}

TEST_F(PointerTest, TheParentOfTheWindowUnderThePenIsAskedForTheCursor)
{
    using host::display::InputKind;
    HWND parent = MakeRecorder(0, 0, 240, 320);
    HWND child = MakeRecorder(10, 10, 50, 50, parent, 7);
    EXPECT_EQ(GetCursor(), LoadCursorW(HINSTANCE(), IDC_ARROW));
    Pen(InputKind::PenDown, 20, 20);
    std::vector<RecordedMessage> asked = RecordedOf(WM_SETCURSOR);
    ASSERT_EQ(asked.size(), 2u) << "the child, then its parent through the default processing";
    EXPECT_EQ(asked[0].hwnd, child);
    EXPECT_EQ(asked[1].hwnd, parent);
    EXPECT_EQ(HWND(static_cast<std::uint32_t>(asked[1].wParam)), child) << "the parent learns which window";
    // The low word of lParam is the hit-test result and the high word the mouse message that led
    // to the question.
    EXPECT_EQ(LOWORD(static_cast<std::uintptr_t>(asked[1].lParam)), HTCLIENT);
    EXPECT_EQ(HIWORD(static_cast<std::uintptr_t>(asked[1].lParam)), WM_LBUTTONDOWN);
    Pen(InputKind::PenUp, 20, 20);
    EXPECT_EQ(RecordedOf(WM_SETCURSOR).size(), 2u) << "not asked when the pen is let go";
    // With the capture set, pen input goes straight to the capturing window, so the count stays at
    // the 2 of the first tap.
    SetCapture(parent);
    Pen(InputKind::PenDown, 20, 20);
    EXPECT_EQ(RecordedOf(WM_SETCURSOR).size(), 2u) << "not asked while a window holds the pen";
    ReleaseCapture();

    // SetCursor hands back the cursor it replaces; the arrow here shows that the questions above
    // left the cursor as it was.
    HCURSOR previous = SetCursor(LoadCursorW(HINSTANCE(), IDC_HAND));
    EXPECT_EQ(previous, LoadCursorW(HINSTANCE(), IDC_ARROW));
    EXPECT_EQ(GetCursor(), LoadCursorW(HINSTANCE(), IDC_HAND));
    EXPECT_FALSE(LoadCursorW(HINSTANCE(), MAKEINTRESOURCEW(1))) << "no such cursor";
}

TEST_F(PointerTest, TheWheelGoesToTheWindowUnderThePointerUnlessAModalOneStands)
{
    using host::display::InputKind;
    HWND parent = MakeRecorder(0, 0, 240, 320);
    HWND child = MakeRecorder(10, 10, 50, 50, parent, 7);
    // The focus is put on the parent so that a wheel message sent to the focus window would be
    // told apart from one sent to the window under the pointer.
    SetFocus(parent);
    host::display::PushInput({InputKind::Wheel, 20, 30, -240});
    host::win::PumpUntilIdle(1000);
    std::vector<RecordedMessage> turned = RecordedOf(WM_MOUSEWHEEL);
    ASSERT_EQ(turned.size(), 1u);
    EXPECT_EQ(turned[0].hwnd, child) << "not the focus";
    // HIWORD is unsigned: -240 arrives as 65296, and the cast to SHORT turns it back into two
    // notches of -120.
    EXPECT_EQ(static_cast<SHORT>(HIWORD(turned[0].wParam)), -2 * WHEEL_DELTA);
    // The child starts at (10, 10), so client coordinates would read (10, 20) here.
    EXPECT_EQ(LOWORD(static_cast<std::uintptr_t>(turned[0].lParam)), 20) << "the point is the screen's";
    EXPECT_EQ(HIWORD(static_cast<std::uintptr_t>(turned[0].lParam)), 30);
    // Only the parent is disabled. The pointer is still over the child, so the wheel has to be
    // held back because of a disabled ancestor.
    EnableWindow(parent, FALSE);  // as a modal box does to the window it stands over
    host::display::PushInput({InputKind::Wheel, 20, 30, 120});
    host::win::PumpUntilIdle(1000);
    EXPECT_EQ(RecordedOf(WM_MOUSEWHEEL).size(), 1u);
}

}  // namespace
