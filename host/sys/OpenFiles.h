// The files this process holds open (file handles, mappings, views, runtime files) with
// their access and share modes, so that a conflicting open, or deleting or renaming a file
// in use, fails as on the handheld even though this machine would allow it.
#pragma once

#include <cstdint>
#include <filesystem>

#include "host/win/WinTypes.h"

struct stat;

namespace host::sys {

struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

FileIdentity IdentityOfStatus(const struct stat& info);
bool IdentityOfPath(const std::filesystem::path& path, FileIdentity* out);

// One holder of an open file; releases its entry when destroyed.
class OpenFileEntry {
public:
    OpenFileEntry() = default;
    OpenFileEntry(const OpenFileEntry&) = delete;
    OpenFileEntry& operator=(const OpenFileEntry&) = delete;
    OpenFileEntry(OpenFileEntry&& other) noexcept;
    OpenFileEntry& operator=(OpenFileEntry&& other) noexcept;
    ~OpenFileEntry();

    // False (the entry stays empty) when an earlier holder's share mode forbids this access
    // or this share mode forbids an earlier holder's access.
    bool Acquire(const FileIdentity& identity, DWORD access, DWORD shareMode);
    void Release();

private:
    std::uint64_t m_token = 0;
    FileIdentity m_identity;  // the file held, while m_token is
};

bool IsFileInUse(const FileIdentity& identity);

}  // namespace host::sys
