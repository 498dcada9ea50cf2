/*
 * Checks which window is active, which has the focus and which stands on top as windows are shown,
 * tapped, hidden, disabled and destroyed. The tests build recorder windows, act on them by window
 * calls or pen taps, and read the outcome from the window queries and the recorded messages. A tap
 * takes effect when the messages are pumped. Where a test counts messages after its setup, it
 * clears the record first, since creating the windows already causes activations.
 */
#include "WinTestSupport.h"

#include "host/display/headless/HeadlessBackend.h"
#include "host/win/PeerWindows.h"

namespace {

class FocusTest : public WinTest {};

WORD ActivationState(const RecordedMessage& m) { return LOWORD(m.wParam); }

}  // namespace

TEST_F(FocusTest, ShowingATopLevelWindowActivatesItAndClosingItActivatesTheNext)
{
    HWND first = MakeRecorder(0, 0, 100, 100);
    HWND second = MakeRecorder(0, 0, 100, 100);
    EXPECT_EQ(GetActiveWindow(), second);
    EXPECT_EQ(GetFocus(), second);
    auto activations = RecordedOf(WM_ACTIVATE, first);
    // One message came when the first window was shown and one when the second took its place.
    ASSERT_EQ(activations.size(), 2u);
    EXPECT_EQ(ActivationState(activations[0]), WA_ACTIVE);
    EXPECT_EQ(ActivationState(activations[1]), WA_INACTIVE);
    DestroyWindow(second);
    EXPECT_EQ(GetActiveWindow(), first);
    EXPECT_EQ(GetWindow(first, GW_HWNDFIRST), first) << "it is on top again";
}

TEST_F(FocusTest, ATapOnAnInactiveWindowActivatesItByClick)
{
    HWND back = MakeRecorder(0, 0, 100, 100);
    HWND front = MakeRecorder(0, 0, 50, 50);
    EXPECT_EQ(GetActiveWindow(), front);
    Recorded().clear();
    // The point lies inside the back window's 100 pixels but outside the front window's 50, so the
    // back window is the one hit.
    host::display::ScriptTap(80, 80);
    host::win::PumpUntilIdle();
    EXPECT_EQ(GetActiveWindow(), back);
    auto activations = RecordedOf(WM_ACTIVATE, back);
    ASSERT_EQ(activations.size(), 1u);
    EXPECT_EQ(ActivationState(activations[0]), WA_CLICKACTIVE);
}

TEST_F(FocusTest, FocusChangesAreAnnouncedToBothWindows)
{
    HWND top = MakeRecorder(0, 0, 100, 100);
    HWND a = MakeRecorder(0, 0, 10, 10, top, 1);
    HWND b = MakeRecorder(0, 0, 10, 10, top, 2);
    SetFocus(a);
    Recorded().clear();
    // SetFocus returns the window that had the focus before.
    EXPECT_EQ(SetFocus(b), a);
    ASSERT_EQ(RecordedOf(WM_KILLFOCUS, a).size(), 1u);
    ASSERT_EQ(RecordedOf(WM_SETFOCUS, b).size(), 1u);
    ShowWindow(b, SW_HIDE);
    EXPECT_EQ(GetFocus(), top) << "hiding the focus window hands the focus to its parent";
}

TEST_F(FocusTest, AModalWindowKeepsThePenFromTheDisabledOwner)
{
    HWND owner = MakeRecorder(0, 0, 240, 320);
    HWND popup = MakeRecorder(50, 50, 50, 50);
    EnableWindow(owner, FALSE);
    host::win::PumpUntilIdle();
    Recorded().clear();
    // The popup covers 50 to 100 both ways, so this point is on the disabled owner alone.
    host::display::ScriptTap(10, 10);
    host::win::PumpUntilIdle();
    EXPECT_TRUE(RecordedOf(WM_LBUTTONDOWN).empty());
    EXPECT_EQ(GetActiveWindow(), popup);
}

// A form a modal box has disabled may still ask for the focus for one of its controls while the
// box runs: the control takes none, and the box stays active above its owner.
TEST_F(FocusTest, AControlOfADisabledOwnerTakesNoFocusFromTheModalBox)
{
    HWND owner = MakeRecorder(0, 0, 240, 320);
    HWND field = MakeRecorder(0, 0, 100, 20, owner, 1);
    HWND box = MakeRecorder(50, 50, 100, 100);
    EnableWindow(owner, FALSE);
    ASSERT_EQ(GetActiveWindow(), box);
    // The refusal shows as a null handle, and neither the activation nor the order of the windows
    // may move with it.
    EXPECT_EQ(SetFocus(field), HWND());
    EXPECT_EQ(GetActiveWindow(), box);
    EXPECT_EQ(GetWindow(box, GW_HWNDFIRST), box) << "the box stays on top";
    EXPECT_NE(GetFocus(), field);
    // The owner is enabled before the box goes, so that it can take the activation again and its
    // control can take the focus.
    EnableWindow(owner, TRUE);
    DestroyWindow(box);
    SetFocus(field);
    EXPECT_EQ(GetFocus(), field) << "once the box is gone the control takes the focus";
}

TEST_F(FocusTest, APeerBringsAProgramForwardWithTheFormItsHiddenMainWindowOwns)
{
    HWND main = MakeRecorder(0, 0, 240, 320, HWND(), 0, 0);
    // The form is a WS_POPUP window, so `main` is its owner and not its parent.
    HWND form = CreateWindowExW(0, u"STATIC", u"Form", WS_POPUP | WS_VISIBLE, 0, 26, 240, 294, main, HMENU(), HINSTANCE(),
                                nullptr);
    HWND other = MakeRecorder(0, 0, 100, 100);
    ASSERT_EQ(GetActiveWindow(), other);
    // The call is given the main window, but the visible form it owns is what must become active.
    ASSERT_TRUE(host::win::BringForwardForPeer(main));
    EXPECT_EQ(GetActiveWindow(), form);
    EXPECT_EQ(GetWindow(form, GW_HWNDFIRST), form) << "the form stands above the other program's window";
}
