// Comparison of resource ids as the platform's lookup does it.
#include "tools/rc/CompiledResource.h"

namespace rc {

namespace {
char16_t UpperAscii(char16_t c) { return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - u'a' + u'A') : c; }
}  // namespace

bool operator==(const ResourceId& a, const ResourceId& b)
{
    if (a.isString != b.isString)
        return false;
    if (!a.isString)
        return a.number == b.number;
    if (a.text.size() != b.text.size())
        return false;
    for (std::size_t i = 0; i < a.text.size(); ++i) {
        if (UpperAscii(a.text[i]) != UpperAscii(b.text[i]))
            return false;
    }
    return true;
}

}  // namespace rc
