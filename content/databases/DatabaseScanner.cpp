// The rescan of the database list: marking the entries in the scan's scope as unseen,
// entering what the storage walk finds, the sibling programs, and dropping the unseen.
#include "content/databases/DatabaseScanner.h"

#include "content/databases/BookInfoTables.h"
#include "content/databases/DatabaseList.h"
#include "content/databases/DatabaseScanHost.h"
#include "content/databases/PalmDatabase.h"

namespace {

// Brings the list up to date by marking and sweeping, with version 0 as the mark for an entry not
// seen yet. Rescan marks the entries in scope, indexes them by creator and type, lets the storage
// walk restore their versions through Enter, writes the sibling programs and deletes what is still
// marked. The sweep has to come last, since it removes whatever has not been entered by then and
// shifts the indexes. The files read are remembered in the object, so a scanner kept between
// rescans need not open unchanged ones again.
constexpr std::uint16_t kSiblingVersion = 500;

DatabaseList* ScanList()
{
    return g_pDatabaseScanHost ? g_pDatabaseScanHost->GetDatabaseList() : nullptr;
}

}  // namespace

bool DatabaseScanner::IsKnownType(const DatabaseIdentity* entry, const std::uint32_t* list)
{
    // Without a list every type counts as known.
    return !list || BookInfoTables::IsTypeInList(entry->creator, entry->type, list);
}

bool DatabaseScanner::MatchesMask(const DatabaseIdentity* entry, std::uint32_t flags, const DatabaseIdentity* pattern,
                                  const std::uint32_t* list)
{
    if (pattern) {
        // A creator VADa fails the pattern ZEL? but still passes when the list has a row for it;
        // the type test has no such second chance.
        if ((flags & kScanMatchCreator) && !CodeMatchesPattern(entry->creator, pattern->creator) &&
            !BookInfoTables::IsCreatorInList(entry->creator, list))
            return false;
        if ((flags & kScanMatchType) && !CodeMatchesPattern(entry->type, pattern->type))
            return false;
    }
    return IsKnownType(entry, list);
}

std::uint16_t DatabaseScanner::Rescan(std::uint32_t flags, const DatabaseIdentity* pattern,
                                      const std::uint32_t* creatorTypeList)
{
    m_count = 0;
    m_list = creatorTypeList;
    DatabaseList* list = ScanList();
    if (!list || !list->IsOpen())
        return 0;
    for (std::uint16_t i = 0; i < list->GetCount(); ++i) {
        DatabaseListEntry entry;
        // Entries outside the scope keep their version and so survive the sweep.
        if (list->Read(i, &entry) && MatchesMask(&entry.identity, flags, pattern, m_list)) {
            entry.version = 0;
            list->Write(i, &entry);
        }
    }
    // A pair left from an earlier rescan is dropped, so that the one reported belongs to this
    // scan.
    ClearRedundantPair();
    IndexListedKinds(*list);

    // The creator test is made per database, where a creator of the list also counts.
    m_flags = flags;
    m_pattern = pattern;
    m_seen.clear();
    // Flags 5 reach the walk as 4, so it hands out files of any creator, while m_flags keeps the
    // creator bit for the test in OnFileFound.
    EnumerateDatabaseFiles(flags & ~std::uint32_t{kScanMatchCreator}, pattern, OnFileFound, this);
    // After the swap only files met in this walk are remembered; paths that have vanished drop
    // out.
    m_known.swap(m_seen);
    // The pattern belongs to the caller and is held only while the walk runs.
    m_pattern = nullptr;

    if (g_pDatabaseScanHost->IsConcordanceInstalled())
        WriteSiblingEntry(kConcordanceCreator);
    if (g_pDatabaseScanHost->IsExplorerInstalled())
        WriteSiblingEntry(kExplorerCreator);
    WriteSiblingEntry(kReaderCreator);
    RemoveUnseenEntries();
    return m_count;
}

bool DatabaseScanner::OnDatabaseFound(CPalmDatabase* db, void* scanner)
{
    auto* self = static_cast<DatabaseScanner*>(scanner);
    if (!MatchesMask(&db->Identity(), self->m_flags, self->m_pattern, self->m_list))
        return true;
    return self->AddOrUpdate(db);
}

bool DatabaseScanner::OnFileFound(const FoundDatabaseFile& file, void* scanner)
{
    auto* self = static_cast<DatabaseScanner*>(scanner);
    const DatabaseIdentity& identity = file.identity;
    if (!MatchesMask(&identity, self->m_flags, self->m_pattern, self->m_list))
        return true;
    const auto known = self->m_known.find(identity.path);
    if (known != self->m_known.end()) {
        const KnownFile& before = known->second;
        if (before.stamp.SameSettledFile(file.stamp) && before.type == identity.type &&
            before.creator == identity.creator) {
            // Carried over to this scan's map; otherwise the swap would forget the file and the
            // next rescan would open it again.
            self->m_seen.insert(*known);
            return self->Enter(identity, before.version);
        }
    }
    CPalmDatabase* db = CPalmDatabase::OpenByIdentity(&identity);
    // A file that cannot be opened is not entered, so a marked entry of its kind is swept unless
    // another copy turns up.
    if (!db)
        return true;
    // A file whose stamp is not settled is not remembered, so the next rescan opens it again.
    if (file.stamp.settled)
        self->m_seen[identity.path] = KnownFile{file.stamp, identity.type, identity.creator, db->GetVersion()};
    const bool goOn = OnDatabaseFound(db, self);
    delete db;
    return goOn;
}

bool DatabaseScanner::AddOrUpdate(CPalmDatabase* db) { return Enter(db->Identity(), db->GetVersion()); }

bool DatabaseScanner::Enter(const DatabaseIdentity& identity, std::uint16_t version)
{
    DatabaseListEntry found{};
    found.identity = identity;
    found.version = version;
    if (!IsKnownType(&found.identity, m_list))
        return true;
    DatabaseList* list = ScanList();
    if (!list)
        return true;

    DatabaseListEntry listed = found;
    std::uint16_t index = 0;
    // The look-up goes by creator and type, not by path, so a second copy in another place meets
    // the entry of the first.
    const bool isListed = FindListed(*list, &listed, &index);
    // This is the first copy of its kind in the scan: it fills the marked entry, path included, or
    // is appended. A version other than 0 means that the kind has already been entered.
    if (!isListed || listed.version == 0) {
        DatabaseListEntry entry = isListed ? listed : found;  // a listed record keeps its style variant
        entry.identity = found.identity;
        entry.version = found.version;
        // An appended entry is the last record, hence the count less one; indexing it lets a later
        // copy of the same kind find it.
        if (list->Write(isListed ? index : kAppendEntry, &entry) && !isListed)
            m_listedKinds.emplace(KindKey(entry.identity), static_cast<std::uint16_t>(list->GetCount() - 1));
        if (found.identity.type != kApplicationType)
            ++m_count;
        return true;
    }

    const BookInfoTables* catalogue = g_pDatabaseScanHost->GetCatalogue();
    // If 100 is listed and 120 is found, and the catalogue knows 120, the found copy is appended
    // and the listed one becomes redundant, replacing any earlier pair. Otherwise the found copy
    // is the redundant one, but only while no pair is recorded. The index is left alone, so
    // look-ups still lead to the first entry.
    if (catalogue && catalogue->IsVersionKnown(found.identity.creator, found.identity.type, found.version) &&
        found.version > listed.version) {
        m_pair.redundant = listed;
        m_pair.kept = found;
        list->Write(kAppendEntry, &found);
    } else if (m_pair.redundant.identity.type == 0) {
        m_pair.redundant = found;
        m_pair.kept = listed;
    }
    return true;
}

std::uint64_t DatabaseScanner::KindKey(const DatabaseIdentity& identity)
{
    // The creator fills the upper 32 bits: creator 1 and type 2 give 0x0000000100000002.
    return std::uint64_t{identity.creator} << 32 | identity.type;
}

// Entries are only written in place or appended while the walk runs, so the first entry of a
// kind stays where it was found.
void DatabaseScanner::IndexListedKinds(const DatabaseList& list)
{
    m_listedKinds.clear();
    for (std::uint16_t i = 0; i < list.GetCount(); ++i) {
        DatabaseListEntry entry;
        if (list.Read(i, &entry))
            m_listedKinds.emplace(KindKey(entry.identity), i);
    }
}

bool DatabaseScanner::FindListed(const DatabaseList& list, DatabaseListEntry* keyInOut, std::uint16_t* index) const
{
    const auto found = m_listedKinds.find(KindKey(keyInOut->identity));
    // The index is taken as complete, so a kind missing from it is not searched for in the list.
    if (found == m_listedKinds.end())
        return false;
    DatabaseListEntry entry;
    // If the record at the indexed place cannot be read or is of another kind, the list itself is
    // searched.
    if (!list.Read(found->second, &entry) || KindKey(entry.identity) != found->first)
        return list.Find(kMatchCreator | kMatchType, keyInOut, index);
    *keyInOut = entry;
    *index = found->second;
    return true;
}

void DatabaseScanner::WriteSiblingEntry(std::uint32_t creator)
{
    DatabaseList* list = ScanList();
    DatabaseListEntry entry{};
    entry.identity.creator = creator;
    entry.identity.type = kApplicationType;
    std::uint16_t index = 0;
    // A match loads the listed record into entry, so its remaining fields are written back
    // unchanged; a miss leaves the codes set above for the append.
    if (!list->Find(kMatchCreator | kMatchType, &entry, &index))
        index = kAppendEntry;
    // The fixed version is not 0, which keeps the entry through the sweep that follows.
    entry.version = kSiblingVersion;
    list->Write(index, &entry);
}

void DatabaseScanner::RemoveUnseenEntries()
{
    DatabaseList* list = ScanList();
    std::uint16_t i = 0;
    // The count is read anew each time because deletions shrink the list. Entries that cannot be
    // read stay.
    while (i < list->GetCount()) {
        DatabaseListEntry entry;
        // A removed entry's place is taken by the next one; a failed removal moves on.
        if (list->Read(i, &entry) && entry.version == 0 && list->Delete(i))
            continue;
        ++i;
    }
}
