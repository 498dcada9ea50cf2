#include "reader/about/AboutBox.h"

#include <iterator>

#include "PAL/ApplicationLib/ControlShims.h"
#include "PAL/ApplicationLib/FieldShims.h"
#include "PAL/ApplicationLib/FormFunctions.h"
#include "PAL/drawing/DrawingPrimitives.h"
#include "content/sources/SourceHost.h"
#include "PAL/forms/LayoutForm.h"

const char* AboutProductLine(u32 mode)
{
    switch (mode) {
    case kProductConcordance: return "Sendrel 5.00";
    case kProductExplorer: return "Travene 1.40";
    default: return "Lumera 7.23";
    }
}

void CAboutBox::OnOpen()
{
    FrmCopyLabel(m_hWnd, kAboutProductLine, AboutProductLine(m_mode));
    CPALForm::OnOpen();
}

// Every control keeps its size and is centred; the product line and the picture stand at the
// top, the lines about the program and OK at their distances from the foot. The foot is the top
// of the menu bar, or of the raised input panel, so that OK is never under either.
void CAboutBox::OnUpdate()
{
    const PalRect whole = FitFormToDisplay(m_hWnd);
    const i16 w = whole.width;
    const i16 h = BottomAboveMenuBar(m_hWnd, whole.height);
    auto centre = [&](u16 id, i16 top) {
        PalRect bounds{};
        FrmGetObjectBounds(m_hWnd, id, &bounds);
        bounds.x = static_cast<i16>((w - bounds.width) / 2);
        bounds.y = top;
        FrmSetObjectBounds(m_hWnd, id, &bounds);
    };
    centre(kAboutProductLine, 15);
    centre(kAboutPicture, 35);
    for (std::size_t i = 0; i < std::size(kAboutMakerLines); ++i)
        centre(kAboutMakerLines[i], static_cast<i16>(h - kAboutMakerLineRise[i]));
    const PalRect ok{static_cast<i16>((w - 46) / 2), static_cast<i16>(h - 30), 46, 20};
    FrmSetObjectBounds(m_hWnd, kAboutBoxOK, &ok);
    CPALForm::OnUpdate();
    // The box is already shown when it is laid out again: what moved is drawn anew in its place.
    FrmInvalidateObjects(m_hWnd);
}

BOOL CAboutBoxPpc::OnInitDialog()
{
    if (!CAboutBox::OnInitDialog())
        return FALSE;
    m_menuBar.CreateOnOwner();
    return TRUE;
}

void ShowAboutBox(u32 mode, CInputPanelWatcher* watcher)
{
    CAboutBoxPpc form(mode, watcher);
    form.RunModal();
}
