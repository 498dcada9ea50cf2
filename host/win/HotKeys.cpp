// Hot keys, injected keys and the core library's export table.
#include "host/win/HotKeys.h"

#include <algorithm>
#include <string>

#include "host/display/Display.h"
#include "host/sys/Clock.h"
#include "host/win/HotKeyTesting.h"
#include "host/win/WinUser.h"

namespace {

using host::win::HotKeyRegistration;

// Keeps the list of registered hot keys, posts WM_HOTKEY for them and answers lookups in
// coredll.dll. RegisterHotKey refuses a key that the shell or an earlier registration holds, so
// for an application key a program first fetches UnregisterFunc1 through LoadLibraryW and
// GetProcAddressW, calls it, and then registers. PostHotKeyFor matches a key against the same
// list. Injected keys take another path: keybd_event passes them to the display's input and logs
// them until TakeInjectedKeys empties the log.
constexpr std::uint32_t kCoreLibrary = 1;

std::vector<HotKeyRegistration> g_registered;
std::vector<host::win::InjectedKey> g_injected;
// Empty means that no export is hidden.
std::u16string g_hiddenExport;

bool IsApplicationKey(UINT key) { return key >= VK_APP1 && key <= VK_APP4; }

// The shell's own registrations: the four application keys with the Windows modifier.
struct ShellKeys {
    bool held[4] = {true, true, true, true};
    // The modifiers must be MOD_WIN alone; with MOD_SHIFT added the key is not the shell's. The
    // range test has to come before the array access, as it keeps the index within held.
    bool Holds(UINT modifiers, UINT key) const { return modifiers == MOD_WIN && IsApplicationKey(key) && held[key - VK_APP1]; }
    // Has no range check of its own, so call it only for a key that Holds has confirmed.
    void Release(UINT key) { held[key - VK_APP1] = false; }
} g_shell;

bool SameNameIgnoringCase(LPCWSTR a, const char* b)
{
    for (; *a && *b; ++a, ++b) {
        // Folds ASCII letters only, by adding 32: 'A' (65) becomes 'a' (97).
        const char16_t x = *a >= u'A' && *a <= u'Z' ? char16_t(*a + 32) : *a;
        const char y = *b >= 'A' && *b <= 'Z' ? char(*b + 32) : *b;
        if (x != char16_t(y))
            return false;
    }
    // Both must end together, so a mere prefix such as "core" does not match "coredll.dll".
    return *a == 0 && *b == 0;
}

BOOL UnregisterFunc1(UINT modifiers, UINT virtualKey)
{
    if (g_shell.Holds(modifiers, virtualKey))
        g_shell.Release(virtualKey);
    // TRUE also when the shell did not hold the key, so the result does not tell whether anything
    // was released.
    return TRUE;
}

// The modifiers a key arrives with: the application keys carry the Windows modifier.
UINT ModifiersOf(UINT key)
{
    // Returns before Shift, Control and Alt are looked at, so an application key pressed with
    // Shift still matches a MOD_WIN registration.
    if (IsApplicationKey(key))
        return MOD_WIN;
    UINT modifiers = 0;
    if (GetKeyState(VK_SHIFT) < 0)
        modifiers |= MOD_SHIFT;
    if (GetKeyState(VK_CONTROL) < 0)
        modifiers |= MOD_CONTROL;
    if (GetKeyState(VK_MENU) < 0)
        modifiers |= MOD_ALT;
    return modifiers;
}

}  // namespace

BOOL RegisterHotKey(HWND hwnd, int id, UINT modifiers, UINT virtualKey)
{
    const bool taken = g_shell.Holds(modifiers, virtualKey) ||
                       std::any_of(g_registered.begin(), g_registered.end(), [&](const HotKeyRegistration& r) {
                           return r.modifiers == modifiers && r.virtualKey == virtualKey;
                       });
    if (taken || (hwnd && !IsWindow(hwnd))) {
        SetLastError(ERROR_HOTKEY_ALREADY_REGISTERED);
        return FALSE;
    }
    g_registered.push_back({hwnd, id, modifiers, virtualKey});
    return TRUE;
}

BOOL UnregisterHotKey(HWND hwnd, int id)
{
    // RegisterHotKey compares keys and not ids, so a window may have several entries under one id;
    // each call removes the oldest.
    auto it = std::find_if(g_registered.begin(), g_registered.end(),
                           [&](const HotKeyRegistration& r) { return r.hwnd == hwnd && r.id == id; });
    if (it == g_registered.end()) {
        SetLastError(ERROR_HOTKEY_NOT_REGISTERED);
        return FALSE;
    }
    g_registered.erase(it);
    return TRUE;
}

void keybd_event(BYTE virtualKey, BYTE, DWORD flags, ULONG_PTR)
{
    host::display::InputEvent event;
    event.kind = (flags & KEYEVENTF_KEYUP) ? host::display::InputKind::KeyUp : host::display::InputKind::KeyDown;
    event.key = virtualKey;
    host::display::PushInput(event);
    g_injected.push_back({virtualKey, flags, host::sys::TickCount()});
}

HMODULE LoadLibraryW(LPCWSTR name)
{
    if (name && SameNameIgnoringCase(name, "coredll.dll"))
        return HMODULE(kCoreLibrary);
    SetLastError(ERROR_MOD_NOT_FOUND);
    return HMODULE();
}

FARPROC GetProcAddressW(HMODULE module, LPCWSTR name)
{
    const bool hidden = name && !g_hiddenExport.empty() && g_hiddenExport == name;
    // The cast drops the signature, so the caller must cast back to UnregisterFunc1Proc before
    // calling.
    if (module.id() == kCoreLibrary && name && !hidden && SameNameIgnoringCase(name, "UnregisterFunc1"))
        return reinterpret_cast<FARPROC>(&UnregisterFunc1);
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
}

BOOL FreeLibrary(HMODULE module) { return module.id() == kCoreLibrary; }

namespace host::win {

void PostHotKeyFor(UINT virtualKey)
{
    const UINT modifiers = ModifiersOf(virtualKey);
    // Modifiers must match exactly, and RegisterHotKey admits no second entry with the same pair,
    // so at most one message is posted.
    for (const HotKeyRegistration& r : g_registered)
        if (r.virtualKey == virtualKey && r.modifiers == modifiers)
            PostMessageW(r.hwnd, WM_HOTKEY, static_cast<WPARAM>(r.id), MAKELPARAM(modifiers, virtualKey));
}

void ForgetHotKeysOf(HWND hwnd)
{
    g_registered.erase(std::remove_if(g_registered.begin(), g_registered.end(),
                                      [&](const HotKeyRegistration& r) { return r.hwnd == hwnd; }),
                       g_registered.end());
}

std::vector<HotKeyRegistration> RegisteredHotKeys() { return g_registered; }

std::vector<InjectedKey> TakeInjectedKeys()
{
    std::vector<InjectedKey> taken;
    // The swap hands over the log and leaves it empty for the next call.
    taken.swap(g_injected);
    return taken;
}

void HideExport(LPCWSTR name) { g_hiddenExport = name ? name : u""; }

void ResetHotKeys()
{
    g_registered.clear();
    g_injected.clear();
    g_hiddenExport.clear();
    // A fresh ShellKeys holds all four application keys again.
    g_shell = ShellKeys{};
}

}  // namespace host::win
