// Reading a module's font section: the checked header copy, the entry lookups and the
// logical-font records.
#include "content/modules/FontTableSection.h"

#include <cstring>
#include <new>

#include "PAL/data/BigEndian.h"
#include "PAL/system/MemBlock.h"
#include "content/databases/PalmDatabase.h"
#include "content/modules/ModuleFontFactory.h"

namespace {

// Checks a font header record where it lies in the database, then keeps a native-order copy that
// the entry lookups read. Load and Validate share ReadHeader, which hands back a locked record on
// success, so each of them has to unlock it; Load alone of the two changes the section. FindFamily
// and FindEntry turn a request into an entry index, and LogicalFont uses such an index to reach a
// data record, counting from the first data record that Load set.
constexpr std::uint16_t kSmallestHeaderSize = kFontSectionFixedSize + sizeof(FontEntry);

}  // namespace

FontTableSection::~FontTableSection()
{
    // The factory was built with a pointer to this section, so it goes first, while the header is
    // still there.
    delete m_factory;
    FreeHeader();
}

void FontTableSection::FreeHeader()
{
    MemBlockFree(m_header);
    m_header = nullptr;
}

// On success the record stays locked and *data points into it, so the caller must unlock it with
// the same handle. On failure a lock that was taken has already been released.
bool FontTableSection::ReadHeader(std::uint16_t record, const std::uint8_t** data, MemHandle* handle,
                                  std::uint16_t* size, std::uint16_t* count) const
{
    CPalmDatabase* database = Database();
    if (!database)
        return false;
    *data = static_cast<const std::uint8_t*>(database->LockRecord(record, handle));
    if (!*data)
        return false;
    const std::uint32_t recordSize = MemHandleSize(*handle);
    // The fixed 8 bytes must be there before the words at offsets 0, 2 and 6 are read.
    bool valid = recordSize >= kFontSectionFixedSize;
    if (valid) {
        *size = ReadBigEndian16(*data);
        *count = ReadBigEndian16(*data + 2);
        const std::uint32_t entries = ReadBigEndian16(*data + 6);
        // With 3 entries the size must be 8 + 10 x 3 = 38; with none it would be 8, below the
        // smallest size of 18, and is refused. The record sum is made in 32 bits, so a high record
        // number and count cannot wrap round and pass.
        valid = *size >= kSmallestHeaderSize && *size == kFontSectionFixedSize + sizeof(FontEntry) * entries &&
                recordSize >= *size && std::uint32_t(record) + 1 + *count <= database->GetRecordCount();
    }
    if (!valid)
        database->UnlockRecord(record, *handle);
    return valid;
}

bool FontTableSection::Load(std::uint16_t* recordIndexInOut)
{
    const std::uint16_t record = *recordIndexInOut;
    const std::uint8_t* data = nullptr;
    MemHandle handle = nullptr;
    std::uint16_t size = 0, count = 0;
    if (!ReadHeader(record, &data, &handle, &size, &count)) {
        Clear();
        return false;
    }
    FreeHeader();
    m_header = static_cast<FontSectionHeader*>(MemBlockNew(size));
    if (m_header)
        std::memcpy(m_header, data, size);
    // The lock is released before the allocation is judged, so both outcomes leave the record
    // unlocked.
    Database()->UnlockRecord(record, handle);
    if (!m_header) {
        Clear();
        return false;
    }
    // Every word of the copy is big-endian as stored.
    auto* words = reinterpret_cast<std::uint8_t*>(m_header);
    // A checked size is 8 + 10 x n and so even, which lets steps of two reach every word.
    for (std::uint16_t offset = 0; offset + 1 < size; offset += 2) {
        const std::uint16_t value = ReadBigEndian16(words + offset);
        std::memcpy(words + offset, &value, sizeof value);
    }
    // Header record 40 with a count of 3 gives data records 41 to 43 and moves the caller on to
    // 44.
    m_firstDataRecord = static_cast<std::uint16_t>(record + 1);
    *recordIndexInOut = static_cast<std::uint16_t>(record + 1 + count);
    return true;
}

bool FontTableSection::Validate(std::uint16_t* recordIndexInOut)
{
    const std::uint16_t record = *recordIndexInOut;
    const std::uint8_t* data = nullptr;
    MemHandle handle = nullptr;
    std::uint16_t size = 0, count = 0;
    if (!ReadHeader(record, &data, &handle, &size, &count))
        return false;
    Database()->UnlockRecord(record, handle);
    *recordIndexInOut = static_cast<std::uint16_t>(record + 1 + count);
    return true;
}

void FontTableSection::Clear()
{
    m_firstDataRecord = 0;
    if (m_header) {
        FreeHeader();
        delete m_factory;
        m_factory = nullptr;
    }
}

CModuleFontFactory* FontTableSection::GetFontFactory()
{
    if (!IsPresent())
        return nullptr;
    // A failed allocation leaves null here, so the next call tries again.
    if (!m_factory)
        m_factory = new (std::nothrow) CModuleFontFactory(this);
    return m_factory;
}

std::int32_t FontTableSection::FindFamily(std::uint16_t family, std::uint16_t variant) const
{
    // Without a header EntryCount() is 0, which keeps Entry() from following a null pointer.
    for (std::uint16_t i = 0; i < EntryCount(); ++i)
        if (Entry(i).family == family && Entry(i).variant == variant)
            return i;
    return -1;
}

std::int32_t FontTableSection::FindEntry(std::uint16_t family, std::uint16_t variant, std::uint16_t sizeIndex,
                                         std::uint16_t style, std::uint16_t displayMode) const
{
    for (std::uint16_t i = 0; i < EntryCount(); ++i) {
        const FontEntry& entry = Entry(i);
        if (entry.family == family && entry.variant == variant && entry.sizeIndex == sizeIndex &&
            entry.style == style && entry.displayMode == displayMode)
            return i;
    }
    return -1;
}

bool FontTableSection::LogicalFont(std::uint16_t i, LOGFONTW* out) const
{
    // An entry beyond the section's data records has no logical font.
    if (!IsPresent() || i >= EntryCount() || i >= m_header->count)
        return false;
    CPalmDatabase* database = Database();
    MemHandle handle = nullptr;
    const void* data = database->LockRecord(EntryRecord(i), &handle);
    if (!data)
        return false;
    // A shorter record leaves *out untouched. The bytes are copied as stored, without the word
    // swap the header gets.
    const bool whole = MemHandleSize(handle) >= kLogicalFontSize;
    if (whole) {
        std::memcpy(out, data, kLogicalFontSize);
        // A face name that fills all 32 units would otherwise run past the record.
        out->lfFaceName[LF_FACESIZE - 1] = 0;
    }
    database->UnlockRecord(EntryRecord(i), handle);
    return whole;
}
