// The handheld's list of the databases found on its storage: a database of the data manager
// whose every record is one DatabaseListEntry, emptied once when another version wrote it.
#pragma once

#include <cstdint>

#include "PAL/data/DataMgr.h"
#include "content/databases/DatabaseListEntry.h"

constexpr std::uint32_t kDatabaseListType = 0x64617461;     // 'data'
constexpr std::uint32_t kDatabaseListCreator = 0x56414461;  // 'VADa'
constexpr char kDatabaseListName[] = "VADa DbDatabase";
constexpr std::uint16_t kDatabaseListVersion = 100;
constexpr std::uint16_t kAppendEntry = 0xFFFF;

class DatabaseList {
public:
    DatabaseList() = default;
    ~DatabaseList() { Close(); }
    DatabaseList(const DatabaseList&) = delete;
    DatabaseList& operator=(const DatabaseList&) = delete;

    // Opens (creating on first use) the list database; false when it cannot be created or
    // its header cannot be read. A list of another version is emptied.
    bool Open(std::uint32_t type, std::uint32_t creator, const char* name);
    void Close();
    bool IsOpen() const { return m_database != nullptr; }

    std::uint16_t GetCount() const;
    // False when there is no record there, or when the record is not a whole entry with a
    // NUL inside its path field (such an entry names no file this list can open).
    bool Read(std::uint16_t index, DatabaseListEntry* out) const;
    // kAppendEntry appends. Refuses an entry whose path does not end inside its field.
    bool Write(std::uint16_t index, const DatabaseListEntry* entry);
    bool Delete(std::uint16_t index);
    // The first entry from *start (or 0) whose fields selected by mask equal the key's; it is
    // copied into the key and its index stored in *start. 0xFFFF in *start when none.
    bool Find(std::uint32_t mask, DatabaseListEntry* keyInOut, std::uint16_t* startInOut) const;
    bool FindByCreatorType(std::uint32_t creator, std::uint32_t type) const;

private:
    // False only when the record's creator or type differs from the key's where the mask compares it.
    bool MayMatchCodes(std::uint16_t index, std::uint32_t mask, const DatabaseIdentity& key) const;
    DmOpenRef m_database = nullptr;
};
