// The dialog manager's keys: Enter presses the default button and Escape is Cancel, from
// whichever control has the focus, unless that control takes the key (a field of several
// lines); other keys are the control's.
#include "WinTestSupport.h"
#include "host/win/DialogTesting.h"
#include "host/win/WinUser.h"

namespace {

class DialogKeysTest : public WinTest {};

INT_PTR RecordingProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND)
        Recorded().push_back(RecordedMessage{dialog, message, wParam, lParam});
    return message == WM_INITDIALOG;
}

}  // namespace

TEST_F(DialogKeysTest, EnterAndEscapeReachTheDefaultAndCancelButtons)
{
    struct Case {
        int focused;
        int key;
        bool taken;
        int command;  // 0 for none
        const char* what;
    } cases[] = {
        {30, VK_RETURN, true, 20, "Enter on a check box presses the default button, not the box"},
        {31, VK_RETURN, true, 20, "Enter in a one-line field"},
        {32, VK_RETURN, false, 0, "a field of several lines takes Enter"},
        {30, VK_ESCAPE, true, IDCANCEL, "Escape is Cancel"},
        {31, VK_ESCAPE, true, IDCANCEL, "Escape in a field"},
        {30, VK_SPACE, false, 0, "other keys are the control's"},
    };
    for (const Case& c : cases) {
        HWND dialog = CreateDialogParamW(HINSTANCE(), MAKEINTRESOURCEW(101), HWND(), RecordingProc, 0);
        ASSERT_TRUE(dialog);
        SetFocus(GetDlgItem(dialog, c.focused));
        Recorded().clear();
        MSG msg{};
        msg.hwnd = GetFocus();
        msg.message = WM_KEYDOWN;
        msg.wParam = static_cast<WPARAM>(c.key);
        EXPECT_EQ(IsDialogMessageW(dialog, &msg) != FALSE, c.taken) << c.what;
        host::win::PumpUntilIdle();
        auto commands = RecordedOf(WM_COMMAND, dialog);
        if (c.command) {
            ASSERT_EQ(commands.size(), 1u) << c.what;
            EXPECT_EQ(LOWORD(commands[0].wParam), c.command) << c.what;
            EXPECT_EQ(HIWORD(commands[0].wParam), BN_CLICKED) << c.what;
            EXPECT_EQ(HWND(static_cast<std::uint32_t>(commands[0].lParam)), GetDlgItem(dialog, c.command)) << c.what;
        } else {
            EXPECT_TRUE(commands.empty()) << c.what;
        }
        DestroyWindow(dialog);
    }
}

TEST_F(DialogKeysTest, AMessageBoxAnswersEnterWithItsFirstButton)
{
    // A box of Yes and No has neither a default button nor OK: Enter is Yes.
    host::win::SetModalDialogHook([](HWND box) { PostMessageW(box, WM_KEYDOWN, VK_RETURN, 1); });
    EXPECT_EQ(MessageBoxW(HWND(), u"Go on?", u"Question", MB_YESNO), IDYES);
    host::win::SetModalDialogHook(nullptr);
}
