#include "setup/app/FitwellApp.h"

#include "host/rapi/Rapi.h"
#include "setup/app/FitwellSheed.h"
#include "setup/app/SetupIds.h"
#include "setup/catalogue/CustomOccManager.h"
#include "setup/catalogue/ExternalDispatch.h"

CFitwellApp::CFitwellApp(SetupOptions options) : CWinApp(u"setup"), m_options(std::move(options)) {}

BOOL CFitwellApp::InitInstance()
{
    EnableInstallerControlContainer();
    ProgramExternalDispatch();
    HICON icon = LoadIconW(HINSTANCE(), MAKEINTRESOURCEW(IDI_SETUP));
    // The remote API is bound before any page runs.
    CeGetLastError();
    CFitwellSheed sheet(m_options);
    sheet.m_psh.hIcon = icon;
    m_pMainWnd = &sheet;
    sheet.DoModal();
    m_pMainWnd = nullptr;
    m_exitStatus = sheet.AllInstalled() ? 0 : 1;
    // The wizard was the whole program: no message loop follows.
    return FALSE;
}
