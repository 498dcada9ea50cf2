// Sheet 7's style letters for the explorer's topic texts.
#include "content/formatters/ExplorerStyleFormatter.h"

namespace {

// Loads one of two entries of sheet 7 into the formatter's one style group, which a later call
// overwrites behind the pointer already returned.
constexpr u16 kExplorerSheet = 7;
constexpr u16 kLanguageEnglish = 0x454E;  // "EN"

}  // namespace

const u8* CExplorerStyleFormatter::StyleForLetter(u8 letter, u16* fontClass, u16)
{
    const bool italic = letter == 'i';
    // Any letter but 'i' needs a non-null fontClass.
    if (!italic)
        *fontClass = 1;
    m_currentStyle.runFlags &= static_cast<u16>(~kRunFlagWords);
    m_currentStyle.language = kLanguageEnglish;
    if (!LoadSheetStyle(kExplorerSheet, italic ? 2 : 0, italic, &m_currentStyle))
        return nullptr;
    return reinterpret_cast<const u8*>(&m_currentStyle);
}
