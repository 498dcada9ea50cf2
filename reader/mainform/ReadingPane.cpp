// A text pane of the main form and the popup over the panes.
#include "PAL/drawing/UiServices.h"
#include "host/win/WinConstants.h"
#include "reader/mainform/ReadingForm.h"

CReadingPane::CReadingPane(CPALForm* form, u16 viewID, u16 scrollBarID, u16 buttonID)
    : CControlTextView(form, viewID, scrollBarID, 10), m_buttonBar(form, buttonID)
{
}

u16 CReadingPane::ButtonCommand() const
{
    // The button's ID tells the panes apart; Open uses the result both as the command and as the
    // bitmap.
    return m_buttonBar.ID() == kPane1ButtonID ? kOpenSecondPaneCommand : kCloseSecondPaneCommand;
}

void CReadingPane::Open()
{
    ButtonRecord button{};
    button.commandID = ButtonCommand();
    button.bitmapID = ButtonCommand();
    button.backColor = 0xFFFFFF;
    m_buttonBar.AddButtons(1, &button, 0);
    i16 height = kPaneButtonRowHeight;
    if (CUiServices* ui = UiServices())
        ui->AdjustCoordinates(1, 1, &height);
    m_buttonBar.SetRowHeight(0, static_cast<u16>(height));
}

// Makes room for the pane's button by shortening the scroll bar. The base update runs first, and
// the room is taken from the rectangle as it stands after it; with the button hidden that
// rectangle is left whole.
void CReadingPane::Update()
{
    CTextView::Update();
    HWND formWindow = Form()->GetSafeHwnd();
    if (!m_buttonBar.IsVisible())
        return;
    PalRect bar = m_scrollBarRect;
    PalRect button{bar.x, 0, kPaneButtonSize, kPaneButtonSize};
    constexpr i16 kButtonRoom = kPaneButtonSize + 2;
    if (ButtonCommand() == kOpenSecondPaneCommand) {
        // Pane 1's button sits below its scroll bar.
        bar.height = static_cast<i16>(bar.height - kButtonRoom);
        // The button's bottom ends one pixel above the scroll bar's old bottom, with one pixel
        // between the two.
        button.y = static_cast<i16>(bar.y + bar.height + 1);
    } else {
        // Pane 2's sits above it.
        button.y = static_cast<i16>(bar.y + 1);
        // The top moves down and the height shrinks by the same amount, so the bar's bottom stays
        // where it was.
        bar.y = static_cast<i16>(bar.y + kButtonRoom);
        bar.height = static_cast<i16>(bar.height - kButtonRoom);
    }
    m_scrollBarRect = bar;
    m_buttonBar.SetBounds(formWindow, &button);
}

bool CReadingPane::PreviewEvent(PalEvent* event)
{
    return m_buttonBar.IsVisible() && m_buttonBar.HandleEvent(event);
}

CReadingPopup::CReadingPopup(CPALForm* form, const CFormatterHost& host)
    : CControlPopup(form, kPopupViewID, kPopupScrollBarID), m_host(host)
{
}

bool CReadingPopup::IsDismissEvent(const PalEvent* event)
{
    // The four arrow keys have consecutive codes, from VK_LEFT to VK_DOWN, so one range test keeps
    // them from closing the popup.
    if (event->eType == keyDownEvent && event->data.keyDown.chr >= VK_LEFT && event->data.keyDown.chr <= VK_DOWN)
        return false;
    return CPopupTextWindow::IsDismissEvent(event);
}
