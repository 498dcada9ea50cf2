// The identity of a module file on the device, read from its header, as the reader takes a
// module it was handed by path.
#pragma once

#include "content/databases/DatabaseIdentity.h"

// devicePath: "\My Documents\Orvane\KJV.pdb"; false when the path does not fit.
bool IdentifyModuleFile(const char* devicePath, DatabaseIdentity* identity);
