/*
 * Fills and selects rows in list boxes and combo boxes, choosing the message by the control's
 * kind.
 */
#include "PAL/forms/ListRows.h"

#include "PAL/system/NarrowText.h"
#include "host/win/WinUser.h"

void ClearRows(HWND control, RowControl kind)
{
    SendMessageW(control, kind == RowControl::listBox ? LB_RESETCONTENT : CB_RESETCONTENT, 0, 0);
}

void AddRow(HWND control, RowControl kind, const std::string& text)
{
    std::u16string wide = WidenText(text.c_str());
    // The message is sent, not posted, so the wide text lives until the control has handled it.
    SendMessageW(control, kind == RowControl::listBox ? LB_ADDSTRING : CB_ADDSTRING, 0,
                 reinterpret_cast<LPARAM>(wide.c_str()));
}

void SelectRow(HWND control, RowControl kind, i16 row)
{
    // A row of -1 clears the selection.
    SendMessageW(control, kind == RowControl::listBox ? LB_SETCURSEL : CB_SETCURSEL, static_cast<WPARAM>(row), 0);
}

i16 ComboSelection(HWND combo)
{
    // No control reads as -1, the same as no selection.
    return combo ? static_cast<i16>(SendMessageW(combo, CB_GETCURSEL, 0, 0)) : -1;
}

i16 ClampedRow(i16 row, u16 count)
{
    if (count == 0)
        return -1;
    if (row < 0)
        return 0;
    return row >= count ? static_cast<i16>(count - 1) : row;
}
