/*
 * Gates fsync behind an environment setting read at first use; later changes go unseen.
 */
#include "host/sys/DiskSync.h"

#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace host::sys {

bool SyncFilesToDisk()
{
    static const bool sync = [] {
        const char* setting = std::getenv("BIBLE_SYNC_FILES");
        // Only exactly "0" turns syncing off; empty or "00" leaves it on.
        return !(setting && std::strcmp(setting, "0") == 0);
    }();
    return sync;
}

int SyncDescriptor(int fd) { return SyncFilesToDisk() ? ::fsync(fd) : 0; }

}  // namespace host::sys
