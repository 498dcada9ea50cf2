// Text conversions and name checks shared by the document's reader and writer.
#pragma once

#include <string>
#include <string_view>

namespace host::xml {

std::string ToUtf8(std::u16string_view text);
std::u16string FromUtf8(std::string_view text);
// True for a name an element or attribute may carry.
bool IsXmlName(std::u16string_view name);

}  // namespace host::xml
