// The check that turns away every open that is not of a regular file.
#include "host/sys/RegularFiles.h"

#include <cerrno>

namespace host::sys {

bool IsRegularFile(int fd, struct stat* info) {
    if (::fstat(fd, info) != 0) return false;
    if (!S_ISREG(info->st_mode)) {
        errno = EACCES;
        return false;
    }
    return true;
}

bool KeepRegularFile(int fd, int openFlags, struct stat* info) {
    if (!IsRegularFile(fd, info)) return false;
    // The status flags are those of the open, and F_SETFL takes only those it may change
    // from them: no F_GETFL is needed first, and every open pays one call less.
    return ::fcntl(fd, F_SETFL, openFlags & ~kOpenWithoutWaiting) == 0;
}

}  // namespace host::sys
