// Where the focus goes when a dialog is made: to its first tab stop, unless the dialog
// procedure set it itself and answered FALSE.
#include "WinTestSupport.h"
#include "host/win/WinUser.h"

namespace {

class DialogFocusTest : public WinTest {};

bool g_setsFocus = false;

INT_PTR FocusingProc(HWND dialog, UINT message, WPARAM, LPARAM)
{
    if (message != WM_INITDIALOG)
        return FALSE;
    if (!g_setsFocus)
        return TRUE;
    SetFocus(GetDlgItem(dialog, 1));
    return FALSE;
}

}  // namespace

TEST_F(DialogFocusTest, TheProceduresOwnFocusStaysWhenItAnswersFalse)
{
    struct Case {
        bool setsFocus;
        int focused;
    } cases[] = {{false, 11}, {true, 1}};
    for (const Case& c : cases) {
        g_setsFocus = c.setsFocus;
        HWND dialog = CreateDialogParamW(HINSTANCE(), MAKEINTRESOURCEW(100), HWND(), FocusingProc, 0);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), c.focused) << (c.setsFocus ? "set by the procedure" : "first tab stop");
        DestroyWindow(dialog);
    }
}
