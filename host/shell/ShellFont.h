// The fonts the shell draws its own windows in (the title band, the input panel's keys).
#pragma once

#include "host/gdi/WinGdi.h"

namespace host::shell {

// The default face at `height` (a negative pixel height, as LOGFONT takes it) and `weight`;
// made once for each pair and kept for the program's life.
HFONT ShellFont(LONG height, LONG weight);

}  // namespace host::shell
