#include "setup/app/RunReport.h"

#include <cstdio>
#include <string>

#include "host/classlib/CWinThread.h"
#include "host/sys/DeviceFolder.h"
#include "setup/app/FitwellSheed.h"

namespace {

void ReportLine(const std::string& line)
{
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

}  // namespace

void ReportSetupSnapshot(const char* path)
{
    ReportLine(std::string("snapshot: ") + path);
    CWinApp* app = AfxGetApp();
    auto* sheet = app ? dynamic_cast<CFitwellSheed*>(app->m_pMainWnd) : nullptr;
    if (!sheet)
        return;
    const CWebBrowser2& browser = sheet->SelectPage().Browser();
    if (!browser.m_hWnd || !browser.IsWindowVisible() || !browser.GetDocument())
        return;
    host::browser::HtmlDocument& document = *browser.GetDocument();
    ReportLine("description: " + host::sys::ToUtf8(document.Text()));
    POINT origin{0, 0};
    ClientToScreen(browser.m_hWnd, &origin);
    for (const host::browser::DocumentLink& link : document.Links())
        ReportLine("description-link: " + std::to_string(origin.x + (link.box.left + link.box.right) / 2) + " " +
                   std::to_string(origin.y + (link.box.top + link.box.bottom) / 2) + " " +
                   host::sys::ToUtf8(link.href));
}
