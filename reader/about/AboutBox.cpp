#include "reader/about/AboutBox.h"

#include "PAL/ApplicationLib/ControlShims.h"
#include "PAL/ApplicationLib/FieldShims.h"
#include "PAL/ApplicationLib/FormFunctions.h"
#include "PAL/drawing/DrawingPrimitives.h"
#include "content/sources/SourceHost.h"
#include "reader/prefs/PrefsFormPpc.h"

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

// Every control keeps its size and is centred; the lines about the program stand above OK, the
// first on top, each as high as its label (a line that wraps takes two). Where they would reach
// up to the picture (above the input panel) the picture gives way to them.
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
    const PalRect ok{static_cast<i16>((w - 46) / 2), static_cast<i16>(h - 30), 46, 20};
    i16 bottom = static_cast<i16>(ok.y - 6);
    for (u16 id : kAboutMakerLines) {
        PalRect bounds{};
        FrmGetObjectBounds(m_hWnd, id, &bounds);
        bottom = static_cast<i16>(bottom - bounds.height);
        centre(id, bottom);
        bottom = static_cast<i16>(bottom - 4);
    }
    FrmSetObjectBounds(m_hWnd, kAboutBoxOK, &ok);
    PalRect picture{};
    FrmGetObjectBounds(m_hWnd, kAboutPicture, &picture);
    if (bottom < picture.y + picture.height)
        FrmHideObject(m_hWnd, kAboutPicture);
    else
        FrmShowObject(m_hWnd, kAboutPicture);
    CPALForm::OnUpdate();
    // The box is already shown when it is laid out again: what moved is drawn anew in its place.
    FrmInvalidateObjects(m_hWnd);
}

BOOL CAboutBoxPpc::OnInitDialog()
{
    if (!CAboutBox::OnInitDialog())
        return FALSE;
    m_menuBar.Create(this, kMenuBarStyle, kMenuBarWindowID);
    return TRUE;
}

void ShowAboutBox(u32 mode, CInputPanelWatcher* watcher)
{
    CAboutBoxPpc form(mode, watcher);
    form.RunModal();
}
