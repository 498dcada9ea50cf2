// The image viewer's command bar: five buttons, their pictures and the title's text, and the
// commands they send turned into the toolbar's events.
#include <cstring>

#include "PAL/gadgets/ButtonBarGadget.h"
#include "PAL/system/NarrowText.h"
#include "host/win/controls/CommandBar.h"
#include "study/modules/ImageViewerForm.h"

namespace {

constexpr DWORD kCommandBarStyle = 0x50002800;
constexpr u8 kTitleFlags = 0x22;
constexpr u8 kTitleWidth = 95;

}  // namespace

void CImageViewerToolbar::BuildButtons()
{
    SetBitmapSize(16, 16);
    SetDrawTextFlags(1, 1);
    // The order here is the order on the bar, and AddButtons is told to read kButtonCount records,
    // so the array must hold that many. Only the title gets flags and a width. Pictures given as 0
    // are filled in later by Apply.
    const ButtonRecord records[] = {
        MakeButtonRecord(kViewerDescription, 0, 0, 0), MakeButtonRecord(kViewerTitle, 0, kTitleFlags, kTitleWidth),
        MakeButtonRecord(kViewerPrevious, 0, 0, 0),    MakeButtonRecord(kViewerNext, 0, 0, 0),
        MakeButtonRecord(kViewerClose, 1220, 0, 0)};
    AddButtons(CImageViewerForm::kButtonCount, records);
    // Leaves the bar as the first pass of UpdateToolbar wants it: the description button, first in
    // the records, is the one showing.
    HideAllButFirst();
    SendMessage(TB_AUTOSIZE);
}

void CImageViewerToolbar::Apply(const ImageViewerButton* buttons, u16 count)
{
    for (u16 i = 0; i < count; ++i) {
        const ImageViewerButton& button = buttons[i];
        // 0 leaves the button's picture alone; the title stays at 0 and so is text only.
        if (button.bitmap != 0)
            SetButtonBitmap(button.command, button.bitmap);
        // strnlen stops at the end of the array should the text have no NUL. The widened string is
        // a temporary that lives until the call returns.
        SetButtonText(button.command, WidenText(std::string_view(button.text, strnlen(button.text, sizeof button.text))).c_str());
        SetButtonDisabled(button.command, !button.enabled);
        SetButtonHidden(button.command, button.hidden);
    }
    SendMessage(TB_AUTOSIZE);
}

BOOL CImageViewerFormPpc::OnInitDialog()
{
    if (!CImageViewerForm::OnInitDialog())
        return FALSE;
    m_toolbar.Create(this, kCommandBarStyle, kViewerCommandBarID);
    return TRUE;
}

void CImageViewerFormPpc::OnUpdate()
{
    // The base sets the form's bounds first, so the client width read next is the new one.
    CImageViewerForm::OnUpdate();
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    if (m_toolbar.GetSafeHwnd())
        ::SetWindowPos(m_toolbar.GetSafeHwnd(), HWND_TOP, 0, 0, client.right, kCommandBarHeight, SWP_NOACTIVATE);
}

void CImageViewerFormPpc::BuildToolbar()
{
    // Until the bar has a window there is nothing to fill; the form then works without its
    // buttons.
    if (m_toolbar.GetSafeHwnd())
        m_toolbar.BuildButtons();
}

void CImageViewerFormPpc::ApplyToolbar()
{
    if (m_toolbar.GetSafeHwnd())
        m_toolbar.Apply(Buttons(), kButtonCount);
}

BOOL CImageViewerFormPpc::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const u16 command = LOWORD(wParam);
    // The test relies on the command numbers being consecutive, from the title's 35519 to the
    // close button's 35523. A command added outside that range would fall through to the base
    // class.
    if (message == WM_COMMAND && command >= kViewerTitle && command <= kViewerClose) {
        // Posted as a button bar selection, which HandleEvent turns into the menu event that does
        // the work.
        PostButtonBarSelection({kImageViewerToolbarID, command});
        *result = 0;
        return TRUE;
    }
    return CImageViewerForm::OnWndMsg(message, wParam, lParam, result);
}
