// Finding, decoding and listing the pictures of a dictionary.
#include "content/modules/PictureSection.h"

#include "PAL/system/MemBlock.h"
#include "content/modules/RecordCopy.h"

namespace {

// Serves pictures stored as an id followed by PNG bytes in the first record of each group of
// three. Load derives the number of groups, and GroupRecord is the one gate through which lookup
// and listing reach a record. Both read ids through StoredId, so an id taken from the list finds
// its picture again in GetPicture.
constexpr std::uint32_t kIdSize = 2;

// The id is used as stored, low byte first: the same value the list hands out.
std::uint16_t StoredId(const RecordView& record) { return static_cast<std::uint16_t>(record.data[0] | record.data[1] << 8); }

}  // namespace

bool CPictureSection::Load(std::uint16_t& record)
{
    if (!LoadShortHeader(record, &m_headerCopy))
        return false;
    m_header = &m_headerCopy;
    // An incomplete last group is dropped: 8 records make 2 groups.
    m_groupCount = static_cast<std::uint16_t>(m_headerCopy.count / 3);
    return true;
}

void CPictureSection::Clear()
{
    m_header = nullptr;
    m_groupCount = 0;
    m_firstDataRecord = 0;
}

// Group 4 starts 12 records after the first data record. The size test lets callers read the two
// id bytes without a check of their own.
bool CPictureSection::GroupRecord(std::uint16_t group, RecordView* out) const
{
    return IsPresent() && group < m_groupCount && CachedRecord(m_firstDataRecord + 3u * group, out) &&
           out->size >= kIdSize;
}

PictureHolder* CPictureSection::GetPicture(const std::uint32_t* id, PictureHolder** out)
{
    PictureHolder* picture = nullptr;
    // A null id skips the search and gives a null picture. Stored ids have 16 bits, so a larger
    // *id matches nothing.
    for (std::uint16_t group = 0; id && group < m_groupCount; ++group) {
        RecordView record;
        if (!GroupRecord(group, &record) || StoredId(record) != *id)
            continue;
        // DecodePngPicture takes over its block and frees it on failure, so it gets a copy and not
        // the cached bytes.
        auto* bytes = static_cast<std::uint8_t*>(CopyToBlock(record.data + kIdSize, record.size - kIdSize));
        if (bytes)
            picture = DecodePngPicture(bytes, record.size - kIdSize);
        // The first matching id ends the search even if its picture can't be copied or decoded.
        break;
    }
    if (out)
        *out = picture;
    return picture;
}

void CPictureSection::FreePicture(PictureHolder* picture) { ReleasePicture(picture); }

// Works in two passes over the same test, one to size the block and one to fill it. A record with
// an id and nothing after it has no picture and is left out.
void* CPictureSection::ListPictures(std::uint16_t* count)
{
    std::uint16_t found = 0;
    RecordView record;
    for (std::uint16_t group = 0; group < m_groupCount; ++group) {
        if (GroupRecord(group, &record) && record.size != kIdSize)
            ++found;
    }
    if (count)
        *count = found;
    if (found == 0)
        return nullptr;
    auto* list = static_cast<PictureListEntry*>(MemBlockNew(found * std::uint32_t(sizeof(PictureListEntry))));
    if (!list)
        return nullptr;
    std::uint16_t filled = 0;
    for (std::uint16_t group = 0; group < m_groupCount && filled < found; ++group) {
        if (GroupRecord(group, &record) && record.size != kIdSize)
            list[filled++] = {StoredId(record), this};
    }
    // A record that could be read in the first pass may fail in the second; a list with unfilled
    // entries is freed, not returned.
    if (filled != found) {
        MemBlockFree(list);
        return nullptr;
    }
    return list;
}
