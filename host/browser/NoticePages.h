// The control's own short pages, shown in place of an address it does not read.
#pragma once

#include <string>

namespace host::browser {

// Text made safe inside HTML, also inside a quoted attribute.
std::string EscapeHtml(const std::string& text);

std::string RemotePageNotice(const std::string& address);
std::string RefusedFileNotice(const std::string& path);
std::string MissingFileNotice(const std::string& path);
// A page file that is there but is not shown, and why ("it is not a regular file").
std::string UnreadableFileNotice(const std::string& path, const std::string& why);
std::string UnsupportedAddressNotice(const std::string& address);

}  // namespace host::browser
