// The Pocket PC explorer form: its menu, the group popup's picks as events of the form, the
// shell's OK as Close, and the form the application makes on its load event.
#include "study/modules/ExplorerForm.h"

#include "PAL/ApplicationLib/ControlShims.h"
#include "PAL/ApplicationLib/SelectEvents.h"
#include "PAL/gadgets/MenuBar.h"
#include "host/win/Menus.h"

namespace {

constexpr u16 kExplorerMenuBarID = 3000;

}  // namespace

CExplorerFormPpc::CExplorerFormPpc(CStudyHost& host)
    : CExplorerForm(host), m_menuBar(this, kExplorerMenuBarID)
{
}

BOOL CExplorerFormPpc::OnInitDialog()
{
    if (!CExplorerForm::OnInitDialog())
        return FALSE;
    m_menuBar.CreateOnOwner();
    CMenu* bar = m_menuBar.InsertMenuBar(kExplorerMenuID);
    CMenu* explorer = bar ? bar->GetSubMenu(0) : nullptr;
    CMenu options;
    if (explorer && options.LoadMenu(kExplorerOptionsMenuID)) {
        // The template's placeholder row goes; the Options popup moves over, so that the
        // loaded menu no longer owns it.
        explorer->DeleteMenu(0, MF_BYPOSITION);
        if (CMenu* popup = options.GetSubMenu(0)) {
            HMENU moved = popup->GetSafeHmenu();
            ::RemoveMenu(options.GetSafeHmenu(), 0, MF_BYPOSITION);
            explorer->AppendMenu(MF_POPUP, static_cast<UINT_PTR>(moved.id()), u"Options");
        }
    }
    return FALSE;
}

LRESULT CExplorerFormPpc::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND && LOWORD(wParam) == kExplorerGroupsID && HIWORD(wParam) == CBN_SELCHANGE) {
        HWND combo = GetDlgItem(kExplorerGroupsID);
        PalEvent pick = MakePopSelectEvent(kExplorerGroupsID, combo, kExplorerGroupListID,
                                           static_cast<i16>(SendMessageW(combo, CB_GETCURSEL, 0, 0)));
        DispatchEvent(&pick);
        return 0;
    }
    return CExplorerForm::WindowProc(message, wParam, lParam);
}

void CExplorerFormPpc::OnOK()
{
    if (HWND close = GetDlgItem(kExplorerCloseID))
        CtlHitControl(close);
}

bool CreateExplorerForm(CStudyHost& host)
{
    auto* form = new CExplorerFormPpc(host);
    form->SetAutoDelete(1);
    if (form->Create() == 1)
        return true;
    delete form;
    return false;
}
