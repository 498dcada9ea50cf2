// What the file calls report of an entry of this machine: the platform's attributes and
// file times from a stat record.
#pragma once

#include <sys/stat.h>

#include <ctime>

#include "host/sys/WinBaseFiles.h"

namespace host::sys {

// Folders report FILE_ATTRIBUTE_DIRECTORY (with FILE_ATTRIBUTE_TEMPORARY for a storage
// card), files FILE_ATTRIBUTE_NORMAL or FILE_ATTRIBUTE_READONLY when they cannot be written.
DWORD AttributesFromStat(const struct stat& info, bool isStorageCard);
// This machine keeps no creation time: the last change of the entry stands in for it.
void FileTimesFromStat(const struct stat& info, FILETIME* creation, FILETIME* lastAccess, FILETIME* lastWrite);
struct timespec TimespecFromFileTime(const FILETIME& time);

}  // namespace host::sys
