// The class library's property page: a child dialog made from a dialog resource that a
// property sheet shows in its page area, told of its activation and of the wizard's Back
// and Next through the sheet's notifications.
#pragma once

#include "host/classlib/CDialog.h"
#include "host/win/controls/Notify.h"

class CPropertySheet;

// Notification codes of the sheet to its pages (WM_NOTIFY, a PSHNOTIFY record).
constexpr UINT PSN_SETACTIVE = static_cast<UINT>(-200);
constexpr UINT PSN_WIZBACK = static_cast<UINT>(-206);
constexpr UINT PSN_WIZNEXT = static_cast<UINT>(-207);

struct PSHNOTIFY {
    NMHDR hdr;
    LPARAM lParam = 0;
};

class CPropertyPage : public CDialog {
public:
    explicit CPropertyPage(UINT templateId);

    // The sheet the page was added to (set by AddPage).
    CPropertySheet* m_pSheet = nullptr;
    UINT TemplateId() const { return m_nIDTemplate; }
    // The page's size in pixels from its dialog resource; false when it has none.
    BOOL GetTemplateSize(int* width, int* height) const;

    // Activation, each time the page is shown: false refuses it and the sheet stays where it was.
    virtual BOOL OnSetActive();
    // Wizard moves: 0 goes to the neighbouring page, -1 stays, a page's dialog id goes there.
    virtual LRESULT OnWizardBack();
    virtual LRESULT OnWizardNext();

    // A page's OK and Cancel belong to the sheet: the keys that would end a dialog do not end the page.
    void OnOK() override;
    void OnCancel() override;

    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};
