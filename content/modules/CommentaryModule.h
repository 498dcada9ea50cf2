// A commentary module (creator ZELo): articles in a compressed text section (tag 18), found
// through the entry index (tag 16) by book, chapter or verse.
#pragma once

#include "content/modules/EntryIndexSection.h"
#include "content/modules/StyledModule.h"
#include "content/modules/TextSection.h"

class CCommentaryModule final : public CStyledModule {
public:
    static constexpr std::uint16_t kTextTag = 18;

    // The text's four table records are held only during one decompression.
    CCommentaryModule() : m_text(this, true), m_entries(this) {}
    ~CCommentaryModule() { Close(); }

    bool Load() override;
    void Clear() override;

    CTextSection& Text() { return m_text; }
    CCommentaryEntryIndex& Entries() { return m_entries; }
    const InfoSection& Info() const { return m_info; }

private:
    CTextSection m_text;
    CCommentaryEntryIndex m_entries;
};
