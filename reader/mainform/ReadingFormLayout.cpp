// The main form's layout on every relayout update: the toolbar band, one or two panes with
// the line between them, the pane buttons, and the area the popup may cover.
#include "PAL/ApplicationLib/ControlShims.h"
#include "PAL/ApplicationLib/FormFunctions.h"
#include "PAL/drawing/DrawingPrimitives.h"
#include "PAL/drawing/UiServices.h"
#include "PAL/gadgets/MenuBar.h"
#include "content/userdata/ReaderPrefs.h"
#include "reader/common/ReaderIds.h"
#include "reader/mainform/ReadingForm.h"
#include "reader/mainform/ReadingHost.h"

namespace {

void StackControl(HWND form, u16 id, bool top)
{
    if (HWND control = GetDlgItem(form, id))
        SetWindowPos(control, top ? HWND_TOP : HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void EraseArea(CUiServices* ui, const PalRect& area)
{
    if (ui && area.width > 0 && area.height > 0)
        ui->EraseRect(&area, 0);
}

}  // namespace

void CReadingForm::OnUpdate()
{
    m_relayoutAsked = 0;
    i16 width = 0, height = 0;
    WinGetDisplayExtent(&width, &height);
    const PalRect formBounds{0, 0, width, height};
    WinSetBounds(m_hWnd, &formBounds);
    // The panes and a bottom toolbar end above the menu bar, which covers the extent's last rows.
    height = BottomAboveMenuBar(m_hWnd, height);
    CUiServices* ui = UiServices();
    const ReaderPrefs& prefs = m_host->Prefs();

    m_commandBar.Layout();
    const bool split = m_pane2.Formatter() != nullptr && prefs.singlePane == 0;
    ReadingLayoutInput input{width, height, m_commandBar.IsVisible(), m_commandBar.BarRect().height,
                             prefs.toolbarPosition == kToolbarTop, split};
    const ReadingLayout layout = ComputeReadingLayout(input);

    m_pane1.SetBounds(m_hWnd, &layout.pane1);
    FrmShowObject(m_hWnd, kPane1ViewID);
    PalRect buttonArea;
    m_pane1.ButtonBar().GetBounds(m_hWnd, &buttonArea);
    if (m_host->ReadingState() != kReadingStopped) {
        StackControl(m_hWnd, kPane1ScrollBarID, false);
        FrmHideObject(m_hWnd, kPane1ScrollBarID);
        m_pane1.ButtonBar().Hide(m_hWnd);
        EraseArea(ui, buttonArea);
        if (prefs.readingMode == kReadingManual) {
            // The column of the hidden scroll bar, from just above the toolbar's row.
            PalRect bar;
            FrmGetObjectBounds(m_hWnd, kPane1ScrollBarID, &bar);
            const PalRect& band = m_commandBar.BarRect();
            EraseArea(ui, PalRect{bar.x, static_cast<i16>(band.y - 1), bar.width, static_cast<i16>(band.height + 1)});
        }
    } else {
        StackControl(m_hWnd, kPane1ScrollBarID, true);
        FrmShowObject(m_hWnd, kPane1ScrollBarID);
        if (prefs.singlePane)
            m_pane1.ButtonBar().Show(m_hWnd);
        else
            m_pane1.ButtonBar().Hide(m_hWnd);
    }

    if (!split) {
        FrmHideObject(m_hWnd, kPane2ViewID);
        StackControl(m_hWnd, kPane2ScrollBarID, false);
        FrmHideObject(m_hWnd, kPane2ScrollBarID);
        m_pane2.ButtonBar().Hide(m_hWnd);
        if (m_separator.height)
            EraseArea(ui, m_separator);
        m_separator = PalRect{};
    } else {
        // A second pane shown for the first time (at a start, say) had no lines to scroll to
        // the current verse before: it goes there now, as the first pane did.
        const bool appearing = m_separator.height == 0;
        m_pane2.SetBounds(m_hWnd, &layout.pane2);
        if (appearing) {
            // Its new width lays its lines out again from the top: taken now, before the scroll.
            m_pane2.Update();
            m_pane2.ScrollToAnchor(m_host->GetCurrentVerse());
        }
        StackControl(m_hWnd, kPane2ScrollBarID, true);
        FrmShowObject(m_hWnd, kPane2ViewID);
        FrmShowObject(m_hWnd, kPane2ScrollBarID);
        m_pane2.ButtonBar().Show(m_hWnd);
        m_separator = layout.separator;
    }

    HidePopup();
    m_popup.SetPlacementBounds(&layout.popupArea);
}
