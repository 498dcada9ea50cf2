// Every dialog and form of the program laid out by its template, as the shell sizes it with
// the input panel down and up: its OK, Cancel, Done and Close buttons lie in the part of the
// screen the panel leaves; Enter and Escape reach its OK and Cancel.
#include <gtest/gtest.h>

#include "DialogTemplateSweep.h"
#include "host/shell/Shell.h"
#include "host/sys/DeviceFolder.h"
#include "host/win/MessageLoop.h"
#include "host/win/WinUser.h"

namespace {

using shell_test::SweptDialog;

RECT ScreenRect(HWND hwnd)
{
    RECT r;
    GetWindowRect(hwnd, &r);
    return r;
}

RECT VisibleDesktop()
{
    SIPINFO info;
    info.cbSize = sizeof info;
    EXPECT_TRUE(SipGetInfo(&info));
    return info.rcVisibleDesktop;
}

std::string Name(const SweptDialog& swept, HWND control = HWND())
{
    std::string name = "dialog " + std::to_string(swept.templateId);
    if (control)
        name += " " + host::sys::ToUtf8(shell_test::TextOf(control));
    return name;
}

// Whether the dialog could be confirmed and left here: its closing buttons lie in the
// visible desktop, not under the title band or the panel.
void ExpectReachable(const SweptDialog& swept, const char* state)
{
    const RECT visible = VisibleDesktop();
    for (HWND button : shell_test::ClosingButtons(swept.dialog)) {
        const RECT r = ScreenRect(button);
        EXPECT_GE(r.top, visible.top) << Name(swept, button) << ", " << state;
        EXPECT_LE(r.bottom, visible.bottom) << Name(swept, button) << ", " << state;
        EXPECT_GE(r.left, visible.left) << Name(swept, button) << ", " << state;
        EXPECT_LE(r.right, visible.right) << Name(swept, button) << ", " << state;
    }
}

HWND ButtonCaptioned(HWND dialog, const char16_t* caption)
{
    for (HWND button : shell_test::ClosingButtons(dialog))
        if (shell_test::TextOf(button) == caption)
            return button;
    return HWND();
}

// Enter presses OK (or Done), Escape is Cancel, from whichever control has the focus.
void ExpectKeysClose(const SweptDialog& swept)
{
    HWND ok = ButtonCaptioned(swept.dialog, u"OK");
    if (!ok)
        ok = ButtonCaptioned(swept.dialog, u"Done");
    HWND cancel = ButtonCaptioned(swept.dialog, u"Cancel");
    if (!ok || !cancel)
        return;
    struct Key {
        int key;
        WORD command;
    } keys[] = {{VK_RETURN, static_cast<WORD>(GetDlgCtrlID(ok))}, {VK_ESCAPE, IDCANCEL}};
    const bool defaultIsOk = (static_cast<DWORD>(GetWindowLongW(ok, GWL_STYLE)) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
    for (const Key& k : keys) {
        if (k.key == VK_RETURN && !defaultIsOk)
            continue;
        SetFocus(GetWindow(swept.dialog, GW_CHILD));
        MSG msg{};
        msg.hwnd = GetFocus() ? GetFocus() : swept.dialog;
        msg.message = WM_KEYDOWN;
        msg.wParam = static_cast<WPARAM>(k.key);
        IsDialogMessageW(swept.dialog, &msg);
        host::win::PumpUntilIdle();
        const std::vector<WPARAM> commands = shell_test::TakeCommands(swept.dialog);
        ASSERT_FALSE(commands.empty()) << Name(swept) << (k.key == VK_RETURN ? ": Enter" : ": Escape");
        EXPECT_EQ(LOWORD(commands.back()), k.command) << Name(swept) << (k.key == VK_RETURN ? ": Enter" : ": Escape");
    }
}

class TemplateFitTest : public ::testing::Test {
protected:
    void SetUp() override { host::win::ResetWindowManager(); }
    void TearDown() override
    {
        host::shell::SetInputPanelForTesting(false);
        host::win::ResetWindowManager();
    }
};

}  // namespace

TEST_F(TemplateFitTest, EveryDialogCanBeConfirmedAndLeftWithThePanelDownAndUp)
{
    const std::vector<WORD> templates = shell_test::TopLevelDialogTemplates();
    ASSERT_FALSE(templates.empty());
    for (WORD id : templates) {
        SweptDialog swept = shell_test::MakeSweptDialog(id);
        ASSERT_TRUE(swept.dialog) << "dialog " << id;
        ExpectReachable(swept, "panel down");
        ExpectKeysClose(swept);
        ASSERT_TRUE(SHSipPreference(swept.dialog, SIP_UP));
        if (swept.fullScreen) {
            SHHandleWMSettingChange(swept.dialog, SPI_SETSIPINFO, 0, nullptr);
        } else {
            // A box opens over a form with the panel already up: above the panel.
            DestroyWindow(swept.dialog);
            swept = shell_test::MakeSweptDialog(id);
            ASSERT_TRUE(swept.dialog) << "dialog " << id;
        }
        ExpectReachable(swept, "panel up");
        ASSERT_TRUE(SHSipPreference(swept.dialog, SIP_FORCEDOWN));
        if (swept.fullScreen)
            SHHandleWMSettingChange(swept.dialog, SPI_SETSIPINFO, 0, nullptr);
        ExpectReachable(swept, "panel down again");
        DestroyWindow(swept.dialog);
    }
}
