// Text conversions and name checks shared by the document's reader and writer.
#pragma once

#include <string>
#include <string_view>

namespace host::xml {

std::string ToUtf8(std::u16string_view text);
std::u16string FromUtf8(std::string_view text);
// True for a name an element or attribute may carry.
bool IsXmlName(std::u16string_view name);
// Appends the text as UTF-8 the way the document's writer writes it: in an attribute's
// quotes, or as an element's text.
void AppendEscaped(std::string* out, std::u16string_view text, bool inAttribute);
// The same for UTF-8 text, written as its reading as UTF-16 would be (a byte that is no
// character stands as U+FFFD).
void AppendEscaped(std::string* out, std::string_view utf8, bool inAttribute);

}  // namespace host::xml
