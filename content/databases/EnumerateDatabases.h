// The walk over the storage for databases whose creator and type match a pattern, each
// handed opened to a callback; in a pattern code a '?' byte matches any byte.
#pragma once

#include <cstdint>

#include "PAL/data/DatabaseSearch.h"
#include "content/databases/DatabaseIdentity.h"

class CPalmDatabase;

// Match flags of a scan pattern.
enum DatabaseScanFlags : std::uint32_t {
    kScanMatchCreator = 1,
    kScanMatchType = 2,
    kScanCardZeroOnly = 4,  // a pattern whose card is not 0 enumerates nothing
};

// Returns true to go on with the walk.
using DatabaseFoundCallback = bool (*)(CPalmDatabase* db, void* context);

// A matching database file as the walk finds it, before anything opens it: the codes of its
// header, its path, and its size and write time.
struct FoundDatabaseFile {
    DatabaseIdentity identity;
    DmFoundFileStamp stamp;
};
using DatabaseFileCallback = bool (*)(const FoundDatabaseFile& file, void* context);

// Whether code equals pattern in every byte that is not '?' in the pattern.
bool CodeMatchesPattern(std::uint32_t code, std::uint32_t pattern);

// False when the callback stopped the walk. Databases whose header cannot be read, whose
// path lies outside the database folders or does not fit an identity, or that cannot be
// opened are skipped. A null pattern matches every database.
bool EnumerateDatabases(std::uint32_t flags, const DatabaseIdentity* pattern, DatabaseFoundCallback callback,
                        void* context);
// The same walk handing out the files unopened, for a caller that knows some of them already.
bool EnumerateDatabaseFiles(std::uint32_t flags, const DatabaseIdentity* pattern, DatabaseFileCallback callback,
                            void* context);
