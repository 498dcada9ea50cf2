/*
 * Lists the dialog and menu resources linked into the program and brings a dialog up for a
 * callback to examine. ProgramDialogs parses each template and sorts it into a kind by its style
 * and controls; VisitShown uses that kind to choose between running a modal box and creating a
 * window directly. Both rely on host state that StartScreen resets, so it goes before the visits
 * and EndScreen after them.
 */
#include "ProgramDialogs.h"

#include <algorithm>

#include "host/browser/WebBrowser.h"
#include "host/res/DialogTemplate.h"
#include "host/res/Resources.h"
#include "host/gdi/Surface.h"
#include "host/shell/Shell.h"
#include "host/sys/Clock.h"
#include "host/sys/DeviceFolder.h"
#include "host/win/MessageLoop.h"
#include "host/win/ControlFit.h"
#include "host/win/DialogTesting.h"

namespace screens {
namespace {

BOOL CollectId(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR param)
{
    // An integer id arrives as the pointer value itself. Resources named by a string have no such
    // id and are skipped; returning TRUE keeps the enumeration going.
    if (IS_INTRESOURCE(name))
        reinterpret_cast<std::vector<WORD>*>(param)->push_back(static_cast<WORD>(reinterpret_cast<std::uintptr_t>(name)));
    return TRUE;
}

std::vector<WORD> IdsOf(LPCWSTR type)
{
    std::vector<WORD> ids;
    EnumResourceNamesW(HMODULE(), type, CollectId, reinterpret_cast<LONG_PTR>(&ids));
    std::sort(ids.begin(), ids.end());
    return ids;
}

const void* TemplateBytes(WORD id)
{
    // The bytes belong to the loaded module, so callers do not free them. Null means no dialog has
    // this id.
    HRSRC found = FindResourceW(HMODULE(), MAKEINTRESOURCEW(id), RT_DIALOG());
    return found ? LockResource(LoadResource(HMODULE(), found)) : nullptr;
}

// The text control that makes a modal-frame template an alert.
constexpr WORD kAlertTextControl = 1005;

// TRUE for WM_INITDIALOG lets the dialog manager set the default focus; FALSE leaves other
// messages to the default handling.
INT_PTR Defaults(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG ? TRUE : FALSE; }

}  // namespace

void StartScreen(int width, int height)
{
    // Old windows go first, so none lives through the change of clock and screen size.
    host::win::ResetWindowManager();
    host::sys::UseFakeClock(1000);
    host::gdi::ResizeScreen(width, height);
    host::shell::SetInputPanelForTesting(false);
}

void EndScreen()
{
    host::win::ResetWindowManager();
    host::sys::UseRealClock();
}

void PrintTo(const ProgramDialog& dialog, std::ostream* os)
{
    *os << "dialog " << dialog.id << " \"" << host::sys::ToUtf8(dialog.title) << "\"";
}

std::vector<ProgramDialog> ProgramDialogs()
{
    std::vector<ProgramDialog> out;
    for (WORD id : IdsOf(RT_DIALOG())) {
        const void* bytes = TemplateBytes(id);
        host::res::DialogTemplate t;
        // A template that cannot be found or parsed is left out of the list without a report.
        if (!bytes || !host::res::ParseDialogTemplate(bytes, host::res::ResourceDataSize(bytes), &t))
            continue;
        // Must come before the size is copied, since `width` and `height` are in pixels.
        host::res::ToPixels(&t);
        ProgramDialog d;
        d.id = id;
        d.style = t.style;
        d.title = t.title;
        d.width = t.cx;
        d.height = t.cy;
        const bool alertText = std::any_of(t.items.begin(), t.items.end(), [](const host::res::DialogItem& item) {
            return item.id == kAlertTextControl;
        });
        // The child test comes first, so a child template is a Page even with a modal frame and
        // the alert text. A modal frame without control 1005 makes a Form.
        d.kind = (t.style & WS_CHILD)                       ? DialogKind::Page
                 : (t.style & DS_MODALFRAME) && alertText ? DialogKind::Box
                                                            : DialogKind::Form;
        out.push_back(d);
    }
    return out;
}

std::vector<WORD> ProgramMenus() { return IdsOf(RT_MENU()); }

namespace {

void Paint(HWND hwnd)
{
    InvalidateRect(hwnd, nullptr, TRUE);
    UpdateWindow(hwnd);
}

}  // namespace

bool VisitShown(const ProgramDialog& dialog, const std::function<void(HWND shown)>& visit, POINT pageOrigin)
{
    if (dialog.kind == DialogKind::Box) {
        // Alerts are run as dialog boxes: seen once up, then ended.
        bool visited = false;
        // Set before the box is run, because DialogBoxParamW returns only once the box has ended.
        // If the hook is not called, `visited` stays false and so does the result.
        host::win::SetModalDialogHook([&](HWND box) {
            Paint(box);
            visit(box);
            visited = true;
            EndDialog(box, 0);
        });
        DialogBoxParamW(HINSTANCE(), MAKEINTRESOURCEW(dialog.id), HWND(), Defaults, 0);
        // The hook refers to locals of this call, so it is cleared before they go out of scope.
        host::win::SetModalDialogHook({});
        return visited;
    }
    // The installer's description pane is a control class of its own.
    host::browser::RegisterWebBrowserClass();
    const void* bytes = TemplateBytes(dialog.id);
    HWND hwnd = bytes ? CreateDialogIndirectParamW(HINSTANCE(), bytes, HWND(), Defaults, 0) : HWND();
    if (!hwnd)
        return false;
    if (dialog.kind == DialogKind::Form) {
        // As every form of the reader is sized when it starts.
        SHINITDLGINFO shell;
        shell.dwMask = SHIDIM_FLAGS;
        shell.hDlg = hwnd;
        shell.dwFlags = SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN;
        SHInitDialog(&shell);
    } else {
        // A page is a child of its sheet; here it stands alone at the sheet's page place.
        SetWindowLongW(hwnd, GWL_STYLE, static_cast<LONG>((dialog.style & ~WS_CHILD) | WS_POPUP));
        RECT r;
        GetWindowRect(hwnd, &r);
        // Only the position changes: width and height are taken from the window's present
        // rectangle.
        MoveWindow(hwnd, pageOrigin.x, pageOrigin.y, r.right - r.left, r.bottom - r.top, FALSE);
    }
    // Showing comes before painting, as a hidden window has nothing to update. The handle is valid
    // only during `visit`, since the window is destroyed right after.
    ShowWindow(hwnd, SW_SHOWNORMAL);
    Paint(hwnd);
    visit(hwnd);
    DestroyWindow(hwnd);
    return true;
}

RECT VisibleDesktop()
{
    const host::gdi::Surface& screen = host::gdi::Screen();
    RECT area{0, 0, screen.width, screen.height};
    SIPINFO info;
    info.cbSize = sizeof info;
    // When the report fails the whole screen is returned. Otherwise the two are intersected: a 240
    // x 320 screen and a desktop of (0, 26)-(240, 294) give the latter.
    if (SipGetInfo(&info)) {
        area.left = std::max(area.left, info.rcVisibleDesktop.left);
        area.top = std::max(area.top, info.rcVisibleDesktop.top);
        area.right = std::min(area.right, info.rcVisibleDesktop.right);
        area.bottom = std::min(area.bottom, info.rcVisibleDesktop.bottom);
    }
    return area;
}

bool TakesText(HWND dialog)
{
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        const std::u16string name = ClassOf(c);
        const DWORD style = static_cast<DWORD>(GetWindowLongW(c, GWL_STYLE));
        // The low two style bits hold the combo box type. CBS_DROPDOWN is 2 and has a field to
        // type in; a drop-down list is 3 and does not count.
        if (name == u"edit" || (name == u"combobox" && (style & 0x3) == CBS_DROPDOWN))
            return true;
    }
    return false;
}

std::u16string WindowText(HWND hwnd) { return host::win::WindowTextOf(hwnd); }

std::u16string ClassOf(HWND hwnd) { return host::win::ClassNameOf(hwnd); }

}  // namespace screens
