// The class library's resource lookup: which module holds a resource.
#pragma once

#include "host/win/WinTypes.h"

// The program's own module (the instance its entry receives).
inline const HINSTANCE kProgramInstance{1u};

// The module the class library loads resources from: the program's own.
HINSTANCE AfxGetResourceHandle();
// The module that holds the resource, or null when none does.
HINSTANCE AfxFindResourceHandle(LPCWSTR name, LPCWSTR type);
