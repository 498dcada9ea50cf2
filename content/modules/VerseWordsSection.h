// A concordance's optional section of verse words (tag 64): for each verse of the Bible the
// concordance was made from, the index entries that each word of the verse begins, so that a
// phrase is checked against the entries instead of the decompressed verse text. A module
// without it is searched as before.
#pragma once

#include <cstdint>
#include <vector>

#include "content/modules/ModuleSection.h"
#include "content/modules/SectionHeader.h"

// What a verse's block says: its words follow, it has no text, or only its text can tell
// (too many words, or a word whose entries did not fit).
constexpr std::uint8_t kVerseWordsListed = 0;
constexpr std::uint8_t kVerseWordsNoText = 1;
constexpr std::uint8_t kVerseWordsUnlisted = 2;

// A word's entries: 15-bit entry numbers, bit 15 set on all but the last; kNoWordEntry alone
// for a word that begins no key.
constexpr std::uint16_t kMoreWordEntries = 0x8000;
constexpr std::uint16_t kNoWordEntry = 0x7FFF;
constexpr std::uint32_t kMaxVerseWords = 255;
constexpr std::uint16_t kVerseWordsPerTableRecord = 1024;

struct VerseWordsHeader {
    SectionHeader section;
    std::uint32_t bibleType;     // the Bible the words were taken from
    std::uint32_t bibleCreator;
    std::uint16_t bibleRecords;
    std::uint16_t verseCount;    // verses in the address table
    std::uint16_t tableRecords;  // data records of the address table, before the blocks
};

// One verse decoded: word w begins the entries entries[first[w]] .. entries[first[w + 1]].
struct VerseWordList {
    std::uint8_t status = kVerseWordsUnlisted;
    std::vector<std::uint16_t> first;
    std::vector<std::uint16_t> entries;  // may run past the last word's; never shrunk
    std::uint32_t Count() const { return first.empty() ? 0 : std::uint32_t(first.size() - 1); }
};

class CVerseWordsSection : public ModuleSection {
public:
    static constexpr std::uint16_t kTag = 64;
    static constexpr std::uint16_t kHeaderSize = 20;

    explicit CVerseWordsSection(CContentModule* owner) { Init(owner); }

    bool Load(std::uint16_t& record);
    void Clear();
    const VerseWordsHeader* Header() const { return m_header; }
    // Whether the words were taken from the Bible of this type, creator and record count.
    bool IsFor(std::uint32_t type, std::uint32_t creator, std::uint16_t records) const;
    // The verse's block decoded into out; a verse outside the table or a malformed block
    // gives kVerseWordsUnlisted, so the caller falls back on the text.
    void Decode(std::uint32_t verse, VerseWordList* out) const;
    // The verse's block where it stands, to the end of its record; false for a verse outside
    // the table or an address outside the section.
    bool Block(std::uint32_t verse, const std::uint8_t** block, std::uint32_t* size) const;

private:
    // The data record's view, from the module's cache; dataRecord below the section's count.
    bool View(std::uint16_t dataRecord, RecordView* out) const;

    const VerseWordsHeader* m_header = nullptr;
    VerseWordsHeader m_headerCopy{};
    mutable std::vector<RecordView> m_views;
};

// Decodes one block of `size` bytes; false (out unlisted) when it runs past its bytes.
bool DecodeVerseWordsBlock(const std::uint8_t* block, std::uint32_t size, VerseWordList* out);

// A word's entries as they stand in the block: kNoWordEntry for a word that begins no key.
struct VerseWordEntries {
    const std::uint8_t* at = nullptr;
    std::uint32_t count = 0;
    std::uint16_t Entry(std::uint32_t i) const
    {
        return static_cast<std::uint16_t>((at[2 * i] << 8 | at[2 * i + 1]) & ~kMoreWordEntries);
    }
};

// Walks a block word by word without copying it, so a phrase check can stop at its match.
class VerseWordsCursor {
public:
    VerseWordsCursor(const std::uint8_t* block, std::uint32_t size);
    // What the block says; kVerseWordsListed only when its head is whole.
    std::uint8_t Status() const { return m_status; }
    std::uint32_t WordCount() const { return m_words; }
    // The next word's entries; false past the last word or where the block ends inside a word.
    bool Next(VerseWordEntries* out);

private:
    const std::uint8_t* m_block;
    std::uint32_t m_size;
    std::uint32_t m_at = 2;
    std::uint32_t m_words = 0;
    std::uint32_t m_read = 0;
    std::uint8_t m_status = kVerseWordsUnlisted;
};
