// Translation of this machine's errno values into the platform's error numbers.
#include "host/sys/FileErrors.h"

#include <cerrno>

#include "host/win/WinUser.h"

// The BOOL result lets a failing call set its error and leave in a single return statement.
BOOL FailWith(DWORD error) {
    SetLastError(error);
    return FALSE;
}

// Several errno values share one answer, so the mapping cannot be reversed. A value not listed,
// such as EIO, comes out as ERROR_WRITE_FAULT.
DWORD ErrorFromErrno(int error) {
    switch (error) {
    case 0: return ERROR_SUCCESS;
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EEXIST: return ERROR_ALREADY_EXISTS;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
    // An open with O_NOFOLLOW gives ELOOP for a link in the last place.
    case ELOOP: return ERROR_ACCESS_DENIED;
    case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
    case ENOSPC:
    case EDQUOT: return ERROR_DISK_FULL;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case EBADF: return ERROR_INVALID_HANDLE;
    case EINVAL: return ERROR_INVALID_PARAMETER;
    case EBUSY:
    case ETXTBSY: return ERROR_SHARING_VIOLATION;
    default: return ERROR_WRITE_FAULT;
    }
}
