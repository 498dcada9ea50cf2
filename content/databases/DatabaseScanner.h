// The scan that brings the database list up to date with the storage: every known database
// matching the pattern entered with its version, a module installed twice noticed, and the
// entries of databases that are gone removed.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "content/databases/DatabaseListEntry.h"
#include "content/databases/EnumerateDatabases.h"

class CPalmDatabase;
class DatabaseList;

struct RedundantPair {
    DatabaseListEntry redundant;  // the copy to offer for removal; type 0 = none found
    DatabaseListEntry kept;
};

class DatabaseScanner {
public:
    DatabaseScanner() = default;
    ~DatabaseScanner() = default;

    // The reader passes flags 1 or 5, the creator pattern ZEL? and the catalogue's list. A
    // creator that has a row in the list counts as matching the creator pattern, so that the
    // Bibles and dictionaries (VADa, VORa) are entered beside the ZEL? kinds. Returns the
    // number of content databases entered.
    std::uint16_t Rescan(std::uint32_t flags, const DatabaseIdentity* pattern, const std::uint32_t* creatorTypeList);
    bool AddOrUpdate(CPalmDatabase* db);
    static bool OnDatabaseFound(CPalmDatabase* db, void* scanner);
    // The walk's callback: a file the last rescan read that shows the same settled identity,
    // size and write time is entered as it was read then; any other is opened and goes to
    // OnDatabaseFound.
    static bool OnFileFound(const FoundDatabaseFile& file, void* scanner);

    static bool MatchesMask(const DatabaseIdentity* entry, std::uint32_t flags, const DatabaseIdentity* pattern,
                            const std::uint32_t* list);
    static bool IsKnownType(const DatabaseIdentity* entry, const std::uint32_t* list);

    std::uint16_t GetCount() const { return m_count; }
    const RedundantPair& GetRedundantPair() const { return m_pair; }
    void ClearRedundantPair() { m_pair = RedundantPair{}; }

private:
    struct KnownFile {
        DmFoundFileStamp stamp;
        std::uint32_t type;
        std::uint32_t creator;
        std::uint16_t version;
    };

    bool Enter(const DatabaseIdentity& identity, std::uint16_t version);
    static std::uint64_t KindKey(const DatabaseIdentity& identity);
    // The first entry of each creator and type in the list, by its place, for the walk's look-ups.
    void IndexListedKinds(const DatabaseList& list);
    // As the list's Find by creator and type, through that index.
    bool FindListed(const DatabaseList& list, DatabaseListEntry* keyInOut, std::uint16_t* index) const;
    void WriteSiblingEntry(std::uint32_t creator);
    void RemoveUnseenEntries();

    std::uint16_t m_count = 0;
    const std::uint32_t* m_list = nullptr;
    RedundantPair m_pair = {};
    // The pattern of the scan under way, for the found databases.
    std::uint32_t m_flags = 0;
    const DatabaseIdentity* m_pattern = nullptr;
    // The settled files the last rescan read, by path, and those this one reads.
    std::unordered_map<std::string, KnownFile> m_known;
    std::unordered_map<std::string, KnownFile> m_seen;
    std::unordered_map<std::uint64_t, std::uint16_t> m_listedKinds;
};

// Offers the redundant copy for removal with alert 1003; true when the user chose Remove.
// The copy's file is deleted only when it lies inside the database folders.
bool ShowRedundantDatabase(DatabaseScanner* scanner);
