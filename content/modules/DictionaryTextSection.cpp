// Loading the dictionary and lexicon text header.
#include "content/modules/DictionaryTextSection.h"

#include "PAL/data/BigEndian.h"

// Turns the stored big-endian header into m_dictionaryHeader and resolves letter references
// against it. The fields after the shared text header are read at fixed byte offsets up to 146,
// the size Load asks for. The returned pointer refers to a member and is valid only as long as the
// section object.
const TextSectionHeader* CDictionaryTextSection::ConvertHeader(const std::uint8_t* raw)
{
    ConvertTextHeader(raw, &m_dictionaryHeader.text);
    m_dictionaryHeader.unused26 = ReadBigEndian16(raw + 26);
    m_dictionaryHeader.formatKind = ReadBigEndian16(raw + 28);
    m_dictionaryHeader.wordListBase[0] = ReadBigEndian32(raw + 30);
    m_dictionaryHeader.wordListBase[1] = ReadBigEndian32(raw + 34);
    m_dictionaryHeader.unused38 = ReadBigEndian32(raw + 38);
    for (int letter = 0; letter < 26; ++letter)
        m_dictionaryHeader.letterBase[letter] = ReadBigEndian32(raw + 42 + 4 * letter);
    return &m_dictionaryHeader.text;
}

bool CDictionaryTextSection::Load(std::uint16_t& record) { return LoadPlainSection(record, kHeaderSize); }

// With a base of 500 for 'c', letter 'c' and n = 7 give string 507.
std::uint32_t CDictionaryTextSection::LetterString(char letter, std::uint32_t n) const
{
    if (!IsPresent() || letter < 'a' || letter > 'z')
        return 0xFFFFFFFF;
    return m_dictionaryHeader.letterBase[letter - 'a'] + n;
}
