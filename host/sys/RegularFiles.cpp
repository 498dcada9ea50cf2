// The check that turns away every open that is not of a regular file.
#include "host/sys/RegularFiles.h"

#include <cerrno>

namespace host::sys {

bool KeepRegularFile(int fd, struct stat* info) {
    if (::fstat(fd, info) != 0) return false;
    if (!S_ISREG(info->st_mode)) {
        errno = EACCES;
        return false;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~kOpenWithoutWaiting) == 0;
}

}  // namespace host::sys
