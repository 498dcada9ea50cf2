// The table of open files and the platform's share-mode rule.
#include "host/sys/OpenFiles.h"

#include <sys/stat.h>

#include <algorithm>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "host/sys/TableLock.h"
#include "host/sys/WinBaseFiles.h"

namespace host::sys {

namespace {

struct Holder {
    std::uint64_t token = 0;
    DWORD access = 0;
    DWORD shareMode = 0;
};

struct IdentityHash {
    std::size_t operator()(const FileIdentity& identity) const {
        return std::hash<std::uint64_t>()(identity.inode * 0x9E3779B97F4A7C15ull ^ identity.device);
    }
};

// A holder whose file's identity is not asked until the table is.
struct Unidentified {
    Holder holder;
    int fd = -1;
};

// The holders by the file they hold: an open asks only its own file's, however many files
// are open (a batch of copies holds thousands).
struct Table {
    std::mutex mutex;
    std::unordered_map<FileIdentity, std::vector<Holder>, IdentityHash> holders;
    std::vector<Unidentified> unidentified;
    // The identities asked late, by the holder's token, for its release.
    std::unordered_map<std::uint64_t, FileIdentity> identifiedLate;
    std::uint64_t nextToken = 1;

    // The waiting holders entered by their files' identities, before the table is asked.
    void Identify() {
        std::erase_if(unidentified, [&](const Unidentified& waiting) {
            struct stat info {};
            if (::fstat(waiting.fd, &info) != 0) return false;
            const FileIdentity identity = IdentityOfStatus(info);
            holders[identity].push_back(waiting.holder);
            identifiedLate.emplace(waiting.holder.token, identity);
            return true;
        });
    }

    // The identity a late holder was entered by; false (and it is forgotten) when it was let
    // go before anyone asked, as it mostly is: then it is the last one waiting.
    bool TakeLateIdentity(std::uint64_t token, FileIdentity* identity) {
        auto waiting = std::find_if(unidentified.rbegin(), unidentified.rend(),
                                    [&](const Unidentified& w) { return w.holder.token == token; });
        if (waiting != unidentified.rend()) {
            unidentified.erase(std::next(waiting).base());
            return false;
        }
        auto late = identifiedLate.find(token);
        if (late == identifiedLate.end()) return false;
        *identity = late->second;
        identifiedLate.erase(late);
        return true;
    }
};

Table& TheTable() {
    static Table table;
    return table;
}

bool Conflicts(const Holder& held, DWORD access, DWORD shareMode) {
    if ((access & GENERIC_READ) && !(held.shareMode & FILE_SHARE_READ)) return true;
    if ((access & GENERIC_WRITE) && !(held.shareMode & FILE_SHARE_WRITE)) return true;
    if ((held.access & GENERIC_READ) && !(shareMode & FILE_SHARE_READ)) return true;
    if ((held.access & GENERIC_WRITE) && !(shareMode & FILE_SHARE_WRITE)) return true;
    return false;
}

}  // namespace

FileIdentity IdentityOfStatus(const struct stat& info) {
    return FileIdentity{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

bool IdentityOfPath(const std::filesystem::path& path, FileIdentity* out) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0) return false;
    *out = IdentityOfStatus(info);
    return true;
}

OpenFileEntry::OpenFileEntry(OpenFileEntry&& other) noexcept
    : m_token(other.m_token), m_identity(other.m_identity), m_identifiedLate(other.m_identifiedLate) {
    other.m_token = 0;
}

OpenFileEntry& OpenFileEntry::operator=(OpenFileEntry&& other) noexcept {
    if (this != &other) {
        Release();
        m_token = other.m_token;
        m_identity = other.m_identity;
        m_identifiedLate = other.m_identifiedLate;
        other.m_token = 0;
    }
    return *this;
}

OpenFileEntry::~OpenFileEntry() { Release(); }

bool OpenFileEntry::Acquire(const FileIdentity& identity, DWORD access, DWORD shareMode) {
    Release();
    Table& table = TheTable();
    TableLock lock(table.mutex);
    table.Identify();
    std::vector<Holder>& holders = table.holders[identity];
    for (const Holder& held : holders) {
        if (Conflicts(held, access, shareMode)) return false;
    }
    m_token = table.nextToken++;
    m_identity = identity;
    m_identifiedLate = false;
    holders.push_back(Holder{m_token, access, shareMode});
    return true;
}

void OpenFileEntry::AcquireUnidentified(int fd, DWORD access, DWORD shareMode) {
    Release();
    Table& table = TheTable();
    TableLock lock(table.mutex);
    m_token = table.nextToken++;
    m_identifiedLate = true;
    table.unidentified.push_back(Unidentified{Holder{m_token, access, shareMode}, fd});
}

void OpenFileEntry::Release() {
    if (m_token == 0) return;
    Table& table = TheTable();
    TableLock lock(table.mutex);
    const std::uint64_t token = std::exchange(m_token, 0);
    FileIdentity identity = m_identity;
    if (m_identifiedLate && !table.TakeLateIdentity(token, &identity)) return;
    auto found = table.holders.find(identity);
    if (found != table.holders.end()) {
        std::erase_if(found->second, [&](const Holder& held) { return held.token == token; });
        if (found->second.empty()) table.holders.erase(found);
    }
}

bool IsFileInUse(const FileIdentity& identity) {
    Table& table = TheTable();
    TableLock lock(table.mutex);
    table.Identify();
    auto found = table.holders.find(identity);
    return found != table.holders.end() && !found->second.empty();
}

}  // namespace host::sys
