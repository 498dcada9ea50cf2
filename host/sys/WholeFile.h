// Writing a whole file of this machine with every step checked, and replacing a file by a
// new one renamed into place, so a failure at any step leaves the old file whole. Both go
// through the file-fault seam (FileFaults.h).
#pragma once

#include <filesystem>
#include <string_view>

#include <sys/types.h>

namespace host::sys {

// Creates or truncates `path` (never through a symbolic link) and writes, flushes and
// closes it; false when any step fails.
bool WriteWholeFile(const std::filesystem::path& path, std::string_view text, mode_t mode = 0600);
// Writes "<path>.new" whole and renames it over `path`; on failure the new file is removed.
bool ReplaceWholeFile(const std::filesystem::path& path, std::string_view text, mode_t mode);
// True when `path` is a regular file (not reached through a symbolic link) whose bytes are
// `text`, so that writing `text` there would change nothing.
bool FileHolds(const std::filesystem::path& path, std::string_view text);

}  // namespace host::sys
