// The installed-database list's styles, its longer scroll range and its scroll notice.
#include "reader/navigation/ActivateBooksList.h"

#include <algorithm>

#include "PAL/system/MemBlock.h"
#include "reader/common/ReaderEvents.h"

namespace {

// The icon of each pair of styles: check box, ticked, radio, selected, then the grey four.
constexpr u16 kStyleIcons[kDatabaseListStyleCount / 2] = {1012, 1014, 1020, 1022, 1016, 1018, 1024, 1026, 0};

}  // namespace

TreeListStyle* DatabaseListStyleTable()
{
    auto* styles = static_cast<TreeListStyle*>(MemBlockNew(kDatabaseListStyleCount * sizeof(TreeListStyle)));
    if (!styles)
        return nullptr;
    for (u8 i = 0; i < kDatabaseListStyleCount; ++i)
        styles[i] = TreeListStyle{kStyleIcons[i / 2], 0, static_cast<u16>(i % 2 == 0 ? 1 : 0), 0, 0};
    return styles;
}

CActivateBooksList::CActivateBooksList(CPALForm* form, u16 gadgetID, u16 scrollBarID)
    : CTreeListGadget(form, gadgetID, scrollBarID)
{
    // A name too long for its row, most often a bold one beside the scroll bar, ends in "..."
    // where the row ends rather than being cut off mid-letter under the bar.
    SetShowCutMarks(1);
}

i16 CActivateBooksList::GetMaxFirstRow()
{
    const u16 page = GetPageRows();
    if (VisibleCount() <= page)
        return 0;
    return static_cast<i16>(std::max<int>(VisibleCount() - page, m_extensionRow));
}

void CActivateBooksList::ScrollBy(i16 rows, u16 scrollBarID)
{
    const u16 before = FirstShown();
    CTreeListGadget::ScrollBy(rows, scrollBarID);
    const u16 after = FirstShown();
    if (after == before)
        return;
    PostListScrolled({1, ID(), before, after});
}
