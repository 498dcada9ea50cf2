/*
 * Decides which dialogs carry a drawn frame and paints it: a caption band across the top of the
 * client area, a border round the whole box and the window's text in bold.
 */
#include "host/win/DialogFrame.h"

#include "host/gdi/WinGdi.h"
#include "host/win/WindowManager.h"

namespace host::win {

bool IsFramedBox(DWORD style)
{
    // WS_CAPTION is made of two bits, so both must be present; a plain border alone does not
    // count.
    return (style & DS_MODALFRAME) && (style & WS_CAPTION) == WS_CAPTION && !(style & WS_CHILD);
}

void PaintBoxFrame(HWND box, HDC hdc)
{
    const Window* w = Find(box);
    if (!w)
        return;
    RECT all = ClientRect(*w);
    RECT band{all.left, all.top, all.right, all.top + kBoxBorder + kBoxTitleHeight};
    HBRUSH caption = CreateSolidBrush(GetSysColor(COLOR_ACTIVECAPTION));
    FillRect(hdc, &band, caption);
    DeleteObject(caption);
    HBRUSH frame = CreateSolidBrush(GetSysColor(COLOR_WINDOWFRAME));
    // Drawn after the band, which would otherwise cover the border's top edge.
    FrameRect(hdc, &all, frame);
    DeleteObject(frame);
    LOGFONTW bold;
    bold.lfHeight = -12;
    bold.lfWeight = FW_BOLD;
    HFONT font = CreateFontIndirectW(&bold);
    HGDIOBJ old = SelectObject(hdc, font);
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, GetSysColor(COLOR_CAPTIONTEXT));
    RECT title{band.left + 6, band.top + kBoxBorder, band.right - 6, band.bottom};
    DrawTextW(hdc, w->text.c_str(), static_cast<int>(w->text.size()), &title,
              DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    // The font must be out of the device context before it is deleted.
    SelectObject(hdc, old);
    DeleteObject(font);
}

}  // namespace host::win
