// The running text of dictionaries and lexicons (tag 21): a compressed text section whose
// 146-byte header adds the format kind of the work and the string bases of its word lists
// and of the letters a to z.
#pragma once

#include "content/modules/TextSection.h"

struct DictionaryTextHeader {
    TextSectionHeader text;
    std::uint16_t unused26;
    std::uint16_t formatKind;  // 1 to 13: the article formatter's handling of the work
    std::uint32_t wordListBase[2];
    std::uint32_t unused38;
    std::uint32_t letterBase[26];
};
static_assert(sizeof(DictionaryTextHeader) == 148);  // 146 stored bytes, aligned in memory

class CDictionaryTextSection : public CTextSection {
public:
    static constexpr std::uint16_t kTag = 21;
    static constexpr std::uint16_t kHeaderSize = 146;

    using CTextSection::CTextSection;

    bool Load(std::uint16_t& record) override;
    const TextSectionHeader* ConvertHeader(const std::uint8_t* raw) override;

    const DictionaryTextHeader* DictionaryHeader() const { return IsPresent() ? &m_dictionaryHeader : nullptr; }
    // The string that a reference of letter 'a' to 'z' and number n names, or 0xFFFFFFFF for
    // another letter or an absent section.
    std::uint32_t LetterString(char letter, std::uint32_t n) const;

private:
    DictionaryTextHeader m_dictionaryHeader{};
};
