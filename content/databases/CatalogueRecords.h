// The records of the built-in catalogue: the known Bibles, the books of the other module
// kinds, the Bible-to-concordance pairs, and the creator codes of the module kinds.
#pragma once

#include <cstddef>
#include <cstdint>

// A four-character code as a native value, first character in the high byte.
constexpr std::uint32_t FourCharCode(const char (&code)[5])
{
    return std::uint32_t(std::uint8_t(code[0])) << 24 | std::uint32_t(std::uint8_t(code[1])) << 16 |
           std::uint32_t(std::uint8_t(code[2])) << 8 | std::uint32_t(std::uint8_t(code[3]));
}

constexpr std::uint32_t kReaderCreator = FourCharCode("VADa");       // Bibles, companions, cross references
constexpr std::uint32_t kDictionaryCreator = FourCharCode("VORa");
constexpr std::uint32_t kLexiconCreator = FourCharCode("ZELd");
constexpr std::uint32_t kCommentaryCreator = FourCharCode("ZELo");
constexpr std::uint32_t kConcordanceCreator = FourCharCode("ZELc");
constexpr std::uint32_t kImageCreator = FourCharCode("ZELi");
constexpr std::uint32_t kExplorerCreator = FourCharCode("ZELe");
constexpr std::uint32_t kApplicationType = FourCharCode("appl");

#pragma pack(push, 2)
struct BibleBookInfo {
    char name[32];           // NUL-padded title of the Bible
    char shortName[8];
    char companionName[32];  // title of its cross-reference database
    std::uint32_t type;      // creator VADa
    std::uint16_t minVersion;
    std::uint16_t maxVersion;
    std::uint32_t companionType;  // creator VADa; 0 = none
    std::uint16_t companionMinVersion;
    std::uint16_t companionMaxVersion;
};

struct BookInfo {
    char name[32];
    char shortName[8];
    std::uint32_t type;
    std::uint16_t minVersion;  // 0 with maxVersion 0 marks a commentary group head
    std::uint16_t maxVersion;
};

struct DictionaryBookInfo {
    char name[32];
    char shortName[8];
    std::uint32_t type;
    std::uint16_t minVersion;
    std::uint16_t maxVersion;
    std::uint32_t secondType;  // the dictionary part's type
    std::uint16_t unused;
};

struct BibleConcordancePair {
    std::uint32_t bibleType;
    std::uint32_t concordanceType;
};
#pragma pack(pop)

static_assert(sizeof(BibleBookInfo) == 88 && offsetof(BibleBookInfo, type) == 72 &&
              offsetof(BibleBookInfo, companionType) == 80 && offsetof(BibleBookInfo, companionMaxVersion) == 86);
static_assert(sizeof(BookInfo) == 48 && offsetof(BookInfo, type) == 40 && offsetof(BookInfo, maxVersion) == 46);
static_assert(sizeof(DictionaryBookInfo) == 54 && offsetof(DictionaryBookInfo, secondType) == 48 &&
              offsetof(DictionaryBookInfo, unused) == 52);
static_assert(sizeof(BibleConcordancePair) == 8);
