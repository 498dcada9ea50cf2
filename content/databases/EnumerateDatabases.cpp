// The enumeration over the data manager's database search, with '?' patterns applied to
// the codes each found database's header gives.
#include "content/databases/EnumerateDatabases.h"

#include "PAL/data/DataMgr.h"
#include "PAL/data/DatabaseSearch.h"
#include "content/databases/DatabaseFolderPath.h"
#include "content/databases/PalmDatabase.h"

namespace {

// The code to hand the search: the pattern's when it is compared and holds no '?', else 0 (any).
std::uint32_t SearchCode(bool compared, std::uint32_t pattern)
{
    if (!compared)
        return 0;
    for (int shift = 0; shift < 32; shift += 8) {
        // For ZEL? the lowest byte is the '?', so the search is asked for any code and
        // CodeMatchesPattern does the narrowing afterwards.
        if (((pattern >> shift) & 0xFF) == '?')
            return 0;
    }
    return pattern;
}

}  // namespace

bool CodeMatchesPattern(std::uint32_t code, std::uint32_t pattern)
{
    // Against ZEL?, ZELa matches because its last byte is skipped, while VADa fails at the 'D'. A
    // '?' in the code itself has no special meaning.
    for (int shift = 0; shift < 32; shift += 8) {
        const std::uint32_t byte = (pattern >> shift) & 0xFF;
        if (byte != '?' && byte != ((code >> shift) & 0xFF))
            return false;
    }
    return true;
}

bool EnumerateDatabaseFiles(std::uint32_t flags, const DatabaseIdentity* pattern, DatabaseFileCallback callback,
                            void* context)
{
    // Clearing the flags also keeps every later line from reading through the null pattern.
    if (!pattern)
        flags = 0;
    if ((flags & kScanCardZeroOnly) && pattern->card != 0)
        return true;
    const bool matchCreator = flags & kScanMatchCreator;
    const bool matchType = flags & kScanMatchType;
    const std::uint32_t searchType = SearchCode(matchType, matchType ? pattern->type : 0);
    const std::uint32_t searchCreator = SearchCode(matchCreator, matchCreator ? pattern->creator : 0);

    // The roots a found path must lie under, read once for the walk and not once per file.
    GrowArray<StorageRoot> roots(10);
    // With no roots no path could be accepted, so the walk ends before it starts; true, since no
    // callback stopped it.
    if (!CollectStorageRoots(roots))
        return true;
    DmSearchState state = nullptr;
    char path[260] = {};
    std::uint16_t card = 0;
    bool stopped = false;
    // The first argument starts a new search; the calls in the loop pass false and go on from the
    // same state.
    Err found = DmGetNextDatabaseByTypeCreator(true, &state, searchType, searchCreator, false, &card, path);
    while (found == errNone && !stopped) {
        FoundDatabaseFile file{};
        DatabaseIdentity& identity = file.identity;
        // The codes and the stamp are those of the current find, so they are taken before the
        // search advances. A path of 256 to 259 characters can pass the folder test and still be
        // skipped, as an identity holds at most 255.
        if (DmSearchFoundCodes(state, &identity.type, &identity.creator) && DmSearchFoundStamp(state, &file.stamp) &&
            (!matchCreator || CodeMatchesPattern(identity.creator, pattern->creator)) &&
            (!matchType || CodeMatchesPattern(identity.type, pattern->type)) && IsInDatabaseFolder(path, roots) &&
            SetIdentityPath(&identity, path))
            stopped = !callback(file, context);
        if (!stopped)
            found = DmGetNextDatabaseByTypeCreator(false, &state, searchType, searchCreator, false, &card, path);
    }
    // Both a stopped and a finished walk come through here, so the search state is released either
    // way.
    DmFreeSearchState(&state, nullptr);
    return !stopped;
}

namespace {

struct OpeningWalk {
    DatabaseFoundCallback callback;
    void* context;
};

bool OpenFoundFile(const FoundDatabaseFile& file, void* context)
{
    const auto* walk = static_cast<const OpeningWalk*>(context);
    CPalmDatabase* db = CPalmDatabase::OpenByIdentity(&file.identity);
    if (!db)
        return true;
    // The database lives only for the length of this call, so a callback must not keep the
    // pointer.
    const bool goOn = walk->callback(db, walk->context);
    delete db;
    return goOn;
}

}  // namespace

bool EnumerateDatabases(std::uint32_t flags, const DatabaseIdentity* pattern, DatabaseFoundCallback callback,
                        void* context)
{
    // The pair can live on the stack because the walk has finished with it before this function
    // returns.
    OpeningWalk walk{callback, context};
    return EnumerateDatabaseFiles(flags, pattern, OpenFoundFile, &walk);
}
