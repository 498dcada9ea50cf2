// A seam for tests of popup menus: a hook that runs once the popup is up, before its
// tracking loop waits for the pen, so that a test can script its taps there.
#pragma once

#include <functional>

#include "host/win/Menus.h"

namespace host::win {

// An empty function removes the hook.
void SetPopupMenuHook(std::function<void(HWND popup, HMENU menu)> hook);

}  // namespace host::win
