// The fold table of index keys over the Western code page.
#include "content/references/KeyFold.h"

#include <array>
#include <cstdint>

namespace {

// Rewrites index keys in place, one byte for one byte. A 256-entry table is built at compile time,
// starting as the identity and then overwritten where an accented letter has a plain form. FoldKey
// walks the key once to its NUL, lower-casing first and then looking the byte up.
constexpr std::array<std::uint8_t, 256> MakeFoldTable()
{
    std::array<std::uint8_t, 256> table{};
    for (int b = 0; b < 256; ++b)
        table[b] = static_cast<std::uint8_t>(b);
    auto span = [&table](int first, int last, char to) {
        for (int b = first; b <= last; ++b)
            table[b] = static_cast<std::uint8_t>(to);
    };
    span(138, 138, 'S');
    span(142, 142, 'Z');
    span(154, 154, 's');
    span(158, 158, 'z');
    span(159, 159, 'Y');
    span(221, 221, 'Y');
    span(163, 163, 'L');
    span(192, 198, 'A');
    span(199, 199, 'C');
    span(200, 203, 'E');
    span(204, 207, 'I');
    span(209, 209, 'N');
    span(210, 214, 'O');
    span(216, 216, 'O');
    span(217, 220, 'U');
    span(223, 223, 's');
    span(224, 230, 'a');
    span(231, 231, 'c');
    span(232, 235, 'e');
    span(236, 239, 'i');
    span(241, 241, 'n');
    span(242, 246, 'o');
    span(248, 248, 'o');
    span(249, 252, 'u');
    span(253, 253, 'y');
    span(255, 255, 'y');
    return table;
}

constexpr std::array<std::uint8_t, 256> kFoldTable = MakeFoldTable();

}  // namespace

void FoldKey(char* key, bool lowerCase, bool foldAccents)
{
    for (char* c = key; *c != '\0'; ++c) {
        if (lowerCase && *c >= 'A' && *c <= 'Z')
            *c = static_cast<char>(*c - 'A' + 'a');
        // The index goes through unsigned char because a plain char may be negative above 127.
        // Accented capitals miss the ASCII test above, so byte 201 becomes 'E' even with lowerCase
        // set.
        if (foldAccents)
            *c = static_cast<char>(kFoldTable[static_cast<unsigned char>(*c)]);
    }
}
