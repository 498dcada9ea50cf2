// The control's own short pages, shown in place of an address it does not read.
#pragma once

#include <string>

namespace host::browser {

// Text made safe inside HTML, also inside a quoted attribute.
std::string EscapeHtml(const std::string& text);

std::string RemotePageNotice(const std::string& address);
std::string RefusedFileNotice(const std::string& path);
std::string MissingFileNotice(const std::string& path);
std::string UnsupportedAddressNotice(const std::string& address);

}  // namespace host::browser
