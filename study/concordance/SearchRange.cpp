// The search range in memory and in its database.
#include "study/concordance/SearchRange.h"

#include <cstring>

#include "PAL/system/MemBlock.h"
#include "study/concordance/SearchRangeListener.h"

namespace {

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
    if (!m_bits)
        m_bits = static_cast<u8*>(MemBlockNew(kBitBytes));
    if (!m_bits)
        return false;
    std::memset(m_bits, 0xFF, kBitBytes);
    return true;
}

bool SearchRange::Load(u16 recordIndex)
{
    DmOpenRef database = OpenSearchRangeDatabase();
    if (!database)
        return false;
    MemHandle record = recordIndex < DmNumRecords(database) ? DmGetRecord(database, recordIndex) : nullptr;
    bool loaded = false;
    if (record && MemHandleSize(record) >= kBitBytes) {
        if (m_bits || (m_bits = static_cast<u8*>(MemBlockNew(kBitBytes))) != nullptr) {
            std::memcpy(m_bits, MemHandleLock(record), kBitBytes);
            MemHandleUnlock(record);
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
    if (recordIndex < DmNumRecords(database)) {
        record = DmGetRecord(database, recordIndex);
        if (record && MemHandleSize(record) < kBitBytes) {
            DmReleaseRecord(database, recordIndex, false);
            record = DmResizeRecord(database, recordIndex, kBitBytes) ? DmGetRecord(database, recordIndex) : nullptr;
        }
    } else {
        record = DmNewRecord(database, &at, kBitBytes);
    }
    bool written = false;
    if (record) {
        void* data = MemHandleLock(record);
        written = DmWriteCheck(record, 0, kBitBytes) == errNone && DmWrite(record, &data, 0, m_bits, kBitBytes) == errNone;
        MemHandleUnlock(record);
        DmReleaseRecord(database, at, written);
    }
    return DmCloseDatabase(database) == errNone && written;
}

bool SearchRange::IsBookSelected(u16 book) const
{
    if (book >= kBitBytes * 8)
        return false;
    return !m_bits || (m_bits[book / 8] & (0x80 >> (book % 8))) != 0;
}

bool SearchRange::ContainsVerse(const Versification& versification, VerseIndex verse) const
{
    const u16 book = versification.BookOfVerse(verse);
    return book < versification.BookCount() && IsBookSelected(book);
}

void SearchRange::SetBook(u16 book, bool on)
{
    if (book >= kBitBytes * 8 || (!m_bits && !SetAllBooks()))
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

void SearchRange::NotifyListeners()
{
    for (CSearchRangeListener* listener : m_listeners)
        listener->OnRangeChanged();
}
