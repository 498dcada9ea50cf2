// Placement, showing and hiding of popup text windows, and the events that dismiss them.
#include "PAL/textview/PopupTextWindow.h"

#include <algorithm>

#include "PAL/ApplicationLib/PALForm.h"
#include "PAL/drawing/DrawState.h"
#include "PAL/drawing/DrawingPrimitives.h"
#include "PAL/drawing/OffscreenWindows.h"
#include "PAL/drawing/UiServices.h"
#include "PAL/gadgets/ScrollBarGadget.h"
#include "PAL/system/Rectangles.h"

namespace {

// Coordinate-hook kinds: the frame, the anchor and the fitted size.
constexpr u16 kAdjustFrame = 1;
constexpr u16 kAdjustAnchor = 4;
constexpr u16 kAdjustFittedSize = 5;
constexpr u16 kNoFit = 0xFFFF;
// Event types that dismiss besides pen-downs and keys.
constexpr u32 kDismissType5 = 5;
constexpr u32 kDismissType24577 = 0x6001;

i16 NotBelowZero(i32 value) { return static_cast<i16>(std::max(value, 0)); }

}  // namespace

CPopupTextWindow::CPopupTextWindow(CPALForm* form, u16 gadgetID) : CFormGadget(form, gadgetID)
{
    WinGetDisplayExtent(&m_area.width, &m_area.height);
}

CPopupTextWindow::~CPopupTextWindow()
{
    // Destroyed while shown: the saved screen is not put back over a form going away.
    if (m_savedBits)
        WinDeleteWindow(m_savedBits);
}

HWND CPopupTextWindow::FormWindow() const { return Form()->GetSafeHwnd(); }

void CPopupTextWindow::Adjust(u16 kind, u16 count, i16* values)
{
    if (CUiServices* ui = UiServices())
        ui->AdjustCoordinates(kind, count, values);
}

void CPopupTextWindow::RemoveListener(CPopupListener* listener)
{
    for (u32 i = 0; i < m_listeners.Count(); ++i) {
        if (m_listeners[i] == listener) {
            m_listeners.Remove(i);
            return;
        }
    }
}

PalRect CPopupTextWindow::CandidateBox(u32 i, i16 m, const PalRect& a, const PalRect& area)
{
    const i32 left = a.x - area.x;
    const i32 above = a.y - area.y;
    const i32 right = a.x + a.width - area.x;
    const i32 below = a.y + a.height - area.y;
    i32 x = area.x, y = area.y, width = area.width, height = area.height;
    switch (i) {
    case 0:  // above, to the right
        x = a.x + a.width;
        width = area.width - right;
        height = above;
        break;
    case 1:  // above, to the left
        width = left;
        height = above;
        break;
    case 2:  // below, to the right
        x = a.x + a.width;
        y = area.y + below;
        width = area.width - right;
        height = area.height - below;
        break;
    case 3:  // below, to the left
        y = area.y + below;
        width = left;
        height = area.height - below;
        break;
    case 4:  // above, full width
        height = above;
        break;
    case 5:  // below, full width
        y = area.y + below;
        height = area.height - below;
        break;
    default:  // the whole area
        break;
    }
    return PalRect{static_cast<i16>(x + m), static_cast<i16>(y + m), NotBelowZero(width - m),
                   NotBelowZero(height - 2 * m)};
}

PalRect CPopupTextWindow::FrameRect()
{
    const PalRect& view = GetTextView()->Bounds();
    i16 values[4] = {static_cast<i16>(view.x - kPopupMargin), static_cast<i16>(view.y - kPopupMargin),
                     static_cast<i16>(view.width + kPopupMargin), static_cast<i16>(view.height + 2 * kPopupMargin)};
    Adjust(kAdjustFrame, 4, values);
    return PalRect{values[0], values[1], values[2], values[3]};
}

void CPopupTextWindow::PlaceView(const PalRect& box)
{
    CTextView* view = GetTextView();
    view->SetBounds(FormWindow(), &box);
    view->Update();
}

bool CPopupTextWindow::ShowAt(PalRect anchor, void* text, u16 anchorID)
{
    i16 values[4] = {anchor.x, anchor.y, anchor.width, anchor.height};
    Adjust(kAdjustAnchor, 4, values);
    anchor = PalRect{std::max(values[0], m_area.x), std::max(values[1], m_area.y), values[2], values[3]};
    PalRect a;
    if (!RctGetIntersection(&anchor, &m_area, &a) || a.width <= 0 || a.height <= 0)
        return false;
    // A popup moving to a new anchor first gives back the screen under its old box; else
    // the old box would stay and the new text would never be drawn.
    Hide();
    CTextView* view = GetTextView();
    // The box's colour before the text is laid out: the runs that set no background of their
    // own take the view's, already at the first popup as at every later one.
    view->SetBackground(kPopupBackground);
    if (!view->SetText(text))
        return false;

    PalRect box;
    bool taken = false;
    for (u32 i = 0; i < kPopupCandidateCount && !taken; ++i) {
        box = CandidateBox(i, kPopupMargin, a, m_area);
        if (box.width <= 0 || box.height <= 0)
            continue;
        PlaceView(box);
        i16 limit = box.height;
        Adjust(kAdjustAnchor, 1, &limit);
        u16 textHeight = 0, neededWidth = 0;
        if (!view->FitsInHeight(static_cast<u16>(limit), &textHeight, &neededWidth) || neededWidth == kNoFit)
            continue;
        taken = true;
        i16 size[2] = {static_cast<i16>(textHeight + 1), static_cast<i16>(neededWidth + 1)};
        Adjust(kAdjustFittedSize, 2, size);
        const i16 height = size[0], width = size[1];
        // Boxes above the anchor keep their bottom edge, boxes left of it their right edge
        // (unless the text is wider than the box), the others their top-left corner.
        if (i == 0 || i == 1 || i == 4)
            box.y = static_cast<i16>(box.y + box.height - height);
        if ((i == 1 || i == 3) && box.width >= width)
            box.x = static_cast<i16>(box.x + box.width - width);
        if (i >= 4 && 2 * a.x + a.width > 2 * m_area.x + m_area.width)
            box.x = static_cast<i16>(box.x + (m_area.width - width) / 2);
        box.width = width;
        box.height = height;
    }
    // Fitting nowhere, the text scrolls in the last box, the whole area.
    PlaceView(box);
    if (CScrollBarGadget* bar = view->ScrollBar())
        bar->Update();
    Show();
    if (anchorID != kPopupNoAnchor) {
        view->LayoutAll();
        view->ScrollToAnchor(anchorID);
    }
    return true;
}

void CPopupTextWindow::Show()
{
    if (m_shown)
        return;
    m_shown = 1;
    CUiServices* ui = UiServices();
    PalRect saved = FrameRect();
    RctInsetRectangle(&saved, -1);
    u16 error = 0;
    m_savedBits = ui ? ui->SaveBits(&saved, &error) : HWND();
    for (u32 i = 0; i < m_listeners.Count(); ++i)
        m_listeners[i]->OnPopupShown(this);
    Draw();
    CTextView* view = GetTextView();
    view->Show(FormWindow());
    view->Draw();
    if (view->IsScrollable()) {
        const u32 previous = WinSetBackColor(kPopupBackground);
        if (CScrollBarGadget* bar = view->ScrollBar())
            bar->Show(FormWindow());
        WinSetBackColor(previous);
    }
}

void CPopupTextWindow::Hide()
{
    if (!m_shown)
        return;
    m_shown = 0;
    GetTextView()->Hide(FormWindow());
    if (m_savedBits) {
        PalRect saved = FrameRect();
        RctInsetRectangle(&saved, -1);
        if (CUiServices* ui = UiServices())
            ui->RestoreBits(m_savedBits, saved.x, saved.y);
        else
            WinDeleteWindow(m_savedBits);
        m_savedBits = HWND();
    }
    for (u32 i = 0; i < m_listeners.Count(); ++i)
        m_listeners[i]->OnPopupHidden(this);
}

void CPopupTextWindow::Draw()
{
    CUiServices* ui = UiServices();
    if (!ui)
        return;
    const PalRect frame = FrameRect();
    const u32 previous = WinSetBackColor(kPopupBackground);
    ui->EraseRect(&frame, 0);
    ui->DrawFrame(kPopupFrameKind, &frame);
    WinSetBackColor(previous);
}

bool CPopupTextWindow::IsDismissEvent(const PalEvent* event)
{
    switch (event->eType) {
    case penDownEvent:
    case keyDownEvent:
    case kDismissType5:
    case kDismissType24577:
        return true;
    case sclRepeatEvent:
        return event->data.sclRepeat.scrollBarID != GetTextView()->ScrollBarID();
    default:
        return false;
    }
}

bool CPopupTextWindow::PreviewEvent(PalEvent* event)
{
    CTextView* view = GetTextView();
    if (CScrollBarGadget* bar = view->ScrollBar(); bar && bar->PreviewEvent(event))
        return true;
    const bool dismiss = IsDismissEvent(event);
    if (event->eType == penDownEvent) {
        // The view's own handling turns a tap on the text into its tap event.
        if (RctPtInRectangle(event->screenX, event->screenY, &view->Bounds()))
            return false;
        const PalRect frame = FrameRect();
        if (RctPtInRectangle(event->screenX, event->screenY, &frame))
            return true;
    }
    if (!dismiss)
        return false;
    Hide();
    view->SetText(nullptr);
    return true;
}

CControlPopup::CControlPopup(CPALForm* form, u16 gadgetID, u16 scrollBarID)
    : CPopupTextWindow(form, gadgetID), m_view(form, gadgetID, scrollBarID, 10)
{
}

CRegionPopup::CRegionPopup(CPALForm* form, u16 gadgetID) : CPopupTextWindow(form, gadgetID), m_view(form, gadgetID, 0, 10)
{
    m_view.Hide(HWND());
}

void CRegionPopup::SetPlacementBounds(const PalRect* rect)
{
    CPopupTextWindow::SetPlacementBounds(rect);
    m_view.SetBounds(HWND(), rect);
}
