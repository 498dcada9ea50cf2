// Builds a formatter's markup output in a growing buffer and hands it over as a MemBlock of
// exactly the bytes written; a failed allocation makes every later step a no-op and the
// result null.
#pragma once

#include "PAL/system/PalTypes.h"

class MarkupWriter {
public:
    MarkupWriter() = default;
    ~MarkupWriter();
    MarkupWriter(const MarkupWriter&) = delete;
    MarkupWriter& operator=(const MarkupWriter&) = delete;

    void Append(const void* bytes, u32 count);
    void Append(const char* text);
    void AppendByte(u8 byte);
    void AppendDecimal(int value);
    // Two bytes, low byte first or high byte first.
    void AppendVerseLE(u16 verse);
    void AppendVerseBE(u16 verse);
    // Up to the field's NUL or its width.
    void AppendField(const char* field, u32 width);

    u32 Size() const { return m_size; }
    bool Failed() const { return m_failed; }
    const u8* Data() const { return m_data; }
    // The MemBlock of the bytes written (a block of count 0 when nothing was), or null after
    // a failure; the writer is empty afterwards.
    void* Take();

private:
    bool Reserve(u32 extra);

    u8* m_data = nullptr;
    u32 m_size = 0;
    u32 m_capacity = 0;
    bool m_failed = false;
};
