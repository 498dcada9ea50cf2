// Plain text from view markup: position marks and style codes dropped, and the runs of the
// markers that the display preferences hide dropped with their content.
#include "content/formatters/FormatterHost.h"
#include "content/formatters/VerseFormatter.h"

namespace {

// Bytes of the run behind a marker code up to the code that closes it: codes of lower-case
// letters and digits open nested runs, codes of the view's pop bytes close them.
u32 SkipHiddenRun(const u8* p, u32 n)
{
    u32 i = 0;
    int depth = 1;
    while (i < n && p[i]) {
        if (p[i] == '$' && i + 1 < n) {
            const u8 next = p[i + 1];
            if (next >= 200)
                --depth;
            else if ((next >= 'a' && next <= 'z') || (next >= '0' && next <= '9'))
                ++depth;
            i += 2;
            if (depth < 1)
                break;
            continue;
        }
        ++i;
    }
    return i;
}

bool IsHidden(u8 letter, const DisplayPrefs& prefs)
{
    switch (letter) {
    case 'm':
        return prefs.strongsNumbers == kStrongsHidden;
    case 'r':
        return !prefs.showCrossReferences;
    case 'f':
        return !prefs.showFootnotes;
    case 'w':
        return prefs.strongsNumbers == kStrongsNumbers || prefs.strongsNumbers == kStrongsHidden;
    case 'z':
        return prefs.strongsNumbers == kStrongsMarksOnly || prefs.strongsNumbers == kStrongsHidden;
    default:
        return false;
    }
}

}  // namespace

void StripHiddenMarkup(u8* text, u16 length)
{
    static const DisplayPrefs kNone{};
    const DisplayPrefs& prefs = g_pFormatterHost ? g_pFormatterHost->GetDisplayPrefs() : kNone;
    u32 in = 0, out = 0;
    while (in < length && text[in]) {
        if (text[in] != '$') {
            text[out++] = text[in++];
            continue;
        }
        if (in + 1 >= length)
            break;
        const u8 code = text[in + 1];
        in += 2;
        if (code == '#')
            in = in + 2 <= length ? in + 2 : length;
        else if (IsHidden(code, prefs))
            in += SkipHiddenRun(text + in, length - in);
    }
    text[out] = 0;
}
