// The Pocket PC explorer form: its menu, the group popup's picks as events of the form, the
// shell's OK as Close, and the form the application makes on its load event.
#include "study/modules/ExplorerForm.h"

#include <cstring>

#include "PAL/gadgets/MenuBar.h"
#include "PAL/system/ControlShims.h"
#include "host/win/Menus.h"

namespace {

constexpr u16 kExplorerMenuBarID = 3000;

// What a pick in the group popup reaches the form as.
PalEvent GroupPickEvent(i16 selection)
{
    PalEvent event;
    event.eType = popSelectEvent;
    const u16 control = kExplorerGroupsID, list = kExplorerGroupListID;
    const i16 prior = -1;
    std::memcpy(event.data.raw, &control, 2);
    std::memcpy(event.data.raw + 2, &list, 2);
    std::memcpy(event.data.raw + 4, &selection, 2);
    std::memcpy(event.data.raw + 6, &prior, 2);
    return event;
}

}  // namespace

CExplorerFormPpc::CExplorerFormPpc(CStudyHost& host)
    : CExplorerForm(host), m_menuBar(new CMenuBar(this, kExplorerMenuBarID))
{
}

CExplorerFormPpc::~CExplorerFormPpc() { delete m_menuBar; }

BOOL CExplorerFormPpc::OnInitDialog()
{
    if (!CExplorerForm::OnInitDialog())
        return FALSE;
    m_menuBar->Create(this, kMenuBarStyle, kMenuBarWindowID);
    CMenu* bar = m_menuBar->InsertMenuBar(kExplorerMenuID);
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
        PalEvent pick = GroupPickEvent(static_cast<i16>(SendMessageW(combo, CB_GETCURSEL, 0, 0)));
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
