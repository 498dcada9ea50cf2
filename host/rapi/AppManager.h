// The hand-over to the desktop synchronisation software's application manager: the
// manager is started with the files as separate arguments, never through a command line
// that names them, so no file name can change what is run. The installer does not wait.
#pragma once

#include <string>
#include <vector>

namespace host::rapi {

// Starts the program at `managerPath` (an absolute path of this machine, as the desktop
// registry's App Paths value gives it) with one argument per file. False when the path is
// not absolute or the program could not be started.
bool StartAppManager(const std::u16string& managerPath, const std::vector<std::u16string>& files);

}  // namespace host::rapi
