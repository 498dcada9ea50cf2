// Making this process's windows visible to other processes of the same user, and what
// is known of theirs.
#pragma once

#include <string>

#include "host/win/WinTypes.h"

namespace host::win {

// Starts answering other processes' EnumWindows and their copy data; the module path is
// what they see as this process's program.
bool PublishWindows(const std::u16string& modulePath);

// What a peer's request to bring a window of this process forward does, as a second start
// asks: the window comes with the windows it owns, so that a program whose main window is
// hidden shows its form again, active and titled in the band.
BOOL BringForwardForPeer(HWND hwnd);

// The module path of the process that owns a window (this one's for local windows), or
// null for no window.
const std::u16string* PeerModulePath(HWND hwnd);

}  // namespace host::win
