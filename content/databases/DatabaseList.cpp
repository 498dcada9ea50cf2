// The database list over the data manager.
#include "content/databases/DatabaseList.h"

#include <strings.h>

#include <cstring>

namespace {

// Keeps one fixed-size record per database and reaches it by index, taking the record from the
// data manager, copying the entry whole and releasing it again within the same call. Open comes
// first; with no database open the public record operations answer 0 or false. A search goes from
// a cheap look at the leading codes to a full Read and then to the field comparison. Read and
// Write both demand a path that ends inside its field, so the comparisons can rely on it.
constexpr std::uint16_t kReadWrite = 3;
constexpr std::uint16_t kBackupAttribute = 0x0008;
constexpr std::size_t kDatabasePathSize = 260;

bool PathEndsInField(const DatabaseIdentity& identity)
{
    return std::memchr(identity.path, 0, sizeof identity.path) != nullptr;
}

// Each bit set in the mask adds a condition, so a mask of 0 matches every entry.
bool Matches(std::uint32_t mask, const DatabaseListEntry& entry, const DatabaseListEntry& key)
{
    if ((mask & kMatchCreator) && entry.identity.creator != key.identity.creator)
        return false;
    if ((mask & kMatchType) && entry.identity.type != key.identity.type)
        return false;
    if ((mask & kMatchCard) && entry.identity.card != key.identity.card)
        return false;
    // Both paths end inside their fields: Read refuses entries that do not, and a key's path
    // is compared only up to its field's end.
    if ((mask & kMatchPath) &&
        strncasecmp(entry.identity.path, key.identity.path, sizeof key.identity.path) != 0)
        return false;
    if ((mask & kMatchVersion) && entry.version != key.version)
        return false;
    return true;
}

}  // namespace

bool DatabaseList::Open(std::uint32_t type, std::uint32_t creator, const char* name)
{
    Close();
    m_database = DmOpenDatabaseByTypeCreator(type, creator, kReadWrite);
    if (!m_database) {
        if (DmCreateDatabase(0, name, creator, type, false) != errNone)
            return false;
        m_database = DmOpenDatabaseByTypeCreator(type, creator, kReadWrite);
        // True here says that the list was created, not that it is open; callers ask IsOpen before
        // they use it, as Rescan does.
        if (!m_database)
            return true;
    }
    char path[kDatabasePathSize] = {};
    std::uint16_t card = 0, attributes = 0, version = 0;
    if (DmOpenDatabaseInfo(m_database, path, nullptr, nullptr, &card, nullptr) != errNone ||
        DmDatabaseInfo(card, path, nullptr, &attributes, &version, nullptr, nullptr, nullptr, nullptr, nullptr,
                       nullptr, nullptr, nullptr) != errNone) {
        Close();
        return false;
    }
    // Only a list with both the current version and the backup bit is left as it is; either one
    // missing leads to the header being rewritten below.
    if (version == kDatabaseListVersion && (attributes & kBackupAttribute))
        return true;
    if (version != kDatabaseListVersion) {
        // Each removal moves the remaining records down, so index 0 is removed as many times as
        // there were records at the start.
        for (std::uint16_t n = DmNumRecords(m_database); n > 0; --n)
            DmRemoveRecord(m_database, 0);
        version = kDatabaseListVersion;
    }
    // The bit is added to the attributes just read, so the others are written back unchanged.
    attributes |= kBackupAttribute;
    // The card and path were copied into locals above, so they outlast this close and serve both
    // the header change and the reopening.
    Close();
    DmSetDatabaseInfo(card, path, nullptr, &attributes, &version, nullptr, nullptr, nullptr, nullptr, nullptr,
                      nullptr, nullptr, nullptr);
    m_database = DmOpenDatabase(card, path, kReadWrite);
    return true;
}

void DatabaseList::Close()
{
    if (m_database)
        DmCloseDatabase(m_database);
    m_database = nullptr;
}

std::uint16_t DatabaseList::GetCount() const { return m_database ? DmNumRecords(m_database) : 0; }

bool DatabaseList::Read(std::uint16_t index, DatabaseListEntry* out) const
{
    if (!m_database)
        return false;
    MemHandle record = DmGetRecord(m_database, index);
    if (!record)
        return false;
    // A longer record is accepted and only its first 274 bytes are copied; a shorter one is
    // released without being locked.
    bool whole = MemHandleSize(record) >= sizeof *out;
    if (whole) {
        std::memcpy(out, MemHandleLock(record), sizeof *out);
        MemHandleUnlock(record);
    }
    DmReleaseRecord(m_database, index, false);
    // When only the path test fails, out has already been overwritten, so its contents count only
    // after a true result.
    return whole && PathEndsInField(out->identity);
}

bool DatabaseList::Write(std::uint16_t index, const DatabaseListEntry* entry)
{
    if (!m_database || !PathEndsInField(entry->identity))
        return false;
    // DmNewRecord replaces 0xFFFF in this copy with the real place, which the release and the
    // removal below need.
    std::uint16_t at = index;
    MemHandle record = index == kAppendEntry ? DmNewRecord(m_database, &at, sizeof *entry) : DmGetRecord(m_database, index);
    if (!record)
        return false;
    void* data = MemHandleLock(record);
    bool written = DmWriteCheck(record, 0, sizeof *entry) == errNone &&
                   DmWrite(record, &data, 0, entry, sizeof *entry) == errNone;
    MemHandleUnlock(record);
    // The last argument marks the record as changed only when the write succeeded.
    DmReleaseRecord(m_database, at, written);
    // An appended record that could not be filled would stand as an empty entry.
    if (!written && index == kAppendEntry)
        DmRemoveRecord(m_database, at);
    return written;
}

bool DatabaseList::Delete(std::uint16_t index)
{
    return m_database && DmRemoveRecord(m_database, index) == errNone;
}

// The codes at the front of the record are compared before the whole entry is read: a scan
// looks every database it finds up in the list.
bool DatabaseList::MayMatchCodes(std::uint16_t index, std::uint32_t mask, const DatabaseIdentity& key) const
{
    MemHandle record = m_database ? DmGetRecord(m_database, index) : nullptr;
    // A record that cannot be had is passed on as a possible match, leaving the decision to Read.
    if (!record)
        return true;
    // Starting from the key's own codes makes a record shorter than 8 bytes compare equal, so it
    // too goes on to Read, which refuses it.
    std::uint32_t codes[2] = {key.creator, key.type};
    if (MemHandleSize(record) >= sizeof codes) {
        std::memcpy(codes, MemHandleLock(record), sizeof codes);
        MemHandleUnlock(record);
    }
    DmReleaseRecord(m_database, index, false);
    return !((mask & kMatchCreator) && codes[0] != key.creator) && !((mask & kMatchType) && codes[1] != key.type);
}

bool DatabaseList::Find(std::uint32_t mask, DatabaseListEntry* keyInOut, std::uint16_t* startInOut) const
{
    std::uint16_t count = GetCount();
    // The start index is itself searched: to go on after a match at 7, the caller passes 8.
    for (std::uint32_t index = startInOut ? *startInOut : 0; index < count; ++index) {
        if (!MayMatchCodes(static_cast<std::uint16_t>(index), mask, keyInOut->identity))
            continue;
        DatabaseListEntry entry;
        if (!Read(static_cast<std::uint16_t>(index), &entry) || !Matches(mask, entry, *keyInOut))
            continue;
        if (startInOut)
            *startInOut = static_cast<std::uint16_t>(index);
        *keyInOut = entry;
        return true;
    }
    // On a miss the key keeps its contents, so a caller can still use it as a new entry.
    if (startInOut)
        *startInOut = 0xFFFF;
    return false;
}

bool DatabaseList::FindByCreatorType(std::uint32_t creator, std::uint32_t type) const
{
    DatabaseListEntry key{};
    key.identity.creator = creator;
    key.identity.type = type;
    // A code of 0 is left out of the mask; with both 0, the first readable entry is a match.
    std::uint32_t mask = (creator ? std::uint32_t(kMatchCreator) : 0u) | (type ? std::uint32_t(kMatchType) : 0u);
    return Find(mask, &key, nullptr);
}
