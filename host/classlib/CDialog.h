// The class library's dialog object: a window made from a dialog resource, modeless
// (Create) or modal (DoModal), with OK and Cancel ending it.
#pragma once

#include "host/classlib/CWnd.h"

class CDialog : public CWnd {
public:
    explicit CDialog(UINT templateId = 0, CWnd* parent = nullptr);
    explicit CDialog(LPCWSTR templateName, CWnd* parent = nullptr);

    UINT m_nIDHelp = 0;

    using CWnd::Create;
    // Creates the dialog window modelessly from the dialog resource.
    virtual BOOL Create(UINT templateId, CWnd* parent = nullptr);
    BOOL CreateIndirect(LPCVOID dialogTemplate, CWnd* parent = nullptr);
    // Runs the dialog modally; its result is what EndDialog was given, -1 when the
    // dialog could not be made.
    virtual INT_PTR DoModal();
    void EndDialog(int result);

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();

    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    // Enter and Escape as the dialog manager answers them, for a dialog that is no page of
    // another window.
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    LPCVOID FindTemplate() const;

    UINT m_nIDTemplate = 0;
    LPCWSTR m_lpszTemplateName = nullptr;
    CWnd* m_pParentWnd = nullptr;
};

// The dialog procedure behind every dialog object: it turns WM_INITDIALOG into
// OnInitDialog.
INT_PTR AfxDlgProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
