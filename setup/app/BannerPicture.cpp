/*
 * Takes over a page's picture control and paints the banner bitmap into it. Attach needs the
 * page's window and its controls to exist; after it WM_PAINT is handled here and other messages go
 * on to CWnd.
 */
#include "setup/app/BannerPicture.h"

#include "host/gdi/WinGdi.h"
#include "host/image/LoadBitmap.h"
#include "setup/app/SetupIds.h"

namespace {

constexpr int IDC_PICTURE = 1015;

}  // namespace

void CBannerPicture::Attach(CWnd& page) { SubclassDlgItem(IDC_PICTURE, &page); }

BOOL CBannerPicture::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message != WM_PAINT)
        return CWnd::OnWndMsg(message, wParam, lParam, result);
    PAINTSTRUCT paint;
    HDC hdc = BeginPaint(m_hWnd, &paint);
    HBITMAP banner = LoadBitmapW(HINSTANCE(), MAKEINTRESOURCEW(IDB_BANNER));
    if (banner) {
        BITMAP info{};
        GetObjectW(banner, sizeof info, &info);
        HDC source = CreateCompatibleDC(hdc);
        HGDIOBJ old = SelectObject(source, banner);
        RECT client;
        GetClientRect(&client);
        // Nothing is stretched: a bitmap 200 pixels wide in a control of 150 shows its left 150.
        BitBlt(hdc, 0, 0, std::min<int>(client.right, info.bmWidth), std::min<int>(client.bottom, info.bmHeight), source,
               0, 0, SRCCOPY);
        // DeleteObject fails on a bitmap still selected into a DC, so the old one goes back first.
        SelectObject(source, old);
        DeleteDC(source);
        DeleteObject(banner);
    }
    EndPaint(m_hWnd, &paint);
    *result = 0;
    return TRUE;
}
