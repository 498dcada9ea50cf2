// The reading-mode notice: its layout over the display and the check box read at closing.
#include "reader/mainform/ReadingNoticeForm.h"

#include "PAL/ApplicationLib/ControlShims.h"
#include "PAL/ApplicationLib/FormFunctions.h"
#include "PAL/drawing/DrawingPrimitives.h"
#include "PAL/gadgets/MenuBar.h"
#include "content/userdata/ReaderPrefs.h"

void CReadingNoticeForm::RunOnce(CReadingNoticeForm& form, ReaderPrefs& prefs)
{
    if (prefs.readingNoticeDone != 0)
        return;
    form.RunModal();
    if (form.DoNotShowAgain())
        prefs.readingNoticeDone = 1;
}

void CReadingNoticeForm::OnUpdate()
{
    i16 w = 0, h = 0;
    WinGetDisplayExtent(&w, &h);
    const PalRect whole{0, 0, w, h};
    WinSetBounds(m_hWnd, &whole);
    // The rows stand above the menu bar, which covers the form's bottom.
    h = BottomAboveMenuBar(m_hWnd, h);
    auto place = [&](u16 id, PalRect rect) {
        const u16 index = FrmGetObjectIndex(m_hWnd, id);
        FrmSetObjectBounds(m_hWnd, index, &rect);
        FrmShowObject(m_hWnd, index);
    };
    place(kReadingNoticeText, PalRect{6, 20, static_cast<i16>(w - 12), static_cast<i16>(h - 100)});
    // As wide as the text above it: narrower, its label is cut.
    place(kReadingNoticeCheckBox, PalRect{6, static_cast<i16>(h - 55), static_cast<i16>(w - 12), 16});
    // OK keeps its size, centred, its bottom 10 pixels above the form's.
    PalRect ok{};
    const u16 okIndex = FrmGetObjectIndex(m_hWnd, kReadingNoticeOK);
    FrmGetObjectBounds(m_hWnd, okIndex, &ok);
    place(kReadingNoticeOK, PalRect{static_cast<i16>((w - ok.width) / 2), static_cast<i16>(h - ok.height - 10), ok.width,
                                    ok.height});
    CPALForm::OnUpdate();
    // The form is already shown when it is laid out (and again when the input panel moves
    // it): the rows moved without a repaint would show what lay there before.
    FrmInvalidateObjects(m_hWnd);
}

void CReadingNoticeForm::OnClose()
{
    if (HWND box = FrmGetObjectPtr(m_hWnd, FrmGetObjectIndex(m_hWnd, kReadingNoticeCheckBox)))
        m_doNotShowAgain = CtlGetValue(box) != 0 ? 1 : 0;
}

BOOL CReadingNoticeFormPpc::OnInitDialog()
{
    if (!CReadingNoticeForm::OnInitDialog())
        return FALSE;
    m_menuBar.CreateOnOwner();
    return TRUE;
}
