// A form with its Pocket PC parts: its menu bar (no buttons, or one menu), the title bar over
// static 9040 when the dialog has one, the selection changes of its list box and combo box
// turned into the form's events at once, and, for a form laid out as its dialog has it, the
// title band's OK acting as a tap on the form's own OK button.
#pragma once

#include <utility>

#include "PAL/ApplicationLib/FormClientWindow.h"
#include "PAL/ApplicationLib/PALForm.h"
#include "PAL/gadgets/MenuBar.h"

class CDataExchange;

struct PpcFormOptions {
    u16 barID = 0;
    u16 menuID = 0;      // the menu that opens from the bar's button; 0 for none
    u16 listID = 0;      // the list box whose selection changes become list events
    u16 comboID = 0;     // the combo box whose selection changes become popup events
    u16 comboEventID = 0;  // the control those popup events name
    u16 okButtonID = 0;  // the button the title band's OK taps; 0 leaves OK to the form
    // Each update fits the controls above the input panel, the form to the display and the
    // title across the top; the first control takes the focus as the form opens.
    bool dialogLayout = false;
};

// A form laid out as its dialog has it, with that bar, and OK for the title band's OK.
constexpr PpcFormOptions DialogFormOptions(u16 barID, u16 okButtonID)
{
    return PpcFormOptions{.barID = barID, .okButtonID = okButtonID, .dialogLayout = true};
}

class CPpcFormParts {
public:
    CPpcFormParts(CPALForm* form, const PpcFormOptions& options);
    // From OnInitDialog: the bar and its menu; what OnInitDialog then returns.
    BOOL Create();
    // From the form's window procedure: true when the message was a selection change that
    // became an event.
    bool TakeSelectionChange(UINT message, WPARAM wParam, LPARAM lParam);
    void BindTitle(CDataExchange* dx);
    void LayOut();
    // True when the title band's OK was taken as a tap on the form's OK button.
    bool TakeOK();

private:
    CPALForm* m_form;
    PpcFormOptions m_options;
    CMenuBar m_menuBar;
    CFormTitleBar m_title;
};

template <typename Form, PpcFormOptions kOptions>
class CPpcForm : public Form {
public:
    template <typename... FormArgs>
    explicit CPpcForm(FormArgs&&... args) : Form(std::forward<FormArgs>(args)...), m_ppc(this, kOptions)
    {
    }
    void DoDataExchange(CDataExchange* dx) override { m_ppc.BindTitle(dx); }
    BOOL OnInitDialog() override
    {
        if (!Form::OnInitDialog())
            return FALSE;
        return m_ppc.Create();
    }
    void OnUpdate() override
    {
        m_ppc.LayOut();
        Form::OnUpdate();
    }
    void OnOK() override
    {
        if (!m_ppc.TakeOK())
            Form::OnOK();
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (m_ppc.TakeSelectionChange(message, wParam, lParam))
            return 0;
        return Form::WindowProc(message, wParam, lParam);
    }

protected:
    CPpcFormParts m_ppc;
};
