#include "setup/app/PageControls.h"

#include <cmath>

#include "host/gdi/WinGdi.h"
#include "host/win/CommonControls.h"

void SetBar(const CWnd& page, int id, int percent) { ::SendMessageW(page.GetDlgItem(id), PBM_SETPOS, static_cast<WPARAM>(percent), 0); }

void SetItemText(const CWnd& page, int id, LPCWSTR text) { ::SetWindowTextW(page.GetDlgItem(id), text); }

void ShowItem(const CWnd& page, int id, bool show) { ::ShowWindow(page.GetDlgItem(id), show ? SW_SHOW : SW_HIDE); }

void EnableItem(const CWnd& page, int id, bool enable) { ::EnableWindow(page.GetDlgItem(id), enable ? TRUE : FALSE); }

int OverallPercent(int percent, std::uint64_t current, std::uint64_t done, std::uint64_t total)
{
    if (total == 0)
        return 0;
    double share = (percent * 0.01 * static_cast<double>(current) + static_cast<double>(done)) * 100.0 /
                   static_cast<double>(total);
    return static_cast<int>(std::floor(share + 0.5));
}

std::u16string WrapToControl(HWND control, std::u16string_view text)
{
    RECT client{};
    ::GetClientRect(control, &client);
    // The edit control's border and margins, and its scroll bar when it has one.
    int width = client.right - 8;
    if (::GetWindowLongW(control, GWL_STYLE) & WS_VSCROLL)
        width -= ::GetSystemMetrics(SM_CXVSCROLL);
    HDC hdc = ::GetDC(control);
    HFONT font(static_cast<std::uint32_t>(::SendMessageW(control, WM_GETFONT, 0, 0)));
    HGDIOBJ old = font ? SelectObject(hdc, font) : HGDIOBJ();
    auto fits = [&](std::u16string_view line) {
        SIZE size{};
        GetTextExtentPoint32W(hdc, line.data(), static_cast<int>(line.size()), &size);
        return size.cx <= width;
    };
    std::u16string out;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(u'\n', start);
        std::u16string_view paragraph = text.substr(start, end == std::u16string_view::npos ? end : end - start);
        if (!paragraph.empty() && paragraph.back() == u'\r')
            paragraph.remove_suffix(1);
        std::u16string line;
        std::size_t at = 0;
        while (at <= paragraph.size()) {
            std::size_t space = paragraph.find(u' ', at);
            std::u16string_view word = paragraph.substr(at, space == std::u16string_view::npos ? space : space - at);
            std::u16string candidate = line.empty() ? std::u16string(word) : line + u" " + std::u16string(word);
            if (line.empty() || fits(candidate)) {
                line = std::move(candidate);
            } else {
                out += line + u"\r\n";
                line = std::u16string(word);
            }
            if (space == std::u16string_view::npos)
                break;
            at = space + 1;
        }
        out += line;
        if (end == std::u16string_view::npos)
            break;
        out += u"\r\n";
        start = end + 1;
    }
    if (old)
        SelectObject(hdc, old);
    ::ReleaseDC(control, hdc);
    return out;
}
