// Packed units and list lengths, the check of lists from outside, base-52 tokens, Strong's
// number texts, chapter labels and markup removal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PAL/system/MemBlock.h"
#include "content/references/MarkupNumbers.h"
#include "content/references/PackedReference.h"
#include "content/references/StrongsNumber.h"
#include "content/references/StripMarkup.h"

namespace {

// Checks the packed reference format and the text codecs around it against bytes and strings
// written out by hand. A list is a run of three-byte units, a 16-bit verse index with its low byte
// first and then a kind byte, and List builds such runs without calling the code under test. Later
// tests turn tokens, number codes, chapter indexes and marked-up text into their expected forms.
struct Unit {
    u16 verse;
    u8 kind;
};

std::vector<u8> List(std::initializer_list<Unit> units)
{
    std::vector<u8> bytes;
    for (const Unit& u : units)
        bytes.insert(bytes.end(), {static_cast<u8>(u.verse), static_cast<u8>(u.verse >> 8), u.kind});
    return bytes;
}

TEST(PackedReference, UnitsAreWrittenLowByteFirst)
{
    u8 unit[3];
    WriteChapterUnit(unit, 0x1234);
    EXPECT_EQ(unit[0], 0x34);
    EXPECT_EQ(unit[1], 0x12);
    EXPECT_EQ(unit[2], 'C');
    EXPECT_EQ(ReadVerseIndex(unit), 0x1234);
    WriteEndUnit(unit, 7);
    EXPECT_EQ(List({{7, 0}}), std::vector<u8>(unit, unit + 3));
    WriteEmptyList(unit);
    EXPECT_TRUE(IsEmptyList(unit));
    // An empty list still takes one unit, an end unit with index 0xFFFF, so a walk by kind bytes
    // stops there as usual.
    EXPECT_EQ(List({{0xFFFF, 0}}), std::vector<u8>(unit, unit + 3));
    EXPECT_FALSE(IsIntroUnit(unit));
    unit[2] = 'I';
    EXPECT_TRUE(IsIntroUnit(unit));
}

TEST(PackedReference, ListAndReferenceLengths)
{
    struct Case {
        std::vector<u8> list;
        // A list runs through its first unit of kind 0, 'C' or 'I', while a reference also stops
        // at ';'. In the last case four units make 12 bytes, but the ';' on the third ends the
        // first reference at 9.
        u32 listLength, referenceLength;
    } cases[] = {
        {List({{5, 'C'}}), 3, 3},
        {List({{5, 'I'}}), 3, 3},
        {List({{5, 0}}), 3, 3},
        {List({{5, ';'}, {9, 0}}), 6, 3},
        {List({{5, '-'}, {8, ','}, {12, ';'}, {20, 0}}), 12, 9},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PackedListLength(c.list.data()), c.listLength);
        EXPECT_EQ(ReferenceLength(c.list.data()), c.referenceLength);
    }
}

TEST(PackedReference, BlocksAreRecognisedBySize)
{
    EXPECT_FALSE(IsPackedReferenceBlock(nullptr));
    for (u32 size : {0u, 3u, 4u, 6u}) {
        void* block = MemBlockNew(size);
        EXPECT_EQ(IsPackedReferenceBlock(block), size == 3 || size == 6) << size;
        MemBlockFree(block);
    }
}

TEST(PackedReference, CheckedLengthRefusesListsThatLeaveTheirBytes)
{
    struct Case {
        const char* what;
        std::vector<u8> list;
        // The size is what the checker is told it may read, which can be less than the vector
        // holds, and an expected 0 means refused. An accepted list yields its own length, so 6
        // bytes whose first unit is an end unit give 3.
        u32 size, expected;
    } cases[] = {
        {"single verse", List({{5, 0}}), 3, 3},
        {"two references", List({{5, ';'}, {9, 0}}), 6, 6},
        {"whole chapter", List({{5, 'C'}}), 3, 3},
        {"empty list", List({{0xFFFF, 0}}), 3, 3},
        {"bytes after the end are ignored", List({{5, 0}, {1, 1}}), 6, 3},
        {"no end unit within the bytes", List({{5, ';'}, {9, ','}}), 6, 0},
        {"fewer bytes than a unit", List({{5, 0}}), 2, 0},
        {"verse beyond the last", List({{38043, 0}}), 3, 0},
        {"range running downwards", List({{9, '-'}, {5, 0}}), 6, 0},
        {"range as the last unit of the bytes", List({{5, '-'}}), 3, 0},
        {"whole chapter inside a list", List({{5, ';'}, {9, 'C'}}), 6, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckedPackedListLength(c.list.data(), c.size), c.expected) << c.what;
    EXPECT_EQ(CheckedPackedListLength(nullptr, 3), 0u);
}

TEST(PackedReference, TokensBecomeUnits)
{
    // "aab-" is 1, "abA," 52 + 26, "bab." 2704 + 1, the last with kind 0.
    u8* list = ParseReferenceTokens("aab-abA,bab.tail");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(std::vector<u8>(list, list + MemBlockSize(list)), List({{1, '-'}, {78, ','}, {2705, 0}}));
    MemBlockFree(list);
    list = ParseReferenceTokens("ZZZ.");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(MemBlockSize(list), 3u);
    // The sum is 140607, which does not fit the 16-bit index; its low 16 bits, 9535, are kept and
    // the token is not refused.
    EXPECT_EQ(ReadVerseIndex(list), static_cast<u16>(51 * 2704 + 51 * 52 + 51));
    MemBlockFree(list);
    // A run that ends before its '.' token is refused instead of read past its end.
    EXPECT_EQ(ParseReferenceTokens("aab-ab"), nullptr);
    EXPECT_EQ(ParseReferenceTokens(""), nullptr);
}

TEST(MarkupNumbers, Base52AndChapterLabels)
{
    EXPECT_EQ(DecodeBase52(reinterpret_cast<const u8*>("aaa")), 0);
    EXPECT_EQ(DecodeBase52(reinterpret_cast<const u8*>("bcd")), 2704 + 2 * 52 + 3);
    EXPECT_EQ(DecodeBase52Wide(reinterpret_cast<const u8*>("ZZZ")), 51u * 2704 + 51 * 52 + 51);
    EXPECT_EQ(DecodeBase52Wide(reinterpret_cast<const u8*>("aa1")), 0xFFFFu);

    auto label = [](u16 variant, u16 book, u16 chapter) {
        u8 buffer[8];
        u8* p = buffer;
        AppendChapterLabel(variant, &p, book, chapter);
        return std::string(buffer, p);
    };
    // Book 70 under variant 0 mixes six letters into its first 16 chapters, so index 14 reads
    // "10"; past them, and under variant 7, the label is the index plus one.
    const char* lettered[] = {"A", "1", "2", "3", "B", "4", "C", "D", "5", "6", "7", "8", "E", "9", "10", "F"};
    for (u16 c = 0; c < 16; ++c)
        EXPECT_EQ(label(0, 70, c), lettered[c]);
    EXPECT_EQ(label(7, 70, 0), "1");
    EXPECT_EQ(label(7, 70, 14), "15");
    EXPECT_EQ(label(0, 70, 16), "17");
    EXPECT_EQ(label(0, 18, 149), "150");
}

TEST(StrongsNumber, TextsAndLengths)
{
    struct Case {
        // A code is the number times 5 plus a remainder for the letter, 2 for b and 4 for d, with
        // 50000 added for G: 50012 leaves 12, which is 2 with remainder 2, so G2b. Invalid codes
        // still produce text, so validity has to be asked for separately.
        StrongsNumberCode code;
        const char* text;
        bool valid;
    } cases[] = {
        {15, "H3", true},       {50012, "G2b", true},  {52, "H10b", true},     {50005, "G1", true},
        {49995, "H9999", true}, {50000, "H9999", false}, {99995, "G9999", true}, {4, "H0d", false},
    };
    for (const Case& c : cases) {
        u8 buffer[8] = {};
        u8* p = buffer;
        AppendStrongsNumber(&p, c.code);
        EXPECT_EQ(std::string(buffer, p), c.text) << c.code;
        EXPECT_EQ(StrongsNumberTextLength(c.code), p - buffer) << c.code;
        EXPECT_EQ(IsValidStrongsNumber(c.code), c.valid) << c.code;
    }
}

TEST(StripMarkup, DropsPairsAndTags)
{
    struct Case {
        // A '$' drops itself and the next character, while "$@" opens a longer tag: "$@C_" takes
        // two more characters and "$@abcd" four. A tag cut off by the end of the text is dropped
        // as far as it goes.
        const char* in;
        const char* out;
    } cases[] = {
        {"a$bc$@C_d", "acd"},   {"end$", "end"},  {"x$@abcdy", "xy"}, {"$@C_", ""},
        {"cut$@ab", "cut"},     {"plain", "plain"}, {"$$$$", ""},       {"a$@", "a"},
    };
    for (const Case& c : cases) {
        std::string text = c.in;
        StripMarkup(text.data());
        EXPECT_STREQ(text.c_str(), c.out) << c.in;
    }
}

}  // namespace
