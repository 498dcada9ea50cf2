// The class library's property sheet in wizard mode: a window holding the active page and
// the Back, Next and Cancel buttons, moved on by its pages' answers and by the
// wizard-buttons and press-button messages, run modally until Cancel.
#pragma once

#include <vector>

#include "host/classlib/CPropertyPage.h"

// Sheet messages.
constexpr UINT PSM_SETWIZBUTTONS = WM_USER + 112;  // 1136; lParam: PSWIZB_ flags
constexpr UINT PSM_PRESSBUTTON = WM_USER + 113;    // 1137; wParam: PSBTN_ code
constexpr DWORD PSWIZB_BACK = 1;
constexpr DWORD PSWIZB_NEXT = 2;
constexpr int PSBTN_BACK = 0;
constexpr int PSBTN_NEXT = 1;
constexpr int PSBTN_CANCEL = 5;

// The sheet's own buttons.
constexpr int ID_WIZBACK = 12323;
constexpr int ID_WIZNEXT = 12324;

// Header flags.
constexpr DWORD PSH_USEHICON = 0x0002;
constexpr DWORD PSH_WIZARD = 0x0020;

struct PROPSHEETHEADER {
    DWORD dwFlags = 0;
    HICON hIcon;
    UINT nStartPage = 0;
};

class CPropertySheet : public CWnd {
public:
    explicit CPropertySheet(LPCWSTR caption = nullptr, CWnd* parent = nullptr, UINT selectPage = 0);

    PROPSHEETHEADER m_psh;

    void AddPage(CPropertyPage* page);
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    CPropertyPage* GetPage(int index) const;
    CPropertyPage* GetActivePage() const;
    int GetActiveIndex() const { return m_active; }
    void SetWizardMode() { m_psh.dwFlags |= PSH_WIZARD; }
    void SetTitle(LPCWSTR text, UINT style = 0);

    // Posts the wizard-buttons message, as pages do.
    void SetWizardButtons(DWORD flags);
    // Acts as if the button had been clicked (PSBTN_ code).
    BOOL PressButton(int button);

    // Shows the sheet with its start page and runs it until Cancel (IDCANCEL); -1 when it
    // could not be made.
    virtual INT_PTR DoModal();

    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    // Enter and Escape on any page: the default button and Cancel.
    BOOL PreTranslateMessage(MSG* msg) override;

private:
    // The sheet's button when a person could click it now, else none.
    HWND UsableButton(int id) const;
    BOOL Build();
    BOOL SetActivePage(int index);
    LRESULT Notify(CPropertyPage* page, UINT code);
    void Move(UINT code, int direction);
    int IndexOfTemplate(UINT templateId) const;

    CString m_caption;
    CWnd* m_pParentWnd = nullptr;
    std::vector<CPropertyPage*> m_pages;
    int m_active = -1;
    RECT m_pageArea{};
};
