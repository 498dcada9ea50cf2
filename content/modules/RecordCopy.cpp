// Block copies of record bytes and of the reference lists stored in records.
#include "content/modules/RecordCopy.h"

#include <cstring>

#include "PAL/system/MemBlock.h"
#include "content/references/PackedReference.h"

void* CopyToBlock(const std::uint8_t* data, std::uint32_t size)
{
    void* copy = MemBlockNew(size);
    if (copy && size)
        std::memcpy(copy, data, size);
    return copy;
}

void* CopyPackedListAt(const RecordView& record, std::uint32_t offset)
{
    if (offset >= record.size)
        return nullptr;
    const std::uint32_t length = CheckedPackedListLength(record.data + offset, record.size - offset);
    return length ? CopyToBlock(record.data + offset, length) : nullptr;
}
