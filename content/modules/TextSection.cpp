// Loading a compressed text section, finding strings through its index and decompressing them.
#include "content/modules/TextSection.h"

#include <cstring>
#include <memory>

#include "content/databases/PalmDatabase.h"
#include "content/modules/TextDecompressor.h"

CTextSection::CTextSection(CContentModule* owner, bool readTablesPerCall) : m_readTablesPerCall(readTablesPerCall)
{
    Init(owner);
}

CTextSection::~CTextSection() { Clear(); }

const TextSectionHeader* CTextSection::ConvertHeader(const std::uint8_t* raw)
{
    // The converted header lives in the object, so it stays usable once the record is unlocked.
    ConvertTextHeader(raw, &m_headerCopy);
    return &m_headerCopy;
}

// m_header is set as soon as the record is long enough, before the values are checked, so a false
// return can leave a refused header behind; LoadPlainSection clears it.
bool CTextSection::LoadHeader(std::uint16_t record, std::uint16_t headerSize, std::uint16_t extraRecords)
{
    CPalmDatabase* database = Database();
    if (!database)
        return false;
    MemHandle handle = nullptr;
    const void* data = database->LockRecord(record, &handle);
    if (!data)
        return false;
    const bool longEnough = MemHandleSize(handle) >= headerSize;
    // Conversion reads the locked bytes, so it has to come before the unlock below.
    if (longEnough)
        m_header = ConvertHeader(static_cast<const std::uint8_t*>(data));
    database->UnlockRecord(record, handle);
    if (!longEnough)
        return false;
    // Zero divisors and data-record counts that run past the database or miss the
    // tables and index are refused here, so that no later read depends on them.
    const TextSectionHeader& h = *m_header;
    // The sums are made in 32 bits so that large counts can't wrap. A header at record 5 with a
    // count of 10 needs a database of at least 16 records. StringsPerEntryFits comes last because
    // it relies on the counts checked before it.
    return h.size == headerSize && h.bufferDivisor != 0 && h.stringsPerEntry != 0 &&
           std::uint32_t(h.count) >= kTableRecords + std::uint32_t(h.indexRecords) + extraRecords &&
           std::uint32_t(record) + 1 + h.count <= database->GetRecordCount() &&
           StringsPerEntryFits(static_cast<std::uint16_t>(record + 1));
}

// Takes the first data record as an argument because m_firstDataRecord is set only after the
// header has passed.
bool CTextSection::StringsPerEntryFits(std::uint16_t firstDataRecord) const
{
    // A builder gives every index entry but the last N strings, each stored with at least its
    // NUL: an N that makes those entries cover more strings than the records after the index
    // hold bytes is damage, and would make every look-up step over that many strings.
    // The string records are summed only as far as they must be: a module is opened often,
    // and the first few records of a sound one already hold enough.
    const DmOpenRef database = Database()->Database();
    const std::uint32_t firstIndex = firstDataRecord + kTableRecords;
    const std::uint32_t afterIndex = firstIndex + m_header->indexRecords;
    const std::uint32_t end = std::uint32_t(firstDataRecord) + m_header->count;
    auto sizeOf = [&](std::uint32_t r) {
        const MemHandle handle = DmGetRecord(database, static_cast<std::uint16_t>(r));
        return handle ? MemHandleSize(handle) : 0;
    };
    std::uint64_t entries = 0;
    for (std::uint32_t r = firstIndex; r < afterIndex && r < end; ++r)
        entries += sizeOf(r) / 4;
    // The last entry may cover fewer than N strings, so a single entry proves nothing about N.
    if (entries < 2)
        return true;
    // With 3 entries and N = 100, the first two cover 200 strings, so the records after the index
    // must hold more than 200 bytes. The loop stops as soon as they do.
    const std::uint64_t covered = (entries - 1) * m_header->stringsPerEntry;
    std::uint64_t stringBytes = 0;
    for (std::uint32_t r = afterIndex; r < end && stringBytes <= covered; ++r)
        stringBytes += sizeOf(r);
    return covered < stringBytes;
}

bool CTextSection::LoadHeaderAndTables(std::uint16_t record, std::uint16_t headerSize, std::uint16_t extraRecords)
{
    if (!LoadHeader(record, headerSize, extraRecords))
        return false;
    m_firstDataRecord = static_cast<std::uint16_t>(record + 1);
    return LoadTables();
}

bool CTextSection::LoadPlainSection(std::uint16_t& record, std::uint16_t headerSize)
{
    if (!LoadHeaderAndTables(record, headerSize, 0)) {
        Clear();
        return false;
    }
    // Steps over the header and its data records; a failed load leaves the caller's index as it
    // was.
    record = static_cast<std::uint16_t>(record + m_header->count + 1);
    return true;
}

bool CTextSection::Load(std::uint16_t& record) { return LoadPlainSection(record, kHeaderSize); }

bool CTextSection::LockTables()
{
    CPalmDatabase* database = Database();
    for (std::uint16_t k = 0; k < kTableRecords; ++k) {
        const std::uint16_t index = static_cast<std::uint16_t>(m_firstDataRecord + k);
        void* data = database->LockRecord(index, &m_tables[k].handle);
        if (!data) {
            // The record that failed has no data pointer, so only the tables locked before it are
            // unlocked.
            ReleaseTables();
            return false;
        }
        m_tables[k].data = static_cast<const std::uint8_t*>(data);
    }
    return true;
}

RecordView CTextSection::TableView(std::uint16_t k) const
{
    return {m_tables[k].data, MemHandleSize(m_tables[k].handle)};
}

bool CTextSection::BuildTables()
{
    m_tablesBuilt = m_decoding.Build(TableView(0), TableView(1), TableView(2), TableView(3), m_header->firstPair,
                                     m_header->pairCount);
    return m_tablesBuilt;
}

bool CTextSection::TakeTables()
{
    // Either step may fail with records locked; the release below covers both, and does no harm
    // after LockTables has already released them.
    if (LockTables() && BuildTables())
        return true;
    ReleaseTables();
    return false;
}

// Needs m_firstDataRecord to name the records it unlocks. A null data pointer marks a table that
// isn't held, so repeated calls unlock nothing twice.
void CTextSection::ReleaseTables()
{
    m_decoding.Reset();
    m_tablesBuilt = false;
    CPalmDatabase* database = Database();
    for (std::uint16_t k = 0; k < kTableRecords; ++k) {
        if (m_tables[k].data && database)
            database->UnlockRecord(static_cast<std::uint16_t>(m_firstDataRecord + k), m_tables[k].handle);
        m_tables[k] = {nullptr, nullptr};
    }
}

bool CTextSection::LoadTables()
{
    // No table is touched in this mode; one that can't be locked or built shows up later as a null
    // from Decompress.
    if (m_readTablesPerCall)
        return true;
    // The tables are held from now on but indexed at the first decompression: an open that
    // shows nothing should not pay for them. Their sizes are checked here.
    if (LockTables() && DecompressionTables::SizesFit(TableView(1), TableView(3), m_header->firstPair,
                                                       m_header->pairCount))
        return true;
    ReleaseTables();
    return false;
}

void CTextSection::Clear()
{
    // Must come before m_firstDataRecord is zeroed, or the wrong records would be unlocked.
    ReleaseTables();
    m_header = nullptr;
    m_firstDataRecord = 0;
}

// Gives a pointer into the record, not a copy, and a length without the NUL. A string must end
// within its own record: an offset past the end or a missing NUL is a failure.
bool CTextSection::StoredString(const TextAddress& address, const std::uint8_t** bytes, std::uint32_t* length) const
{
    RecordView view;
    if (!CachedRecord(address.record, &view) || address.offset >= view.size)
        return false;
    const void* end = std::memchr(view.data + address.offset, 0, view.size - address.offset);
    if (!end)
        return false;
    *bytes = view.data + address.offset;
    *length = static_cast<std::uint32_t>(static_cast<const std::uint8_t*>(end) - *bytes);
    return true;
}

// Moves the address to the following string, and leaves it unchanged on failure. A 5-byte string
// at offset 10 puts the next at 16; if the record is 16 bytes long, the next is at offset 0 of the
// record after it.
bool CTextSection::SkipString(TextAddress& address) const
{
    const std::uint8_t* bytes = nullptr;
    std::uint32_t length = 0;
    RecordView view;
    if (!StoredString(address, &bytes, &length) || !CachedRecord(address.record, &view))
        return false;
    const std::uint32_t offset = address.offset + length + 1;
    if (offset < view.size) {
        address.offset = static_cast<std::uint16_t>(offset);
        return true;
    }
    // Records are filled exactly: the next string starts the next record.
    if (address.record == 0xFFFF || !CachedRecord(address.record + 1u, &view))
        return false;
    address = {static_cast<std::uint16_t>(address.record + 1), 0};
    return true;
}

// Damage and a number past the end both come out as {0, 0}; FindString tells them apart.
TextAddress CTextSection::StringAddress(std::uint32_t stringNumber) const
{
    TextAddress address;
    return FindString(stringNumber, &address) == StringLookup::kFound ? address : TextAddress{0, 0};
}

// The index holds the address of only one string in n, so the rest are reached by skipping. With n
// = 10, string 27 falls under entry 2 of the first index record (bytes 8 to 11), and 7 strings are
// skipped from there. LoadHeader refuses n = 0, which keeps the divisions valid.
CTextSection::StringLookup CTextSection::FindString(std::uint32_t stringNumber, TextAddress* out) const
{
    if (!IsPresent())
        return StringLookup::kBeyondText;
    const std::uint32_t n = m_header->stringsPerEntry;
    const std::uint32_t perRecord = kEntriesPerIndexRecord * n;
    const std::uint32_t r = stringNumber / perRecord;
    const std::uint32_t j = (stringNumber % perRecord) / n;
    const std::uint32_t k = stringNumber % n;
    if (r >= m_header->indexRecords)
        return StringLookup::kBeyondText;
    RecordView index;
    if (!CachedRecord(m_firstDataRecord + kTableRecords + r, &index))
        return StringLookup::kDamaged;
    // An index record may hold fewer entries than it has room for, so a missing entry means the
    // number is too high, not that the index is damaged.
    if (4 * j + 4 > index.size)
        return StringLookup::kBeyondText;
    TextAddress address;
    ReadTextAddress(index.data + 4 * j, &address);
    const std::uint8_t* bytes = nullptr;
    std::uint32_t length = 0;
    // Checks the entry's own address, which matters most when k is 0 and nothing is skipped.
    if (!StoredString(address, &bytes, &length))
        return StringLookup::kDamaged;
    for (std::uint32_t skipped = 0; skipped < k; ++skipped) {
        // Asked before each skip, because SkipString looks only at whether a next record exists:
        // it could walk out of the section, or fail at the last string as if the text were
        // damaged.
        if (EndsTheText(address))
            return StringLookup::kBeyondText;
        if (!SkipString(address))
            return StringLookup::kDamaged;
    }
    *out = address;
    return StringLookup::kFound;
}

// True only for a string in the section's last data record whose NUL is that record's last byte.
bool CTextSection::EndsTheText(const TextAddress& address) const
{
    const std::uint8_t* bytes = nullptr;
    std::uint32_t length = 0;
    RecordView view;
    return address.record + 1u == std::uint32_t(m_firstDataRecord) + m_header->count &&
           StoredString(address, &bytes, &length) && CachedRecord(address.record, &view) &&
           address.offset + length + 1 == view.size;
}

// Returns a new block that the caller must free, or null on failure; an empty stored string still
// gives a one-byte block.
char* CTextSection::Decompress(const TextAddress& address)
{
    if (!IsPresent())
        return nullptr;
    // In per-call mode the tables are locked and built each time; otherwise they are already
    // locked and are built only once, a failed build being tried again at the next call.
    if (m_readTablesPerCall ? !TakeTables() : !m_tablesBuilt && !BuildTables())
        return nullptr;
    char* text = nullptr;
    const std::uint8_t* bytes = nullptr;
    std::uint32_t length = 0;
    if (StoredString(address, &bytes, &length))
        text = TextDecompressor(m_decoding, *m_header).Decompress(bytes, length);
    // Reached also when the string wasn't found, so the tables are never left locked in this mode.
    if (m_readTablesPerCall)
        ReleaseTables();
    return text;
}
