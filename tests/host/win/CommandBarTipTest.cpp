// Tool tips of the command bar: shown above a button while the pen is held on it, from the
// bar's own copies of the texts, gone when the pen is lifted; a quick tap shows none.
#include <memory>
#include <string>
#include <vector>

#include "WinTestSupport.h"
#include "host/classlib/CCeCommandBar.h"
#include "host/display/Display.h"
#include "host/win/controls/CommandBar.h"

namespace {

// Drives a real command bar inside a recording form with scripted pen input and a fake clock, so
// hold times pass without waiting. SetUp builds two buttons, hands over their tip texts and frees
// the caller's copy before a test runs. Each test takes a button's screen rectangle, presses
// through Pen, moves the clock on and pumps messages, then searches the top-level windows for a
// visible tip. Input and timers take effect only once the queue is pumped, so the pump must follow
// each clock step.
class CommandBarTipTest : public WinTest {
protected:
    void SetUp() override
    {
        WinTest::SetUp();
        form.Attach(MakeRecorder(0, 26, 240, 294));
        ASSERT_TRUE(bar.Create(&form));
        const char16_t labels[] = u"Go\0Stop\0";
        bar.SendMessage(TB_ADDSTRING, 0, reinterpret_cast<LPARAM>(labels));
        TBBUTTON buttons[2];
        for (int i = 0; i < 2; ++i) {
            buttons[i].iBitmap = I_IMAGENONE;
            buttons[i].idCommand = 501 + i;
            buttons[i].fsState = TBSTATE_ENABLED;
            buttons[i].fsStyle = TBSTYLE_AUTOSIZE;
            // Index into the strings just added: button 0 is labelled "Go" and button 1 "Stop", so
            // the strings must go in before the buttons.
            buttons[i].iString = i;
        }
        bar.SendMessage(TB_ADDBUTTONS, 2, reinterpret_cast<LPARAM>(buttons));
        // The caller's texts are gone once the bar has them; the second button has none.
        auto first = std::make_unique<std::u16string>(u"Go forward");
        const char16_t* tips[] = {first->c_str(), nullptr};
        EXPECT_TRUE(bar.SendMessage(TB_SETTOOLTIPS, 2, reinterpret_cast<LPARAM>(tips)));
        // Freed before any tip is shown, so a bar that kept the pointer instead of a copy would
        // fail the text check later.
        first.reset();
    }
    void TearDown() override
    {
        bar.DestroyWindow();
        form.Detach();
        WinTest::TearDown();
    }

    RECT ButtonOnScreen(int index)
    {
        RECT r{};
        bar.SendMessage(TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
        // A RECT is laid out as two POINTs, hence the count of 2: both corners go from bar to
        // screen coordinates.
        MapWindowPoints(bar.GetSafeHwnd(), HWND(), reinterpret_cast<POINT*>(&r), 2);
        return r;
    }
    void Pen(host::display::InputKind kind, const RECT& r)
    {
        host::display::PushInput(host::display::InputEvent{kind, r.left + 3, r.top + 5, 0});
        host::win::PumpUntilIdle();
    }
    // The tip window shown now, or null.
    HWND ShownTip()
    {
        HWND found;
        EnumWindows(
            [](HWND hwnd, LPARAM out) {
                char16_t name[32] = {};
                GetClassNameW(hwnd, name, 32);
                if (std::u16string(name) == kToolTipClass && IsWindowVisible(hwnd))
                    *reinterpret_cast<HWND*>(out) = hwnd;
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&found));
        return found;
    }

    CWnd form;
    CCeCommandBar bar;
};

}  // namespace

TEST_F(CommandBarTipTest, HoldingTheFirstButtonShowsItsTipAboveItUntilThePenIsLifted)
{
    const RECT button = ButtonOnScreen(0);
    Pen(host::display::InputKind::PenDown, button);
    EXPECT_FALSE(ShownTip()) << "not before the hold time";
    host::sys::AdvanceFakeClock(600);
    host::win::PumpUntilIdle();
    HWND tip = ShownTip();
    ASSERT_TRUE(tip);
    char16_t text[32] = {};
    GetWindowTextW(tip, text, 32);
    EXPECT_EQ(std::u16string(text), u"Go forward");
    RECT r;
    GetWindowRect(tip, &r);
    EXPECT_EQ(r.bottom, button.top) << "just above the button";
    EXPECT_EQ(GetActiveWindow(), form.GetSafeHwnd()) << "the tip takes no activation";

    // Drops what the press recorded, so the single WM_COMMAND counted below can only come from
    // lifting the pen.
    Recorded().clear();
    Pen(host::display::InputKind::PenUp, button);
    EXPECT_FALSE(ShownTip());
    auto commands = RecordedOf(WM_COMMAND, form.GetSafeHwnd());
    ASSERT_EQ(commands.size(), 1u) << "lifted on the button, it still counts as a tap";
    EXPECT_EQ(LOWORD(commands[0].wParam), 501);
}

TEST_F(CommandBarTipTest, AButtonWithoutTextAndAQuickTapShowNoTip)
{
    const RECT second = ButtonOnScreen(1);
    Pen(host::display::InputKind::PenDown, second);
    host::sys::AdvanceFakeClock(600);
    host::win::PumpUntilIdle();
    EXPECT_FALSE(ShownTip()) << "a missing text is an empty tip";
    // Ends the first hold, so the quick tap that follows starts with the pen up.
    Pen(host::display::InputKind::PenUp, second);

    const RECT first = ButtonOnScreen(0);
    Pen(host::display::InputKind::PenDown, first);
    Pen(host::display::InputKind::PenUp, first);
    // The pen is already up here; a hold timer left running by the tap would fire now and show the
    // tip.
    host::sys::AdvanceFakeClock(600);
    host::win::PumpUntilIdle();
    EXPECT_FALSE(ShownTip());
}
