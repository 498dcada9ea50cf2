// A form that lays itself out over the whole display: the title band, controls placed by hand,
// the row of buttons above the menu bar, and a list with its buttons; registered with the
// input-panel watcher while it lives.
#pragma once

#include <initializer_list>

#include "PAL/ApplicationLib/PALForm.h"
#include "PAL/forms/InputPanelWatcher.h"
#include "PAL/system/PalRect.h"

// Sets the form to the whole display extent, which it returns.
PalRect FitFormToDisplay(HWND form);
// For a form laid out as its dialog has it: fits the controls above the input panel, the form
// to the display, and lays the title across its top.
void LayOutDialogForm(HWND form);

class CLayoutForm : public CPALForm {
public:
    // The form keeps its layout for the input panel while there is a watcher.
    CLayoutForm(u16 formID, CInputPanelWatcher* watcher);

protected:
    // Form (0, 0, W, H) and the title band; W and H come back.
    void LayoutFrame(i16* w, i16* h);
    // For a form that places its controls as its dialog has them: the shell fits them above the
    // raised input panel, and back when it goes down.
    void FitControlsToInputPanel();
    void PlaceControl(u16 id, i16 x, i16 y, i16 w, i16 h);
    // The height to give combo box `id` so that its drop-down shows its rows, ten at most: a
    // height given to a combo box is the box with its list's room.
    i16 DropDownHeight(u16 id);
    // The buttons keep their x and size in the row at H − 25.
    void PlaceButtonRow(std::initializer_list<u16> ids, i16 height);
    void ShowControls(std::initializer_list<u16> ids);
    // The whole layout of a list form: the frame, the list (1, top, W − 2) down to 29 above the
    // bottom, the row of buttons, all shown.
    void LayoutListAndButtons(u16 listID, i16 top, std::initializer_list<u16> buttons);
    void PressControl(u16 id);
    HWND Control(u16 id) { return GetDlgItem(id); }
    void PostDrawUpdate();

private:
    CInputPanelRegistration m_inputPanel;
};
