/*
 * Lays forms out over the whole display, either by letting the shell fit the dialog's own controls
 * or by placing each control by hand. LayoutFrame comes first in a hand-made layout, because it
 * yields the width and the usable height that the list and the button row are placed with. Control
 * positions are relative to the form, which starts at the display's origin.
 */
#include "PAL/forms/LayoutForm.h"

#include "PAL/ApplicationLib/ControlShims.h"
#include "PAL/ApplicationLib/FormFunctions.h"
#include "PAL/drawing/DrawingPrimitives.h"
#include "PAL/gadgets/MenuBar.h"
#include "host/win/WinUser.h"

PalRect FitFormToDisplay(HWND form)
{
    PalRect whole{};
    WinGetDisplayExtent(&whole.width, &whole.height);
    WinSetBounds(form, &whole);
    return whole;
}

// The form is set to the display after the shell's fitting, so the display extent is what it ends
// with. The title is hidden while its bounds change and shown again across the full width.
void LayOutDialogForm(HWND form)
{
    FitFormToInputPanel(form);
    const PalRect title{0, 0, FitFormToDisplay(form).width, 15};
    FrmHideObject(form, kFormTitleControlID);
    FrmSetObjectBounds(form, kFormTitleControlID, &title);
    FrmShowObject(form, kFormTitleControlID);
}

// The registration is a member, so it is undone before the CPALForm base is destroyed.
CLayoutForm::CLayoutForm(u16 formID, CInputPanelWatcher* watcher) : CPALForm(formID), m_inputPanel(watcher, this) {}

// The form itself gets the full extent; only the height handed back is cut to the menu bar's top.
// A dialog without the title control just skips the band.
void CLayoutForm::LayoutFrame(i16* w, i16* h)
{
    WinGetDisplayExtent(w, h);
    const PalRect form{0, 0, *w, *h};
    WinSetBounds(m_hWnd, &form);
    // What is laid out from the bottom stands above the menu bar, which covers the extent's last rows.
    *h = BottomAboveMenuBar(m_hWnd, *h);
    if (GetDlgItem(kFormTitleControlID)) {
        PlaceControl(kFormTitleControlID, 0, 0, *w, 15);
        FrmShowObject(m_hWnd, kFormTitleControlID);
    }
}

void CLayoutForm::FitControlsToInputPanel() { FitFormToInputPanel(m_hWnd); }

void CLayoutForm::PlaceControl(u16 id, i16 x, i16 y, i16 w, i16 h)
{
    const PalRect bounds{x, y, w, h};
    FrmSetObjectBounds(m_hWnd, id, &bounds);
}

// With 3 rows, a box 20 high and an edge of 2 this gives 16 * 3 + 20 + 4 * 2 = 76. An empty list,
// or an error count of -1, is sized for one row; a missing control gives 20.
i16 CLayoutForm::DropDownHeight(u16 id)
{
    constexpr LRESULT kMaxRows = 10;
    constexpr int kRowHeight = 16;  // the list rows of the system font
    HWND combo = Control(id);
    RECT bounds{};
    if (!combo || !::GetWindowRect(combo, &bounds))
        return 20;
    const LRESULT count = ::SendMessageW(combo, CB_GETCOUNT, 0, 0);
    const int rows = static_cast<int>(count < 1 ? 1 : count < kMaxRows ? count : kMaxRows);
    return static_cast<i16>(kRowHeight * rows + (bounds.bottom - bounds.top) + 4 * GetSystemMetrics(SM_CYEDGE));
}

// Only y changes: a height of 268 puts the buttons at 243.
void CLayoutForm::PlaceButtonRow(std::initializer_list<u16> ids, i16 height)
{
    for (u16 id : ids) {
        PalRect bounds{};
        FrmGetObjectBounds(m_hWnd, id, &bounds);
        bounds.y = static_cast<i16>(height - 25);
        FrmSetObjectBounds(m_hWnd, id, &bounds);
    }
}

void CLayoutForm::ShowControls(std::initializer_list<u16> ids)
{
    for (u16 id : ids)
        FrmShowObject(m_hWnd, id);
}

void CLayoutForm::LayoutListAndButtons(u16 listID, i16 top, std::initializer_list<u16> buttons)
{
    i16 w = 0, h = 0;
    LayoutFrame(&w, &h);
    // With w 240, h 268 and top 16 the list is 238 by 223 and ends at 239, which leaves 4 above
    // the buttons at 243.
    PlaceControl(listID, 1, top, static_cast<i16>(w - 2), static_cast<i16>(h - top - 29));
    PlaceButtonRow(buttons, h);
    ShowControls({listID});
    ShowControls(buttons);
    // Laid out while it shows: the moved controls are drawn again where they now stand.
    FrmInvalidateObjects(m_hWnd);
}

void CLayoutForm::PressControl(u16 id)
{
    if (HWND control = GetDlgItem(id))
        CtlHitControl(control);
}

void CLayoutForm::PostDrawUpdate() { FrmUpdateForm(m_nFormID, frmDrawUpdateCode); }
