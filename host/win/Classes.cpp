/*
 * Keeps one process-wide table of window classes, keyed by lower-cased name, for the host's own
 * controls and the classes a program registers. Lookups go through FindClass, which fills in the
 * built-in classes on first use; RegisterClassW calls it before it looks for a duplicate. Each
 * entry also keeps the name as it was registered, and GetClassInfoW and GetClassNameW report that
 * spelling.
 */
#include "host/win/Classes.h"

#include <map>

#include "host/gdi/WinGdi.h"
#include "host/win/CommonControls.h"
#include "host/win/PopupMenu.h"
#include "host/win/WindowTable.h"
#include "host/win/controls/CommandBar.h"

namespace host::win {
namespace {

std::map<std::u16string, WindowClass>& Registry()
{
    // Map nodes stay put while others are added, so a pointer from FindClass holds until that
    // class is erased.
    static auto& registry = *new std::map<std::u16string, WindowClass>;  // left to the process's end
    return registry;
}

void EnsureBuiltinClasses()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterSystemClass(u"STATIC", StaticProc, HBRUSH());
    RegisterSystemClass(u"BUTTON", ButtonProc, HBRUSH());
    RegisterSystemClass(u"SysTabControl32", TabControlProc, HBRUSH());
    RegisterSystemClass(u"EDIT", EditProc, HBRUSH());
    RegisterSystemClass(u"LISTBOX", ListBoxProc, HBRUSH());
    RegisterSystemClass(u"COMBOBOX", ComboBoxProc, HBRUSH());
    RegisterSystemClass(u"SCROLLBAR", ScrollBarProc, HBRUSH());
    RegisterSystemClass(TRACKBAR_CLASSW, TrackbarProc, HBRUSH());
    RegisterSystemClass(PROGRESS_CLASSW, ProgressProc, HBRUSH());
    RegisterSystemClass(WC_LISTVIEWW, ListViewProc, HBRUSH());
    RegisterSystemClass(kDialogClass, DefDlgProcW, HBRUSH());
    RegisterSystemClass(kPopupMenuClass, PopupMenuProc, HBRUSH());
    RegisterSystemClass(kCommandBarClass, CommandBarProc, HBRUSH());
    RegisterSystemClass(kSoftKeyBarClass, CommandBarProc, HBRUSH());
}

}  // namespace

void RegisterSystemClass(LPCWSTR name, WNDPROC proc, HBRUSH background)
{
    WNDCLASSW info;
    info.lpfnWndProc = proc;
    info.hbrBackground = background;
    info.lpszClassName = nullptr;
    // Registering a name again here replaces the earlier entry, unlike RegisterClassW, which
    // refuses it.
    Registry()[ToLower(name)] = WindowClass{name, info};
}

const WindowClass* FindClass(LPCWSTR name)
{
    EnsureBuiltinClasses();
    if (!name)
        return nullptr;
    auto it = Registry().find(ToLower(name));
    return it == Registry().end() ? nullptr : &it->second;
}

}  // namespace host::win

ATOM RegisterClassW(const WNDCLASSW* wc)
{
    using namespace host::win;
    if (!wc || !wc->lpszClassName || !wc->lpfnWndProc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    FindClass(u"STATIC");  // the built-ins first, so a program's class may not replace them silently
    std::u16string key = ToLower(wc->lpszClassName);
    if (Registry().count(key)) {
        SetLastError(1410);  // class already exists
        return 0;
    }
    WindowClass cls{wc->lpszClassName, *wc};
    // The caller's string may not outlive this call; the entry's own copy in name serves instead.
    cls.info.lpszClassName = nullptr;
    Registry()[key] = cls;
    static ATOM nextAtom = 0xC000;
    return nextAtom++;
}

BOOL UnregisterClassW(LPCWSTR className, HINSTANCE)
{
    // erase counts the entries it removed, so an unknown name gives FALSE.
    return className && host::win::Registry().erase(host::win::ToLower(className)) ? TRUE : FALSE;
}

BOOL GetClassInfoW(HINSTANCE, LPCWSTR className, WNDCLASSW* out)
{
    const host::win::WindowClass* cls = host::win::FindClass(className);
    if (!cls || !out)
        return FALSE;
    *out = cls->info;
    // Points into the registry entry, so it is good only while the class stays registered.
    out->lpszClassName = cls->name.c_str();
    return TRUE;
}

int GetClassNameW(HWND hwnd, LPWSTR buffer, int maxCount)
{
    host::win::Window* w = host::win::Find(hwnd);
    if (!w || !w->windowClass || !buffer || maxCount <= 0)
        return 0;
    const std::u16string& name = w->windowClass->name;
    // Leaves room for the terminator: "STATIC" with a maxCount of 4 gives "STA" and returns 3.
    int n = std::min<int>(static_cast<int>(name.size()), maxCount - 1);
    std::copy(name.begin(), name.begin() + n, buffer);
    buffer[n] = 0;
    return n;
}
