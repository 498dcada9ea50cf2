// A concordance's optional section of verse words: for each verse of the Bible the
// concordance was made from, the index entries that each word of the verse begins, so that a
// phrase is checked against the entries instead of the decompressed verse text. The section
// of tag 64 writes each entry as its two-byte number; the coded one of tag 65, which the
// builder writes for an index past those numbers, writes a word code per entry, the most
// frequent words the shortest, with a table from entry to code. A module without either is
// searched as before.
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

// A word's entries, one unit each, the top bit of a unit's first byte set on all but the
// word's last. A narrow unit is a 15-bit entry number in two bytes, kNoWordEntry alone for a
// word that begins no key. A coded unit is a word code, after the top bit: 0 and 6 bits (one
// byte), 10 and 5 bits and a byte (13 bits), or 11 and 5 bits and two bytes (21 bits); code 0
// alone for a word that begins no key.
enum class VerseWordsForm : std::uint8_t { kNarrow, kCoded };
constexpr std::uint8_t kMoreWordEntries = 0x80;
constexpr std::uint32_t kNoWordEntry = 0x7FFF;
constexpr std::uint32_t kMaxWordCode = (std::uint32_t(1) << 21) - 1;
// What a unit gives for a word that begins no key, in either form.
constexpr std::uint32_t kNoWordCode = 0xFFFFFFFF;
constexpr std::uint32_t kMaxVerseWords = 255;
constexpr std::uint16_t kVerseWordsPerTableRecord = 1024;
constexpr std::uint16_t kWordCodesPerRecord = 1024;
constexpr std::uint32_t kWordCodeBytes = 3;  // in the table from entry to code

// The first byte of a coded unit of the code, in the fewest bytes, without the continuation bit.
constexpr std::uint8_t CodedUnitLead(std::uint32_t code)
{
    return static_cast<std::uint8_t>(code < 0x40 ? code : code < 0x2000 ? 0x40 | code >> 8 : 0x60 | code >> 16);
}

// The unit at `at`, `left` bytes before the block ends: its code (the entry itself in the
// narrow form, kNoWordCode for no key); *length 0 when the unit is cut short.
template <VerseWordsForm kForm>
inline std::uint32_t ReadWordUnit(const std::uint8_t* at, std::uint32_t left, std::uint32_t* length)
{
    if constexpr (kForm == VerseWordsForm::kNarrow) {
        *length = left >= 2 ? 2 : 0;
        const std::uint32_t entry = left >= 2 ? std::uint32_t(at[0] & 0x7F) << 8 | at[1] : kNoWordEntry;
        return entry == kNoWordEntry ? kNoWordCode : entry;
    } else {
        if (left == 0) {
            *length = 0;
            return kNoWordCode;
        }
        // Worked out without branches where three bytes are there: the lengths of a block's
        // units follow no pattern a branch could learn.
        const std::uint32_t lead = at[0], wide = lead >> 6 & 1, widest = wide & lead >> 5;
        const std::uint32_t n = 1 + wide + widest;
        if (n > left) {
            *length = 0;
            return kNoWordCode;
        }
        const std::uint32_t second = left >= 2 ? at[1] : 0, third = left >= 3 ? at[2] : 0;
        const std::uint32_t shift = 8 * (n - 1);
        const std::uint32_t all = (lead & 0x3F) << 16 | second << 8 | third;
        const std::uint32_t code = (all >> (16 - shift)) & ((std::uint32_t(1) << (6 + shift - wide)) - 1);
        *length = n;
        return code == 0 ? kNoWordCode : code;
    }
}

inline std::uint32_t ReadWordUnit(VerseWordsForm form, const std::uint8_t* at, std::uint32_t left, std::uint32_t* length)
{
    return form == VerseWordsForm::kNarrow ? ReadWordUnit<VerseWordsForm::kNarrow>(at, left, length)
                                           : ReadWordUnit<VerseWordsForm::kCoded>(at, left, length);
}

struct VerseWordsHeader {
    SectionHeader section;
    std::uint32_t bibleType;     // the Bible the words were taken from
    std::uint32_t bibleCreator;
    std::uint16_t bibleRecords;
    std::uint16_t verseCount;    // verses in the address table
    std::uint16_t tableRecords;  // data records of the address table, before the blocks
    // Coded form only: the records of the table from entry to code, after the address table,
    // and the entries it holds.
    std::uint16_t codeRecords;
    std::uint32_t codedEntries;
};

// One verse decoded: word w begins the entries entries[first[w]] .. entries[first[w + 1]]
// (word codes, for a coded block decoded on its own).
struct VerseWordList {
    std::uint8_t status = kVerseWordsUnlisted;
    std::vector<std::uint16_t> first;
    std::vector<std::uint32_t> entries;  // may run past the last word's; never shrunk
    std::uint32_t Count() const { return first.empty() ? 0 : std::uint32_t(first.size() - 1); }
};

class CVerseWordsSection : public ModuleSection {
public:
    static constexpr std::uint16_t kTag = 64;
    static constexpr std::uint16_t kCodedTag = 65;
    static constexpr std::uint16_t kHeaderSize = 20;
    static constexpr std::uint16_t kCodedHeaderSize = 26;

    explicit CVerseWordsSection(CContentModule* owner) { Init(owner); }

    // Loads the section of either tag, its form by the tag.
    bool Load(std::uint16_t& record, std::uint16_t tag);
    void Clear();
    const VerseWordsHeader* Header() const { return m_header; }
    VerseWordsForm Form() const { return m_form; }
    // Whether the words were taken from the Bible of this type, creator and record count.
    bool IsFor(std::uint32_t type, std::uint32_t creator, std::uint16_t records) const;
    // The code the blocks give the entry; kNoWordCode for an entry in no listed verse.
    std::uint32_t CodeOfEntry(std::uint32_t entry) const;
    // The verse's block decoded into out, entries and not codes; a verse outside the table or
    // a malformed block (a code no entry has among them) gives kVerseWordsUnlisted, so the
    // caller falls back on the text.
    void Decode(std::uint32_t verse, VerseWordList* out) const;
    // The verse's block where it stands, to the end of its record; false for a verse outside
    // the table or an address outside the section.
    bool Block(std::uint32_t verse, const std::uint8_t** block, std::uint32_t* size) const;

private:
    // The data record's view, from the module's cache; dataRecord below the section's count.
    bool View(std::uint16_t dataRecord, RecordView* out) const;
    // The entry a code stands for, found by a walk of the code table; false for none.
    bool EntryOfCode(std::uint32_t code, std::uint32_t* entry) const;

    const VerseWordsHeader* m_header = nullptr;
    VerseWordsHeader m_headerCopy{};
    VerseWordsForm m_form = VerseWordsForm::kNarrow;
    mutable std::vector<RecordView> m_views;
};

// Decodes one block of `size` bytes in the given form, codes as they stand; false (out
// unlisted) when it runs past its bytes.
bool DecodeVerseWordsBlock(const std::uint8_t* block, std::uint32_t size, VerseWordsForm form, VerseWordList* out);

// A word's units as they stand in the block.
struct VerseWordEntries {
    const std::uint8_t* at = nullptr;
    std::uint32_t count = 0;
    std::uint32_t bytes = 0;
    VerseWordsForm form = VerseWordsForm::kNarrow;
    // The code of each unit in turn (kNoWordCode for no key), to f.
    template <typename F>
    void ForEachCode(F&& f) const
    {
        std::uint32_t length = 0;
        for (std::uint32_t i = 0; i < bytes; i += length)
            f(ReadWordUnit(form, at + i, bytes - i, &length));
    }
};

// Walks a block word by word without copying it, so a phrase check can stop at its match.
class VerseWordsCursor {
public:
    VerseWordsCursor(const std::uint8_t* block, std::uint32_t size, VerseWordsForm form);
    // What the block says; kVerseWordsListed only when its head is whole.
    std::uint8_t Status() const { return m_status; }
    std::uint32_t WordCount() const { return m_words; }
    // The next word's units; false past the last word or where the block ends inside a word.
    bool Next(VerseWordEntries* out);

private:
    const std::uint8_t* m_block;
    std::uint32_t m_size;
    VerseWordsForm m_form;
    std::uint32_t m_at = 2;
    std::uint32_t m_words = 0;
    std::uint32_t m_read = 0;
    std::uint8_t m_status = kVerseWordsUnlisted;
};
