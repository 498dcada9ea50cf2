// Checking and salvaging the records of the references database.
#include "content/userdata/ReferencesFormat.h"

#include <cstring>

#include "content/references/LocationRecord.h"
#include "content/userdata/BookmarkCategory.h"
#include "content/userdata/NativeWords.h"
#include "content/userdata/ReferencesDatabase.h"

namespace {

constexpr const char* kListNames[] = {"History", "Ribbons"};
constexpr u32 kListCount = 2;
constexpr u32 kHeaderBytes = sizeof(CategoryHeader);

struct Span {
    const u8* bytes;
    u32 size;
};

// The bytes of a list's name with its NUL and pad when the span starts with that name; 0 otherwise.
u32 ListHeadBytes(Span span, const char* name)
{
    const u32 length = static_cast<u32>(std::strlen(name));
    const u32 head = EvenNameBytes(length);
    return head <= span.size && std::memcmp(span.bytes, name, length + 1) == 0 ? head : 0;
}

// The bytes of a category's header and name (with NUL and pad); 0 when they are not there whole.
u32 CategoryHeadBytes(Span span)
{
    if (span.size <= kHeaderBytes)
        return 0;
    const void* nul = std::memchr(span.bytes + kHeaderBytes, 0, span.size - kHeaderBytes);
    if (!nul)
        return 0;
    const u32 head = kHeaderBytes + EvenNameBytes(static_cast<u32>(static_cast<const u8*>(nul) - span.bytes) - kHeaderBytes);
    return head <= span.size ? head : 0;
}

// The head of the record expected at index (`list` < 2 for the lists, else a category).
u32 HeadBytes(Span span, u32 list)
{
    return list < kListCount ? ListHeadBytes(span, kListNames[list]) : CategoryHeadBytes(span);
}

bool HasTypedName(Span span)
{
    const u32 head = CategoryHeadBytes(span);
    for (u32 at = kHeaderBytes; head && at < head && span.bytes[at]; ++at) {
        if (span.bytes[at] < 0x20)
            return false;
    }
    return head != 0;
}

u32 ItemAt(Span span, u32 at)
{
    return LocationRecord::IsWellFormed(span.bytes + at, span.size - at) ? LoadU16(span.bytes, at) : 0;
}

// Whether the span is exactly one record of that kind: its head, then whole items to its end.
bool IsWholeRecord(Span span, u32 list)
{
    u32 at = HeadBytes(span, list);
    if (at == 0)
        return false;
    while (at < span.size) {
        const u32 item = ItemAt(span, at);
        if (item == 0)
            return false;
        at += item;
    }
    return true;
}

u32 KindAfter(u32 list) { return list + 1 < kListCount ? list + 1 : kListCount; }

// The record of that kind the span starts with: its head and every item that passes its checks,
// found again past damaged bytes. When the rest of the span from a damaged place on is itself a
// whole record of the kind that follows (the table lost its entry), it is handed out as well.
// Empty when the head cannot be read.
std::vector<RecordBytes> SalvageRecord(Span span, u32 list)
{
    const u32 head = HeadBytes(span, list);
    if (head == 0)
        return {};
    RecordBytes kept(span.bytes, span.bytes + head);
    for (u32 at = head; at < span.size;) {
        if (const u32 item = ItemAt(span, at)) {
            kept.insert(kept.end(), span.bytes + at, span.bytes + at + item);
            at += item;
            continue;
        }
        const Span rest{span.bytes + at, span.size - at};
        if (IsWholeRecord(rest, KindAfter(list)))
            return {kept, RecordBytes(rest.bytes, rest.bytes + rest.size)};
        at += 2;  // items sit at even places
    }
    return {kept};
}

RecordBytes EmptyList(u32 list)
{
    const char* name = kListNames[list];
    RecordBytes bytes(EvenNameBytes(static_cast<u32>(std::strlen(name))), 0);
    std::memcpy(bytes.data(), name, std::strlen(name));
    return bytes;
}

Span RecordSpan(DmOpenRef database, u16 index)
{
    MemHandle h = DmGetRecord(database, index);
    return {static_cast<const u8*>(h ? MemHandleLock(h) : nullptr), h ? MemHandleSize(h) : 0};
}

}  // namespace

CReferencesFormat::CReferencesFormat(u32 creator, u32 type, const char* name)
    : CUserDatabaseFormat(creator, type, name, CReferencesDatabase::kVersion, CReferencesDatabase::kBackupAttribute,
                          kReferencesDbWhat)
{
}

bool CReferencesFormat::IsSound(DmOpenRef database) const
{
    const u16 count = DmNumRecords(database);
    // No record at all is a database made but not yet filled (the open fills it); one record
    // the program never leaves.
    if (count == 0)
        return true;
    for (u16 i = 0; i < count || i < kListCount; ++i) {
        const Span span = RecordSpan(database, i);
        if (!span.bytes || !IsWholeRecord(span, i < kListCount ? i : kListCount))
            return false;
    }
    return true;
}

std::vector<RecordBytes> CReferencesFormat::Salvage(DmOpenRef database) const
{
    std::vector<RecordBytes> records;
    bool listLost[kListCount] = {};
    auto append = [&records](std::vector<RecordBytes>&& found) {
        for (RecordBytes& record : found)
            records.push_back(std::move(record));
    };
    for (u16 i = 0; i < DmNumRecords(database); ++i) {
        const Span span = RecordSpan(database, i);
        if (!span.bytes)
            continue;
        // A list that was not found in its place and turns up later takes its place again.
        bool placed = false;
        for (u32 list = 0; list < kListCount && !placed; ++list) {
            if (listLost[list] && ListHeadBytes(span, kListNames[list])) {
                std::vector<RecordBytes> found = SalvageRecord(span, list);
                records[list] = std::move(found.front());
                found.erase(found.begin());
                append(std::move(found));
                listLost[list] = false;
                placed = true;
            }
        }
        // A list that is not where it belongs is put back empty, and the record tried as the next kind.
        while (!placed && records.size() < kListCount) {
            const u32 list = static_cast<u32>(records.size());
            std::vector<RecordBytes> found = SalvageRecord(span, list);
            if (!found.empty()) {
                append(std::move(found));
                placed = true;
            } else {
                records.push_back(EmptyList(list));
                listLost[list] = true;
            }
        }
        if (placed || ListHeadBytes(span, kListNames[0]) || ListHeadBytes(span, kListNames[1]))
            continue;
        // Of a damaged category only a name a person could have typed is taken for one.
        if (IsWholeRecord(span, kListCount) || HasTypedName(span))
            append(SalvageRecord(span, kListCount));
    }
    while (records.size() < kListCount)
        records.push_back(EmptyList(static_cast<u32>(records.size())));
    return records;
}
