// The colour pick: PAL colours to and from the chooser's platform colours.
#include "PAL/forms/ColorPick.h"

#include "PAL/drawing/DrawState.h"
#include "PAL/forms/ColorChooserDialog.h"
#include "PAL/system/NarrowText.h"

namespace {

// 0x00RRGGBB and the platform's 0x00BBGGRR are each other's mirror in their low three bytes.
u32 SwapRedAndBlue(u32 color) { return ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF); }

}  // namespace

bool UIPickColor(u8* index, u32* rgb, u32, const char* title)
{
    u32 start = 0;
    if (rgb)
        start = *rgb & 0x00FFFFFF;
    else if (index)
        WinIndexToRGB(*index, &start);
    CColorChooserDialog dialog(CWnd::FromHandlePermanent(FrmGetActiveForm()));
    dialog.m_color = SwapRedAndBlue(start);
    std::u16string wideTitle = WidenText(title);
    if (title)
        dialog.SetTitle(wideTitle.c_str());
    if (dialog.DoModal() != IDOK)
        return false;
    u32 chosen = SwapRedAndBlue(dialog.m_color);
    if (rgb)
        *rgb = chosen;
    if (index)
        *index = WinRGBToIndex(&chosen);
    return chosen != (start & 0x00FFFFFF);
}
