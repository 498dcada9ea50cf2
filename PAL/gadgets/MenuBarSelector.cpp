// The menu-bar selectors: popups of owner-drawn rows over menu 9000, and their picks.
#include "PAL/gadgets/MenuBarSelector.h"

#include <algorithm>

#include "PAL/ApplicationLib/PALForm.h"
#include "PAL/gadgets/MenuBar.h"
#include "PAL/system/MemBlock.h"
#include "host/classlib/ResourceHandle.h"
#include "host/res/Resources.h"
#include "host/gdi/WinGdi.h"
#include "host/image/LoadBitmap.h"

namespace {

// Opens an owner-drawn popup above a menu bar button and turns the picked row into a selector
// event. A button command only posts an open request; when the base class handles it, the recent
// or full list is built into a row array and ShowPopup appends one menu item per row. Sizes and
// drawing are then asked for by command id and looked up in that array, so the rows, their labels
// and the first command must describe the same popup. Open must have loaded the menu, and the bar
// must be set, before a popup can show.
constexpr u16 kRowWidth = 9;
constexpr u16 kItemRowHeight = 16;
constexpr u16 kFullListRowHeight = 7;
// Between the picture and its label, and after the label.
constexpr int kLabelGap = 4;
// Counts the NUL, so a longer string is cut to 63 characters.
constexpr int kLabelLength = 64;

// The label's text and its length; 0 when the program has no such string.
int LoadLabel(UINT label, char16_t (&text)[kLabelLength])
{
    return label ? LoadStringW(kProgramInstance, label, text, kLabelLength) : 0;
}

// The width of a bitmap resource, 0 when there is none.
int PictureWidth(u16 bitmapID)
{
    // Loaded only to be measured and freed again below; DrawMenuItem loads its own copy.
    HBITMAP bitmap = LoadBitmapW(kProgramInstance, MAKEINTRESOURCEW(bitmapID));
    BITMAP info;
    const int width = bitmap && GetObjectW(bitmap, sizeof info, &info) ? info.bmWidth : 0;
    DeleteObject(bitmap);
    return width;
}

}  // namespace

CMenuBarSelector::CMenuBarSelector(CPALForm* form, u16 gadgetID, u16 firstControlID, u16 secondControlID,
                                   SelectorIdList* recent, SelectorIdList* history, u16 historyCapacity,
                                   u16 recentCapacity, u32 firstMenuCommand)
    : CSelectorGadget(form, gadgetID, firstControlID, secondControlID, recent, history, historyCapacity,
                      recentCapacity),
      m_firstMenuCommand(firstMenuCommand)
{
}

CMenuBarSelector::~CMenuBarSelector()
{
    MemBlockFree(m_rows);
    m_menu.DestroyMenu();
}

void CMenuBarSelector::Open() { LoadMenuResource(&m_menu, kSelectorMenuID); }

void CMenuBarSelector::Close() { m_menu.DestroyMenu(); }

void CMenuBarSelector::Show(HWND)
{
    // The gadget id doubles as the button's command id on the bar. Until the owner has set the bar
    // there is nothing to show or hide.
    if (m_bar)
        m_bar->HideButton(m_id, false);
}

void CMenuBarSelector::Hide(HWND)
{
    if (m_bar)
        m_bar->HideButton(m_id, true);
}

bool CMenuBarSelector::IsOwnPopupMenu(HMENU menu)
{
    return m_menu.GetSafeHmenu() && menu && menu == ::GetSubMenu(m_menu.GetSafeHmenu(), 0);
}

void CMenuBarSelector::OpenRecentPopup()
{
    // OnMenuCommand reads this state later to decide which list a picked command indexes.
    m_popupState = selectorRecentPopup;
    const SelectorIdList* recent = GetAvailableRecent();
    MemBlockFree(m_rows);
    // Zeroed before the allocation, so that a failure leaves no row that RowOfCommand could find.
    m_rowCount = 0;
    m_rows = static_cast<SelectorPopupRow*>(MemBlockNew((recent->count + 1u) * sizeof(SelectorPopupRow)));
    if (!m_rows)
        return;
    // Row 0 opens the full list, so the recent items start at row 1 and their labels are shifted
    // with them.
    m_rows[0] = SelectorPopupRow{kFullListRowBitmap, kRowWidth, kFullListRowHeight};
    m_rowLabels.assign(recent->count + 1u, 0);
    for (u16 k = 0; k < recent->count; ++k)
        m_rows[k + 1] = ItemRow(recent->ids[k], &m_rowLabels[k + 1]);
    m_rowCount = recent->count + 1u;
    ShowPopup(m_firstMenuCommand);
}

void CMenuBarSelector::OpenFullPopup()
{
    m_popupState = selectorFullPopup;
    const SelectorItemIdList* items = GetAvailableItems();
    MemBlockFree(m_rows);
    m_rowCount = 0;
    m_rows = static_cast<SelectorPopupRow*>(MemBlockNew((items->count + 1u) * sizeof(SelectorPopupRow)));
    if (!m_rows)
        return;
    m_rowLabels.assign(items->count, 0);
    for (u16 k = 0; k < items->count; ++k)
        m_rows[k] = ItemRow(items->ids[k], &m_rowLabels[k]);
    m_rowCount = items->count;
    // Starting one command higher leaves the first command to the full-list row, so an item's
    // entry number is worked out the same way in both popups.
    ShowPopup(m_firstMenuCommand + 1);
}

UINT CMenuBarSelector::ItemLabel(u8) const { return 0; }

SelectorPopupRow CMenuBarSelector::ItemRow(u8 id, UINT* label) const
{
    const u16 bitmap = GetItemBitmap(id);
    char16_t text[kLabelLength];
    const int length = LoadLabel(ItemLabel(id), text);
    *label = length > 0 ? ItemLabel(id) : 0;
    if (length <= 0)
        return SelectorPopupRow{bitmap, kRowWidth, kItemRowHeight};
    // Measured in a new device context's font, the one the popup's rows are drawn in.
    HDC dc = GetDC(HWND());
    SIZE size{};
    GetTextExtentPoint32W(dc, text, length, &size);
    ReleaseDC(HWND(), dc);
    // A picture 11 wide with a text 40 wide gives 11 + 4 + 40 + 4 = 59. The cap below keeps the
    // cast to u16 from wrapping.
    const int width = PictureWidth(bitmap) + kLabelGap + size.cx + kLabelGap;
    return SelectorPopupRow{bitmap, static_cast<u16>(std::min(width, 0xFFFF)), kItemRowHeight};
}

// Empties and refills the one popup that both lists share. The first command is stored before
// tracking starts, because the measure and draw requests that arrive while the popup is up depend
// on it.
void CMenuBarSelector::ShowPopup(u32 firstCommand)
{
    m_rowsFirstCommand = firstCommand;
    HMENU popup = m_menu.GetSafeHmenu() ? ::GetSubMenu(m_menu.GetSafeHmenu(), 0) : HMENU();
    if (!popup || !m_bar)
        return;
    // From the last position down, since deleting an item renumbers those after it.
    for (int i = GetMenuItemCount(popup); i-- > 0;)
        DeleteMenu(popup, static_cast<UINT>(i), MF_BYPOSITION);
    // The item data points into m_rows, so the array must stay in place while these items are in
    // the menu.
    for (u32 i = 0; i < m_rowCount; ++i)
        AppendMenuW(popup, MF_OWNERDRAW, firstCommand + i, reinterpret_cast<LPCWSTR>(&m_rows[i]));
    PalRect button;
    m_bar->GetButtonRect(&button, m_id);
    // With bottom alignment the y given is the popup's lower edge, one pixel above the button. The
    // pick is sent to the form window as a command, not returned here.
    TrackPopupMenu(popup, TPM_BOTTOMALIGN, button.x + 2, button.y - 1, 0, m_form->GetSafeHwnd(), nullptr);
}

bool CMenuBarSelector::OnButtonCommand(u32 command)
{
    if (command != m_id)
        return false;
    PostOpenRequest();
    return true;
}

// With a first command of 100 and three recent items, the popup uses 100 to 103: 100 opens the
// full list, and 102 gives entry 102 - 100 - 1 = 1, the second recent id. Entries past the list's
// end return false, which leaves the command to other handlers.
bool CMenuBarSelector::OnMenuCommand(u32 command)
{
    if (command == m_firstMenuCommand) {
        OpenFullPopup();
        return true;
    }
    if (command < m_firstMenuCommand + 1)
        return false;
    const u32 entry = command - m_firstMenuCommand - 1;
    if (m_popupState == selectorRecentPopup) {
        const SelectorIdList* recent = GetAvailableRecent();
        if (entry >= recent->count)
            return false;
        PostItemChosen(recent->ids[entry]);
        return true;
    }
    if (m_popupState == selectorFullPopup) {
        const SelectorItemIdList* items = GetAvailableItems();
        if (entry >= items->count)
            return false;
        PostItemChosen(items->ids[entry]);
        return true;
    }
    return false;
}

// The lower bound is tested before the unsigned subtraction, which would otherwise wrap. With a
// first command of 101 and three rows, 103 gives row 2 and 104 gives null.
const SelectorPopupRow* CMenuBarSelector::RowOfCommand(UINT command) const
{
    // Every row of the last popup, its last included; the row is our own, whatever the item
    // data of the message says.
    if (!m_rows || command < m_rowsFirstCommand || command - m_rowsFirstCommand >= m_rowCount)
        return nullptr;
    return &m_rows[command - m_rowsFirstCommand];
}

void CMenuBarSelector::MeasureMenuItem(UINT, MEASUREITEMSTRUCT* measure)
{
    if (!measure)
        return;
    // A command that is not a row of the last popup leaves the structure untouched.
    if (const SelectorPopupRow* row = RowOfCommand(measure->itemID)) {
        measure->itemWidth = row->width;
        measure->itemHeight = row->height;
    }
}

void CMenuBarSelector::DrawMenuItem(UINT, const DRAWITEMSTRUCT* draw)
{
    const SelectorPopupRow* row = draw ? RowOfCommand(draw->itemID) : nullptr;
    if (!row)
        return;
    HBITMAP bitmap = LoadBitmapW(kProgramInstance, MAKEINTRESOURCEW(row->bitmap));
    BITMAP info;
    if (!bitmap || !GetObjectW(bitmap, sizeof info, &info)) {
        DeleteObject(bitmap);
        return;
    }
    HDC source = CreateCompatibleDC(draw->hDC);
    HGDIOBJ old = SelectObject(source, bitmap);
    BitBlt(draw->hDC, draw->rcItem.left, draw->rcItem.top, info.bmWidth, info.bmHeight, source, 0, 0, SRCCOPY);
    // The bitmap has to be out of the device context before it can be deleted.
    SelectObject(source, old);
    DeleteDC(source);
    DeleteObject(bitmap);
    char16_t text[kLabelLength];
    // Labels run parallel to the rows, so the row's offset in its array is also its label's index.
    const int length = LoadLabel(m_rowLabels[row - m_rows], text);
    if (length <= 0)
        return;
    RECT place = draw->rcItem;
    place.left += info.bmWidth + kLabelGap;
    SetBkMode(draw->hDC, TRANSPARENT);
    SetTextColor(draw->hDC, RGB(0, 0, 0));
    DrawTextW(draw->hDC, text, length, &place, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

void CMenuBarSelector::ShowItemOnButton(u8 id)
{
    if (m_bar)
        m_bar->SetButtonBitmap(m_id, GetItemBitmap(id));
}

// The base receives the addresses of two members that are not constructed yet; that works because
// the base constructors only store the pointers. The zero capacities keep both lists empty.
CMenuBarListSelector::CMenuBarListSelector(CPALForm* form, u16 gadgetID, u16 firstControlID, u16 secondControlID,
                                           u32 firstMenuCommand)
    : CMenuBarSelector(form, gadgetID, firstControlID, secondControlID, &m_noRecent, &m_noHistory, 0, 0,
                       firstMenuCommand)
{
}

bool CMenuBarListSelector::OnOpenRequest()
{
    // Goes straight to the full list, without the base's check for a single available item.
    OpenFullPopup();
    return true;
}
