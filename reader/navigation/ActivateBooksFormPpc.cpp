// The Pocket PC Activate Books form: its bars, minimising as the way out of the program, the
// shell's OK as Done, and the run the database chooser asks for.
#include "reader/navigation/ActivateBooksForm.h"

#include "PAL/ApplicationLib/ControlShims.h"
#include "PAL/ApplicationLib/PALApplication.h"
#include "PAL/gadgets/MenuBar.h"
#include "host/classlib/DataExchange.h"
#include "host/win/controls/CommandBar.h"

CActivateBooksFormPpc::CActivateBooksFormPpc(CActivateBooksHost& reader)
    : CActivateBooksForm(reader), m_menuBar(this, kBooksMenuBarID) {}

void CActivateBooksFormPpc::DoDataExchange(CDataExchange* dx) { DDX_Control(dx, kFormTitleControlID, m_title); }

BOOL CActivateBooksFormPpc::OnInitDialog()
{
    if (!CActivateBooksForm::OnInitDialog())
        return FALSE;
    m_menuBar.CreateOnOwner();
    if (HWND bar = GetDlgItem(kBooksListBarID))
        SetWindowPos(bar, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    if (HWND done = GetDlgItem(kBooksDoneID))
        ::SetFocus(done);
    return FALSE;
}

LRESULT CActivateBooksFormPpc::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SIZE && wParam == SIZE_MINIMIZED)
        PostAppStop();
    return CActivateBooksForm::WindowProc(message, wParam, lParam);
}

void CActivateBooksFormPpc::OnOK()
{
    if (HWND done = GetDlgItem(kBooksDoneID))
        CtlHitControl(done);
}

void RunActivateBooksForm(CActivateBooksHost& reader, u32 kind)
{
    CActivateBooksFormPpc form(reader);
    form.SetKind(kind);
    form.RunModal();
}
