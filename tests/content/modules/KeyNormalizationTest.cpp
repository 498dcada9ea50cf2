// Key normalisation by key type: the requested type against the index's, lower case for ASCII
// only, the fold table's edges, dates parsed with the user locale, and punctuation stripping.
#include <gtest/gtest.h>

#include <string>

#include "PAL/system/MemBlock.h"
#include "content/modules/KeyNormalization.h"
#include "content/modules/WordIndexSection.h"

namespace {

constexpr std::uint8_t kNoOptions[3] = {0, 0, 0};

// The key as a string, or "<null>".
std::string Take(char* key)
{
    if (!key)
        return "<null>";
    std::string text(key);
    EXPECT_EQ(MemBlockSize(key), text.size() + 1);
    MemBlockFree(key);
    return text;
}

std::string Normalize(std::uint16_t indexType, const char* text, std::uint16_t requested,
                      const std::uint8_t options[3] = kNoOptions)
{
    return Take(NormalizeKeyEx(indexType, text, requested, options));
}

TEST(KeyNormalizationTest, RequestedTypeMustFitTheIndex)
{
    struct Case {
        std::uint16_t index;
        std::uint16_t requested;
        const char* text;
        const char* key;
    } cases[] = {
        {kKeyTypeEnglish, kKeyTypeEnglish, "Love", "love"},
        {kKeyTypeEnglish, kKeyTypeAny, "Love", "love"},
        {kKeyTypeEnglish, kKeyTypeGerman, "Love", "<null>"},
        {kKeyTypeGerman, kKeyTypeSpanish, "Liebe", "<null>"},
        {kKeyTypeSpanish, kKeyTypeSpanish, "AMOR", "amor"},
        {0x4142, kKeyTypeAny, "word", "<null>"},  // not a key type of an index
        {0, kKeyTypeAny, "word", "<null>"},       // an absent section
        // An empty or null text is the empty key whatever was asked for.
        {kKeyTypeEnglish, kKeyTypeGerman, "", ""},
        {kKeyTypeEnglish, kKeyTypeGerman, nullptr, ""},
        {kKeyTypeDate, kKeyTypeEnglish, "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Normalize(c.index, c.text, c.requested), c.key) << std::hex << c.index << " " << c.requested;
}

// Lower case touches 'A' to 'Z' only, then the fold table gives plain letters, upper-case ones
// where the table says so; the bytes around each range of the table stay.
TEST(KeyNormalizationTest, FoldTableEdges)
{
    // Each byte after a capital X: as a word key makes it (accents folded, then every capital
    // of the Western code page made small), and as a date index taken unparsed makes it
    // (made small, never folded); 0: the byte stays.
    struct Case {
        unsigned char byte;
        char folded;
        unsigned char small;
    } cases[] = {
        {130, 0, 0},   {131, 0, 0},   {137, 0, 0},   {138, 's', 154}, {139, 0, 0},   {140, char(156), 156}, {142, 'z', 158},
        {154, 's', 0}, {158, 'z', 0}, {159, 'y', 255}, {160, 0, 0},  {162, 0, 0},   {163, 'l', 0},   {164, 0, 0},
        {191, 0, 0},   {192, 'a', 224}, {198, 'a', 230}, {199, 'c', 231}, {200, 'e', 232}, {203, 'e', 235},
        {204, 'i', 236}, {207, 'i', 239}, {208, char(240), 240}, {209, 'n', 241}, {210, 'o', 242}, {214, 'o', 246},
        {215, 0, 0},   {216, 'o', 248}, {217, 'u', 249}, {220, 'u', 252}, {221, 'y', 253}, {222, char(254), 254},
        {223, 's', 0}, {224, 'a', 0}, {230, 'a', 0}, {231, 'c', 0}, {232, 'e', 0}, {233, 'e', 0}, {235, 'e', 0},
        {236, 'i', 0}, {239, 'i', 0}, {240, 0, 0},   {241, 'n', 0}, {242, 'o', 0}, {246, 'o', 0}, {247, 0, 0},
        {248, 'o', 0}, {249, 'u', 0}, {252, 'u', 0}, {253, 'y', 0}, {254, 0, 0},   {255, 'y', 0},
    };
    for (const Case& c : cases) {
        const char text[] = {'X', static_cast<char>(c.byte), 0};
        const std::string expected = {'x', c.folded ? c.folded : static_cast<char>(c.byte)};
        for (const std::uint16_t type : {kKeyTypeEnglish, kKeyTypeGerman, kKeyTypeSpanish})
            EXPECT_EQ(Normalize(type, text, kKeyTypeAny), expected) << int(c.byte);
        const std::uint8_t unparsed[3] = {1, 0, 0};
        EXPECT_EQ(Normalize(kKeyTypeDate, text, kKeyTypeAny, unparsed),
                  (std::string{'x', static_cast<char>(c.small ? c.small : c.byte)}))
            << int(c.byte);
    }
}

TEST(KeyNormalizationTest, OptionsSkipCaseAndAccents)
{
    const char text[] = "Caf\xc9 \xe9t\xc9";
    struct Case {
        std::uint8_t options[3];
        const char* key;
    } cases[] = {
        {{0, 0, 0}, "cafe ete"},
        {{0, 1, 0}, "CafE etE"},
        {{0, 0, 1}, "caf\xe9 \xe9t\xe9"},
        {{0, 1, 1}, "Caf\xc9 \xe9t\xc9"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Normalize(kKeyTypeEnglish, text, kKeyTypeEnglish, c.options), c.key);
}

// A date index parses the text with the user locale (month/day/year here) into YYYYMMDD.
TEST(KeyNormalizationTest, DateKeys)
{
    const std::uint8_t unparsed[3] = {1, 0, 0};
    struct Case {
        const char* text;
        std::uint16_t requested;
        const std::uint8_t* options;
        const char* key;
    } cases[] = {
        {"3/15/2007", kKeyTypeAny, kNoOptions, "20070315"},
        {"12/1/99", kKeyTypeDate, kNoOptions, "19991201"},
        {"3/15", kKeyTypeAny, kNoOptions, "????0315"},
        {"no date", kKeyTypeDate, kNoOptions, ""},
        {"no date", kKeyTypeAny, kNoOptions, "<null>"},
        {"13/1/2007", kKeyTypeEnglish, kNoOptions, "<null>"},
        {"No Date", kKeyTypeAny, unparsed, "no date"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Normalize(kKeyTypeDate, c.text, c.requested, c.options), c.key) << c.text;
}

TEST(KeyNormalizationTest, StripKeyPunctuation)
{
    struct Case {
        std::uint16_t index;
        std::uint16_t requested;
        const char* text;
        const char* stripped;
        bool emptiesCallersText;
    } cases[] = {
        {kKeyTypeEnglish, kKeyTypeAny, "(word),", "word", false},
        {kKeyTypeEnglish, kKeyTypeEnglish, "[\"lord's\"]", "lord's", false},
        {kKeyTypeGerman, kKeyTypeAny, "\x91gott\x92\xad", "gott", false},
        {kKeyTypeSpanish, kKeyTypeAny, "\xb4\x96\x97\\~|word", "word", false},
        {kKeyTypeEnglish, kKeyTypeAny, "....", "", true},
        {kKeyTypeEnglish, kKeyTypeAny, "", "", true},
        {kKeyTypeEnglish, kKeyTypeAny, "a", "a", false},
        {kKeyTypeEnglish, kKeyTypeAny, "*word+", "*word+", false},  // wildcards are not punctuation
        {kKeyTypeDate, kKeyTypeAny, "(1/2/2003)", "(1/2/2003)", false},
        {kKeyTypeEnglish, kKeyTypeDate, "(1/2)", "(1/2)", false},  // the requested type decides
        {kKeyTypeDate, kKeyTypeEnglish, "(x)", "x", false},
        {kKeyTypeEnglish, 0x4142, "(x)", "<null>", false},
        {0, kKeyTypeAny, "(x)", "<null>", false},
    };
    for (const Case& c : cases) {
        std::string callers = c.text;
        EXPECT_EQ(Take(StripKeyPunctuation(c.index, callers.data(), c.requested)), c.stripped) << c.text;
        EXPECT_EQ(callers.c_str()[0] == 0, c.emptiesCallersText) << c.text;
    }
    EXPECT_EQ(StripKeyPunctuation(kKeyTypeEnglish, nullptr, kKeyTypeAny), nullptr);
}

}  // namespace
