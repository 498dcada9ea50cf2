/*
 * Keeps fonts in a static map keyed by height and weight; an entry still null is created, so a
 * failed creation is retried.
 */
#include "host/shell/ShellFont.h"

#include <map>
#include <utility>

namespace host::shell {

HFONT ShellFont(LONG height, LONG weight)
{
    static std::map<std::pair<LONG, LONG>, HFONT> fonts;
    HFONT& font = fonts[{height, weight}];
    if (!font) {
        LOGFONTW spec;
        spec.lfHeight = height;
        spec.lfWeight = weight;
        font = CreateFontIndirectW(&spec);
    }
    return font;
}

}  // namespace host::shell
