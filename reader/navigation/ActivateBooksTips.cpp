// The Activate Books tips: regions rebuilt from the list's rows when they went stale, the
// texts of heads and database rows, and the first-tap counter.
#include "reader/navigation/ActivateBooksTips.h"

#include <cstring>

#include "PAL/ApplicationLib/PALForm.h"
#include "PAL/drawing/DrawingPrimitives.h"
#include "PAL/gadgets/MenuBar.h"
#include "PAL/system/MemBlock.h"
#include "PAL/system/ResourceAccess.h"
#include "reader/navigation/ActivateBooksGroups.h"

namespace {

// Keeps one tip region for each row of the database list and answers pen-down events from them.
// The regions are a snapshot of the rows: Invalidate marks them stale, and Update or the next pen
// down with tips enabled builds them again. Heads take their text from a resource number, while
// shown database rows get a text block joined from the name and a sentence.
constexpr u16 kRegionID = 1101;
constexpr u16 kHeadTipBase = 1150;
constexpr u16 kGreyHeadTipBase = 1161;
constexpr u16 kBibleRowTip = 1172;
constexpr u16 kRowTipBase = 1171;
constexpr u32 kEnabledRegion = 1;

}  // namespace

CActivateBooksTips::CActivateBooksTips(CPALForm* form, CPopupListener* listener, CActivateBooksList* list,
                                       const CActivateBooksGroups* groups, u16* hintsShown, const u16* hintLimit)
    : CHotspotGadget(form, kBooksTipsGadgetID, kBooksTipsPopupID),
      m_listener(listener),
      m_list(list),
      m_groups(groups),
      m_hintsShown(hintsShown),
      m_hintLimit(hintLimit)
{
}

u16 CActivateBooksTips::HeadTipTextId(u32 kind, bool grey)
{
    // Kinds count from 1, so kind 3 gives 1152 for an enabled head and 1163 for a grey one.
    return static_cast<u16>((grey ? kGreyHeadTipBase : kHeadTipBase) + kind - 1);
}

u16 CActivateBooksTips::RowTipTextId(u32 kind)
{
    return kind <= kKindComplementary ? kBibleRowTip : static_cast<u16>(kRowTipBase + kind);
}

char* CActivateBooksTips::RowTipText(const char* name, u32 kind)
{
    char* sentence = LoadStringResource(RowTipTextId(kind));
    // The length is bounded by the item's text field, so a name that fills it without a final zero
    // is still read within the field.
    const std::size_t nameLength = strnlen(name, sizeof TreeListItem::text);
    const std::size_t sentenceLength = sentence ? std::strlen(sentence) : 0;
    // Room for the name, a space, the sentence and the final zero: lengths 3 and 10 need 15 bytes.
    // Without a sentence the text is the name and the space.
    auto* text = static_cast<char*>(MemBlockNew(static_cast<u32>(nameLength + 1 + sentenceLength + 1)));
    if (text) {
        std::memcpy(text, name, nameLength);
        text[nameLength] = ' ';
        if (sentence)
            std::memcpy(text + nameLength + 1, sentence, sentenceLength);
        text[nameLength + 1 + sentenceLength] = 0;
    }
    MemBlockFree(sentence);
    return text;
}

void CActivateBooksTips::Open()
{
    Popup().AddListener(m_listener);
    Popup().GetTextView()->SetFormatter(&m_formatter);
    Invalidate();
}

void CActivateBooksTips::Update()
{
    // The old tip goes first, since the rebuild below replaces the regions it could have come
    // from.
    Popup().Hide();
    Popup().GetTextView()->SetText(nullptr);
    i16 w = 0, h = 0;
    WinGetDisplayExtent(&w, &h);
    // The rows above the menu bar and the input panel: a tip stays off both.
    const i16 bottom = BottomAboveMenuBar(m_form->GetSafeHwnd(), h);
    const PalRect cover{1, 1, static_cast<i16>(w - 2), static_cast<i16>(bottom - 1)};
    SetBounds(m_form->GetSafeHwnd(), &cover);
    // Four pixels less than the cover each way: on a display 320 wide, the cover is 318 wide and
    // the tip's area 314.
    const PalRect area{1, 1, static_cast<i16>(w - 6), static_cast<i16>(bottom - 5)};
    Popup().SetPlacementBounds(&area);
    RebuildRegions();
    m_form->MoveGadgetToEnd(ID());
}

void CActivateBooksTips::RebuildRegions()
{
    Popup().GetTextView()->SetTextSize(m_textSize);
    // With no rows the valid flag is not set, so stale regions are tried again at the next pen
    // down.
    if (!m_list->ItemCount())
        return;
    RemoveAllRegions();
    for (u16 row = 0; row < m_list->ItemCount(); ++row) {
        const TreeListItem& item = m_list->Items()[row];
        const u32 kind = m_groups->RowKind(row);
        HotspotRegion region{};
        region.id = kRegionID;
        // The sub-number ties the region to its row index, so a change in the rows makes the
        // regions stale.
        region.subID = row;
        m_list->GetItemTextRect(&region.bounds, row);
        region.kind = m_groups->IsRowEnabled(row) ? kEnabledRegion : kHotspotNoHoldTest;
        if (m_groups->IsGroupHead(row))
            region.textID = HeadTipTextId(kind, !m_groups->IsRowEnabled(row));
        else if (item.flags & kTreeItemShown)
            region.dataText = RowTipText(item.text, kind);
        AddRegions(&region, 1);
    }
    m_regionsValid = 1;
}

bool CActivateBooksTips::PreviewEvent(PalEvent* event)
{
    if (event->eType != penDownEvent || !TipsEnabled())
        return false;
    // Must come before the event is handled, or the pen would be tested against old row positions.
    if (!m_regionsValid)
        RebuildRegions();
    return HandlePenDownCountingHints(event, m_hintsShown, *m_hintLimit);
}
