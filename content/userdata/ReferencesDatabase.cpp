// Opening, creating and upgrading the references database; its list objects; categories as
// chains of records, with the stored indexes shifted when a record comes or goes; items.
#include "content/userdata/ReferencesDatabase.h"

#include <cstring>
#include <new>

#include "content/userdata/HistoryList.h"
#include "content/userdata/NativeWords.h"
#include "content/userdata/ReferencesFormat.h"
#include "content/userdata/RibbonList.h"
#include "content/userdata/UserDataDamage.h"
#include "content/userdata/UserDataHost.h"
#include "content/userdata/UserDatabaseBackup.h"

namespace {

// Opens the user's marks database, brings it up to the current version and hands out list objects
// that are made on first request. Slot c of m_categories stands for record c + 2, so slots and
// records have to change together. Head categories come first and continuation records follow;
// they refer to each other by category index in their headers. Inserting a head or removing a
// record therefore ends in ShiftCategoryIndexes, which corrects slots, cursor and links, while an
// appended continuation only needs a new slot. Open has to succeed before the other calls find
// anything, and Close discards the list objects handed out.
constexpr u16 kReadWrite = 3;
constexpr u16 kFirstCategoryRecord = 2;

// Index 0xFFFF asks for the end of the database, so the order of the calls decides which record
// number each name gets.
bool AppendNamedRecord(DmOpenRef db, const char* name)
{
    u32 length = u32(std::strlen(name));
    u16 at = 0xFFFF;
    MemHandle h = DmNewRecord(db, &at, EvenNameBytes(length));
    return h && DmWrite(h, nullptr, 0, name, length) == errNone;
}

}  // namespace

// The result of Close is dropped here; a caller that needs to know whether the changes were
// written calls Close itself first.
CReferencesDatabase::~CReferencesDatabase()
{
    Close();
}

// Returns 1 when open and 0 on failure, with m_database null again. On an object that is already
// open the arguments are ignored.
int CReferencesDatabase::Open(u32 type, u32 creator, const char* name)
{
    if (m_database)
        return 1;
    // The format takes the creator before the type, the reverse of this method's own parameters.
    m_database = OpenOrCreateUserDatabase(CReferencesFormat(creator, type, name));
    if (!m_database)
        return 0;
    char path[260] = {};
    u16 attributes = 0, version = 0;
    if (DmOpenDatabaseInfo(m_database, path, nullptr, nullptr, nullptr, nullptr) != errNone ||
        DmDatabaseInfo(0, path, nullptr, &attributes, &version, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                       nullptr, nullptr) != errNone) {
        DmCloseDatabase(m_database);
        m_database = nullptr;
        return 0;
    }
    // A current version that merely lacks the backup attribute also goes through Upgrade, which
    // then only sets the attribute. Upgrade closes and reopens the file and can fail in between,
    // hence the null check before closing.
    if ((version != kVersion || !(attributes & kBackupAttribute)) && !Upgrade(path, version, attributes)) {
        if (m_database)
            DmCloseDatabase(m_database);
        m_database = nullptr;
        return 0;
    }
    // This also fills a database that is new or that Upgrade has just emptied.
    if (DmNumRecords(m_database) < kFirstCategoryRecord && !MakeListRecords()) {
        DmCloseDatabase(m_database);
        m_database = nullptr;
        return 0;
    }
    // One empty slot per category record, continuations included; GetCategory makes the object
    // when it is first asked for.
    m_categories.Resize(0);
    for (u16 i = 0; i < CategoryRecordCount(); ++i) {
        if (!m_categories.Append(nullptr)) {
            Close();
            return 0;
        }
    }
    return 1;
}

// On failure m_database may be still open or already null, and the caller handles both. On success
// it is a new reference, so nothing may hold on to the old one.
bool CReferencesDatabase::Upgrade(const char* path, u16 version, u16 attributes)
{
    u16 count = DmNumRecords(m_database);
    // The upgrade rewrites every category record: the file as it was is kept first.
    char copyPath[260] = {};
    if (version == 1 && count > kFirstCategoryRecord && !KeepBackupCopy(m_database, copyPath))
        return false;
    if (version == 1) {
        // Version 1 categories had no header: put the default one in front of each.
        CategoryHeader header = DefaultCategoryHeader();
        for (u16 i = kFirstCategoryRecord; i < count; ++i) {
            MemHandle h = DmGetRecord(m_database, i);
            u32 size = MemHandleSize(h);
            // A record size has to fit 16 bits: with the 30-byte header, a record of 65,510 bytes
            // would need 65,540 and is refused.
            if (size + sizeof header > 0xFFFF || !DmResizeRecord(m_database, i, size + sizeof header))
                return false;
            const void* old = MemHandleLock(h);
            // The old content moves up before the header is written, because the header would
            // otherwise overwrite its first bytes.
            if (size && DmWrite(h, nullptr, sizeof header, old, size) != errNone)
                return false;
            if (DmWrite(h, nullptr, 0, &header, sizeof header) != errNone)
                return false;
        }
    } else if (version != kVersion) {
        // A database of another program version is emptied, but never before a copy is kept
        // and the user told.
        if (count && !KeepBackupCopy(m_database, copyPath))
            return false;
        if (count)
            ReportUserDataDamage(kReferencesDbWhat, copyPath);
        // Each removal brings the next record down to index 0. Open then finds fewer than two
        // records and makes the lists anew.
        while (DmNumRecords(m_database)) {
            if (DmRemoveRecord(m_database, 0) != errNone)
                return false;
        }
    }
    u16 newVersion = kVersion;
    // The other attributes of the file are kept.
    u16 newAttributes = attributes | kBackupAttribute;
    Err closed = DmCloseDatabase(m_database);
    // Cleared at once, so that a failure below does not leave the caller a closed reference to
    // close again.
    m_database = nullptr;
    if (closed != errNone ||
        DmSetDatabaseInfo(0, path, nullptr, &newAttributes, &newVersion, nullptr, nullptr, nullptr, nullptr, nullptr,
                          nullptr, nullptr, nullptr) != errNone)
        return false;
    m_database = DmOpenDatabase(0, path, kReadWrite);
    return m_database != nullptr;
}

// The lists must be records 0 and 1, so a leftover record is removed first; it would push both up
// by one.
bool CReferencesDatabase::MakeListRecords()
{
    while (DmNumRecords(m_database)) {
        if (DmRemoveRecord(m_database, 0) != errNone)
            return false;
    }
    return AppendNamedRecord(m_database, "History") && AppendNamedRecord(m_database, "Ribbons");
}

// The object counts as closed even when an error is returned, so a second call does nothing and
// gives errNone.
Err CReferencesDatabase::Close()
{
    if (!m_database)
        return errNone;
    // The list objects were made over m_database, so they go before it is closed.
    delete m_history;
    m_history = nullptr;
    delete m_ribbons;
    m_ribbons = nullptr;
    for (CBookmarkCategory* category : m_categories)
        delete category;
    m_categories.Resize(0);
    ResetCursor();
    Err result = DmCloseDatabase(m_database);
    m_database = nullptr;
    return result;
}

Err CReferencesDatabase::WriteBack()
{
    if (!m_database)
        return errNone;
    Err result = DmSyncDatabase(m_database);
    // The records may have moved even when the rename failed.
    if (m_history)
        m_history->Rebind();
    if (m_ribbons)
        m_ribbons->Rebind();
    for (CBookmarkCategory* category : m_categories) {
        if (category)
            category->Rebind();
    }
    return result;
}

// Null when the database is not open or memory ran out; in the latter case the next call tries
// again. The object stays owned by the database.
CHistoryList* CReferencesDatabase::GetHistory()
{
    if (!m_history && m_database)
        m_history = new (std::nothrow) CHistoryList(m_database, 0);
    return m_history;
}

CRibbonList* CReferencesDatabase::GetRibbons()
{
    if (!m_ribbons && m_database)
        m_ribbons = new (std::nothrow) CRibbonList(m_database, 1);
    return m_ribbons;
}

// Counts heads and continuations alike. The comparison guards the subtraction: with a single
// record, 1 - 2 would become 65,535 as a u16.
u16 CReferencesDatabase::CategoryRecordCount() const
{
    u16 records = m_database ? DmNumRecords(m_database) : 0;
    return records > kFirstCategoryRecord ? u16(records - kFirstCategoryRecord) : 0;
}

// Gives the number of heads as the index of the first continuation record: with heads at 0 to 2
// and a continuation at 3 the answer is 3. This holds only while all heads stand before all
// continuations. A record too short for a header is counted as a head.
u16 CReferencesDatabase::GetCategoryCount() const
{
    u16 records = CategoryRecordCount();
    for (u16 c = 0; c < records; ++c) {
        MemHandle h = DmGetRecord(m_database, u16(c + kFirstCategoryRecord));
        if (MemHandleSize(h) >= sizeof(CategoryHeader) && LoadU16(MemHandleLock(h), 26) != kNoCategory)
            return c;
    }
    return records;
}

// Accepts continuation indexes too. The pointer is valid until that record is deleted or the
// database closed; null means a bad index or no memory.
CBookmarkCategory* CReferencesDatabase::GetCategory(u16 category)
{
    if (category >= m_categories.Count())
        return nullptr;
    if (!m_categories[category])
        m_categories[category] = new (std::nothrow) CBookmarkCategory(m_database, u16(category + kFirstCategoryRecord));
    return m_categories[category];
}

// Returns a copy, so a change takes effect only once it is written with WriteHeader or
// SetCategoryHeader.
CategoryHeader CReferencesDatabase::HeaderOf(u16 category)
{
    CBookmarkCategory* record = GetCategory(category);
    return record ? record->GetHeader() : DefaultCategoryHeader();
}

u16 CReferencesDatabase::ChainNext(u16 category)
{
    // Continuation records are appended, so a chain only ever leads to higher indexes; a link
    // of a damaged file that leads back, away or to a head ends the chain instead of looping.
    u16 next = HeaderOf(category).next;
    if (next <= category || next >= m_categories.Count() || HeaderOf(next).head == kNoCategory)
        return kNoCategory;
    return next;
}

// An insertion sort of the head indexes by byte order, so capitals sort before small letters.
// Among equal names the higher index comes first, since the search stops at the first name that is
// not smaller.
u16 CReferencesDatabase::SortCategoriesByName(GrowArray<u16>& out)
{
    out.Resize(0);
    auto nameOf = [this](u16 c) { return GetCategory(c) ? GetCategory(c)->GetName() : ""; };
    u16 count = GetCategoryCount();
    for (u16 c = 0; c < count; ++c) {
        u32 at = 0;
        while (at < out.Count() && std::strcmp(nameOf(out[at]), nameOf(c)) < 0)
            ++at;
        out.Insert(at, c);
    }
    return count;
}

// Returns the raw record index, which is 2 more than the category index, or kNoCategory. It adds
// no slot to m_categories; the caller has to do that.
u16 CReferencesDatabase::AddNamedRecord(const char* name, const CategoryHeader* header)
{
    if (!m_database || !name)
        return kNoCategory;
    u32 headerBytes = header ? sizeof *header : 0;
    u32 length = u32(std::strlen(name));
    u32 size = headerBytes + EvenNameBytes(length);
    u16 at = 0xFFFF;
    MemHandle h = size <= 0xFFFF ? DmNewRecord(m_database, &at, size) : nullptr;
    if (!h)
        return kNoCategory;
    if ((header && DmWrite(h, nullptr, 0, header, headerBytes) != errNone) ||
        DmWrite(h, nullptr, headerBytes, name, length) != errNone) {
        // A record without its full content must not stay behind as a category.
        DmRemoveRecord(m_database, at);
        return kNoCategory;
    }
    return at;
}

// Appends the record and then moves it into place, so that a failed move is undone by removing the
// last record, before any index has been shifted.
u16 CReferencesDatabase::InsertCategoryRecord(const char* name, const CategoryHeader* header, u16 at)
{
    CategoryHeader head = header ? *header : DefaultCategoryHeader();
    // SortCategory passes the header of the old head, whose links would tie the new category to
    // the old chain.
    head.head = head.next = kNoCategory;
    u16 record = AddNamedRecord(name, &head);
    if (record == kNoCategory)
        return kNoCategory;
    if (Err err = DmMoveRecord(m_database, record, u16(at + kFirstCategoryRecord))) {
        DmRemoveRecord(m_database, record);
        return err;
    }
    ShiftCategoryIndexes(at, true, kNoCategory, nullptr);
    return 0;
}

u16 CReferencesDatabase::AddCategory(const char* name, const CategoryHeader* header)
{
    // The place right after the last head keeps heads before continuations, which GetCategoryCount
    // relies on; the continuations move up by one.
    return InsertCategoryRecord(name, header, GetCategoryCount());
}

// Call it after the record itself was inserted or removed. For a removal, removedNext is the link
// of the removed record in the old numbering, and collected receives the new indexes of the
// records that had it as their head.
void CReferencesDatabase::ShiftCategoryIndexes(u16 at, bool insertion, u16 removedNext, GrowArray<u16>* collected)
{
    if (insertion) {
        m_categories.Insert(at, nullptr);
    } else {
        m_categories.Remove(at);
    }
    // The objects need their new record numbers before the header loop below, which reads and
    // writes through them.
    for (u32 c = 0; c < m_categories.Count(); ++c) {
        if (m_categories[c] && c >= at + (insertion ? 1u : 0u))
            m_categories[c]->SetRecordIndex(u16(c + kFirstCategoryRecord));
    }
    if (m_cursorCategory != kNoCategory) {
        if (insertion && m_cursorCategory >= at)
            ++m_cursorCategory;
        else if (!insertion && m_cursorCategory > at)
            --m_cursorCategory;
    }
    for (u16 c = 0; c < m_categories.Count(); ++c) {
        // The new record has no links yet.
        if (insertion && c == at)
            continue;
        CBookmarkCategory* record = GetCategory(c);
        if (!record || record->RecordSize() < sizeof(CategoryHeader))
            continue;
        CategoryHeader header = record->GetHeader();
        CategoryHeader shifted = header;
        if (insertion) {
            if (shifted.head != kNoCategory && shifted.head >= at)
                ++shifted.head;
            if (shifted.next != kNoCategory && shifted.next >= at)
                ++shifted.next;
        } else {
            // The link is replaced before the shift because removedNext is still an old index.
            // Removing 3, whose next was 5, turns a link to 3 into 5 and then, below, into 4.
            if (shifted.next == at)
                shifted.next = removedNext;
            if (shifted.head == at && collected)
                collected->Append(c);
            if (shifted.head != kNoCategory && shifted.head > at)
                --shifted.head;
            if (shifted.next != kNoCategory && shifted.next > at)
                --shifted.next;
        }
        // Only headers that changed are written.
        if (std::memcmp(&header, &shifted, sizeof header) != 0)
            record->WriteHeader(&shifted);
    }
}

void CReferencesDatabase::DeleteCategory(u16 category)
{
    if (category < m_categories.Count())
        DeleteCategoryRecord(category);
}

// Removes a head with all its continuations, or a single continuation whose neighbours are then
// linked together. The index must be valid; DeleteCategory checks it.
void CReferencesDatabase::DeleteCategoryRecord(u16 category)
{
    // Read now, since the link is gone once the record is removed.
    u16 removedNext = HeaderOf(category).next;
    delete m_categories[category];
    m_categories[category] = nullptr;
    if (m_cursorCategory == category)
        ResetCursor();
    // When the removal fails, slots and links still match the records; the object is simply made
    // again on the next request.
    if (DmRemoveRecord(m_database, u16(category + kFirstCategoryRecord)) != errNone)
        return;
    GrowArray<u16> collected;
    ShiftCategoryIndexes(category, false, removedNext, &collected);
    // Highest first, so that the lower indexes stay valid.
    for (u32 i = collected.Count(); i-- > 0;)
        DeleteCategoryRecord(collected[i]);
}

// Each record of a chain holds its own copy of the name; without alongChain only the given record
// is renamed.
bool CReferencesDatabase::RenameCategory(u16 category, const char* name, bool alongChain)
{
    bool result = false;
    for (u16 c = category; c != kNoCategory; c = alongChain ? ChainNext(c) : kNoCategory) {
        CBookmarkCategory* record = GetCategory(c);
        result = record && record->Rename(name);
    }
    return result;
}

void CReferencesDatabase::SetCategoryHeader(u16 category, CategoryHeader* header, bool alongChain)
{
    if (!header)
        return;
    for (u16 c = category; c != kNoCategory;) {
        CBookmarkCategory* record = GetCategory(c);
        if (!record)
            return;
        CategoryHeader own = record->GetHeader();
        // Each record keeps its own links, since those of the caller would break the chain. The
        // caller's header is changed by this and ends with the links of the last record written.
        header->head = own.head;
        header->next = own.next;
        record->WriteHeader(header);
        c = alongChain ? ChainNext(c) : kNoCategory;
    }
}

void CReferencesDatabase::PlaceCursor(u16 category, const LocationRecord* item)
{
    CBookmarkCategory* record = GetCategory(category);
    m_cursorCategory = category;
    m_cursorItem = record->PositionOf(item);
}

// Walks the chain to the first record with room and extends the chain when there is none. An equal
// item met on the way is not stored again: its record is returned, with cursor and highlighting
// left as they were.
u16 CReferencesDatabase::AddItem(u16 startCategory, u16 headCategory, const LocationRecord* item,
                                 LocationRecord* position, bool switchOn)
{
    if (!item || startCategory >= m_categories.Count())
        return kNoCategory;
    u16 holder = kNoCategory;
    LocationRecord* stored = nullptr;
    u16 last = startCategory;
    for (u16 c = startCategory; c != kNoCategory; c = ChainNext(c)) {
        CBookmarkCategory* record = GetCategory(c);
        if (!record)
            return kNoCategory;
        if (record->FindEqual(item))
            return c;
        last = c;
        // With the limit of 400, a record of 380 bytes still takes an item of 20, but one of 22
        // goes on to the next record.
        if (ItemSize(item) + record->RecordSize() <= kRecordLimit) {
            stored = record->InsertStoredItem(item, position);
            if (!stored)
                return kNoCategory;
            holder = c;
            break;
        }
    }
    if (!stored) {
        // The chain is full: a continuation record repeats the last record's header and name.
        CBookmarkCategory* lastRecord = GetCategory(last);
        CategoryHeader header = lastRecord->GetHeader();
        header.head = headCategory;
        header.next = kNoCategory;
        u16 record = AddNamedRecord(lastRecord->GetName(), &header);
        if (record == kNoCategory)
            return kNoCategory;
        // The new record is last in the file, so its slot goes at the end and no other index
        // shifts.
        if (!m_categories.Append(nullptr)) {
            DmRemoveRecord(m_database, record);
            return kNoCategory;
        }
        holder = u16(record - kFirstCategoryRecord);
        // The link is written only after the new record and its slot exist, so it never points at
        // nothing.
        CategoryHeader linked = lastRecord->GetHeader();
        linked.next = holder;
        lastRecord->WriteHeader(&linked);
        stored = GetCategory(holder) ? GetCategory(holder)->InsertStoredItem(item, nullptr) : nullptr;
        if (!stored)
            return kNoCategory;
    }
    PlaceCursor(holder, stored);
    // The flag is set along the whole chain, so that continuations agree with their head.
    if (switchOn && !HighlightingOn(HeaderOf(headCategory))) {
        CategoryHeader header = HeaderOf(headCategory);
        header.highlighting = 1;
        SetCategoryHeader(headCategory, &header, true);
    }
    return holder;
}

int CReferencesDatabase::RemoveItem(u16 startCategory, const LocationRecord* item)
{
    if (!item || startCategory >= m_categories.Count())
        return 0;
    for (u16 c = startCategory; c != kNoCategory; c = ChainNext(c)) {
        CBookmarkCategory* record = GetCategory(c);
        LocationRecord* found = record ? record->FindEqual(item) : nullptr;
        if (!found)
            continue;
        // A continuation is dropped with its last item, while a head stays even when empty,
        // because it is the category itself.
        if (record->GetHeader().head != kNoCategory && record->ItemCount() < 2) {
            DeleteCategoryRecord(c);
            return 0;
        }
        u32 position = record->PositionOf(found);
        if (m_cursorCategory == c && m_cursorItem == position)
            ResetCursor();
        // The cursor is a byte position, so it moves down by the size of the erased item. The size
        // is read before the erase, while found still points at that item.
        if (m_cursorCategory == c && m_cursorItem > position)
            m_cursorItem -= ItemSize(found);
        return record->EraseStoredItem(found) ? 1 : 0;
    }
    return 0;
}

// Returns 0 when the category fits, 1 for another Bible type, and 2 or 3 when only the markers
// differ: 2 when they are shown but the category was bound without them, 3 for the reverse.
// Category 0 and indexes that are not heads depend on the tap mode alone.
int CReferencesDatabase::CheckCategoryBible(u16 category, u32 bibleType, const BibleSource* source)
{
    u32 tapMode = g_pUserDataHost ? g_pUserDataHost->GetTapMode() : 0;
    if (category == 0 || category >= GetCategoryCount())
        return tapMode == 1 || tapMode == 2 ? 1 : 0;
    CategoryHeader header = HeaderOf(category);
    // A category with type 0 is not bound to a Bible and fits every one.
    if (header.bibleType == 0)
        return 0;
    if (header.bibleType != bibleType)
        return 1;
    bool visibleMarkers = g_pUserDataHost && g_pUserDataHost->ShowsCompanionMarkers(source);
    bool boundWithMarkers = (header.flags & kBoundWithMarkers) != 0;
    if (visibleMarkers && !boundWithMarkers)
        return 2;
    if (!visibleMarkers && boundWithMarkers)
        return 3;
    return 0;
}
