/*
 * Writes the wizard's state to standard output as tagged lines: the snapshot's path, the page with
 * its bars and texts, a box standing over it, then the description pane. ReportSetupSnapshot
 * reaches the windows through the application's main window and passes the sheet to the helpers,
 * which only read. A part whose window is not there is left out.
 */
#include "setup/app/RunReport.h"

#include <cstdio>
#include <string>

#include "host/classlib/CWinThread.h"
#include "host/win/CommonControls.h"
#include "host/sys/DeviceFolder.h"
#include "setup/app/FitwellSheed.h"

namespace {

void ReportLine(const std::string& line)
{
    std::fputs((line + "\n").c_str(), stdout);
    // Standard output to a pipe is usually buffered in blocks, so without the flush a waiting
    // script would see the line late.
    std::fflush(stdout);
}

// The window's class name in lower case.
std::u16string ClassOf(HWND window)
{
    // The longest name compared here, msctls_progress32, has 17 characters; a name over 31 is cut.
    char16_t className[32] = {};
    GetClassNameW(window, className, 32);
    std::u16string kind = className;
    // Windows ignores case in class names and returns them as registered, such as "Button", so the
    // letters are lowered for the comparisons to match.
    for (char16_t& c : kind)
        c = c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
    return kind;
}

// The window's text on one line, each line break written as \n.
std::string WindowText(HWND window)
{
    // Text past 1023 characters is cut.
    char16_t text[1024] = {};
    GetWindowTextW(window, text, 1024);
    std::string line;
    // No byte of a multi-byte UTF-8 character equals a line break, so going byte by byte splits
    // nothing.
    for (const char c : host::sys::ToUtf8(text))
        line += c == '\n' ? std::string("\\n") : std::string(1, c);
    return line;
}

// The page shown, its progress bars' positions and its texts that the program sets.
void ReportPage(const CFitwellSheed& sheet)
{
    CPropertyPage* page = sheet.GetActivePage();
    if (!page || !page->m_hWnd)
        return;
    ReportLine("page: " + std::to_string(page->TemplateId()));
    for (HWND child = GetWindow(page->m_hWnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const int id = GetDlgCtrlID(child);
        // 0xFFFF is the 16-bit form of -1, the usual id of static controls that no code addresses,
        // so fixed texts are left out along with hidden controls.
        if (!IsWindowVisible(child) || id <= 0 || id == 0xFFFF)
            continue;
        const std::u16string kind = ClassOf(child);
        if (kind == u"msctls_progress32") {
            ReportLine("progress: " + std::to_string(id) + " " + std::to_string(SendMessageW(child, PBM_GETPOS, 0, 0)));
        } else if (kind == u"static") {
            ReportLine("text: " + std::to_string(id) + " " + WindowText(child));
        }
    }
}

// A message box standing over the wizard: its title, its text and its buttons, each with the
// screen point to tap.
void ReportBox(const CFitwellSheed& sheet)
{
    // This is the calling thread's active window; when it is the wizard itself, no box is open and
    // nothing is written.
    HWND box = GetActiveWindow();
    if (!box || box == sheet.m_hWnd || !IsWindowVisible(box))
        return;
    ReportLine("box: " + WindowText(box));
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        RECT r{};
        // The rectangle is in screen coordinates, so a button from 100 to 180 across is reported
        // with 140 as its tap point.
        GetWindowRect(child, &r);
        if (ClassOf(child) == u"button")
            ReportLine("box-button: " + std::to_string((r.left + r.right) / 2) + " " + std::to_string((r.top + r.bottom) / 2) +
                       " " + WindowText(child));
        else
            ReportLine("box-text: " + WindowText(child));
    }
}

}  // namespace

void ReportSetupSnapshot(const char* path)
{
    ReportLine(std::string("snapshot: ") + path);
    CWinApp* app = AfxGetApp();
    // The main window is set only while the wizard runs; the cast of a null pointer gives null,
    // and the report then ends after the path.
    auto* sheet = app ? dynamic_cast<CFitwellSheed*>(app->m_pMainWnd) : nullptr;
    if (!sheet)
        return;
    ReportPage(*sheet);
    ReportBox(*sheet);
    const CWebBrowser2& browser = sheet->SelectPage().Browser();
    if (!browser.m_hWnd || !browser.IsWindowVisible() || !browser.GetDocument())
        return;
    host::browser::HtmlDocument& document = *browser.GetDocument();
    ReportLine("description: " + host::sys::ToUtf8(document.Text()));
    ReportLine("description-scroll: " + std::to_string(document.ScrollTop()) + " of " +
               std::to_string(document.ScrollRange()));
    // Link boxes are in document coordinates, so the origin is the document's top on the screen,
    // above the pane once scrolled. With the pane's corner at 50, 80 and a scroll of 30 it is 50,
    // 50, and a link from 100 to 120 down is tapped at 160.
    POINT origin{0, -document.ScrollTop()};
    ClientToScreen(browser.m_hWnd, &origin);
    for (const host::browser::DocumentLink& link : document.Links())
        ReportLine("description-link: " + std::to_string(origin.x + (link.box.left + link.box.right) / 2) + " " +
                   std::to_string(origin.y + (link.box.top + link.box.bottom) / 2) + " " +
                   host::sys::ToUtf8(link.href));
}
