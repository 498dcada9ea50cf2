// Making this process's windows visible to other processes of the same user, and what
// is known of theirs.
#pragma once

#include <string>

#include "host/win/WinTypes.h"

namespace host::win {

// Starts answering other processes' EnumWindows and their copy data; the module path is
// what they see as this process's program.
bool PublishWindows(const std::u16string& modulePath);

// The module path of the process that owns a window (this one's for local windows), or
// null for no window.
const std::u16string* PeerModulePath(HWND hwnd);

}  // namespace host::win
