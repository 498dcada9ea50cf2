// Rows of texts into list boxes and combo boxes, and the rows the list forms read back.
#pragma once

#include <string>

#include "PAL/system/PalTypes.h"
#include "host/win/WinTypes.h"

enum class RowControl { listBox, comboBox };

void ClearRows(HWND control, RowControl kind);
void AddRow(HWND control, RowControl kind, const std::string& text);
void SelectRow(HWND control, RowControl kind, i16 row);

// The rows' texts into the control (emptied first), and a row selected (none for −1). Rows
// counts with Count() and holds its texts in [row].text.
template <class Rows>
void FillRows(HWND control, RowControl kind, const Rows& rows, i16 selected)
{
    if (!control)
        return;
    ClearRows(control, kind);
    for (u16 row = 0; row < rows.Count(); ++row)
        AddRow(control, kind, rows[row].text);
    SelectRow(control, kind, selected);
}

template <class Rows>
void FillListBox(HWND list, const Rows& rows, i16 selected)
{
    FillRows(list, RowControl::listBox, rows, selected);
}

template <class Rows>
void FillComboBox(HWND combo, const Rows& rows, i16 selected)
{
    FillRows(combo, RowControl::comboBox, rows, selected);
}

i16 ComboSelection(HWND combo);
// A list's selected row kept within its rows after a refresh: −1 with no rows, else none
// becomes the first row and one beyond the last the last.
i16 ClampedRow(i16 row, u16 count);
