// The input panel that a window's preference raises and lowers: its state and rectangle, its
// window, and the settings change every top-level window hears.
#include "WinTestSupport.h"
#include "host/display/headless/HeadlessBackend.h"
#include "host/gdi/Surface.h"
#include "host/shell/Shell.h"
#include "host/win/controls/CommandBar.h"

namespace {

// Drives the input panel through SHSipPreference, through the menu bar's button and by taps, and
// then compares three views of it: what SipGetInfo reports, where the panel's window stands, and
// which messages the recorder windows received. The screen is 240 by 320, and most forms start at
// row 26 and reach the foot. The panel's state does not belong to a test's windows, so TearDown
// lowers it before the base class cleans up.
class InputPanelTest : public WinTest {
protected:
    void TearDown() override
    {
        host::shell::SetInputPanelForTesting(false);
        WinTest::TearDown();
    }
};

// cbSize has to be filled in before the call, since it tells SipGetInfo which structure it was
// given.
SIPINFO PanelInfo()
{
    SIPINFO info;
    info.cbSize = sizeof info;
    EXPECT_TRUE(SipGetInfo(&info));
    return info;
}

// Counts since the last Recorded().clear(). Filtering on SPI_SETSIPINFO keeps other settings
// changes out of the number.
int PanelNotices(HWND hwnd)
{
    int n = 0;
    for (const RecordedMessage& m : RecordedOf(WM_SETTINGCHANGE, hwnd))
        n += m.wParam == SPI_SETSIPINFO;
    return n;
}

}  // namespace

TEST_F(InputPanelTest, UpAndDownChangeThePanelAndTellEveryTopLevelWindowOnce)
{
    HWND form = MakeRecorder(0, 26, 240, 294);
    HWND other = MakeRecorder(0, 26, 100, 100);
    // The parent makes this a child window, the one of the three that must not be told.
    HWND child = MakeRecorder(0, 0, 50, 20, form, 7);
    // Remembered before the panel goes up, to compare with afterwards.
    HWND active = GetActiveWindow();

    ASSERT_TRUE(SHSipPreference(form, SIP_UP));
    SIPINFO up = PanelInfo();
    EXPECT_TRUE(up.fdwFlags & SIPF_ON);
    // Above the menu bar's place at the foot of the screen.
    EXPECT_EQ(up.rcSipRect.bottom, 320 - kCommandBarHeight);
    EXPECT_EQ(up.rcSipRect.top, up.rcSipRect.bottom - kInputPanelHeight);
    EXPECT_EQ(up.rcSipRect.right, 240);
    // The visible desktop ends where the panel begins, so the menu bar's strip below the panel is
    // not part of it.
    EXPECT_EQ(up.rcVisibleDesktop.bottom, up.rcSipRect.top);
    HWND panel = host::shell::InputPanelWindow();
    ASSERT_TRUE(IsWindowVisible(panel));
    RECT shown;
    GetWindowRect(panel, &shown);
    EXPECT_EQ(shown.top, up.rcSipRect.top);
    EXPECT_EQ(shown.bottom, up.rcSipRect.bottom);
    EXPECT_EQ(GetActiveWindow(), active) << "the panel never takes the activation";
    EXPECT_EQ(PanelNotices(form), 1);
    EXPECT_EQ(PanelNotices(other), 1);
    EXPECT_EQ(PanelNotices(child), 0) << "only top-level windows hear of it";

    Recorded().clear();
    // The panel is already up, so a request from a second window changes nothing, and neither does
    // SIP_UNCHANGED.
    EXPECT_TRUE(SHSipPreference(other, SIP_UP));
    EXPECT_TRUE(SHSipPreference(form, SIP_UNCHANGED));
    EXPECT_EQ(PanelNotices(form), 0) << "no change, no notice";

    // The form lowers the panel although the other window was the last to ask for it; requests are
    // not counted per window.
    EXPECT_TRUE(SHSipPreference(form, SIP_FORCEDOWN));
    SIPINFO down = PanelInfo();
    EXPECT_FALSE(down.fdwFlags & SIPF_ON);
    EXPECT_EQ(down.rcVisibleDesktop.bottom, 320);
    EXPECT_FALSE(IsWindowVisible(panel));
    EXPECT_EQ(PanelNotices(form), 1);
    EXPECT_EQ(PanelNotices(other), 1);
}

TEST_F(InputPanelTest, TheRaisedPanelCoversTheRowsAboveTheMenuBarAndTakesThePen)
{
    HWND form = MakeRecorder(0, 26, 240, 294);
    ASSERT_TRUE(SHSipPreference(form, SIP_UP));
    // Paints the panel at once, because the pixel is read before any messages are pumped.
    UpdateWindow(host::shell::InputPanelWindow());
    // Half the panel's height above its lower edge, which itself stands one command bar above the
    // foot of the screen.
    const int middle = 320 - kCommandBarHeight - kInputPanelHeight / 2;
    EXPECT_NE(host::gdi::Screen().At(120, middle), 0xFFFFFFu) << "keys are drawn";
    Recorded().clear();
    host::display::ScriptTap(120, middle);
    host::win::PumpUntilIdle();
    EXPECT_TRUE(RecordedOf(WM_LBUTTONDOWN, form).empty()) << "a tap on the panel is not the form's";
    // Row 310 is below the panel, in the strip left for a menu bar. This form has none, so the tap
    // reaches the form itself.
    host::display::ScriptTap(120, 310);
    host::win::PumpUntilIdle();
    EXPECT_EQ(RecordedOf(WM_LBUTTONDOWN, form).size(), 1u) << "the foot of the screen stays the form's";
}

TEST_F(InputPanelTest, AMissingWindowOrAnUnknownStateIsRefused)
{
    HWND form = MakeRecorder(0, 26, 240, 294);
    EXPECT_FALSE(SHSipPreference(HWND(), SIP_UP));
    // The cast makes a state outside those the other tests use. It must be refused without raising
    // the panel or sending a notice.
    EXPECT_FALSE(SHSipPreference(form, static_cast<SIPSTATE>(9)));
    EXPECT_FALSE(PanelInfo().fdwFlags & SIPF_ON);
    EXPECT_EQ(PanelNotices(form), 0);
}

TEST_F(InputPanelTest, AWindowWithoutAMenuBarGetsTheShellsWithItsKeyboardButtonAndOneWithABarKeepsIt)
{
    HWND form = MakeRecorder(0, 26, 240, 294);
    HWND bar = host::shell::EnsureMenuBar(form, 77);
    ASSERT_TRUE(bar);
    EXPECT_EQ(GetDlgCtrlID(bar), 77);
    RECT r;
    GetWindowRect(bar, &r);
    EXPECT_EQ(r.top, 320 - kCommandBarHeight);
    EXPECT_EQ(r.bottom, 320);
    HWND button = GetWindow(bar, GW_CHILD);
    char16_t name[24] = {};
    GetClassNameW(button, name, 24);
    EXPECT_EQ(std::u16string(name), kInputPanelButtonClass);
    // The second call asks for another id but gets the first bar back, so calling it again for the
    // same window is harmless.
    EXPECT_EQ(host::shell::EnsureMenuBar(form, 78), bar) << "no second bar";

    // Its button raises the panel for the window and lowers it again.
    host::display::ScriptTap(228, 307);
    host::win::PumpUntilIdle();
    EXPECT_TRUE(host::shell::IsInputPanelUp());
    host::display::ScriptTap(228, 307);
    host::win::PumpUntilIdle();
    EXPECT_FALSE(host::shell::IsInputPanelUp());
}

// Both orders are tried because they reach the layout by different ways: in one the box is showing
// when the panel rises, in the other it has to fit itself to a panel that was there first.
TEST_F(InputPanelTest, ABoxTheRaisedPanelReachesOverHasItsButtonsRaisedAboveItAndBackAfter)
{
    // The panel raised while the box is up, or the box opened over the raised panel.
    for (const bool openedOver : {false, true}) {
        SCOPED_TRACE(openedOver ? "opened over the panel" : "panel raised over the box");
        HWND form = MakeRecorder(0, 26, 240, 294);
        if (openedOver) {
            ASSERT_TRUE(SHSipPreference(form, SIP_UP));
        }
        HWND box = CreateWindowExW(0, u"#32770", u"Box", WS_POPUP, 0, 26, 240, 268, form, HMENU(), HINSTANCE(), nullptr);
        // Row 240 of a box that starts at 26 puts the button at 266 to 286 on the screen, low
        // enough for the panel to reach it.
        HWND ok = CreateWindowExW(0, u"BUTTON", u"OK", WS_CHILD | WS_VISIBLE, 180, 240, 50, 20, box, HMENU(1), HINSTANCE(),
                                  nullptr);
        ShowWindow(box, SW_SHOW);
        if (!openedOver) {
            ASSERT_TRUE(SHSipPreference(box, SIP_UP));
        }
        RECT r;
        GetWindowRect(ok, &r);
        EXPECT_LE(r.bottom, host::shell::InputPanelRect().top);
        // The button is moved, not squeezed: its height is still 20.
        EXPECT_EQ(r.bottom - r.top, 20);
        ASSERT_TRUE(SHSipPreference(box, SIP_DOWN));
        GetWindowRect(ok, &r);
        // Back to 26 + 240 = 266, the place it was created at. In the second pass it was shown
        // with the panel already up, so the original place has to be remembered from before the
        // box was fitted.
        EXPECT_EQ(r.top, 26 + 240);
        DestroyWindow(box);
        DestroyWindow(form);
    }
}
