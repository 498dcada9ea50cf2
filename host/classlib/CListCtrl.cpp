/*
 * Turns method calls into list-view messages: the methods pack their arguments into the control's
 * structures, send them and unpack the answer. The structures are locals, which is enough because
 * a send returns only after the control has handled it. The mask fields tell the control which
 * members to heed.
 */
#include "host/classlib/CListCtrl.h"

#include <vector>

BOOL CListCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(WC_LISTVIEWW, u"", style, rect, parent, id);
}

int CListCtrl::InsertColumn(int column, LPCWSTR heading, int format, int width, int subItem)
{
    LVCOLUMNW info;
    info.mask = LVCF_FMT | LVCF_TEXT;
    info.fmt = format;
    info.pszText = const_cast<LPWSTR>(heading ? heading : u"");
    // A width or subitem of -1 leaves its mask bit clear, so the control disregards that member.
    if (width != -1) {
        info.mask |= LVCF_WIDTH;
        info.cx = width;
    }
    if (subItem != -1) {
        info.mask |= LVCF_SUBITEM;
        info.iSubItem = subItem;
    }
    return static_cast<int>(SendMessage(LVM_INSERTCOLUMNW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&info)));
}

int CListCtrl::InsertItem(int index, LPCWSTR text) { return InsertItem(LVIF_TEXT, index, text, 0, 0, 0, 0); }

int CListCtrl::InsertItem(UINT mask, int index, LPCWSTR text, UINT state, UINT stateMask, int image, LPARAM data)
{
    LVITEMW item;
    item.mask = mask;
    item.iItem = index;
    item.pszText = const_cast<LPWSTR>(text);
    item.state = state;
    item.stateMask = stateMask;
    item.iImage = image;
    item.lParam = data;
    return InsertItem(&item);
}

CString CListCtrl::GetItemText(int index, int subItem) const
{
    // Grows the buffer until the text fits with room to spare.
    for (int size = 256;; size *= 2) {
        std::vector<char16_t> buffer(static_cast<std::size_t>(size));
        LVITEMW item;
        item.iSubItem = subItem;
        item.pszText = buffer.data();
        item.cchTextMax = size;
        auto length = static_cast<int>(Send(LVM_GETITEMTEXTW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)));
        // A buffer of 256 holds at most 255 characters and the terminator. A length of 255 may
        // therefore be a cut text and is fetched again with 512, while 254 is surely whole.
        if (length < size - 1)
            return CString(std::u16string(buffer.data(), static_cast<std::size_t>(length)));
    }
}

BOOL CListCtrl::SetItemText(int index, int subItem, LPCWSTR text)
{
    LVITEMW item;
    item.iSubItem = subItem;
    item.pszText = const_cast<LPWSTR>(text);
    return static_cast<BOOL>(SendMessage(LVM_SETITEMTEXTW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)));
}

DWORD_PTR CListCtrl::GetItemData(int index) const
{
    LVITEMW item;
    item.mask = LVIF_PARAM;
    item.iItem = index;
    Send(LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    return static_cast<DWORD_PTR>(item.lParam);
}

BOOL CListCtrl::SetItemData(int index, DWORD_PTR data)
{
    LVITEMW item;
    item.mask = LVIF_PARAM;
    item.iItem = index;
    // With LVIF_PARAM alone in the mask, the item's text, image and state stay as they are.
    item.lParam = static_cast<LPARAM>(data);
    return static_cast<BOOL>(SendMessage(LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item)));
}

BOOL CListCtrl::SetItemState(int index, UINT state, UINT mask)
{
    LVITEMW item;
    item.state = state;
    // Only the bits in the mask change: state 0 with mask LVIS_SELECTED deselects the item and
    // leaves its focus alone.
    item.stateMask = mask;
    return static_cast<BOOL>(SendMessage(LVM_SETITEMSTATE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)));
}

int CListCtrl::HitTest(POINT point, UINT* flags) const
{
    LVHITTESTINFO info;
    info.pt = point;
    int index = HitTest(&info);
    if (flags)
        *flags = info.flags;
    return index;
}

BOOL CListCtrl::GetItemRect(int index, RECT* rect, UINT code) const
{
    if (!rect)
        return FALSE;
    // The message reads the wanted part of the item from the left member, then overwrites the
    // whole rectangle with the result, so the caller's earlier values are lost.
    rect->left = static_cast<LONG>(code);
    return static_cast<BOOL>(Send(LVM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(rect)));
}
