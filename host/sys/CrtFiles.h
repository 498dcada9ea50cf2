// Binary files on device paths in the manner of the C runtime's fopen/fread/fwrite/fclose
// ("rb", "wb", "r+b", "ab": no text translation on this machine either). Every write,
// flush and close reports failure, and all of them honour the file fault seam.
#pragma once

#include <cstddef>

#include "host/win/WinTypes.h"

namespace host::sys {

struct DeviceFile;

// Opens a device path; null (and SetLastError) when the path is refused or cannot be opened.
DeviceFile* OpenDeviceFile(LPCWSTR devicePath, const char* mode);
// Reads up to `bytes`; returns how many were read (0 at the end or on error).
std::size_t ReadDeviceFile(DeviceFile* file, void* buffer, std::size_t bytes);
// Writes all `bytes` or reports failure.
bool WriteDeviceFile(DeviceFile* file, const void* data, std::size_t bytes);
// Pushes the data to the disk (fsync).
bool FlushDeviceFile(DeviceFile* file);
// Closes and frees the file in every case; false when the close reported an error.
bool CloseDeviceFile(DeviceFile* file);

}  // namespace host::sys
