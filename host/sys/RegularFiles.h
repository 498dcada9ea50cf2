// Opens of device files that never wait on what is not a file: a pipe, a device node or a socket
// put where a file is looked for would hold the open (or the first read) until a peer came.
// Such opens add kOpenWithoutWaiting to their flags and keep the descriptor only when
// KeepRegularFile accepts it.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>

namespace host::sys {

inline constexpr int kOpenWithoutWaiting = O_NONBLOCK;

// For a descriptor opened with kOpenWithoutWaiting: its status in `info` and true when it is
// a regular file; false (errno set, EACCES for what is not a regular file) otherwise, the
// descriptor left open for the caller to close.
bool IsRegularFile(int fd, struct stat* info);
// The same, and a regular file opened with `openFlags` then blocks again as any file does.
bool KeepRegularFile(int fd, int openFlags, struct stat* info);

}  // namespace host::sys
