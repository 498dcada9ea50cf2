// The Palm database file layout: the 72-byte header and the record list with its 8-byte
// entries, converted between file order (big-endian) and native order, and the checks a
// mapped file passes before any record of it is reached.
#pragma once

#include <cstdint>
#include <vector>

#include "PAL/data/BigEndian.h"
#include "PAL/data/DmErrors.h"

// The file header in native byte order, laid out as in the file.
struct DatabaseHeader {
    char name[32];
    std::uint16_t attributes;
    std::uint16_t version;
    std::uint32_t creationDate;
    std::uint32_t modificationDate;
    std::uint32_t lastBackupDate;
    std::uint32_t modificationNumber;
    std::uint32_t appInfoID;
    std::uint32_t sortInfoID;
    std::uint32_t type;
    std::uint32_t creator;
    std::uint32_t uniqueIDSeed;
};
static_assert(sizeof(DatabaseHeader) == 72);

// Puts a name in the header's field: at most 31 bytes of it, then zeros, so that the field
// always holds its NUL. The file's own name may be longer; only the field is cut.
void SetDatabaseName(DatabaseHeader& header, const char* name);

// One record entry: the data's file offset, the attributes in the top byte and the 24-bit
// unique id below.
struct RecordEntry {
    std::uint32_t offset;
    std::uint32_t attributesAndUniqueID;
};
static_assert(sizeof(RecordEntry) == 8);

constexpr std::uint32_t kDatabaseHeaderSize = 72;
// After the header: u32 next record list id (always 0), u16 record count.
constexpr std::uint32_t kRecordListHeaderSize = 6;
constexpr std::uint32_t kRecordEntriesOffset = kDatabaseHeaderSize + kRecordListHeaderSize;
constexpr std::uint32_t kRecordEntrySize = 8;
// Two zero bytes after an empty record list.
constexpr std::uint32_t kEmptyListGapSize = 2;
// Record sizes are differences of offsets taken modulo 65536.
constexpr std::uint32_t kMaxRecordSize = 0xFFFF;
constexpr std::uint32_t kMaxRecordCount = 0xFFFF;

// Seconds from 1904-01-01, the epoch of the header's dates, to now.
std::uint32_t DatabaseDateNow();

DatabaseHeader DecodeDatabaseHeader(const std::uint8_t* bytes);
void EncodeDatabaseHeader(const DatabaseHeader& header, std::uint8_t* bytes);
void EncodeRecordEntry(const RecordEntry& entry, std::uint8_t* bytes);

// A mapped database file whose record table has been checked: every entry lies inside the
// file, points past the table and not before the previous one.
class RecordTable {
public:
    // errNone, or dmErrCorruptDatabase for a file shorter than header and record list, a
    // count whose entries do not fit, or an entry out of order, before the data or beyond the file.
    Err Check(const std::uint8_t* file, std::uint32_t fileSize);

    std::uint16_t Count() const { return m_count; }
    // Valid once Check succeeded, for index < Count().
    RecordEntry Entry(std::uint16_t index) const
    {
        const std::uint8_t* bytes = m_file + kRecordEntriesOffset + kRecordEntrySize * index;
        return {ReadBigEndian32(bytes), ReadBigEndian32(bytes + 4)};
    }
    // The next record's offset (the file size for the last) minus this one, modulo 65536.
    std::uint32_t RecordSize(std::uint16_t index) const
    {
        const std::uint32_t end = index + 1u < m_count ? Entry(static_cast<std::uint16_t>(index + 1)).offset : m_fileSize;
        return (end - Entry(index).offset) % 65536u;
    }
    // Whether the checked table is laid out as the data manager writes it: the data right behind
    // the entries (the gap ending the file when there are none) and no record above 65535 bytes.
    // A count lowered by damage passes Check but not this: the first record starts too late.
    bool IsExact() const { return m_exact; }

private:
    const std::uint8_t* m_file = nullptr;
    std::uint32_t m_fileSize = 0;
    std::uint16_t m_count = 0;
    bool m_exact = false;
};

// One record that a damaged file's table still locates.
struct SalvagedRecord {
    std::uint32_t offset;
    std::uint32_t attributesAndUniqueID;
    std::uint32_t size;
};

// The records of a file whose table may be damaged. The count is taken from where the data
// begins (the first entry's offset) when that is plausible, since the data manager writes the
// data right behind the entries; entries outside the file are dropped, and of the rest the
// longest run in ascending order is kept, so that one changed offset costs at most the record
// before it its end (it then runs on to the next kept offset). Records above 65535 bytes are
// dropped. Empty for a file shorter than header and record list.
std::vector<SalvagedRecord> SalvageRecordTable(const std::uint8_t* file, std::uint32_t fileSize);
