// Checking and salvaging the records of the notes database.
#include "content/userdata/NotesFormat.h"

#include <cstring>

#include "PAL/system/MemBlock.h"
#include "content/userdata/NativeWords.h"
#include "content/userdata/NotesDatabase.h"

namespace {

constexpr u32 kHeaderBytes = sizeof(NoteRecord);
// In the names record this field holds the number of names, in a note the index of its category.
constexpr u32 kCategoryWord = 4;

// The size of the note record (the names record for `names`) that starts at, when it is whole
// within the bytes left; 0 otherwise.
u32 NoteAt(const u8* bytes, u32 available, bool names)
{
    if (available <= kHeaderBytes)
        return 0;
    const NoteRecord header = ReadNoteHeader(bytes, available);
    // The size is tested before the text length, so the subtraction cannot wrap below zero.
    if (header.size <= kHeaderBytes || header.size > available || header.textLength == 0 ||
        header.textLength > header.size - kHeaderBytes || (header.key == kNoNoteKey) != names)
        return 0;
    const u8* text = bytes + kHeaderBytes;
    if (!names)
        return std::memchr(text, 0, header.textLength) ? header.size : 0;
    // Record 0 holds as many names as its count, each ending within the text.
    u32 at = 0;
    // A count larger than the names present fails: with count 2 and only "General" in 8 bytes of
    // text, at reaches 8, and the second search covers 0 bytes and finds nothing.
    for (u16 name = 0; name < header.category; ++name) {
        const void* nul = std::memchr(text + at, 0, header.textLength - at);
        if (!nul)
            return 0;
        at = static_cast<u32>(static_cast<const u8*>(nul) - text) + 1;
    }
    return header.category ? header.size : 0;
}

RecordBytes GeneralOnly()
{
    const u16 key = kNoNoteKey;
    NoteRecord* record = CNotesDatabase::BuildRecord(&key, 1, "General");
    const auto* bytes = reinterpret_cast<const u8*>(record);
    RecordBytes general(bytes, bytes + ReadNoteHeader(record, sizeof *record).size);
    MemBlockFree(record);
    return general;
}

}  // namespace

CNotesFormat::CNotesFormat(u32 creator, u32 type, const char* name)
    : CUserDatabaseFormat(creator, type, name, CNotesDatabase::kVersion, CNotesDatabase::kBackupAttribute, kNotesDbWhat)
{
}

// The size NoteAt returns has to equal the handle's, so a note followed by stray bytes or a second
// note fails even though its start is whole.
bool CNotesFormat::IsSound(DmOpenRef database) const
{
    for (u16 i = 0; i < DmNumRecords(database); ++i) {
        MemHandle h = DmGetRecord(database, i);
        const auto* bytes = static_cast<const u8*>(MemHandleLock(h));
        if (!bytes || NoteAt(bytes, MemHandleSize(h), i == 0) != MemHandleSize(h))
            return false;
    }
    return true;
}

std::vector<RecordBytes> CNotesFormat::Salvage(DmOpenRef database) const
{
    std::vector<RecordBytes> records;
    for (u16 i = 0; i < DmNumRecords(database); ++i) {
        MemHandle h = DmGetRecord(database, i);
        const auto* bytes = static_cast<const u8*>(MemHandleLock(h));
        const u32 size = bytes ? MemHandleSize(h) : 0;
        // Notes are self-delimiting: past damaged bytes the walk looks for the next whole one.
        for (u32 at = 0; at < size;) {
            // Names are accepted only as the first thing found; once a record is kept, NoteAt
            // refuses key 0xFFFF and the walk steps past it.
            u32 found = records.empty() ? NoteAt(bytes + at, size - at, true) : 0;
            if (found == 0)
                found = NoteAt(bytes + at, size - at, false);
            if (found == 0) {
                ++at;
                continue;
            }
            // Notes of 30 and 20 bytes run together in one 50-byte record come out as two, with at
            // going 0, 30, 50.
            records.emplace_back(bytes + at, bytes + at + found);
            at += found;
        }
    }
    // With nothing found the result stays empty, without an added "General"; the calls to front()
    // below need at least one record.
    if (records.empty())
        return records;
    if (LoadU16(records.front().data(), 2) != kNoNoteKey)
        records.insert(records.begin(), GeneralOnly());
    // The front is the names record by now, so this is the count. With "General" alone it is 1,
    // and a note of category 3 moves to 0.
    const u16 categories = LoadU16(records.front().data(), kCategoryWord);
    for (std::size_t i = 1; i < records.size(); ++i) {
        if (LoadU16(records[i].data(), kCategoryWord) >= categories)
            StoreU16(records[i].data(), kCategoryWord, 0);
    }
    return records;
}
