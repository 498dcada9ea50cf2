// The growing output buffer of the formatters.
#include "content/formatters/MarkupWriter.h"

#include <cstring>

#include "PAL/system/MemBlock.h"
#include "content/references/MarkupNumbers.h"

// All the append variants end in Append(bytes, count), which asks Reserve for room, copies and
// moves m_size on. Take passes the block to the caller and clears the members, so the destructor
// frees only output that was not taken.
MarkupWriter::~MarkupWriter() { MemBlockFree(m_data); }

bool MarkupWriter::Reserve(u32 extra)
{
    if (m_failed)
        return false;
    if (m_size + extra <= m_capacity && m_data)
        return true;
    // Capacity doubles from 64 until the request fits: with 60 bytes written and 100 more asked
    // for, it goes to 128, then 256.
    u32 capacity = m_capacity ? m_capacity : 64;
    while (capacity < m_size + extra)
        capacity *= 2;
    u8* grown = static_cast<u8*>(MemBlockNew(capacity));
    // On failure the old block stays in m_data for Take or the destructor to free.
    if (!grown) {
        m_failed = true;
        return false;
    }
    if (m_size)
        std::memcpy(grown, m_data, m_size);
    MemBlockFree(m_data);
    m_data = grown;
    m_capacity = capacity;
    return true;
}

void MarkupWriter::Append(const void* bytes, u32 count)
{
    if (count == 0 || !Reserve(count))
        return;
    std::memcpy(m_data + m_size, bytes, count);
    m_size += count;
}

void MarkupWriter::Append(const char* text) { Append(text, static_cast<u32>(std::strlen(text))); }

void MarkupWriter::AppendByte(u8 byte) { Append(&byte, 1); }

void MarkupWriter::AppendDecimal(int value)
{
    u8 digits[12];
    u8* cursor = digits;
    ::AppendDecimal(&cursor, value);
    Append(digits, static_cast<u32>(cursor - digits));
}

void MarkupWriter::AppendVerseLE(u16 verse)
{
    const u8 bytes[2] = {static_cast<u8>(verse), static_cast<u8>(verse >> 8)};
    Append(bytes, 2);
}

void MarkupWriter::AppendVerseBE(u16 verse)
{
    const u8 bytes[2] = {static_cast<u8>(verse >> 8), static_cast<u8>(verse)};
    Append(bytes, 2);
}

void MarkupWriter::AppendField(const char* field, u32 width)
{
    u32 length = 0;
    // The width is tested before the byte, so a field that fills its width without a NUL is not
    // read past its end.
    while (length < width && field[length])
        ++length;
    Append(field, length);
}

void* MarkupWriter::Take()
{
    if (m_failed) {
        MemBlockFree(m_data);
        m_data = nullptr;
        m_size = m_capacity = 0;
        return nullptr;
    }
    void* block = m_data ? m_data : MemBlockNew(0);
    // The block may be larger than its content, so its size is cut to m_size.
    if (block)
        MemBlockSetSize(block, m_size);
    m_data = nullptr;
    m_size = m_capacity = 0;
    return block;
}
