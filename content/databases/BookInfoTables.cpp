// Loading the catalogue resources into native copies, and the lookups over them.
#include "content/databases/BookInfoTables.h"

#include <cstdio>
#include <cstring>
#include <iterator>

#include "PAL/data/BigEndian.h"
#include "PAL/system/MemBlock.h"
#include "PAL/system/ResourceAccess.h"

namespace {

// A multi-byte field of a record: its offset and width (2 or 4); width 0 ends a layout.
struct WordField {
    std::uint8_t offset;
    std::uint8_t width;
};

// One four-byte word per record, so the slot's count is a number of words. In every layout the
// entry with width 0 stops SwapToNative.
constexpr WordField kArrayLayout[] = {{0, 4}, {0, 0}};
// The first 72 bytes are the three text fields (32 + 8 + 32) and are not listed, as bytes of text
// have no order to convert. The offsets must follow any change to BibleBookInfo.
constexpr WordField kBibleLayout[] = {{72, 4}, {76, 2}, {78, 2}, {80, 4}, {84, 2}, {86, 2}, {0, 0}};
// The numbers start at 40, after the 32-byte name and the 8-byte short name.
constexpr WordField kBookLayout[] = {{40, 4}, {44, 2}, {46, 2}, {0, 0}};
constexpr WordField kDictionaryLayout[] = {{40, 4}, {44, 2}, {46, 2}, {48, 4}, {52, 2}, {0, 0}};
constexpr WordField kPairLayout[] = {{0, 4}, {4, 4}, {0, 0}};

// recordSize both divides the resource's size into a count and steps from record to record in
// ConvertAll, so it must equal the stored size of a record.
struct ResourceSpec {
    std::uint32_t type;
    std::uint16_t id;
    std::uint16_t recordSize;
    const WordField* layout;
};

// In the order Load fetches them; indexes follow BookInfoTables::TableIndex.
constexpr ResourceSpec kResources[] = {
    {FourCharCode("CTFr"), 7000, 4, kArrayLayout},
    {FourCharCode("BDBI"), 7000, sizeof(BibleBookInfo), kBibleLayout},
    {FourCharCode("BDBI"), 7001, sizeof(BibleBookInfo), kBibleLayout},
    {FourCharCode("BDBI"), 7010, sizeof(BibleBookInfo), kBibleLayout},
    {FourCharCode("DBBI"), 7000, sizeof(BookInfo), kBookLayout},
    {FourCharCode("BEBI"), 7000, sizeof(BookInfo), kBookLayout},
    {FourCharCode("DBBI"), 7001, sizeof(BookInfo), kBookLayout},
    {FourCharCode("DBDI"), 7002, sizeof(DictionaryBookInfo), kDictionaryLayout},
    {FourCharCode("DBDI"), 7003, sizeof(DictionaryBookInfo), kDictionaryLayout},
    {FourCharCode("DBBI"), 7004, sizeof(BookInfo), kBookLayout},
    {FourCharCode("SBBI"), 7000, sizeof(BookInfo), kBookLayout},
    {FourCharCode("SBBI"), 7001, sizeof(BookInfo), kBookLayout},
    {FourCharCode("BbCs"), 7000, sizeof(BibleConcordancePair), kPairLayout},
    {FourCharCode("BbCs"), 7001, sizeof(BibleConcordancePair), kPairLayout},
    {FourCharCode("SCCs"), 7000, 4, kArrayLayout},
};

// Rewrites the listed fields in place, so it may run only once on a record: on a little-endian
// machine the bytes 12 34 become 34 12, and a second pass would turn them back. memcpy is used
// because the bytes are reached through a plain byte pointer with no promise of alignment.
void SwapToNative(std::uint8_t* record, const WordField* layout)
{
    for (const WordField* field = layout; field->width != 0; ++field) {
        std::uint8_t* at = record + field->offset;
        if (field->width == 2) {
            std::uint16_t value = ReadBigEndian16(at);
            std::memcpy(at, &value, sizeof value);
        } else {
            std::uint32_t value = ReadBigEndian32(at);
            std::memcpy(at, &value, sizeof value);
        }
    }
}

// Rows {creator, type, ..., 0} up to a creator word 0, all inside the words given.
bool CreatorTypeListEnds(const std::uint32_t* words, std::uint32_t count)
{
    // With {A, t, 0, 0} and count 4 the row ends at index 2, i moves to 3, finds the closing 0 and
    // the answer is true. With {A, t, 0} and count 3, i reaches 3 and the answer is false.
    std::uint32_t i = 0;
    while (i < count && words[i] != 0) {
        ++i;
        while (i < count && words[i] != 0)
            ++i;
        // When the row ran to the end without its 0, this takes i beyond count; both the outer
        // loop and the final test still compare against count before anything is read.
        ++i;  // the row's 0
    }
    return i < count;
}

// A linear search in which the first match wins, so the order of records in a resource matters. A
// table that is not loaded has null records and gives null. The result points into the table and
// is valid only until Free.
template <typename Record, typename Match>
const Record* FindIn(const Record* records, std::uint16_t count, Match match)
{
    for (std::uint16_t i = 0; records && i < count; ++i) {
        if (match(records[i]))
            return &records[i];
    }
    return nullptr;
}

// Both ends belong to the range: 3 to 5 accepts 3, 4 and 5.
bool InRange(std::uint16_t version, std::uint16_t low, std::uint16_t high)
{
    return low <= version && version <= high;
}

}  // namespace

// Works in two passes: every resource is fetched and counted first, and only then does ConvertAll
// replace them with heap copies. After a false return the slots already filled stay held until
// Free or the destructor.
bool BookInfoTables::Load()
{
    // This compares only the number of entries. Two rows of kResources in the wrong order would
    // still compile and put records under the wrong TableIndex.
    static_assert(std::size(kResources) == kTableCount);
    for (int i = 0; i < kTableCount; ++i) {
        Slot& slot = m_slots[i];
        // The cast only fits the bytes into Slot::data, which later holds the writable copy; the
        // resource itself is read and never written through it.
        slot.data = const_cast<void*>(DmGetResource(kResources[i].type, kResources[i].id, &slot.handle));
        if (!slot.data)
            return false;
        // Whole records only: 100 bytes of 48-byte records count as 2, and the last 4 bytes are in
        // no record.
        slot.count = static_cast<std::uint16_t>(GetResourceSize(slot.handle) / kResources[i].recordSize);
    }
    return ConvertAll();
}

// Turns each slot from a held resource into an owned native-order copy. If an allocation fails,
// the earlier slots are already copies while this one and the later ones still hold their
// resources; Free can deal with such a mixture.
bool BookInfoTables::ConvertAll()
{
    for (int i = 0; i < kTableCount; ++i) {
        Slot& slot = m_slots[i];
        const std::uint32_t size = GetResourceSize(slot.handle);
        auto* copy = static_cast<std::uint8_t*>(MemBlockNew(size));
        if (!copy)
            return false;
        std::memcpy(copy, slot.data, size);
        for (std::uint16_t r = 0; r < slot.count; ++r)
            SwapToNative(copy + std::size_t(r) * kResources[i].recordSize, kResources[i].layout);
        // The resource may go only now, since its size and bytes were needed for the copy above.
        DmReleaseResource(slot.handle);
        // A zero handle is the mark that data is now a MemBlock; Free chooses how to release the
        // slot by it.
        slot.handle = 0;
        slot.data = copy;
    }
    // The list is walked without a count by its users: it must end where it stands.
    return CreatorTypeListEnds(CreatorTypeList(), m_slots[kCreatorTypes].count);
}

// Resetting each slot makes a second call harmless and leaves null tables with count 0, in which
// the lookups find nothing. Every record pointer handed out earlier is dead after this.
void BookInfoTables::Free()
{
    for (Slot& slot : m_slots) {
        // While the handle is set, data belongs to the resource and must not go to MemBlockFree.
        if (slot.handle)
            DmReleaseResource(slot.handle);
        else if (slot.data)
            MemBlockFree(slot.data);
        slot = Slot{};
    }
}

// Either pointer may be null when that colour is not wanted. An index at or past the table's count
// gives white, so the table is not read when it is empty or not loaded.
void BookInfoTables::GetGroupColours(std::uint16_t index, std::uint32_t* textColour, std::uint32_t* backColour) const
{
    if (textColour)
        *textColour = 0x000000;
    if (backColour)
        *backColour = index < m_slots[kGroupColours].count ? Table<std::uint32_t>(kGroupColours)[index] : 0xFFFFFF;
}

// Searches the first Bible table only. A companionType of 0 matches any companion; otherwise both
// types must agree in the same record.
const BibleBookInfo* BookInfoTables::FindBibleInfo(std::uint32_t type, std::uint32_t companionType) const
{
    return FindIn(BibleInfos1(), BibleInfoCount1(), [&](const BibleBookInfo& info) {
        return info.type == type && (companionType == 0 || info.companionType == companionType);
    });
}

// The same match as FindBibleInfo, tried on the three tables in order, so a record in an earlier
// table hides one in a later table.
const BibleBookInfo* BookInfoTables::FindBibleInfoAny(std::uint32_t type, std::uint32_t companionType) const
{
    auto match = [&](const BibleBookInfo& info) {
        return info.type == type && (companionType == 0 || info.companionType == companionType);
    };
    if (const BibleBookInfo* found = FindIn(BibleInfos1(), BibleInfoCount1(), match))
        return found;
    if (const BibleBookInfo* found = FindIn(BibleInfos2(), BibleInfoCount2(), match))
        return found;
    return FindIn(BibleInfos3(), BibleInfoCount3(), match);
}

const BookInfo* BookInfoTables::FindCommentaryGroup(std::uint32_t id) const
{
    const BookInfo* head = FindIn(CommentaryInfos(), CommentaryInfoCount(),
                                  [&](const BookInfo& info) { return info.minVersion == 0 && info.type == id; });
    // The last record of the table has no successor, so a head there gives null. A caller may
    // therefore read head + 1 without checking the count, though that record may itself be another
    // head.
    if (!head || head + 1 == CommentaryInfos() + CommentaryInfoCount())
        return nullptr;
    return head;
}

const BookInfo* BookInfoTables::FindCrossRefInfo(std::uint32_t type) const
{
    return FindIn(CrossRefInfos(), CrossRefInfoCount(), [&](const BookInfo& info) { return info.type == type; });
}

const DictionaryBookInfo* BookInfoTables::FindLexiconInfo(std::uint32_t type) const
{
    return FindIn(LexiconInfos(), LexiconInfoCount(),
                  [&](const DictionaryBookInfo& info) { return info.type == type; });
}

// Matches the second type, not the type field; a caller that holds the row's own type needs a
// different search, as in BuildDisplayName.
const DictionaryBookInfo* BookInfoTables::FindDictionaryInfo(std::uint32_t secondType) const
{
    return FindIn(DictionaryInfos(), DictionaryInfoCount(),
                  [&](const DictionaryBookInfo& info) { return info.secondType == secondType; });
}

const BookInfo* BookInfoTables::FindImageInfo(std::uint32_t type) const
{
    return FindIn(ImageInfos(), ImageInfoCount(), [&](const BookInfo& info) { return info.type == type; });
}

// The plain concordances are searched before the Strong's ones, so they win when a type is in
// both.
const BookInfo* BookInfoTables::FindConcordanceInfo(std::uint32_t type) const
{
    auto match = [&](const BookInfo& info) { return info.type == type; };
    if (const BookInfo* found = FindIn(ConcordanceInfos(), ConcordanceInfoCount(), match))
        return found;
    return FindIn(StrongsConcordanceInfos(), StrongsConcordanceInfoCount(), match);
}

const BookInfo* BookInfoTables::FindExplorerInfo(std::uint32_t type) const
{
    return FindIn(ExplorerInfos(), ExplorerInfoCount(), [&](const BookInfo& info) { return info.type == type; });
}

// The creator picks the tables, and the type and version must fit within one record. A creator
// without a case, the explorer's among them, gives false.
bool BookInfoTables::IsVersionKnown(std::uint32_t creator, std::uint32_t type, std::uint16_t version) const
{
    auto book = [&](const BookInfo& info) {
        return info.type == type && InRange(version, info.minVersion, info.maxVersion);
    };
    auto dictionary = [&](const DictionaryBookInfo& info) {
        return info.type == type && InRange(version, info.minVersion, info.maxVersion);
    };
    // One record describes two databases, each with its own range: the Bible and its companion.
    // The test against 0 keeps a record without a companion from matching type 0.
    auto bible = [&](const BibleBookInfo& info) {
        return (info.type == type && InRange(version, info.minVersion, info.maxVersion)) ||
               (info.companionType != 0 && info.companionType == type &&
                InRange(version, info.companionMinVersion, info.companionMaxVersion));
    };
    switch (creator) {
    case kReaderCreator:
        return FindIn(BibleInfos1(), BibleInfoCount1(), bible) || FindIn(BibleInfos2(), BibleInfoCount2(), bible) ||
               FindIn(BibleInfos3(), BibleInfoCount3(), bible);
    case kConcordanceCreator:
        return FindIn(ConcordanceInfos(), ConcordanceInfoCount(), book) ||
               FindIn(StrongsConcordanceInfos(), StrongsConcordanceInfoCount(), book);
    case kLexiconCreator:
        return FindIn(LexiconInfos(), LexiconInfoCount(), dictionary) != nullptr;
    case kImageCreator:
        return FindIn(ImageInfos(), ImageInfoCount(), book) != nullptr;
    case kDictionaryCreator:
        return FindIn(DictionaryInfos(), DictionaryInfoCount(), dictionary) != nullptr;
    case kCommentaryCreator:
        return FindIn(CommentaryInfos(), CommentaryInfoCount(), book) != nullptr;
    default:
        return false;
    }
}

// Walks the rows by their zeros and has no count, so the list must end as CreatorTypeListEnds
// requires. In {A, 1, 0, B, 2, 0, 0} a search for B and 2 passes over A's row, then matches 2. A
// creator may have several rows, as the walk goes on after a row without the type.
bool BookInfoTables::IsTypeInList(std::uint32_t creator, std::uint32_t type, const std::uint32_t* list)
{
    if (!list)
        return false;
    while (*list != 0) {
        // The step past the creator happens whether or not it matches, so the loop below sees
        // types only.
        const bool rowOfCreator = *list++ == creator;
        for (; *list != 0; ++list) {
            if (rowOfCreator && *list == type)
                return true;
        }
        // Moves over the row's 0 to the next creator, or to the 0 that ends the list.
        ++list;
    }
    return false;
}

bool BookInfoTables::IsCreatorInList(std::uint32_t creator, const std::uint32_t* list)
{
    if (!list)
        return false;
    while (*list != 0) {
        if (*list++ == creator)
            return true;
        // The types are skipped without comparing them, so a type equal to the creator code is not
        // taken for a row.
        while (*list != 0)
            ++list;
        ++list;
    }
    return false;
}

// The table is flat: a head, known by minVersion 0, is followed by its parts up to the next head.
// The group of a part is therefore found by walking back from it.
bool BookInfoTables::CommentaryDisplayName(std::uint32_t type, char* name, std::uint32_t size) const
{
    const BookInfo* records = CommentaryInfos();
    const std::uint16_t count = CommentaryInfoCount();
    const BookInfo* record = FindIn(records, count, [&](const BookInfo& info) { return info.type == type; });
    if (!record)
        return false;
    const BookInfo* head = record;
    while (head > records && head->minVersion != 0)
        --head;
    if (head->minVersion != 0)
        return false;  // a part before any head belongs to no group
    const BookInfo* after = record + 1;
    // For head, part, head the part is alone and takes the head's name only; for head, part, part
    // each part adds its short name. The comparison with the table's end comes first, since after
    // may point one past the last record.
    const bool singlePart = record == head + 1 && (after == records + count || after->minVersion == 0);
    // The precisions stop the reading at the field's size, because a name that fills all 32 bytes
    // has no NUL.
    if (record == head || singlePart)
        std::snprintf(name, size, "%.32s", head->name);
    else
        std::snprintf(name, size, "%.32s %.8s", head->name, record->shortName);
    return true;
}

bool BookInfoTables::BuildDisplayName(std::uint32_t creator, std::uint32_t type, char* name, std::uint32_t size) const
{
    auto copyTitle = [&](const char* title) {
        std::snprintf(name, size, "%.32s", title);
        return true;
    };
    switch (creator) {
    case kReaderCreator: {
        if (type == kApplicationType)
            return copyTitle("Lumera");
        // Cross references come before the Bible tables, so a type in both is named from the
        // cross-reference record.
        if (const BookInfo* crossRef = FindCrossRefInfo(type))
            return copyTitle(crossRef->name);
        const BibleBookInfo* tables[] = {BibleInfos1(), BibleInfos2(), BibleInfos3()};
        const std::uint16_t counts[] = {BibleInfoCount1(), BibleInfoCount2(), BibleInfoCount3()};
        for (int t = 0; t < 3; ++t) {
            for (std::uint16_t i = 0; tables[t] && i < counts[t]; ++i) {
                const BibleBookInfo& info = tables[t][i];
                if (info.type == type) {
                    std::snprintf(name, size, "%.32s Bible", info.name);
                    return true;
                }
                if (info.companionType != 0 && info.companionType == type)
                    return copyTitle(info.companionName);
            }
        }
        return false;
    }
    case kConcordanceCreator:
        if (const BookInfo* info = FindConcordanceInfo(type))
            return copyTitle(info->name);
        return false;
    case kLexiconCreator:
        if (const DictionaryBookInfo* info = FindLexiconInfo(type))
            return copyTitle(info->name);
        return false;
    case kImageCreator:
        if (const BookInfo* info = FindImageInfo(type))
            return copyTitle(info->name);
        return false;
    case kDictionaryCreator:
        // A dictionary's database carries the row's type; its parts are keyed by the second type.
        if (const DictionaryBookInfo* info = FindDictionaryInfo(type))
            return copyTitle(info->name);
        // Reached only when no row has this code as its second type, so a match on the second type
        // wins over one on the type in any row.
        if (const DictionaryBookInfo* info = FindIn(DictionaryInfos(), DictionaryInfoCount(),
                                                    [&](const DictionaryBookInfo& d) { return d.type == type; }))
            return copyTitle(info->name);
        return false;
    case kExplorerCreator:
        if (type == kApplicationType)
            return copyTitle("Travene");
        if (const BookInfo* info = FindExplorerInfo(type))
            return copyTitle(info->name);
        return false;
    case kCommentaryCreator:
        return CommentaryDisplayName(type, name, size);
    default:
        return false;
    }
}

bool BookInfoTables::GetDisplayName(std::uint32_t creator, std::uint32_t type, char* dst, std::uint16_t len) const
{
    if (!dst || len == 0)
        return false;
    // The longest name built is a commentary part's: 32 + 1 + 8 characters, so nothing is cut
    // before the caller's length is applied.
    char name[96] = {};
    if (!BuildDisplayName(creator, type, name, sizeof name)) {
        dst[0] = '\0';
        return false;
    }
    const std::size_t length = std::strlen(name);
    // One byte is kept for the NUL, so a name of exactly len characters is already cut. "Sample
    // Bible" with len 8 keeps 7 characters and ends up as "Samp...".
    const std::size_t kept = length < len ? length : len - 1u;
    std::memcpy(dst, name, kept);
    dst[kept] = '\0';
    // With len at least 4, kept is at least 3 here, so the dots cannot start before dst. Shorter
    // buffers get the bare cut text.
    if (length >= len && len >= 4)
        std::memcpy(dst + kept - 3, "...", 3);
    return true;
}
