// The dialog manager: dialog windows made from dialog templates with their controls,
// the default dialog procedure, modal dialog boxes and message boxes.
#include <algorithm>
#include <functional>

#include <cstdio>

#include "host/display/Display.h"
#include "host/display/ScriptRunner.h"
#include "host/gdi/Surface.h"
#include "host/sys/DeviceFolder.h"
#include "host/gdi/WinGdi.h"
#include "host/res/DialogTemplate.h"
#include "host/res/Resources.h"
#include "host/win/Classes.h"
#include "host/win/DialogFrame.h"
#include "host/win/DialogTemplateId.h"
#include "host/win/DialogTesting.h"
#include "host/win/MessageLoop.h"
#include "host/win/WindowManager.h"
#include "host/win/WorkArea.h"

using namespace host::win;

namespace {

// Keys of the dialog's own slots among the window's long values.
constexpr int kDialogProcSlot = DWL_DLGPROC;
constexpr int kDialogEndedSlot = 0x7F01;
constexpr int kDialogResultSlot = 0x7F02;
constexpr int kDialogFontSlot = 0x7F03;
constexpr int kDialogFramedSlot = 0x7F04;
constexpr int kDialogTemplateSlot = 0x7F05;

std::function<void(HWND)> g_modalDialogHook;
std::function<int(HWND, const std::u16string&, const std::u16string&, UINT)> g_messageBoxHook;
std::vector<host::win::MessageBoxRecord> g_messageBoxes;

HFONT DialogFont(const host::res::DialogTemplate& t)
{
    if (!(t.style & DS_SETFONT) || t.faceName.empty())
        return HFONT();
    LOGFONTW font;
    font.lfHeight = -static_cast<LONG>(t.pointSize * 96 / 72);
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    std::size_t n = std::min<std::size_t>(t.faceName.size(), LF_FACESIZE - 1);
    std::copy(t.faceName.begin(), t.faceName.begin() + static_cast<std::ptrdiff_t>(n), font.lfFaceName);
    return CreateFontIndirectW(&font);
}

HWND FirstTabStop(HWND dialog)
{
    for (HWND child : Get(dialog).children) {
        const Window& c = Get(child);
        if ((c.style & WS_TABSTOP) && (c.style & WS_VISIBLE) && IsEnabled(c))
            return child;
    }
    return HWND();
}

bool DialogEnded(void* context)
{
    return host::win::DialogHasEnded(HWND(static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(context))));
}

// Runs a dialog that is already made as a modal dialog box with `owner` disabled.
INT_PTR RunDialogBox(HWND dialog, HWND owner)
{
    bool ownerWasEnabled = owner && IsWindowEnabled(owner);
    if (ownerWasEnabled)
        EnableWindow(owner, FALSE);
    if (!IsWindowVisible(dialog))
        ShowWindow(dialog, SW_SHOWNORMAL);
    if (g_modalDialogHook)
        g_modalDialogHook(dialog);
    RunModalLoop(DialogEnded, reinterpret_cast<void*>(static_cast<std::uintptr_t>(dialog.id())), dialog);
    INT_PTR result = IsWindow(dialog) ? GetWindowLongPtrW(dialog, kDialogResultSlot) : -1;
    if (ownerWasEnabled && IsWindow(owner))
        EnableWindow(owner, TRUE);
    if (IsWindow(dialog))
        DestroyWindow(dialog);
    if (owner && IsWindow(owner))
        SetActiveWindow(owner);
    return result;
}

}  // namespace

namespace host::win {

void SetModalDialogHook(std::function<void(HWND dialog)> hook) { g_modalDialogHook = std::move(hook); }

bool DialogHasEnded(HWND dialog) { return !IsWindow(dialog) || GetWindowLongPtrW(dialog, kDialogEndedSlot) != 0; }

void CallModalDialogHook(HWND dialog)
{
    if (g_modalDialogHook)
        g_modalDialogHook(dialog);
}

void SetMessageBoxHook(std::function<int(HWND, const std::u16string&, const std::u16string&, UINT)> hook)
{
    g_messageBoxHook = std::move(hook);
}

const std::vector<MessageBoxRecord>& MessageBoxesShown() { return g_messageBoxes; }

void ClearMessageBoxesShown() { g_messageBoxes.clear(); }

}  // namespace host::win

namespace {

// `boxFrame`: a box run modally by the dialog manager, which draws its border and title band
// when the template asks for a modal frame and a caption. Forms that the class library makes
// are sized and titled by the shell instead.
HWND CreateDialogFromTemplate(HINSTANCE instance, LPCVOID dialogTemplate, HWND parent, DLGPROC proc, LPARAM param,
                              bool boxFrame)
{
    host::res::DialogTemplate t;
    if (!dialogTemplate || !host::res::ParseDialogTemplate(dialogTemplate, host::res::ResourceDataSize(dialogTemplate), &t)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return HWND();
    }
    host::res::ToPixels(&t);
    LPCWSTR className = t.className.empty() ? kDialogClass : t.className.c_str();
    DWORD style = t.style & ~WS_VISIBLE;
    // A framed box keeps its template's client area: the border and title band are added
    // around it and the controls move in by them.
    const bool framed = boxFrame && IsFramedBox(t.style);
    const int insetX = framed ? kBoxBorder : 0;
    const int insetY = framed ? kBoxBorder + kBoxTitleHeight : 0;
    if (framed) {
        t.cx = static_cast<SHORT>(t.cx + 2 * kBoxBorder);
        t.cy = static_cast<SHORT>(t.cy + insetY + kBoxBorder);
    }
    int x = t.x, y = t.y;
    if ((t.style & DS_CENTER) && !(t.style & WS_CHILD)) {
        const POINT at = host::win::CentredInWorkArea(t.cx, t.cy);
        x = at.x;
        y = at.y;
    }
    HWND dialog = CreateWindowExW(t.exStyle, className, t.title.c_str(), style, x, y, t.cx, t.cy, parent, HMENU(),
                                  instance, reinterpret_cast<LPVOID>(param));
    if (!dialog)
        return HWND();
    SetWindowLongPtrW(dialog, kDialogProcSlot, reinterpret_cast<LONG_PTR>(proc));
    SetWindowLongPtrW(dialog, kDialogFramedSlot, framed ? 1 : 0);
    SetWindowLongPtrW(dialog, kDialogTemplateSlot, reinterpret_cast<LONG_PTR>(dialogTemplate));
    HFONT font = DialogFont(t);
    SetWindowLongPtrW(dialog, kDialogFontSlot, static_cast<LONG_PTR>(font.id()));
    for (const host::res::DialogItem& item : t.items) {
        // A title given as an ordinal (a picture's resource id) reaches the control as 0xFFFF and the id.
        const std::u16string title = item.titleOrdinal ? std::u16string{char16_t(0xFFFF), char16_t(item.titleOrdinal)} : item.title;
        HWND control = CreateWindowExW(item.exStyle, item.className.c_str(), title.c_str(), item.style | WS_CHILD,
                                       item.x + insetX, item.y + insetY, item.cx, item.cy, dialog, HMENU(item.id), instance,
                                       item.creationData.empty() ? nullptr : const_cast<std::uint8_t*>(item.creationData.data()));
        if (!control) {
            DestroyWindow(dialog);
            return HWND();
        }
        if (font)
            SendMessageW(control, WM_SETFONT, static_cast<WPARAM>(font.id()), 0);
    }
    HWND focus = FirstTabStop(dialog);
    if (SendMessageW(dialog, WM_INITDIALOG, static_cast<WPARAM>(focus.id()), param) && IsWindow(dialog)) {
        if (focus && IsWindow(focus))
            SetFocus(focus);
    }
    if (IsWindow(dialog) && (t.style & WS_VISIBLE))
        ShowWindow(dialog, SW_SHOWNORMAL);
    return IsWindow(dialog) ? dialog : HWND();
}

}  // namespace

HWND CreateDialogIndirectParamW(HINSTANCE instance, LPCVOID dialogTemplate, HWND parent, DLGPROC proc, LPARAM param)
{
    return CreateDialogFromTemplate(instance, dialogTemplate, parent, proc, param, false);
}

HWND CreateDialogParamW(HINSTANCE instance, LPCWSTR templateName, HWND parent, DLGPROC proc, LPARAM param)
{
    HRSRC found = FindResourceW(instance, templateName, RT_DIALOG());
    if (!found)
        return HWND();
    return CreateDialogIndirectParamW(instance, LockResource(LoadResource(instance, found)), parent, proc, param);
}

INT_PTR DialogBoxIndirectParamW(HINSTANCE instance, LPCVOID dialogTemplate, HWND parent, DLGPROC proc, LPARAM param)
{
    HWND owner = parent ? TopLevelOf(parent) : HWND();
    HWND dialog = CreateDialogFromTemplate(instance, dialogTemplate, owner, proc, param, true);
    if (!dialog)
        return -1;
    return RunDialogBox(dialog, owner);
}

INT_PTR DialogBoxParamW(HINSTANCE instance, LPCWSTR templateName, HWND parent, DLGPROC proc, LPARAM param)
{
    HRSRC found = FindResourceW(instance, templateName, RT_DIALOG());
    if (!found)
        return -1;
    return DialogBoxIndirectParamW(instance, LockResource(LoadResource(instance, found)), parent, proc, param);
}

WORD host::win::DialogTemplateId(HWND dialog)
{
    const auto made = reinterpret_cast<LPCVOID>(GetWindowLongPtrW(dialog, kDialogTemplateSlot));
    if (!made)
        return 0;
    for (WORD id : host::res::ResourceIdsOfType(RT_DIALOG_ID)) {
        HRSRC found = FindResourceW(HINSTANCE(), MAKEINTRESOURCEW(id), RT_DIALOG());
        if (found && LockResource(LoadResource(HINSTANCE(), found)) == made)
            return id;
    }
    return 0;
}

BOOL EndDialog(HWND dialog, INT_PTR result)
{
    if (!IsWindow(dialog))
        return FALSE;
    SetWindowLongPtrW(dialog, kDialogResultSlot, result);
    SetWindowLongPtrW(dialog, kDialogEndedSlot, 1);
    PostMessageW(dialog, WM_NULL, 0, 0);  // wakes the modal loop
    return TRUE;
}

LRESULT DefDlgProcW(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto proc = reinterpret_cast<DLGPROC>(GetWindowLongPtrW(dialog, kDialogProcSlot));
    if (proc) {
        SetWindowLongPtrW(dialog, DWL_MSGRESULT, 0);
        INT_PTR handled = proc(dialog, message, wParam, lParam);
        if (!IsWindow(dialog))
            return handled;
        if (handled) {
            switch (message) {
            case WM_INITDIALOG:
            case WM_CTLCOLORMSGBOX:
            case WM_CTLCOLOREDIT:
            case WM_CTLCOLORLISTBOX:
            case WM_CTLCOLORBTN:
            case WM_CTLCOLORDLG:
            case WM_CTLCOLORSCROLLBAR:
            case WM_CTLCOLORSTATIC:
                return handled;
            default:
                return GetWindowLongPtrW(dialog, DWL_MSGRESULT);
            }
        }
    }
    switch (message) {
    case WM_INITDIALOG:
        // A dialog procedure that set the focus itself answers FALSE: the first tab stop
        // must not take it back.
        return proc ? FALSE : TRUE;
    case WM_ERASEBKGND: {
        HDC hdc(static_cast<std::uint32_t>(wParam));
        HBRUSH brush(static_cast<std::uint32_t>(SendMessageW(dialog, WM_CTLCOLORDLG, wParam, static_cast<LPARAM>(dialog.id()))));
        RECT r;
        GetClientRect(dialog, &r);
        FillRect(hdc, &r, brush ? brush : GetSysColorBrush(COLOR_WINDOW));
        if (GetWindowLongPtrW(dialog, kDialogFramedSlot))
            PaintBoxFrame(dialog, hdc);
        return 1;
    }
    case WM_CLOSE:
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), static_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL).id()));
        return 0;
    case WM_SETTINGCHANGE:
        // A centred box keeps to the work area as it changes: above the input panel raised
        // while the box is up, its buttons out from under it.
        if (GetWindowLongPtrW(dialog, kDialogFramedSlot) && (static_cast<DWORD>(GetWindowLongW(dialog, GWL_STYLE)) & DS_CENTER)) {
            RECT r;
            GetWindowRect(dialog, &r);
            const POINT at = host::win::CentredInWorkArea(r.right - r.left, r.bottom - r.top);
            SetWindowPos(dialog, HWND(), at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        return DefWindowProcW(dialog, message, wParam, lParam);
    case WM_NCDESTROY: {
        HFONT font(static_cast<std::uint32_t>(GetWindowLongPtrW(dialog, kDialogFontSlot)));
        if (font)
            DeleteObject(font);
        return DefWindowProcW(dialog, message, wParam, lParam);
    }
    default:
        return DefWindowProcW(dialog, message, wParam, lParam);
    }
}

namespace {

// The control's own visibility: a dialog not shown yet still has its buttons to press.
bool CanPress(HWND control)
{
    return control && (static_cast<DWORD>(GetWindowLongW(control, GWL_STYLE)) & WS_VISIBLE) && IsWindowEnabled(control);
}

HWND FirstButtonWith(HWND dialog, LRESULT code)
{
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (CanPress(child) && (SendMessageW(child, WM_GETDLGCODE, 0, 0) & code))
            return child;
    return HWND();
}

// The dialog's default button: the one DM_GETDEFID names, else its first default push
// button, else OK, else its first push button (a message box's Yes).
int DefaultButtonOf(HWND dialog)
{
    const LRESULT answer = SendMessageW(dialog, DM_GETDEFID, 0, 0);
    if (HIWORD(static_cast<DWORD>(answer)) == DC_HASDEFID)
        return LOWORD(static_cast<DWORD>(answer));
    if (HWND button = FirstButtonWith(dialog, DLGC_DEFPUSHBUTTON))
        return GetDlgCtrlID(button);
    if (CanPress(GetDlgItem(dialog, IDOK)))
        return IDOK;
    HWND first = FirstButtonWith(dialog, DLGC_UNDEFPUSHBUTTON);
    return first ? GetDlgCtrlID(first) : IDOK;
}

// A button's command as a tap on it sends it, or the bare command when the dialog shows no
// such button (the dialog's own OK or Cancel then answers it).
void PressButton(HWND dialog, int id)
{
    HWND button = GetDlgItem(dialog, id);
    if (CanPress(button))
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), static_cast<LPARAM>(button.id()));
    else
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), 0), 0);
}

}  // namespace

BOOL IsDialogMessageW(HWND dialog, MSG* msg)
{
    // Keyboard navigation between controls is not built; Enter presses the default button
    // and Escape is Cancel, unless the focused control takes those keys itself.
    if (!msg || msg->message != WM_KEYDOWN || !IsWindow(dialog) || !IsDescendant(dialog, msg->hwnd))
        return FALSE;
    if (msg->wParam != VK_RETURN && msg->wParam != VK_ESCAPE)
        return FALSE;
    if (SendMessageW(msg->hwnd, WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg)) & DLGC_WANTALLKEYS)
        return FALSE;
    PressButton(dialog, msg->wParam == VK_ESCAPE ? IDCANCEL : DefaultButtonOf(dialog));
    return TRUE;
}

namespace {

INT_PTR MessageBoxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
        EndDialog(dialog, LOWORD(wParam));
        return TRUE;
    }
    if (message == WM_INITDIALOG)
        return TRUE;
    return FALSE;
}

struct BoxButton {
    int id;
    const char16_t* text;
};

std::vector<BoxButton> ButtonsFor(UINT type)
{
    switch (type & 0xF) {
    case MB_OKCANCEL: return {{IDOK, u"OK"}, {IDCANCEL, u"Cancel"}};
    case MB_YESNO: return {{IDYES, u"Yes"}, {IDNO, u"No"}};
    default: return {{IDOK, u"OK"}};
    }
}

}  // namespace

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type)
{
    std::u16string body = text ? text : u"";
    std::u16string title = caption ? caption : u"Error";
    g_messageBoxes.push_back(MessageBoxRecord{owner, body, title, type});
    if (g_messageBoxHook)
        return g_messageBoxHook(owner, body, title, type);
    std::vector<BoxButton> buttons = ButtonsFor(type);
    if (!host::display::Current().HasViewer() && !g_modalDialogHook && !host::display::HasInput() &&
        !host::display::ScriptAnswersBoxes()) {
        // Nobody could ever answer: the box goes to standard error and takes its first
        // button, so that a program without a screen (a fatal error in a headless run)
        // does not wait forever.
        std::fprintf(stderr, "%s: %s\n", host::sys::ToUtf8(title).c_str(), host::sys::ToUtf8(body).c_str());
        return buttons.front().id;
    }
    const host::gdi::Surface& screen = host::gdi::Screen();
    // The text wraps inside the box, which grows downwards to hold it, up to the screen.
    const int margin = 8, buttonHeight = 24, gap = 8;
    int width = std::min(screen.width - 2 * margin, 300);
    int textWidth = width - 2 * kBoxBorder - 2 * margin;
    RECT measured{0, 0, textWidth, 0};
    HDC screenDc = GetDC(HWND());
    DrawTextW(screenDc, body.c_str(), static_cast<int>(body.size()), &measured, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    ReleaseDC(HWND(), screenDc);
    const int chrome = kBoxBorder + kBoxTitleHeight + margin + gap + buttonHeight + margin + kBoxBorder;
    int textHeight = std::min<int>(std::max<int>(measured.bottom, 16), screen.height - 2 * margin - chrome);
    int height = chrome + textHeight;
    const POINT at = host::win::CentredInWorkArea(width, height);
    HWND box = CreateWindowExW(0, kDialogClass, title.c_str(), WS_POPUP | WS_CAPTION | DS_MODALFRAME, at.x, at.y, width, height,
                               owner ? TopLevelOf(owner) : HWND(), HMENU(), HINSTANCE(), nullptr);
    if (!box)
        return 0;
    SetWindowLongPtrW(box, DWL_DLGPROC, reinterpret_cast<LONG_PTR>(&MessageBoxProc));
    SetWindowLongPtrW(box, kDialogFramedSlot, 1);
    const int textTop = kBoxBorder + kBoxTitleHeight + margin;
    CreateWindowExW(0, u"STATIC", body.c_str(), WS_CHILD | WS_VISIBLE, kBoxBorder + margin, textTop, textWidth, textHeight,
                    box, HMENU(0xFFFFu), HINSTANCE(), nullptr);
    int buttonWidth = 60;
    int left = (width - static_cast<int>(buttons.size()) * (buttonWidth + gap) + gap) / 2;
    for (const BoxButton& b : buttons) {
        CreateWindowExW(0, u"BUTTON", b.text, WS_CHILD | WS_VISIBLE | WS_TABSTOP, left, textTop + textHeight + gap,
                        buttonWidth, buttonHeight, box, HMENU(static_cast<std::uint32_t>(b.id)), HINSTANCE(), nullptr);
        left += buttonWidth + gap;
    }
    INT_PTR result = RunDialogBox(box, owner ? TopLevelOf(owner) : HWND());
    return static_cast<int>(result);
}
