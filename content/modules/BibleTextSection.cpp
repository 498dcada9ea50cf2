// Loading the Bible text section and finding verse strings.
#include "content/modules/BibleTextSection.h"

#include <cstring>
#include <initializer_list>

#include "PAL/data/BigEndian.h"
#include "content/databases/PalmDatabase.h"

namespace {

// Loads the verse text section and turns a section and verse number into a text address.
// ConvertHeader builds the native header, whose book table and string bases FindVerseText and
// SectionEnd consult for each lookup. Load also locks the record of word characters, which stays
// locked for IsWordChar until Clear. Clear may run repeatedly, and both a failed Load and the
// destructor rely on it.
constexpr std::uint32_t kBookTableOffset = 30;
constexpr std::uint32_t kBookTableWords = 5;
// The bases follow the book table directly: 30 + 3324 = 3354.
constexpr std::uint32_t kBasesOffset = 3354;

}  // namespace

CBibleTextSection::~CBibleTextSection() { Clear(); }

const TextSectionHeader* CBibleTextSection::ConvertHeader(const std::uint8_t* raw)
{
    ConvertTextHeader(raw, &m_bibleHeader.text);
    m_bibleHeader.hasStrongs = ReadBigEndian16(raw + 26);
    m_bibleHeader.unused28 = ReadBigEndian16(raw + 28);
    std::memcpy(m_bibleHeader.bookTable, raw + kBookTableOffset, sizeof m_bibleHeader.bookTable);
    // Only the five leading words are converted to native order. The rest of the table keeps its
    // stored bytes, so readers of it must not expect native words there.
    for (std::uint32_t i = 0; i < kBookTableWords; ++i) {
        const std::uint16_t word = ReadBigEndian16(raw + kBookTableOffset + 2 * i);
        std::memcpy(m_bibleHeader.bookTable + 2 * i, &word, sizeof word);
    }
    m_bibleHeader.moduleStringBase = ReadBigEndian16(raw + kBasesOffset);
    m_bibleHeader.headingBase = ReadBigEndian16(raw + kBasesOffset + 2);
    m_bibleHeader.footnoteBase = ReadBigEndian16(raw + kBasesOffset + 4);
    m_bibleHeader.introductionBase = ReadBigEndian16(raw + kBasesOffset + 6);
    m_bibleHeader.verseBufferLength = static_cast<std::uint16_t>(raw[kBasesOffset + 8] | raw[kBasesOffset + 9] << 8);
    return &m_bibleHeader.text;
}

bool CBibleTextSection::Load(std::uint16_t& record)
{
    if (!LoadHeaderAndTables(record, kHeaderSize, 1)) {
        Clear();
        return false;
    }
    // The word characters come right after the table records and the index records, so this needs
    // the header that LoadHeaderAndTables has set up.
    m_wordCharRecord = static_cast<std::uint16_t>(m_firstDataRecord + kTableRecords + m_header->indexRecords);
    void* data = Database()->LockRecord(m_wordCharRecord, &m_wordCharHandle);
    if (!data) {
        Clear();
        return false;
    }
    m_wordChars = static_cast<const std::uint8_t*>(data);
    m_wordCharCount = MemHandleSize(m_wordCharHandle);
    record = static_cast<std::uint16_t>(record + m_header->count + 1);
    return true;
}

void CBibleTextSection::Clear()
{
    CTextSection::Clear();
    // The lock is released with the record number and handle saved by Load. Resetting the pointer
    // afterwards keeps a second Clear from unlocking again.
    if (m_wordChars && Database())
        Database()->UnlockRecord(m_wordCharRecord, m_wordCharHandle);
    m_wordChars = nullptr;
    m_wordCharHandle = nullptr;
    m_wordCharCount = 0;
}

TextAddress CBibleTextSection::VerseTextAddress(SectionVerse verse) const
{
    TextAddress address;
    return FindVerseText(verse, &address) == VerseLookup::kFound ? address : TextAddress{0, 0};
}

CBibleTextSection::VerseLookup CBibleTextSection::FindVerseText(SectionVerse verse, TextAddress* out) const
{
    if (!IsPresent() || verse.section >= 3)
        return VerseLookup::kAbsent;
    std::uint16_t first;
    // The first string numbers of the three sections are words 2 to 4 of the book table, hence the
    // offset of 4 bytes. A zero there means that the text lacks the section.
    std::memcpy(&first, m_bibleHeader.bookTable + 4 + 2 * verse.section, sizeof first);
    if (first == 0)
        return VerseLookup::kAbsent;
    // A section ends where the next run of strings begins: a verse past it is absent, not the
    // first string of the next section or of the extra texts.
    const std::uint32_t string = std::uint32_t(first) + verse.verseInSection;
    if (string >= SectionEnd(first))
        return VerseLookup::kAbsent;
    switch (FindString(string, out)) {
    case StringLookup::kFound:
        return VerseLookup::kFound;
    case StringLookup::kBeyondText:
        return VerseLookup::kAbsent;
    // The index claims the string but its records do not hold it, which is reported apart from a
    // verse that is simply absent.
    case StringLookup::kDamaged:
        break;
    }
    return VerseLookup::kOutsideModule;
}

std::uint32_t CBibleTextSection::SectionEnd(std::uint16_t first) const
{
    // One past the largest 16-bit string number, used when nothing starts after this section.
    // Otherwise the nearest higher start wins: for first = 1 with starts 1, 500 and 0 and a base
    // of 900, the end is 500. Zero entries drop out because they are not above first.
    std::uint32_t end = 0x10000;
    auto bound = [&](std::uint16_t start) {
        if (start > first && start < end)
            end = start;
    };
    for (std::uint16_t s = 0; s < 3; ++s) {
        std::uint16_t start;
        std::memcpy(&start, m_bibleHeader.bookTable + 4 + 2 * s, sizeof start);
        bound(start);
    }
    for (std::uint16_t base : {m_bibleHeader.moduleStringBase, m_bibleHeader.headingBase, m_bibleHeader.footnoteBase,
                               m_bibleHeader.introductionBase})
        bound(base);
    return end;
}

bool CBibleTextSection::IsWordChar(std::uint8_t byte) const
{
    for (std::uint32_t i = m_wordCharCount; i > 0; --i) {
        if (m_wordChars[i - 1] == byte)
            return true;
    }
    return false;
}
