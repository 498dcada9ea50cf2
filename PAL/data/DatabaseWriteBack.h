// Writing a whole database file without ever losing the old one: the new contents go to
// "<path>.new", every write checked, flushed and closed, and only then renamed over the old
// file in one step. A ".new" left by an interrupted write-back is settled at the next open.
#pragma once

#include <string>

#include "PAL/data/OpenDatabase.h"

// Writes "<path>.new" whole. errNone, or dmErrorClass when a step failed; the .new is then
// removed. The file at path is not touched.
Err WriteNewDatabaseFile(const std::u16string& path, const DatabaseHeader& header,
                         const GrowArray<RecordDescriptor*>& records);
// Renames "<path>.new" over path in one step (the old file must not be mapped any more).
// errNone, or dmErrorClass with the .new removed and the file at path as it was.
Err PutNewDatabaseFileInPlace(const std::u16string& path);

// A ".new" beside path comes from a write-back that did not finish. When path exists it
// holds the last whole state and the .new is deleted; when only the .new is there (its old
// file was removed before the rename, as an earlier write-back did it) it is the one copy
// left and is renamed into place. The open that follows checks it like any database file.
void SettleLeftoverWriteBack(const std::u16string& path);
