// Sheet 7's style letters for the Activate Books list.
#include "content/formatters/BookListStyleFormatter.h"

#include "content/formatters/SheetStyle.h"

namespace {

// Turns a style letter into an entry of sheet 7, loaded into the formatter's one style group, so a
// later call overwrites what an earlier call's pointer shows.
constexpr u16 kBookListSheet = 7;
constexpr u16 kEnglish = 0x454E;

}  // namespace

const u8* CBookListStyleFormatter::StyleForLetter(u8 letter, u16* outFontClass, u16)
{
    u16 entry = 0;
    // The letter 'c' gives entry 2.
    if (letter >= 'a' && letter <= 'g')
        entry = static_cast<u16>(letter - 'a');
    else if (outFontClass)
        *outFontClass = 1;
    m_currentStyle.runFlags &= static_cast<u16>(~kRunFlagWords);
    m_currentStyle.language = kEnglish;
    if (!LoadSheetStyle(kBookListSheet, entry, true, &m_currentStyle))
        return nullptr;
    return reinterpret_cast<const u8*>(&m_currentStyle);
}
