#include "setup/app/FitwellApp.h"

#include "host/rapi/Rapi.h"
#include "setup/app/FitwellSheed.h"
#include "setup/app/SetupIds.h"
#include "setup/catalogue/CustomOccManager.h"
#include "setup/catalogue/ExternalDispatch.h"

namespace {

// The catalogue's thousands of names are left to the process's end, which takes the heap back
// whole, rather than freed one by one after the finish page; held here, they are still reached.
void LeaveToProcessEnd(Catalogue catalogue)
{
    static auto* kept = new Catalogue;
    *kept = std::move(catalogue);
}

}  // namespace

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
    LeaveToProcessEnd(std::move(sheet.m_catalogue));
    // The wizard was the whole program: no message loop follows.
    return FALSE;
}
