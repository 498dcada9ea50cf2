// UTF-8 text of the script turned into the UTF-16 that resources store.
#pragma once

#include <string>

namespace rc {

// False when `text` is not well-formed UTF-8.
bool Utf8ToUtf16(const std::string& text, std::u16string* out);

}  // namespace rc
