// Dialogs made from every template, recorded commands and the buttons that close them.
#include "DialogTemplateSweep.h"

#include <map>

#include "host/res/DialogTemplate.h"
#include "host/res/Resources.h"
#include "host/shell/Shell.h"
#include "host/win/WinUser.h"

namespace shell_test {
namespace {

// The resource type number of dialog templates, RT_DIALOG.
constexpr WORD kDialogType = 5;
// The text control of the programs' alerts.
constexpr WORD kAlertTextControl = 1005;

// Recorded command parameters by window id, shared by the dialog procedure and TakeCommands.
std::map<std::uint32_t, std::vector<WPARAM>>& Commands()
{
    static std::map<std::uint32_t, std::vector<WPARAM>> commands;
    return commands;
}

// Records a command but reports it as unhandled and never closes the dialog, so one dialog can
// have several buttons pressed in turn. True for WM_INITDIALOG leaves the first focus to the
// system.
INT_PTR RecordingProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_COMMAND)
        Commands()[dialog.id()].push_back(wParam);
    return message == WM_INITDIALOG;
}

bool ParsedTemplate(WORD id, host::res::DialogTemplate* out)
{
    HRSRC found = FindResourceW(HMODULE(), MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(kDialogType));
    return found && host::res::ParseDialogTemplate(LockResource(LoadResource(HMODULE(), found)),
                                                   SizeofResource(HMODULE(), found), out);
}

}  // namespace

std::vector<WORD> TopLevelDialogTemplates()
{
    std::vector<WORD> ids;
    for (WORD id : host::res::ResourceIdsOfType(kDialogType)) {
        host::res::DialogTemplate parsed;
        // Child templates are meant to sit inside another window, so they are left out, as are
        // those that don't parse.
        if (ParsedTemplate(id, &parsed) && !(parsed.style & WS_CHILD))
            ids.push_back(id);
    }
    return ids;
}

SweptDialog MakeSweptDialog(WORD templateId)
{
    SweptDialog swept;
    swept.templateId = templateId;
    host::res::DialogTemplate parsed;
    // On a missing template or a failed creation the result carries the id but no dialog.
    if (!ParsedTemplate(templateId, &parsed))
        return swept;
    swept.dialog = CreateDialogParamW(HINSTANCE(), MAKEINTRESOURCEW(templateId), HWND(), RecordingProc, 0);
    if (!swept.dialog)
        return swept;
    // Drops what arrived while the dialog was being made, so only later presses count.
    Commands()[swept.dialog.id()].clear();
    // Forms are made full-screen whatever their template's size, modal-frame forms too; an
    // alert (a modal frame around its text control) and a box of the class library's own keep
    // their frame.
    bool alertText = false;
    for (const host::res::DialogItem& item : parsed.items)
        alertText = alertText || item.id == kAlertTextControl;
    // A modal frame with a point size and no control 1005 goes full-screen; with that control, or
    // with point size 0, it keeps its frame. Without DS_CENTER and DS_MODALFRAME neither matters.
    swept.fullScreen = !(parsed.style & (DS_CENTER | DS_MODALFRAME)) || (parsed.pointSize != 0 && !alertText);
    if (swept.fullScreen) {
        SHINITDLGINFO info;
        info.dwMask = SHIDIM_FLAGS;
        info.hDlg = swept.dialog;
        info.dwFlags = SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN;
        SHInitDialog(&info);
    }
    ShowWindow(swept.dialog, SW_SHOW);
    SetActiveWindow(swept.dialog);
    return swept;
}

std::u16string TextOf(HWND hwnd)
{
    char16_t text[64] = {};
    GetWindowTextW(hwnd, text, 64);
    return text;
}

// Check boxes, radio buttons and group boxes are of class BUTTON too, so the type bits sort them
// out. Visibility is read from the button's own style, whatever the state of its parent. Captions
// must match exactly.
std::vector<HWND> ClosingButtons(HWND dialog)
{
    std::vector<HWND> buttons;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char16_t name[16] = {};
        GetClassNameW(child, name, 16);
        const DWORD style = static_cast<DWORD>(GetWindowLongW(child, GWL_STYLE));
        const DWORD kind = style & BS_TYPEMASK;
        if (std::u16string_view(name) != u"BUTTON" || !(style & WS_VISIBLE) ||
            (kind != BS_PUSHBUTTON && kind != BS_DEFPUSHBUTTON))
            continue;
        const std::u16string text = TextOf(child);
        if (text == u"OK" || text == u"Cancel" || text == u"Done" || text == u"Close")
            buttons.push_back(child);
    }
    return buttons;
}

std::vector<WPARAM> TakeCommands(HWND dialog)
{
    std::vector<WPARAM> commands = std::move(Commands()[dialog.id()]);
    // A moved-from vector may hold anything, so it is cleared; the next call then returns only
    // newer commands.
    Commands()[dialog.id()].clear();
    return commands;
}

}  // namespace shell_test
