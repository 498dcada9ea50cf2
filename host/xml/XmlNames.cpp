// Name checks through libxml2, conversions through the host's own, and the writer's escapes.
#include "host/xml/XmlNames.h"

#include <libxml/tree.h>

#include <array>
#include <cstdint>

#include "host/sys/DeviceFolder.h"

namespace host::xml {

namespace {

// What a character is written as, or null for itself.
constexpr const char* EscapeOf(char c, bool inAttribute) {
    switch (c) {
    case '&': return "&amp;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '"': return inAttribute ? "&quot;" : nullptr;
    case '\t': return inAttribute ? "&#9;" : nullptr;
    case '\n': return inAttribute ? "&#10;" : nullptr;
    case '\r': return "&#13;";
    default: return nullptr;
    }
}

// What each byte is to the writer: escaped in text, in an attribute, or not ASCII.
constexpr std::uint8_t kEscapedInText = 1;
constexpr std::uint8_t kEscapedInAttribute = 2;
constexpr std::uint8_t kNotAscii = 4;
constexpr std::array<std::uint8_t, 256> kByteKinds = [] {
    std::array<std::uint8_t, 256> kinds{};
    for (int c = 0; c < 256; ++c) {
        const char byte = static_cast<char>(c);
        kinds[c] = static_cast<std::uint8_t>((c >= 0x80 ? kNotAscii : 0) |
                                             (EscapeOf(byte, false) ? kEscapedInText : 0) |
                                             (EscapeOf(byte, true) ? kEscapedInAttribute : 0));
    }
    return kinds;
}();

// The text's runs between escapes are appended whole.
void AppendEscapedBytes(std::string* out, std::string_view bytes, bool inAttribute) {
    std::size_t run = 0;
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        const char* escape = EscapeOf(bytes[at], inAttribute);
        if (!escape) continue;
        out->append(bytes, run, at - run);
        out->append(escape);
        run = at + 1;
    }
    out->append(bytes.substr(run));
}

}  // namespace

void AppendEscaped(std::string* out, std::u16string_view text, bool inAttribute) {
    AppendEscapedBytes(out, ToUtf8(text), inAttribute);
}

// ASCII reads and writes back as itself; only other text is taken through its reading. One
// look at each byte finds both, and text that holds nothing to escape is appended whole.
void AppendEscaped(std::string* out, std::string_view utf8, bool inAttribute) {
    std::uint8_t seen = 0;
    for (char c : utf8) seen |= kByteKinds[static_cast<unsigned char>(c)];
    if (seen & kNotAscii)
        AppendEscaped(out, FromUtf8(utf8), inAttribute);
    else if (seen & (inAttribute ? kEscapedInAttribute : kEscapedInText))
        AppendEscapedBytes(out, utf8, inAttribute);
    else
        out->append(utf8);
}

std::string ToUtf8(std::u16string_view text) { return sys::ToUtf8(text); }

std::u16string FromUtf8(std::string_view text) { return sys::FromUtf8(text); }

bool IsXmlName(std::u16string_view name) {
    if (name.empty()) return false;
    std::string bytes = ToUtf8(name);
    if (bytes.find('\0') != std::string::npos) return false;
    return xmlValidateName(reinterpret_cast<const xmlChar*>(bytes.c_str()), 0) == 0;
}

}  // namespace host::xml
