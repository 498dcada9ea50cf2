// Reading Strong's number texts into codes.
#include "tools/mkmodule/StrongsNumberText.h"

#include <cctype>

namespace {

// Scans prefix, digits and optional suffix in turn, and yields a code only if the scan used up the
// whole text.
constexpr std::uint32_t kGreekBase = 10000;

}  // namespace

bool ParseStrongsNumber(const std::string& text, std::uint32_t* code)
{
    if (text.size() < 2 || (text[0] != 'H' && text[0] != 'G'))
        return false;
    std::size_t i = 1;
    std::uint32_t number = 0;
    // Stops once the number reaches 10000, so a long run of digits cannot overflow.
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && number < 10000)
        number = number * 10 + static_cast<std::uint32_t>(text[i++] - '0');
    // Zero means no suffix; "G2b" gives (2 + 10000) * 5 + 2 = 50012.
    std::uint32_t suffix = 0;
    if (i + 1 == text.size() && text[i] >= 'a' && text[i] <= 'd')
        suffix = static_cast<std::uint32_t>(text[i++] - 'a' + 1);
    if (i != text.size() || number < 1 || number > 9999)
        return false;
    *code = (number + (text[0] == 'G' ? kGreekBase : 0)) * 5 + suffix;
    return true;
}
