// The search range in memory and in its database.
#include "study/concordance/SearchRange.h"

#include <cstring>

#include "PAL/system/MemBlock.h"
#include "study/concordance/SearchRangeListener.h"

namespace {

// Keeps one flag per book in a memory block and copies that block from and to a database record.
// Load and Save both go through OpenSearchRangeDatabase, which makes the database or empties one
// of the old format first. Queries read the block as it is and take books past its end as
// selected, while SetBook first has HoldsBook make the block long enough. Changes stay in memory
// until Save, and listeners hear of them only through NotifySearchRangeListeners, so a caller can
// change many books and notify once.
constexpr char kDatabaseName[] = "Concordance Bible Ranges";
constexpr std::size_t kDatabasePathSize = 260;

DmOpenRef OpenExisting() { return DmOpenDatabaseByTypeCreator(SearchRange::kType, SearchRange::kCreator, dmModeReadWrite); }

}  // namespace

DmOpenRef OpenSearchRangeDatabase()
{
    DmOpenRef database = OpenExisting();
    if (!database) {
        if (DmCreateDatabase(0, kDatabaseName, SearchRange::kCreator, SearchRange::kType, false) != errNone)
            return nullptr;
        database = OpenExisting();
        if (!database)
            return nullptr;
    }
    char path[kDatabasePathSize] = {};
    u16 card = 0, version = 0;
    // Path and card are fetched while the database is open, because they name it once it is closed
    // below.
    if (DmOpenDatabaseInfo(database, path, nullptr, nullptr, &card, nullptr) != errNone ||
        DmDatabaseInfo(card, path, nullptr, nullptr, &version, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                       nullptr, nullptr) != errNone) {
        DmCloseDatabase(database);
        return nullptr;
    }
    if (version != 0)
        return database;
    // A new database, or one of the older format: its records mean nothing now.
    for (u16 n = DmNumRecords(database); n > 0; --n)
        DmRemoveRecord(database, 0);
    // The version is set only after the old records are gone, so a database marked with the
    // current version holds none of them.
    DmCloseDatabase(database);
    const u16 current = SearchRange::kVersion;
    if (DmSetDatabaseInfo(card, path, nullptr, nullptr, &current, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                          nullptr, nullptr) != errNone)
        return nullptr;
    return DmOpenDatabase(card, path, dmModeReadWrite);
}

SearchRange::~SearchRange() { MemBlockFree(m_bits); }

bool SearchRange::SetAllBooks()
{
    if (!m_bits || MemBlockSize(m_bits) != kBitBytes) {
        // A block of another size, such as a longer record loaded, is replaced. Without memory
        // m_bits ends up null, which IsBookSelected reads as every book selected.
        MemBlockFree(m_bits);
        m_bits = static_cast<u8*>(MemBlockNew(kBitBytes));
    }
    if (!m_bits)
        return false;
    std::memset(m_bits, 0xFF, kBitBytes);
    return true;
}

u32 SearchRange::BitBytes() const { return m_bits ? MemBlockSize(m_bits) : 0; }

bool SearchRange::HoldsBook(u16 book)
{
    // 11 bytes make 88 flags, so books 0 to 87 can be held.
    if (book >= kBitBytes * 8)
        return false;
    if (m_bits && BitBytes() > u32(book / 8))
        return true;
    // A short record loaded: the books it does not hold count as selected.
    const u32 kept = BitBytes();
    // Here kept is at most book / 8, so at most 10, and the copy fits. With 9 bytes loaded, book
    // 75 needs byte 9: the first 9 bytes are kept, and bytes 9 and 10 become 0xFF.
    u8* bits = static_cast<u8*>(MemBlockNew(kBitBytes));
    if (!bits)
        return false;
    std::memset(bits, 0xFF, kBitBytes);
    if (kept)
        std::memcpy(bits, m_bits, kept);
    MemBlockFree(m_bits);
    m_bits = bits;
    return true;
}

bool SearchRange::Load(u16 recordIndex)
{
    DmOpenRef database = OpenSearchRangeDatabase();
    if (!database)
        return false;
    MemHandle record = recordIndex < DmNumRecords(database) ? DmGetRecord(database, recordIndex) : nullptr;
    bool loaded = false;
    // The whole record, so that flags a later version stored behind ours are written back.
    const u32 size = record ? MemHandleSize(record) : 0;
    if (size > 0) {
        if (u8* bits = static_cast<u8*>(MemBlockNew(size))) {
            std::memcpy(bits, MemHandleLock(record), size);
            MemHandleUnlock(record);
            MemBlockFree(m_bits);
            m_bits = bits;
            loaded = true;
        }
    }
    if (record)
        DmReleaseRecord(database, recordIndex, false);
    if (!loaded)
        loaded = SetAllBooks();
    DmCloseDatabase(database);
    return loaded;
}

bool SearchRange::Save(u16 recordIndex)
{
    if (!m_bits && !SetAllBooks())
        return false;
    DmOpenRef database = OpenSearchRangeDatabase();
    if (!database)
        return false;
    u16 at = recordIndex;
    MemHandle record = nullptr;
    const u32 size = BitBytes();
    if (recordIndex < DmNumRecords(database)) {
        record = DmGetRecord(database, recordIndex);
        // Only a shorter record is resized. A longer one keeps its size, and its bytes behind the
        // flags stay as they are.
        if (record && MemHandleSize(record) < size) {
            DmReleaseRecord(database, recordIndex, false);
            record = DmResizeRecord(database, recordIndex, size) ? DmGetRecord(database, recordIndex) : nullptr;
        }
    } else {
        record = DmNewRecord(database, &at, size);
    }
    bool written = false;
    if (record) {
        void* data = MemHandleLock(record);
        written = DmWriteCheck(record, 0, size) == errNone && DmWrite(record, &data, 0, m_bits, size) == errNone;
        MemHandleUnlock(record);
        // The index is at, since DmNewRecord puts there the place the new record really got, which
        // may differ from recordIndex.
        DmReleaseRecord(database, at, written);
    }
    // The close stands first so that it runs even when the write failed.
    return DmCloseDatabase(database) == errNone && written;
}

bool SearchRange::IsBookSelected(u16 book) const
{
    if (book >= kBitBytes * 8)
        return false;
    // The length test also covers a null m_bits, whose length is 0. Book 10 is in byte 1 under the
    // mask 0x80 >> 2 = 0x20.
    return BitBytes() <= u32(book / 8) || (m_bits[book / 8] & (0x80 >> (book % 8))) != 0;
}

bool SearchRange::ContainsVerse(const Versification& versification, VerseIndex verse) const
{
    // The book count has to be tested too, because the flags past the versification's last book
    // are normally set.
    const u16 book = versification.BookOfVerse(verse);
    return book < versification.BookCount() && IsBookSelected(book);
}

void SearchRange::SetBook(u16 book, bool on)
{
    if (!HoldsBook(book))
        return;
    u8 mask = static_cast<u8>(0x80 >> (book % 8));
    m_bits[book / 8] = static_cast<u8>(on ? m_bits[book / 8] | mask : m_bits[book / 8] & ~mask);
}

void SearchRange::RemoveListener(CSearchRangeListener* listener)
{
    for (u32 i = 0; i < m_listeners.Count(); ++i)
        if (m_listeners[i] == listener) {
            m_listeners.Remove(i);
            return;
        }
}

void SearchRange::NotifySearchRangeListeners()
{
    for (CSearchRangeListener* listener : m_listeners)
        listener->OnRangeChanged();
}
