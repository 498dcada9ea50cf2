// Names and texts are nearly always plain ASCII: these pass over one eight characters a step,
// doing their work as if it were ASCII, and tell at the end whether it was.
#pragma once

#include <string_view>

namespace host::sys {

// Each unit of `text` as one byte at `to` (text.size() of them), 'A'..'Z' folded to 'a'..'z';
// false where some unit is not ASCII, and `to` then holds nothing of use.
bool FoldedAscii(std::u16string_view text, char* to);
// The same of bytes.
bool FoldedAscii(std::string_view text, char* to);
// Each unit of `text` as one byte at `to`, unfolded; false where some unit is not ASCII.
bool NarrowedAscii(std::u16string_view text, char* to);
// Each byte of `text` as one unit at `to`; false where some byte is not ASCII, as above.
bool WidenedAscii(std::string_view text, char16_t* to);

}  // namespace host::sys
