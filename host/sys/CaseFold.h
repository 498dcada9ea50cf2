// Comparison of names without regard to case, as the handheld's file system and registry
// compare them (Latin, Greek and Cyrillic letters).
#pragma once

#include <string>
#include <string_view>

namespace host::sys {

char16_t FoldCase(char16_t c);
std::u16string FoldCase(std::u16string_view text);
// FoldCase(a) < FoldCase(b), without making either.
bool LessIgnoringCase(std::u16string_view a, std::u16string_view b);
bool EqualIgnoringCase(std::u16string_view a, std::u16string_view b);

}  // namespace host::sys
