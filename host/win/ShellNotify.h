// How the shell learns that what it shows for the windows may have changed: the active window,
// the text of a top-level window, or a top-level window shown or hidden.
#pragma once

namespace host::win {

using ShellNotify = void (*)();
// One listener; null removes it.
void SetShellNotify(ShellNotify notify);
void NotifyShell();

}  // namespace host::win
