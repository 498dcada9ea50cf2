// A copy of a user database's file kept beside it before the program empties, repairs or
// replaces a database it cannot use as it stands (an unknown version, a damaged file), so that
// nothing the user made is lost without a copy.
#pragma once

#include "PAL/data/DataMgr.h"

// Copies the file at the device path to "<path>.bak", or to "<path>.<n>.bak" with the first n
// from 1 whose name is free, so that an earlier copy is never replaced; copyPath (260 bytes)
// receives the copy's device path. False when no copy could be made.
bool KeepBackupCopyOfPath(const char* path, char* copyPath);
// The same for the open database's file as it stands on storage.
bool KeepBackupCopy(DmOpenRef database, char* copyPath);
