/*
 * Runs a dialog resource as a modal box over the active form and returns what ended it. The three
 * narrow texts are widened into a struct on the caller's stack, whose address reaches AlertProc as
 * the dialog's init parameter; there they replace the placeholders in the label. The struct may
 * live on the stack because DialogBoxParamW does not return until the dialog has ended.
 */
#include "PAL/ApplicationLib/Alerts.h"

#include <string>

#include "PAL/drawing/DrawState.h"
#include "PAL/system/NarrowText.h"
#include "PAL/system/ParamText.h"
#include "host/res/Resources.h"
#include "host/win/WinUser.h"

namespace {

struct AlertTexts {
    std::u16string s1, s2, s3;
};

bool IsButton(HWND control)
{
    // A class name over 15 characters is cut to fit, which cannot make it equal to the six letters
    // compared below.
    char16_t name[16] = {};
    GetClassNameW(control, name, 16);
    // Window class names ignore case, so "Button" and "BUTTON" must both match.
    std::u16string lower;
    for (const char16_t* c = name; *c; ++c)
        lower.push_back(*c >= u'A' && *c <= u'Z' ? static_cast<char16_t>(*c - u'A' + u'a') : *c);
    return lower == u"button";
}

// The alert's one button; none when it has several. Its id may be 0: the first button's.
HWND OnlyButtonOf(HWND dialog)
{
    HWND only;
    int count = 0;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (IsButton(child) && ++count == 1)
            only = child;
    return count == 1 ? only : HWND();
}

std::u16string ControlText(HWND control)
{
    // The extra place takes the NUL that GetWindowTextW writes: "abc" needs 4 places, and the
    // resize to the copied count brings it back to 3.
    std::u16string text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, u'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    return text;
}

INT_PTR AlertProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: {
        const auto* texts = reinterpret_cast<const AlertTexts*>(lParam);
        HWND label = GetDlgItem(dialog, kAlertTextControlID);
        if (texts && label) {
            const ParamSlot<char16_t> slots[] = {{u'1', texts->s1}, {u'2', texts->s2}, {u'3', texts->s3}};
            std::u16string text = SubstituteParams<char16_t>(ControlText(label), slots, 3);
            SetWindowTextW(label, text.c_str());
        }
        return TRUE;
    }
    case WM_COMMAND: {
        // A high word of 0 is a click; the class check keeps other controls' notifications from
        // ending the alert.
        if (HIWORD(wParam) == 0 && IsButton(HWND(static_cast<std::uint32_t>(lParam)))) {
            EndDialog(dialog, LOWORD(wParam));
            return TRUE;
        }
        // Escape in an alert that only tells something is its one button, as a tap on it.
        if (HWND only = OnlyButtonOf(dialog); LOWORD(wParam) == IDCANCEL && !lParam && only) {
            // The caller gets the button's own id, not IDCANCEL: a lone button with id 1 gives 1,
            // not 2.
            EndDialog(dialog, GetDlgCtrlID(only));
            return TRUE;
        }
        return FALSE;
    }
    case WM_CLOSE:
        EndDialog(dialog, LOWORD(wParam));
        return TRUE;
    default:
        return FALSE;
    }
}

}  // namespace

u16 FrmCustomAlert(u16 alertID, const char* s1, const char* s2, const char* s3)
{
    AlertTexts texts{WidenText(s1), WidenText(s2), WidenText(s3)};
    INT_PTR result = DialogBoxParamW(HINSTANCE(), MAKEINTRESOURCEW(alertID), FrmGetActiveForm(), AlertProc,
                                     reinterpret_cast<LPARAM>(&texts));
    // The cast turns the -1 of a dialog that could not be created into 0xFFFF.
    return static_cast<u16>(result);
}

u16 FrmAlert(u16 alertID) { return FrmCustomAlert(alertID, "", "", ""); }
