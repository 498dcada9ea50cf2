// What tests see of hot keys, injected keys, exports and the idle time-out.
#pragma once

#include <vector>

#include "host/win/WinTypes.h"

namespace host::win {

struct HotKeyRegistration {
    HWND hwnd;
    int id;
    UINT modifiers;
    UINT virtualKey;
};
std::vector<HotKeyRegistration> RegisteredHotKeys();

struct InjectedKey {
    BYTE virtualKey;
    DWORD flags;
    DWORD tick;
};
// The keys keybd_event put in since the last call, oldest first.
std::vector<InjectedKey> TakeInjectedKeys();

// A name the core library no longer exports (GetProcAddressW fails for it); null restores all.
void HideExport(LPCWSTR name);

// The device's battery idle time-out in seconds, as SystemParametersInfoW reports it.
void SetBatteryIdleTimeout(DWORD seconds);

// Back to the start: the shell holds its keys, nothing registered, nothing hidden.
void ResetHotKeys();

}  // namespace host::win
