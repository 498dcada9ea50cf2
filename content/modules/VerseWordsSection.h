// A concordance's optional section of verse words: for each verse of the Bible the
// concordance was made from, the index entries that each word of the verse begins, so that a
// phrase is checked against the entries instead of the decompressed verse text. Entries take
// two bytes in the section of tag 64 and three in the wide one of tag 65, which the builder
// writes only for an index past the two bytes' numbers. A module without either is searched
// as before.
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

// A word's entries: entry numbers of 15 bits (two bytes) or 23 bits (three, the wide form),
// the top bit of the first byte set on all but the last; the width's NoWordEntry alone for a
// word that begins no key.
constexpr std::uint8_t kMoreWordEntries = 0x80;
constexpr std::uint32_t kNarrowEntryBytes = 2;
constexpr std::uint32_t kWideEntryBytes = 3;
constexpr std::uint32_t NoWordEntry(std::uint32_t width) { return (std::uint32_t(1) << (8 * width - 1)) - 1; }
constexpr std::uint32_t kNoWordEntry = NoWordEntry(kNarrowEntryBytes);
constexpr std::uint32_t kNoWideWordEntry = NoWordEntry(kWideEntryBytes);

// The entry of `width` bytes at `at`, without its more-entries bit.
inline std::uint32_t ReadVerseWordEntry(const std::uint8_t* at, std::uint32_t width)
{
    std::uint32_t entry = at[0] & ~kMoreWordEntries & 0xFFu;
    for (std::uint32_t i = 1; i < width; ++i)
        entry = entry << 8 | at[i];
    return entry;
}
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
    std::vector<std::uint32_t> entries;  // may run past the last word's; never shrunk
    std::uint32_t Count() const { return first.empty() ? 0 : std::uint32_t(first.size() - 1); }
};

class CVerseWordsSection : public ModuleSection {
public:
    static constexpr std::uint16_t kTag = 64;
    static constexpr std::uint16_t kWideTag = 65;
    static constexpr std::uint16_t kHeaderSize = 20;

    explicit CVerseWordsSection(CContentModule* owner) { Init(owner); }

    // Loads the section of either tag, the width of its entries by the tag.
    bool Load(std::uint16_t& record, std::uint16_t tag);
    void Clear();
    const VerseWordsHeader* Header() const { return m_header; }
    // The bytes of an entry number in the blocks: kNarrowEntryBytes or kWideEntryBytes.
    std::uint32_t EntryWidth() const { return m_width; }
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
    std::uint32_t m_width = kNarrowEntryBytes;
    mutable std::vector<RecordView> m_views;
};

// Decodes one block of `size` bytes whose entries take `width` bytes; false (out unlisted)
// when it runs past its bytes.
bool DecodeVerseWordsBlock(const std::uint8_t* block, std::uint32_t size, std::uint32_t width, VerseWordList* out);

// A word's entries as they stand in the block: NoWordEntry(width) for a word that begins no key.
struct VerseWordEntries {
    const std::uint8_t* at = nullptr;
    std::uint32_t count = 0;
    std::uint32_t width = kNarrowEntryBytes;
    std::uint32_t Entry(std::uint32_t i) const { return ReadVerseWordEntry(at + width * i, width); }
};

// Walks a block word by word without copying it, so a phrase check can stop at its match.
class VerseWordsCursor {
public:
    VerseWordsCursor(const std::uint8_t* block, std::uint32_t size, std::uint32_t width);
    // What the block says; kVerseWordsListed only when its head is whole.
    std::uint8_t Status() const { return m_status; }
    std::uint32_t WordCount() const { return m_words; }
    // The next word's entries; false past the last word or where the block ends inside a word.
    bool Next(VerseWordEntries* out);

private:
    const std::uint8_t* m_block;
    std::uint32_t m_size;
    std::uint32_t m_width;
    std::uint32_t m_at = 2;
    std::uint32_t m_words = 0;
    std::uint32_t m_read = 0;
    std::uint8_t m_status = kVerseWordsUnlisted;
};
