// Name checks through libxml2, conversions through the host's own, and the writer's escapes.
#include "host/xml/XmlNames.h"

#include <libxml/tree.h>

#include <algorithm>

#include "host/sys/DeviceFolder.h"

namespace host::xml {

namespace {

// What a character is written as, or null for itself.
const char* EscapeOf(char c, bool inAttribute) {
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

// ASCII reads and writes back as itself; only other text is taken through its reading.
void AppendEscaped(std::string* out, std::string_view utf8, bool inAttribute) {
    const bool ascii = std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii)
        AppendEscapedBytes(out, utf8, inAttribute);
    else
        AppendEscaped(out, FromUtf8(utf8), inAttribute);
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
