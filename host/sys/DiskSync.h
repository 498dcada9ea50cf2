// Whether a flush waits for the data to reach the disk. It does unless the environment sets
// BIBLE_SYNC_FILES=0: test runs set it, since a sync there waits behind every other test's
// writes and proves nothing a kill test does not (a killed process loses no written data).
#pragma once

namespace host::sys {

bool SyncFilesToDisk();

// fsync when syncing is on; 0 or the fsync's result, as fsync answers.
int SyncDescriptor(int fd);

}  // namespace host::sys
