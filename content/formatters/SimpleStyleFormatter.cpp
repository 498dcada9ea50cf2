// Sheet 4's style letters, and the one link of a popup text.
#include "content/formatters/SimpleStyleFormatter.h"

#include <cstring>

#include "PAL/system/MemBlock.h"
#include "content/references/LocationRecord.h"

namespace {

// Maps a style letter to a sheet entry and loads it into m_currentStyle, whose address is the
// answer, so the next letter overwrites the previous result. The popup variant adds one owned link
// record.
constexpr u16 kSimpleSheet = 4;

}  // namespace

const u8* CSimpleStyleFormatter::StyleForLetter(u8 letter, u16* fontClass, u16)
{
    u16 entry = 0;
    bool adjust = true;
    switch (letter) {
    // The cases b, i and r leave *fontClass as the caller set it.
    case 'b':
        entry = 2;
        break;
    case 'g':
        entry = 3;
        *fontClass = 4;
        break;
    case 'h':
        // Hebrew in a footnote: the plain entry in the Hebrew font.
        *fontClass = 2;
        adjust = false;
        break;
    case 'i':
        entry = 1;
        break;
    case 'r':
        entry = 4;
        break;
    default:
        *fontClass = 1;
        adjust = false;
        break;
    }
    // The group is reused from letter to letter and the load fills only its style, so the flag has
    // to be cleared here.
    m_currentStyle.runFlags &= static_cast<u16>(~kRunFlagWords);
    if (!LoadSheetStyle(kSimpleSheet, entry, adjust, &m_currentStyle))
        return nullptr;
    return reinterpret_cast<const u8*>(&m_currentStyle);
}

CPopupLinkFormatter::~CPopupLinkFormatter() { LocationRecord::Free(m_link); }

void CPopupLinkFormatter::SetLink(LocationRecord* link)
{
    if (link == m_link)
        return;
    LocationRecord::Free(m_link);
    m_link = link;
}

LocationRecord* CPopupLinkFormatter::LinkAt(CTextView*, u32*)
{
    if (!m_link)
        return nullptr;
    // The size is read from the block, so a stored link must be a MemBlock allocation.
    const u32 size = MemBlockSize(m_link);
    void* copy = MemBlockNew(size);
    if (!copy)
        return nullptr;
    std::memcpy(copy, m_link, size);
    return static_cast<LocationRecord*>(copy);
}
