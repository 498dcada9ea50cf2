/*
 * Finds a site for a new browser control by asking its container and then each parent window in
 * turn, and installs the manager that does so.
 */
#include "setup/catalogue/CustomOccManager.h"

#include "host/browser/WebBrowser.h"
#include "host/win/WinUser.h"
#include "setup/catalogue/DesktopOpener.h"

IDocHostUIHandler* CCustomOccManager::CreateSite(HWND container)
{
    CustomSiteRequest request;
    request.container = container;
    // A nonzero reply ends the climb, so the nearest window that answers wins.
    for (HWND window = container; window; window = GetParent(window))
        if (SendMessageW(window, CustomControlSiteMessage(), 1, reinterpret_cast<LPARAM>(&request)))
            break;
    return request.site;  // none: the standard site
}

UINT CustomControlSiteMessage()
{
    static const UINT message = RegisterWindowMessageW(u"CustomControlSiteMsg");
    return message;
}

void EnableInstallerControlContainer()
{
    // Static, so that the address handed to AfxEnableControlContainer stays valid after the
    // return.
    static CCustomOccManager manager;
    CustomControlSiteMessage();
    host::browser::RegisterWebBrowserClass();
    // A page's link to a new window opens in the desktop's own browser.
    host::browser::SetNewWindowOpener(OpenDesktopAddress);
    AfxEnableControlContainer(&manager);
}
