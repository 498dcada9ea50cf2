// Reading a note's words and text, and rewriting them with the record resized around the text.
#include "content/userdata/Note.h"

#include <cstring>

// The copy is all or nothing: a record of 7 bytes gives four zero fields, never a partly filled
// header.
NoteRecord ReadNoteHeader(const void* record, u32 recordSize)
{
    NoteRecord header{};
    if (record && recordSize >= sizeof header)
        std::memcpy(&header, record, sizeof header);
    return header;
}

// The size must exceed the header, so at least one text byte exists and the subtraction cannot
// wrap below zero.
bool IsWellFormedNote(const void* record, u32 recordSize)
{
    return record && recordSize > sizeof(NoteRecord) &&
           std::memchr(static_cast<const u8*>(record) + sizeof(NoteRecord), 0, recordSize - sizeof(NoteRecord));
}

bool NoteTextFits(u32 length) { return length <= kLongestNoteText; }

CNote::CNote(DmOpenRef database, u16 recordIndex) : m_database(database), m_recordIndex(recordIndex)
{
    m_handle = DmGetRecord(database, recordIndex);
    if (m_handle)
        m_data = static_cast<u8*>(MemHandleLock(m_handle));
}

// Releases under the current index, which SetRecordIndex moves down after an earlier note is
// deleted, so it may differ from the constructor's.
CNote::~CNote()
{
    if (m_handle) {
        MemHandleUnlock(m_handle);
        DmReleaseRecord(m_database, m_recordIndex, false);
    }
}

void CNote::Rebind()
{
    m_handle = DmGetRecord(m_database, m_recordIndex);
    m_data = m_handle ? static_cast<u8*>(MemHandleLock(m_handle)) : nullptr;
}

// The pointer leads into the locked record and goes stale when the note is resized, rebound or
// destroyed.
const char* CNote::GetText() const
{
    return IsWellFormedNote(m_data, RecordSize()) ? reinterpret_cast<const char*>(m_data + sizeof(NoteRecord)) : "";
}

u16 CNote::GetCategory() const
{
    return ReadNoteHeader(m_data, RecordSize()).category;
}

u16* CNote::GetKey(u16* out) const
{
    if (out)
        *out = ReadNoteHeader(m_data, RecordSize()).key;
    return out;
}

// The record is unlocked for the resize and locked again either way: a failed resize falls back to
// the old handle, so m_data stays usable.
bool CNote::ResizeTo(u32 size)
{
    MemHandleUnlock(m_handle);
    MemHandle resized = DmResizeRecord(m_database, m_recordIndex, size);
    if (resized)
        m_handle = resized;
    m_data = static_cast<u8*>(MemHandleLock(m_handle));
    return resized != nullptr;
}

bool CNote::WriteAt(u32 offset, const void* source, u32 bytes)
{
    void* data = m_data;
    Err err = DmWrite(m_handle, &data, offset, source, bytes);
    m_data = static_cast<u8*>(data);
    return err == errNone;
}

// A null text keeps the text and category 0xFFFF keeps the category; with both, or with no record,
// there is nothing to do and the result is true.
bool CNote::Update(const char* text, u16 category)
{
    if (!m_handle || (!text && category == 0xFFFF))
        return true;
    NoteRecord header = ReadNoteHeader(m_data, RecordSize());
    if (text) {
        // A text without its NUL counts as everything behind the header.
        u32 oldText = IsWellFormedNote(m_data, RecordSize())
                          ? (u32(std::strlen(GetText())) + 2) & ~1u
                          : RecordSize() > sizeof header ? RecordSize() - sizeof header : 0;
        u32 newText = (u32(std::strlen(text)) + 2) & ~1u;
        u32 oldSize = RecordSize();
        u32 newSize = oldSize - oldText + newText;
        // Growing comes before the writes, shrinking after them. Replacing "abc" (4 bytes) with
        // "abcdef" (8) takes a 12-byte record to 16.
        if (newSize > 0xFFFF || (newSize > oldSize && !ResizeTo(newSize)))
            return false;
        if (oldText != newText || newSize != oldSize) {
            header.size = u16(newSize);
            header.textLength = u16(newText);
            if (category != 0xFFFF)
                header.category = category;
            if (!WriteAt(0, &header, sizeof header))
                return false;
        }
        // The pad byte is written as 0 too, so that no stale byte stays behind the text.
        char pad[2] = {};
        u32 length = u32(std::strlen(text));
        // The padding is one or two zeros: one after 3 characters, two after 4.
        if (!WriteAt(sizeof header, text, length) || !WriteAt(sizeof header + length, pad, newText - length))
            return false;
        if (newSize < oldSize && !ResizeTo(newSize))
            return false;
    }
    // The header is read again because the text branch may already have stored the new category.
    if (category != 0xFFFF && category != ReadNoteHeader(m_data, RecordSize()).category) {
        header = ReadNoteHeader(m_data, RecordSize());
        header.category = category;
        return WriteAt(0, &header, sizeof header);
    }
    return true;
}
