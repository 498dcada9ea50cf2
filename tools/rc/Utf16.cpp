// A strict UTF-8 decoder: overlong forms, surrogates and values past U+10FFFF are refused.
#include "tools/rc/Utf16.h"

#include <cstdint>

namespace rc {

// Decodes one sequence per turn: the lead byte gives the number of continuation bytes, their bits
// are gathered into a code point, and that becomes one or two UTF-16 units. On failure `out` keeps
// the units decoded so far.
bool Utf8ToUtf16(const std::string& text, std::u16string* out)
{
    out->clear();
    std::size_t i = 0;
    while (i < text.size()) {
        auto lead = static_cast<std::uint8_t>(text[i]);
        int extra = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : -1;
        if (extra < 0 || extra > static_cast<int>(text.size() - i - 1))
            return false;
        std::uint32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            auto next = static_cast<std::uint8_t>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        // Smallest code point that needs each count of extra bytes; C0 80 decodes to 0, below
        // 0x80, and is refused as overlong.
        static const std::uint32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
        if (code < kSmallest[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        if (code >= 0x10000) {
            // U+1F600 leaves 0xF600 here, which splits into D83D and DE00.
            code -= 0x10000;
            out->push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            out->push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            out->push_back(static_cast<char16_t>(code));
        }
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

}  // namespace rc
