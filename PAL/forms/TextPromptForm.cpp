// The text prompt: the caller's title, label and text shown, the line laid out after the label,
// and OK refused for an empty line unless allowed.
#include "PAL/forms/TextPromptForm.h"

#include <cstring>

#include "PAL/ApplicationLib/ControlShims.h"
#include "PAL/ApplicationLib/FieldShims.h"
#include "PAL/ApplicationLib/FormFunctions.h"
#include "PAL/drawing/DrawingPrimitives.h"
#include "PAL/forms/WindowText.h"

CTextPromptForm::CTextPromptForm() : CPALForm(kTextPromptFormID) {}

void CTextPromptForm::OnOpen()
{
    if (title[0])
        FrmCopyTitle(m_hWnd, title);
    FldSetMaxChars(GetDlgItem(kTextPromptEdit), sizeof text - 1);
    if (text[0]) {
        HWND edit = GetDlgItem(kTextPromptEdit);
        SetWindowTextNarrow(edit, text);
        FldSetSelection(edit, 0, static_cast<u16>(std::strlen(text)));
        FrmSetFocus(m_hWnd, kTextPromptEdit);
    }
}

void CTextPromptForm::OnUpdate()
{
    PalRect display;
    WinGetDisplayExtent(&display.width, &display.height);
    WinSetBounds(m_hWnd, &display);
    if (!label[0])
        return;
    if (!m_editBoundsKnown) {
        FrmGetObjectBounds(m_hWnd, kTextPromptEdit, &m_editBounds);
        m_editBoundsKnown = true;
    }
    const i16 width = FntCharsWidth(label, static_cast<i16>(strnlen(label, sizeof label)));
    labelX = m_editBounds.x;
    labelY = m_editBounds.y;
    PalRect moved = m_editBounds;
    moved.x = static_cast<i16>(moved.x + width);
    moved.width = static_cast<i16>(moved.width - width);
    FrmSetObjectBounds(m_hWnd, kTextPromptEdit, &moved);
    FrmShowObject(m_hWnd, kTextPromptEdit);
}

void CTextPromptForm::Draw()
{
    CPALForm::Draw();
    if (label[0])
        WinDrawChars(label, static_cast<i16>(strnlen(label, sizeof label)), labelX, labelY);
}

void CTextPromptForm::OnClose() { ClearWindowText(GetDlgItem(kTextPromptEdit)); }

bool CTextPromptForm::HandleEvent(PalEvent* event)
{
    if (event->eType != ctlSelectEvent || event->data.ctlSelect.controlID != kTextPromptOK)
        return false;
    // Read aside first: a refused empty line must leave the caller's text as it was.
    char entered[sizeof text];
    GetWindowTextNarrow(GetDlgItem(kTextPromptEdit), entered, sizeof entered);
    if (!allowEmpty && !entered[0])
        return true;
    std::memcpy(text, entered, sizeof text);
    return false;
}
