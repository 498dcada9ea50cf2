// What the Pocket PC preference forms add to their logic forms: an empty menu bar, the title
// bar over control 9040 laid across the top, the form over the whole display, and the title
// bar's OK acting as a tap on the form's own OK button.
#pragma once

#include <utility>

#include "PAL/ApplicationLib/ControlShims.h"
#include "PAL/ApplicationLib/FormFunctions.h"
#include "PAL/ApplicationLib/PALForm.h"
#include "PAL/drawing/DrawingPrimitives.h"
#include "PAL/gadgets/MenuBar.h"
#include "host/classlib/DataExchange.h"

// Sets the form to the whole display extent, which it returns.
PalRect FitFormToDisplay(HWND form);
// Fits the form's controls above the input panel, the form to the display, and lays the title
// across its top.
void LayOutPrefsForm(HWND form);

template <class Form, u16 kBarID, u16 kOKID>
class CPrefsFormPpc : public Form {
public:
    template <typename... FormArgs>
    explicit CPrefsFormPpc(FormArgs&&... args) : Form(std::forward<FormArgs>(args)...), m_menuBar(this, kBarID)
    {
    }

    void DoDataExchange(CDataExchange* dx) override { DDX_Control(dx, kFormTitleControlID, m_title); }
    BOOL OnInitDialog() override
    {
        if (!Form::OnInitDialog())
            return FALSE;
        m_menuBar.Create(this, kMenuBarStyle, kMenuBarWindowID);
        return TRUE;
    }
    void OnUpdate() override
    {
        LayOutPrefsForm(this->m_hWnd);
        Form::OnUpdate();
    }
    void OnOK() override
    {
        if (HWND ok = this->GetDlgItem(kOKID))
            CtlHitControl(ok);
    }

private:
    CMenuBar m_menuBar;
    CFormTitleBar m_title;
};
