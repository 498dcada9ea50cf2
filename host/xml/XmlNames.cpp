// Name checks through libxml2, conversions through the host's own.
#include "host/xml/XmlNames.h"

#include <libxml/tree.h>

#include "host/sys/DeviceFolder.h"

namespace host::xml {

std::string ToUtf8(std::u16string_view text) { return sys::ToUtf8(text); }

std::u16string FromUtf8(std::string_view text) { return sys::FromUtf8(text); }

bool IsXmlName(std::u16string_view name) {
    if (name.empty()) return false;
    std::string bytes = ToUtf8(name);
    if (bytes.find('\0') != std::string::npos) return false;
    return xmlValidateName(reinterpret_cast<const xmlChar*>(bytes.c_str()), 0) == 0;
}

}  // namespace host::xml
