// How the shell learns that what its title band shows may have changed: the active window,
// or the text of a top-level window.
#pragma once

namespace host::win {

using ShellNotify = void (*)();
// One listener; null removes it.
void SetShellNotify(ShellNotify notify);
void NotifyShell();

}  // namespace host::win
