// The code page's 0x80-0x9F characters; the other bytes are the same code points.
#include "tools/mkmodule/CodePage1252.h"

#include "tools/mkmodule/Utf8CodePoint.h"

namespace {

// 0 where the code page has no character.
constexpr char32_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// Returns -1 for a character without a byte. The code points 0x80 to 0x9F get -1 too, because
// those bytes stand for the characters of the table: 0x2019 is entry 18 and gives 0x92.
int ByteOf(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return int(c);
    for (int i = 0; i < 32; ++i)
        if (kHighControls[i] == c)
            return 0x80 + i;
    return -1;
}

}  // namespace

void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        // 0xE9 takes this branch and becomes 0xC3 0xA9: the upper bits go into the lead byte, the
        // low six into the next.
        out += char(0xC0 | c >> 6);
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xE0 | c >> 12);
        out += char(0x80 | (c >> 6 & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

ConversionResult Utf8ToWindows1252(std::string_view utf8)
{
    ConversionResult result;
    for (std::size_t at = 0; at < utf8.size();) {
        const char32_t c = NextCodePoint(utf8, &at);
        // Code point 0 counts as lacking, since ByteOf would turn it into a zero byte inside the
        // text.
        const int byte = c == 0 ? -1 : ByteOf(c);
        if (byte < 0) {
            if (result.lacking++ == 0)
                result.firstLacking = c;
            result.text.push_back('?');
        } else {
            result.text.push_back(static_cast<std::uint8_t>(byte));
        }
    }
    return result;
}

std::string Windows1252ToUtf8(const std::uint8_t* text, std::size_t length)
{
    std::string out;
    for (std::size_t i = 0; i < length; ++i) {
        const std::uint8_t b = text[i];
        const char32_t c = (b >= 0x80 && b < 0xA0) ? kHighControls[b - 0x80] : b;
        // A zero here comes from an unassigned byte or from a zero byte in the text; both come out
        // as U+FFFD.
        AppendUtf8(out, c ? c : 0xFFFD);
    }
    return out;
}

bool IsWindows1252Character(std::uint8_t b)
{
    if (b < 0x20 || b == 0x7F)
        return false;
    // The table is reached only for 0x80 to 0x9F, which keeps the index within its 32 entries.
    return b < 0x80 || b >= 0xA0 || kHighControls[b - 0x80] != 0;
}
