// Comparison of names without regard to case, as the handheld's file system and registry
// compare them (Latin, Greek and Cyrillic letters).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace host::sys {

// The fold of a character from 0x80 up.
char16_t FoldCaseBeyondAscii(char16_t c);
// Inline for ASCII, which nearly every name is made of and which folds by one compare.
inline char16_t FoldCase(char16_t c) {
    if (c < 0x80) return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 0x20) : c;
    return FoldCaseBeyondAscii(c);
}
// The lanes of `word`, each below 0x80, folded at once as FoldCase folds them: `ones` holds a
// one at the foot of each lane (0x0101... for bytes, 0x0001... for UTF-16 units). Adding to
// such a lane carries into no other, and its 0x80 bit then tells one of at least 'A', and one
// past 'Z'; those between gain 0x20.
inline std::uint64_t FoldAsciiLanes(std::uint64_t word, std::uint64_t ones) {
    const std::uint64_t fromA = word + 0x3F * ones;
    const std::uint64_t pastZ = word + 0x25 * ones;
    return word | (fromA & ~pastZ & 0x80 * ones) >> 2;
}
std::u16string FoldCase(std::u16string_view text);
// FoldCase(a) < FoldCase(b), without making either.
bool LessIgnoringCase(std::u16string_view a, std::u16string_view b);
bool EqualIgnoringCase(std::u16string_view a, std::u16string_view b);

}  // namespace host::sys
