// Checked whole-file writes.
#include "host/sys/WholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "host/sys/DiskSync.h"
#include "host/sys/FileFaults.h"

namespace host::sys {

bool WriteWholeFile(const std::filesystem::path& path, std::string_view text, mode_t mode) {
    if (ShouldFailFileOperation(FileOperation::Create)) return false;
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, mode);
    if (fd < 0) return false;
    bool ok = !ShouldFailFileOperation(FileOperation::Write);
    std::size_t done = 0;
    // write may take fewer bytes than offered: of 10 bytes it may take 4, and the next pass offers
    // the remaining 6. An interrupted call is repeated, and a result of 0 counts as failure so
    // that the loop cannot spin.
    while (ok && done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ok = false;
        else done += static_cast<std::size_t>(n);
    }
    // The flush is reached only after a complete write, while the close below runs after a failure
    // too, so the descriptor is not leaked.
    if (ok && (ShouldFailFileOperation(FileOperation::Flush) || host::sys::SyncDescriptor(fd) != 0)) ok = false;
    if (ShouldFailFileOperation(FileOperation::Close)) ok = false;
    if (::close(fd) != 0) ok = false;
    return ok;
}

bool ReplaceWholeFile(const std::filesystem::path& path, std::string_view text, mode_t mode) {
    std::filesystem::path fresh = path;
    // Appended to the whole name, "a.txt" giving "a.txt.new", so the new file lies in the same
    // folder and rename can replace the target in one step.
    fresh += ".new";
    bool ok = WriteWholeFile(fresh, text, mode) && !ShouldFailFileOperation(FileOperation::Rename) &&
              ::rename(fresh.c_str(), path.c_str()) == 0;
    if (!ok) ::unlink(fresh.c_str());
    return ok;
}

bool FileHolds(const std::filesystem::path& path, std::string_view text) {
    // Not blocking: a pipe in the file's place must not stop the caller.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat info {};
    // Comparing sizes first settles most differences without reading any content.
    bool same = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size == static_cast<off_t>(text.size());
    std::string read(same ? text.size() : 0, '\0');
    for (std::size_t done = 0; same && done < read.size();) {
        ssize_t n = ::read(fd, read.data() + done, read.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // End of file before the expected size means that the file shrank after fstat.
        if (n <= 0) same = false;
        else done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    return same && read == text;
}

}  // namespace host::sys
