// The colour chooser (dialog 8200): the colour grid with its custom colour button, OK and
// Cancel. The colour field is the start colour before the run and the choice after OK.
#pragma once

#include <string>

#include "PAL/forms/ColorGridPopup.h"
#include "host/classlib/CDialog.h"

constexpr UINT kColorChooserDialogID = 8200;
constexpr UINT kColorGridControlID = 8201;

class CColorChooserDialog : public CDialog {
public:
    explicit CColorChooserDialog(CWnd* parent);

    COLORREF m_color = 0;

    void SetTitle(const char16_t* title) { m_title = title ? title : u""; }
    CColorGridPopup& Grid() { return m_grid; }

    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    void LayOut();

    std::u16string m_title;  // empty: the resource's caption stays
    CColorGridPopup m_grid;
};
