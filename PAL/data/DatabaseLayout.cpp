// Conversion of the database header and record entries, and the record table checks.
#include "PAL/data/DatabaseLayout.h"

#include <algorithm>
#include <cstring>

#include "PAL/data/BigEndian.h"
#include "host/sys/WinBaseTime.h"

// Converts headers and record entries between file bytes and native structs, and finds the records
// in a file's table in two ways. RecordTable::Check is strict: one bad entry rejects the table,
// and Entry and RecordSize may be used only after it succeeds. SalvageRecordTable is lenient: it
// settles on a likely entry count, drops offsets outside the data and keeps the longest ascending
// run of the rest.
std::uint32_t DatabaseDateNow()
{
    return static_cast<std::uint32_t>(host::sys::SecondsSince1970() + host::sys::kSeconds1904To1970);
}

void SetDatabaseName(DatabaseHeader& header, const char* name)
{
    // Clearing the whole field first keeps the tail of a longer old name out of the file.
    std::memset(header.name, 0, sizeof header.name);
    std::memcpy(header.name, name, strnlen(name, sizeof header.name - 1));
}

// The name is copied as it stands, so one that fills all 32 bytes has no NUL; readers must bound
// its length, as CopyHeaderOut does.
DatabaseHeader DecodeDatabaseHeader(const std::uint8_t* bytes)
{
    DatabaseHeader header;
    std::memcpy(header.name, bytes, sizeof header.name);
    header.attributes = ReadBigEndian16(bytes + 32);
    header.version = ReadBigEndian16(bytes + 34);
    header.creationDate = ReadBigEndian32(bytes + 36);
    header.modificationDate = ReadBigEndian32(bytes + 40);
    header.lastBackupDate = ReadBigEndian32(bytes + 44);
    header.modificationNumber = ReadBigEndian32(bytes + 48);
    header.appInfoID = ReadBigEndian32(bytes + 52);
    header.sortInfoID = ReadBigEndian32(bytes + 56);
    header.type = ReadBigEndian32(bytes + 60);
    header.creator = ReadBigEndian32(bytes + 64);
    header.uniqueIDSeed = ReadBigEndian32(bytes + 68);
    return header;
}

// The offsets must stay in step with DecodeDatabaseHeader. The record list header behind these 72
// bytes is not written here.
void EncodeDatabaseHeader(const DatabaseHeader& header, std::uint8_t* bytes)
{
    std::memcpy(bytes, header.name, sizeof header.name);
    WriteBigEndian16(bytes + 32, header.attributes);
    WriteBigEndian16(bytes + 34, header.version);
    WriteBigEndian32(bytes + 36, header.creationDate);
    WriteBigEndian32(bytes + 40, header.modificationDate);
    WriteBigEndian32(bytes + 44, header.lastBackupDate);
    WriteBigEndian32(bytes + 48, header.modificationNumber);
    WriteBigEndian32(bytes + 52, header.appInfoID);
    WriteBigEndian32(bytes + 56, header.sortInfoID);
    WriteBigEndian32(bytes + 60, header.type);
    WriteBigEndian32(bytes + 64, header.creator);
    WriteBigEndian32(bytes + 68, header.uniqueIDSeed);
}

void EncodeRecordEntry(const RecordEntry& entry, std::uint8_t* bytes)
{
    WriteBigEndian32(bytes, entry.offset);
    WriteBigEndian32(bytes + 4, entry.attributesAndUniqueID);
}

Err RecordTable::Check(const std::uint8_t* file, std::uint32_t fileSize)
{
    // Reset first, so that a failed check leaves an empty table and nothing of an earlier file.
    m_file = nullptr;
    m_fileSize = 0;
    m_count = 0;
    m_exact = false;
    if (fileSize < kRecordEntriesOffset)
        return dmErrCorruptDatabase;
    std::uint16_t count = ReadBigEndian16(file + kDatabaseHeaderSize + 4);
    // With 3 entries the data can start at 78 + 3 * 8 = 102 at the earliest. The test below also
    // keeps the loop's reads inside the file.
    std::uint64_t dataStart = kRecordEntriesOffset + std::uint64_t(kRecordEntrySize) * count;
    if (dataStart > fileSize)
        return dmErrCorruptDatabase;
    // One pass checks the order and notes whether every record fits the size field.
    std::uint32_t previous = static_cast<std::uint32_t>(dataStart);
    std::uint32_t largestGap = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t offset = ReadBigEndian32(file + kRecordEntriesOffset + kRecordEntrySize * i);
        // Equal neighbours pass, since they describe an empty record, and so does an offset equal
        // to the file size.
        if (offset < previous || offset > fileSize)
            return dmErrCorruptDatabase;
        // The space before the first record belongs to no record. For offsets 102, 150, 150 the
        // gaps are 48 and 0; the last record's size is tested after the loop, against the file
        // size.
        if (i > 0)
            largestGap = std::max(largestGap, offset - previous);
        previous = offset;
    }
    m_file = file;
    m_fileSize = fileSize;
    m_count = count;
    // An exact file without records is 78 + 2 = 80 bytes long.
    if (count == 0)
        m_exact = fileSize == kRecordEntriesOffset + kEmptyListGapSize;
    else
        m_exact = Entry(0).offset == dataStart && std::max(largestGap, fileSize - previous) <= kMaxRecordSize;
    return errNone;
}

namespace {

// Positions (into `offsets`) of a longest run of non-decreasing offsets, in order.
std::vector<std::uint32_t> LongestAscendingRun(const std::vector<std::uint32_t>& offsets)
{
    std::vector<std::uint32_t> tails;     // position ending the best run of each length
    std::vector<std::int64_t> previous(offsets.size(), -1);
    for (std::uint32_t i = 0; i < offsets.size(); ++i) {
        // Finds the first run end greater than this offset and replaces it, or starts a longer
        // run. For 100, 300, 200, 250 the 200 replaces the 300, and the result is positions 0, 2,
        // 3. With upper_bound an equal offset extends a run, so empty records survive.
        auto at = std::upper_bound(tails.begin(), tails.end(), offsets[i],
                                   [&](std::uint32_t value, std::uint32_t tail) { return value < offsets[tail]; });
        if (at != tails.begin())
            previous[i] = *(at - 1);
        if (at == tails.end())
            tails.push_back(i);
        else
            *at = i;
    }
    std::vector<std::uint32_t> run;
    // Follows the links from the end of the longest run back to -1, which is also the start value
    // when there are no offsets; hence the signed type and the reversal afterwards.
    for (std::int64_t i = tails.empty() ? std::int64_t(-1) : std::int64_t(tails.back()); i >= 0;
         i = previous[static_cast<std::size_t>(i)])
        run.push_back(static_cast<std::uint32_t>(i));
    std::reverse(run.begin(), run.end());
    return run;
}

}  // namespace

std::vector<SalvagedRecord> SalvageRecordTable(const std::uint8_t* file, std::uint32_t fileSize)
{
    std::vector<SalvagedRecord> records;
    if (fileSize < kRecordEntriesOffset)
        return records;
    const std::uint32_t entriesThatFit = (fileSize - kRecordEntriesOffset) / kRecordEntrySize;
    std::uint32_t count = ReadBigEndian16(file + kDatabaseHeaderSize + 4);
    if (entriesThatFit > 0) {
        std::uint32_t first = ReadBigEndian32(file + kRecordEntriesOffset);
        // A first offset of 102 gives (102 - 78) / 8 = 3 entries, whatever the count field says.
        // An offset that is not on an entry boundary leaves the field's count in force.
        if (first > kRecordEntriesOffset && first <= fileSize && (first - kRecordEntriesOffset) % kRecordEntrySize == 0)
            count = (first - kRecordEntriesOffset) / kRecordEntrySize;
    }
    // Limits either count to entries that lie inside the file, so the reads below stay in bounds.
    count = std::min(count, std::min(entriesThatFit, kMaxRecordCount));
    const std::uint32_t dataStart = kRecordEntriesOffset + kRecordEntrySize * count;
    std::vector<std::uint32_t> offsets;
    std::vector<std::uint32_t> entries;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t offset = ReadBigEndian32(file + kRecordEntriesOffset + kRecordEntrySize * i);
        if (offset >= dataStart && offset <= fileSize) {
            offsets.push_back(offset);
            entries.push_back(i);
        }
    }
    const std::vector<std::uint32_t> kept = LongestAscendingRun(offsets);
    for (std::size_t k = 0; k < kept.size(); ++k) {
        std::uint32_t offset = offsets[kept[k]];
        const bool last = k + 1 == kept.size();
        std::uint32_t end = last ? fileSize : offsets[kept[k + 1]];
        // The last record's end is not known: bytes added behind it would make it too long to
        // keep, so it is cut to the most a record holds and its format keeps what is its own.
        if (last && end - offset > kMaxRecordSize)
            end = offset + kMaxRecordSize;
        // Only a record before the last gets here too long; it is dropped, not cut.
        if (end - offset > kMaxRecordSize)
            continue;
        // kept holds positions in offsets, and entries turns such a position back into the entry's
        // number in the file.
        const std::uint8_t* entry = file + kRecordEntriesOffset + kRecordEntrySize * entries[kept[k]];
        records.push_back({offset, ReadBigEndian32(entry + 4), end - offset});
    }
    return records;
}
