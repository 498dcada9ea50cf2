// What the person is told when a file does not reach the device or there is nowhere to put
// it: what was refused and why, where that can be found out; the general advice otherwise.
#pragma once

#include <string>

#include "host/win/WinTypes.h"

// Why `name` (read from `file` beneath `folder` on this computer) did not reach `destination`
// on the device, the device having answered `error` (0 for no answer), or the source having
// grown shorter while it was copied: the general advice, and on a line of its own what failed,
// on this computer or on the device, and why.
std::u16string CopyFailureText(const std::string& name, const std::string& folder, const std::string& file,
                               const std::u16string& destination, DWORD error, bool sourceCut = false);

// Why the device offers no storage for the databases.
std::u16string NoStorageText();
