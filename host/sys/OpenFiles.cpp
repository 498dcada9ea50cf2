// The table of open files and the platform's share-mode rule.
#include "host/sys/OpenFiles.h"

#include <sys/stat.h>

#include <mutex>
#include <unordered_map>

#include "host/sys/WinBaseFiles.h"

namespace host::sys {

namespace {

struct Holder {
    FileIdentity identity;
    DWORD access = 0;
    DWORD shareMode = 0;
};

struct Table {
    std::mutex mutex;
    std::unordered_map<std::uint64_t, Holder> holders;
    std::uint64_t nextToken = 1;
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

OpenFileEntry::OpenFileEntry(OpenFileEntry&& other) noexcept : m_token(other.m_token) { other.m_token = 0; }

OpenFileEntry& OpenFileEntry::operator=(OpenFileEntry&& other) noexcept {
    if (this != &other) {
        Release();
        m_token = other.m_token;
        other.m_token = 0;
    }
    return *this;
}

OpenFileEntry::~OpenFileEntry() { Release(); }

bool OpenFileEntry::Acquire(const FileIdentity& identity, DWORD access, DWORD shareMode) {
    Release();
    Table& table = TheTable();
    std::lock_guard lock(table.mutex);
    for (const auto& [token, held] : table.holders) {
        if (held.identity == identity && Conflicts(held, access, shareMode)) return false;
    }
    m_token = table.nextToken++;
    table.holders.emplace(m_token, Holder{identity, access, shareMode});
    return true;
}

void OpenFileEntry::Release() {
    if (m_token == 0) return;
    Table& table = TheTable();
    std::lock_guard lock(table.mutex);
    table.holders.erase(m_token);
    m_token = 0;
}

bool IsFileInUse(const FileIdentity& identity) {
    Table& table = TheTable();
    std::lock_guard lock(table.mutex);
    for (const auto& [token, held] : table.holders) {
        if (held.identity == identity) return true;
    }
    return false;
}

}  // namespace host::sys
