// The record plan of a companion module: record 0 the format, then the verse table (tag 8),
// the reference lists (tag 9) and their address table (tag 10), each a header record and
// its data records of at most 4096 bytes.
#include "tools/mkmodule/CompanionModuleWriter.h"

#include <algorithm>

#include "PAL/data/BigEndian.h"

namespace {

constexpr std::uint16_t kVerseTableTag = 8, kListsTag = 9, kAddressTag = 10;
// Entries of 8 bytes fill a record exactly with 512 of them. A reference list is not split, so it
// can have at most 1365 units of 3 bytes, or 4095 bytes.
constexpr std::size_t kRecordLimit = 4096;
constexpr std::uint16_t kEntrySize = 8, kPayloadOffset = 2;

// The first six bytes are common to the three kinds of header: own size, number of data records,
// tag. The rest is zero for the caller to fill in, so size must be at least 6.
ByteString HeaderRecord(std::uint16_t size, std::uint16_t count, std::uint16_t tag)
{
    ByteString header(size, 0);
    WriteBigEndian16(&header[0], size);
    WriteBigEndian16(&header[2], count);
    WriteBigEndian16(&header[4], tag);
    return header;
}

// Appends bytes to the last record, or to a new one when they would not fit.
void AppendToRecords(std::vector<ByteString>* records, const ByteString& bytes)
{
    // Bytes are kept together in one record. With 4090 bytes in the last record, a list of 9
    // starts a new one, and the 6 bytes left over stay unused.
    if (records->empty() || records->back().size() + bytes.size() > kRecordLimit)
        records->emplace_back();
    records->back().insert(records->back().end(), bytes.begin(), bytes.end());
}

}  // namespace

bool BuildCompanionModule(const CompanionModuleInput& input, PdbContents* out, std::string* error)
{
    // An entry's number is its place in the sorted order and is stored in 16 bits.
    if (input.entries.size() > 0xFFFF) {
        *error = "more entries than list numbers";
        return false;
    }
    // Only pointers are sorted, so the lists are not copied; input.entries must stay unchanged
    // while they are in use.
    std::vector<const CompanionEntry*> sorted;
    for (const CompanionEntry& entry : input.entries) {
        if (entry.list.empty() || entry.list.size() % 3 != 0 || entry.list.size() > kRecordLimit) {
            *error = "an entry's reference list is empty or too long";
            return false;
        }
        sorted.push_back(&entry);
    }
    // Markers of a verse are placed in the order of their positions.
    std::stable_sort(sorted.begin(), sorted.end(), [](const CompanionEntry* a, const CompanionEntry* b) {
        // Verse comes first, then position. The sort is stable, so markers at the same place keep
        // their input order.
        return a->verse != b->verse ? a->verse < b->verse : a->position < b->position;
    });

    std::vector<ByteString> verseRecords, listRecords, addressRecords;
    std::vector<std::pair<std::size_t, std::size_t>> listPlaces;  // record, offset
    for (std::size_t number = 0; number < sorted.size(); ++number) {
        const CompanionEntry& entry = *sorted[number];
        ByteString item(kEntrySize, 0);
        WriteBigEndian16(&item[0], entry.verse);
        // The list number is written low byte first, unlike the fields around it: number 258 is
        // stored as 02 01. Bytes 4 and 5 stay zero.
        item[2] = static_cast<std::uint8_t>(number);
        item[3] = static_cast<std::uint8_t>(number >> 8);
        WriteBigEndian16(&item[6], entry.position);
        AppendToRecords(&verseRecords, item);
        AppendToRecords(&listRecords, entry.list);
        // The place is read off after appending, since only then is it known whether a new record
        // was begun. If the record now has 15 bytes and the list 6, the list starts at offset 9.
        listPlaces.emplace_back(listRecords.size() - 1, listRecords.back().size() - entry.list.size());
    }
    // The reader refuses sections without data records; an empty module still has one each.
    for (auto* records : {&verseRecords, &listRecords})
        if (records->empty())
            records->emplace_back();

    out->name = input.name;
    out->type = input.type;
    out->creator = input.creator;
    out->version = input.version;
    out->records.clear();
    out->records.push_back({0x00, 0x02});

    ByteString verseHeader = HeaderRecord(18, static_cast<std::uint16_t>(verseRecords.size()), kVerseTableTag);
    WriteBigEndian32(&verseHeader[6], static_cast<std::uint32_t>(sorted.size()));
    WriteBigEndian16(&verseHeader[10], kEntrySize);
    WriteBigEndian16(&verseHeader[12], kPayloadOffset);
    out->records.push_back(std::move(verseHeader));
    for (ByteString& r : verseRecords)
        out->records.push_back(std::move(r));

    ByteString listHeader = HeaderRecord(8, static_cast<std::uint16_t>(listRecords.size()), kListsTag);
    WriteBigEndian16(&listHeader[6], input.linkMode);
    out->records.push_back(std::move(listHeader));
    // Addresses hold record numbers of the whole database, so they can be made only once the verse
    // records are in place. With one verse record the lists start at record 4: format, verse
    // header, verse data and list header come before.
    const std::size_t firstListRecord = out->records.size();
    for (ByteString& r : listRecords)
        out->records.push_back(std::move(r));

    // Walks the lists in number order, so the address of list n is the nth item of four bytes,
    // counted from 0.
    for (const auto& [record, offset] : listPlaces) {
        ByteString address(4, 0);
        WriteBigEndian16(&address[0], static_cast<std::uint16_t>(firstListRecord + record));
        WriteBigEndian16(&address[2], static_cast<std::uint16_t>(offset));
        AppendToRecords(&addressRecords, address);
    }
    if (addressRecords.empty())
        addressRecords.emplace_back();
    out->records.push_back(HeaderRecord(8, static_cast<std::uint16_t>(addressRecords.size()), kAddressTag));
    for (ByteString& r : addressRecords)
        out->records.push_back(std::move(r));
    // A count or record number that did not fit the 16-bit casts above implies too many records in
    // total, so this test refuses it. The output is already filled by then, and only the result
    // tells that it is not usable.
    if (out->records.size() > 0xFFFF) {
        *error = "more records than a database holds";
        return false;
    }
    return true;
}
