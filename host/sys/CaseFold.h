// Comparison of names without regard to case, as the handheld's file system and registry
// compare them (Latin, Greek and Cyrillic letters).
#pragma once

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
std::u16string FoldCase(std::u16string_view text);
// FoldCase(a) < FoldCase(b), without making either.
bool LessIgnoringCase(std::u16string_view a, std::u16string_view b);
bool EqualIgnoringCase(std::u16string_view a, std::u16string_view b);

}  // namespace host::sys
