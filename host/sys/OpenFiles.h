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
    // Holds the file open at `fd` without asking its identity now: it is asked (one status
    // call) only once another open or a check of a file in use needs the table. For a file
    // just given a name, which its holder mostly lets go before anyone asks. The file is new
    // to everyone, so no earlier holder can conflict.
    void AcquireUnidentified(int fd, DWORD access, DWORD shareMode);
    bool Held() const { return m_token != 0; }
    void Release();

private:
    std::uint64_t m_token = 0;
    FileIdentity m_identity;      // the file held, while m_token is and it was identified at once
    bool m_identifiedLate = false;  // held by AcquireUnidentified: the table keeps its identity
};

bool IsFileInUse(const FileIdentity& identity);

}  // namespace host::sys
