// The verse text of a Bible module (tag 6): a compressed text section whose large header
// carries the book table and the string bases, plus the record of word characters.
#pragma once

#include "content/modules/TextSection.h"
#include "content/references/BookTableView.h"

struct BibleTextHeader {
    TextSectionHeader text;
    std::uint16_t hasStrongs;
    std::uint16_t unused28;
    std::uint8_t bookTable[3324];  // its five words in native order, names and entries as stored
    std::uint16_t moduleStringBase;
    std::uint16_t headingBase;
    std::uint16_t footnoteBase;  // 0 = no footnotes
    std::uint16_t introductionBase;
    std::uint16_t verseBufferLength;  // stored low byte first
};
static_assert(sizeof(BibleTextHeader) == 3364);

// A verse by its section of the verse index (0 Old, 1 New Testament, 2 the third) and its
// number within the section.
struct SectionVerse {
    std::uint16_t section;
    std::uint16_t verseInSection;
};

class CBibleTextSection : public CTextSection {
public:
    static constexpr std::uint16_t kTag = 6;
    static constexpr std::uint16_t kHeaderSize = 3364;

    explicit CBibleTextSection(CContentModule* owner) : CTextSection(owner, false) {}
    ~CBibleTextSection() override;

    bool Load(std::uint16_t& record) override;
    const TextSectionHeader* ConvertHeader(const std::uint8_t* raw) override;
    virtual void Clear();

    // {0, 0} for a verse the text lacks and for one it cannot hold (see FindVerseText).
    TextAddress VerseTextAddress(SectionVerse verse) const;
    // Found; absent (the text lacks the verse's section, or the section or text ends before
    // it); or outside the module: the index claims the verse but the string records do not
    // hold it.
    enum class VerseLookup : std::uint8_t { kFound, kAbsent, kOutsideModule };
    VerseLookup FindVerseText(SectionVerse verse, TextAddress* out) const;
    bool IsWordChar(std::uint8_t byte) const;
    const BibleTextHeader* BibleHeader() const { return IsPresent() ? &m_bibleHeader : nullptr; }
    ::BookTable BookTable() const { return ::BookTable(IsPresent() ? m_bibleHeader.bookTable : nullptr); }

private:
    // The string after the last one of the section that starts at first.
    std::uint32_t SectionEnd(std::uint16_t first) const;

    MemHandle m_wordCharHandle = nullptr;
    const std::uint8_t* m_wordChars = nullptr;
    std::uint32_t m_wordCharCount = 0;
    std::uint16_t m_wordCharRecord = 0;
    BibleTextHeader m_bibleHeader{};
};
