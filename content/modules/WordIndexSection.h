// The word index of a concordance (tag 1): sorted, prefix-compressed keys in fixed-size
// entries, searched by bisection and expanded from wildcard patterns.
#pragma once

#include <cstdint>

#include "content/modules/ModuleSection.h"
#include "content/modules/SectionHeader.h"

#pragma pack(push, 2)
struct WordIndexHeader {
    SectionHeader section;
    std::uint16_t keyType;  // two ASCII letters, the first in the high byte
    std::uint16_t unused8;
    std::uint32_t unused10;
    std::uint32_t total;  // entries in all data records
    std::uint16_t entrySize;
};
#pragma pack(pop)
static_assert(sizeof(WordIndexHeader) == 20);

// Key types of word indexes and dictionary word lists.
constexpr std::uint16_t kKeyTypeDate = 0x4444;     // 'DD'
constexpr std::uint16_t kKeyTypeGerman = 0x4445;   // 'DE'
constexpr std::uint16_t kKeyTypeEnglish = 0x454E;  // 'EN'
constexpr std::uint16_t kKeyTypeSpanish = 0x4553;  // 'ES'
constexpr std::uint16_t kKeyTypeAny = 0x4141;      // 'AA', only as a requested type

// Keys are at most this long; the key buffers hold one byte more for the NUL.
constexpr std::uint32_t kMaxKeyLength = 99;
// Byte 0 of an entry: the prefix length in bits 0-6, the stop mark in bit 7.
constexpr std::uint8_t kPrefixMask = 0x7F;
constexpr std::uint8_t kStopMark = 0x80;
// A wildcard list of this many bytes (keys and their NULs) or more is refused.
constexpr std::uint32_t kWildcardListLimit = 16000;

// Byte-wise unsigned comparison in which any byte below 7 ends a key like a NUL.
int KeyCompare(const char* a, const char* b);

class CWordIndexSection : public ModuleSection {
public:
    static constexpr std::uint16_t kTag = 1;
    static constexpr std::uint16_t kHeaderSize = 20;

    explicit CWordIndexSection(CContentModule* owner) { Init(owner); }
    virtual ~CWordIndexSection() { Clear(); }
    CWordIndexSection(const CWordIndexSection&) = delete;
    CWordIndexSection& operator=(const CWordIndexSection&) = delete;

    // Also refuses an entry size of 0 and a total that the data records do not hold.
    virtual bool Load(std::uint16_t& record);
    virtual void Clear();

    // True when the key, or the key followed by "(1)", is in the index; *entryOut is the
    // entry the search ended on either way. An entry whose key cannot be decoded ends the
    // search with false.
    bool Find(const char* key, std::uint32_t* entryOut);
    // A new size-prefixed block of the NUL-terminated keys that match the pattern, back to
    // back; empty when none does. Null when the pattern has no usable wildcard, does not
    // normalise, or the list would take kWildcardListLimit bytes or more.
    char* ExpandWildcard(const char* pattern);

    const WordIndexHeader* Header() const { return m_header; }
    // The key type of the index; 0 while the section is absent.
    std::uint16_t KeyType() const { return m_header ? m_header->keyType : 0; }
    // The decoded key of an entry, valid until the next decoding in its record; null when
    // the entry is out of range or malformed.
    const char* KeyOfEntry(std::uint32_t entry);
    bool HasStopMark(std::uint32_t entry) const;

private:
    struct KeyCache {
        const std::uint8_t* data;  // the record's bytes, mapped while the module is open
        std::uint32_t entriesBefore;
        std::uint32_t entries;
        std::uint32_t cachedIndex;  // kNoEntry when the buffer holds no key
        std::uint16_t record;
        char key[kMaxKeyLength + 1];
    };
    static constexpr std::uint32_t kNoEntry = 0xFFFFFFFF;

    // The cache of the data record holding the entry, and the entry's index within it.
    KeyCache* Locate(std::uint32_t entry, std::uint32_t* index) const;
    const char* DecodeKey(KeyCache& cache, std::uint32_t index) const;
    // Find where the key is the last key found or the one after it; false leaves the search to the bisection.
    bool FindAfterLastFound(const char* key, std::uint32_t* entryOut);

    const WordIndexHeader* m_header = nullptr;
    WordIndexHeader m_headerCopy{};
    KeyCache* m_caches = nullptr;
    std::uint16_t m_cacheCount = 0;
    // The record the last entry was found in, and the entry of the last key Find found.
    mutable std::uint16_t m_lastLocated = 0;
    std::uint32_t m_lastFound = kNoEntry;
};
