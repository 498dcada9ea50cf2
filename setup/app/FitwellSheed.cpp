#include "setup/app/FitwellSheed.h"

#include <cstdio>

#include "setup/app/SetupIds.h"

CFitwellSheed::CFitwellSheed(SetupOptions options) : m_options(std::move(options))
{
    for (CPropertyPage* page : std::initializer_list<CPropertyPage*>{&m_welcome, &m_connect, &m_scan, &m_select,
                                                                      &m_storage, &m_copy, &m_finish})
        AddPage(page);
    SetWizardMode();
    m_psh.dwFlags |= PSH_USEHICON;
}

CFitwellSheed* SheetOf(const CPropertyPage& page) { return static_cast<CFitwellSheed*>(page.m_pSheet); }

const SetupComponent* CFitwellSheed::FindComponent(int kind, const std::string& name) const
{
    return ::FindComponent(m_catalogue, kind, name);
}

bool CFitwellSheed::BeginWork(CWizardWork* work, HWND again, UINT message)
{
    if (m_work) {
        m_work->StopWork();
        m_deferred.push_back(Deferred{again, message, 0, 0});
        return false;
    }
    m_work = work;
    return true;
}

void CFitwellSheed::EndWork()
{
    m_work = nullptr;
    std::vector<Deferred> deferred;
    deferred.swap(m_deferred);
    for (const Deferred& d : deferred)
        ::PostMessageW(d.hwnd, d.message, d.wParam, d.lParam);
}

void CFitwellSheed::AcceptDefault()
{
    if (m_options.acceptDefaults)
        PostMessage(PSM_PRESSBUTTON, PSBTN_NEXT);
}

void CFitwellSheed::Fail(const std::string& reason)
{
    // A person may try again; a run on its defaults cannot, and says why it ends.
    if (!m_options.acceptDefaults)
        return;
    if (!reason.empty())
        std::fprintf(stderr, "setup: %s\n", reason.c_str());
    m_failed = true;
    PostMessage(PSM_PRESSBUTTON, PSBTN_CANCEL);
}

BOOL CFitwellSheed::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // An unattended run that nobody sees goes through its pages without drawing them: the
    // window is hidden again before its first paint, which waits behind every posted message.
    if (message == WM_SHOWWINDOW && wParam && m_options.unseen)
        PostMessage(WM_HIDE_UNSEEN);
    if (message == WM_HIDE_UNSEEN) {
        ShowWindow(SW_HIDE);
        *result = 0;
        return TRUE;
    }
    bool wizardButton = message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED &&
                        (LOWORD(wParam) == ID_WIZBACK || LOWORD(wParam) == ID_WIZNEXT || LOWORD(wParam) == IDCANCEL);
    if ((wizardButton || message == PSM_PRESSBUTTON) && m_work) {
        // Stop first, act afterwards: the page must not change under work still on the stack.
        m_work->StopWork();
        m_deferred.push_back(Deferred{m_hWnd, message, wParam, lParam});
        *result = 0;
        return TRUE;
    }
    return CPropertySheet::OnWndMsg(message, wParam, lParam, result);
}
