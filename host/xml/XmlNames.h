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

}  // namespace host::xml
