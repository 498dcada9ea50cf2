// A copy of a user database's file kept beside it before the program empties or replaces a
// database it cannot use (an unknown version, a damaged file), so that no data is lost.
#pragma once

#include "PAL/data/DataMgr.h"

// Copies the open database's file as it stands on storage to "<path>.bak" (or "<path>.<n>.bak"
// when that exists); false when no copy could be made.
bool KeepBackupCopy(DmOpenRef database);
// The same for the file that creating the database `name` would replace; true when there is
// no such file.
bool KeepBackupCopyOfFile(const char* name);

// Opens the user database of this type and creator for reading and writing, creating it as
// `name` when there is none or the one found does not open (after keeping a copy of that file,
// and of a file that creating would replace); null when it can be neither opened nor made.
DmOpenRef OpenOrCreateUserDatabase(std::uint32_t creator, std::uint32_t type, const char* name);
