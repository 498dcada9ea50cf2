// The image viewer's command bar: five buttons, their pictures and the title's text, and the
// commands they send turned into the toolbar's events.
#include <cstring>

#include "PAL/ApplicationLib/EventQueue.h"
#include "PAL/gadgets/ButtonBarGadget.h"
#include "host/classlib/ResourceHandle.h"
#include "host/win/controls/CommandBar.h"
#include "study/modules/ImageViewerForm.h"

namespace {

constexpr DWORD kCommandBarStyle = 0x50002800;
constexpr WORD kTitleWidth = 95;

std::u16string Wide(const char* text)
{
    std::u16string wide;
    for (const char* p = text; *p; ++p)
        wide.push_back(static_cast<char16_t>(static_cast<u8>(*p)));
    return wide;
}

}  // namespace

BOOL CImageViewerFormPpc::OnInitDialog()
{
    if (!CImageViewerForm::OnInitDialog())
        return FALSE;
    m_bar = CreateWindowExW(0, kCommandBarClass, u"", kCommandBarStyle, 0, 0, 0, 0, m_hWnd,
                            HMENU(kViewerCommandBarID), nullptr, nullptr);
    return TRUE;
}

void CImageViewerFormPpc::OnUpdate()
{
    CImageViewerForm::OnUpdate();
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    if (m_bar)
        ::SetWindowPos(m_bar, HWND_TOP, 0, 0, client.right, kCommandBarHeight, SWP_NOACTIVATE);
}

void CImageViewerFormPpc::ApplyToolbar()
{
    if (!m_bar)
        return;
    const ImageViewerButton* buttons = Buttons();
    if (!m_buttonsAdded) {
        TBBUTTON added[kButtonCount];
        for (u16 i = 0; i < kButtonCount; ++i) {
            added[i].iBitmap = I_IMAGENONE;
            added[i].idCommand = buttons[i].command;
            added[i].fsState = TBSTATE_ENABLED;
            added[i].fsStyle = buttons[i].command == kViewerTitle ? TBSTYLE_AUTOSIZE : TBSTYLE_BUTTON;
            added[i].iString = -1;
        }
        SendMessageW(m_bar, TB_ADDBUTTONS, kButtonCount, reinterpret_cast<LPARAM>(added));
        m_buttonsAdded = true;
    }
    for (u16 i = 0; i < kButtonCount; ++i) {
        const ImageViewerButton& button = buttons[i];
        int image = I_IMAGENONE;
        if (button.bitmap != 0) {
            TBADDBITMAP bitmap{kProgramInstance, button.bitmap};
            image = static_cast<int>(SendMessageW(m_bar, TB_ADDBITMAP, 1, reinterpret_cast<LPARAM>(&bitmap)));
        }
        std::u16string text = Wide(button.text);
        TBBUTTONINFOW info;
        info.cbSize = sizeof info;
        info.dwMask = TBIF_IMAGE | TBIF_TEXT;
        info.iImage = image;
        info.pszText = text.data();
        info.cchText = static_cast<int>(text.size());
        if (button.command == kViewerTitle) {
            info.cx = kTitleWidth;
        }
        SendMessageW(m_bar, TB_SETBUTTONINFO, button.command, reinterpret_cast<LPARAM>(&info));
        SendMessageW(m_bar, TB_ENABLEBUTTON, button.command, button.enabled);
        SendMessageW(m_bar, TB_HIDEBUTTON, button.command, button.hidden);
    }
    SendMessageW(m_bar, TB_AUTOSIZE, 0, 0);
}

BOOL CImageViewerFormPpc::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const u16 command = LOWORD(wParam);
    if (message == WM_COMMAND && command >= kViewerTitle && command <= kViewerClose) {
        PalEvent event;
        event.eType = buttonBarSelectEvent;
        const ButtonBarSelection selection{kImageViewerToolbarID, command};
        std::memcpy(event.data.raw, &selection, sizeof selection);
        EvtAddEventToQueue(&event);
        *result = 0;
        return TRUE;
    }
    return CImageViewerForm::OnWndMsg(message, wParam, lParam, result);
}
