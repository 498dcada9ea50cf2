// The shared parts of the bookmark and category forms.
#include "reader/annotations/AnnotationForm.h"

#include <cstring>

#include "PAL/ApplicationLib/Alerts.h"
#include "PAL/ApplicationLib/ControlShims.h"
#include "PAL/ApplicationLib/FormFunctions.h"
#include "PAL/drawing/DrawingPrimitives.h"
#include "PAL/forms/InputPanelWatcher.h"
#include "PAL/gadgets/MenuBar.h"
#include "PAL/system/NarrowText.h"
#include "content/databases/BookInfoTables.h"
#include "host/classlib/DataExchange.h"
#include "host/win/WinUser.h"
#include "host/win/controls/CommandBar.h"
#include "reader/annotations/AnnotationHost.h"

CAnnotationForm::CAnnotationForm(CAnnotationHost& host, u16 formID)
    : CPALForm(formID), m_host(&host), m_inputPanel(host.InputPanelWatcher(), this)
{
    m_references = m_host->GetReferencesDatabase();
}

void CAnnotationForm::LayoutFrame(i16* w, i16* h)
{
    WinGetDisplayExtent(w, h);
    const PalRect form{0, 0, *w, *h};
    WinSetBounds(m_hWnd, &form);
    // What is laid out from the bottom stands above the menu bar, which covers the extent's last rows.
    *h = BottomAboveMenuBar(m_hWnd, *h);
    if (GetDlgItem(kFormTitleControlID)) {
        PlaceControl(kFormTitleControlID, 0, 0, *w, 15);
        FrmShowObject(m_hWnd, kFormTitleControlID);
    }
}

void CAnnotationForm::FitControlsToInputPanel() { FitFormToInputPanel(m_hWnd); }

void CAnnotationForm::PlaceControl(u16 id, i16 x, i16 y, i16 w, i16 h)
{
    const PalRect bounds{x, y, w, h};
    FrmSetObjectBounds(m_hWnd, id, &bounds);
}

i16 CAnnotationForm::DropDownHeight(u16 id)
{
    constexpr LRESULT kMaxRows = 10;
    constexpr int kRowHeight = 16;  // the list rows of the system font
    HWND combo = Control(id);
    RECT bounds{};
    if (!combo || !::GetWindowRect(combo, &bounds))
        return 20;
    const LRESULT count = ::SendMessageW(combo, CB_GETCOUNT, 0, 0);
    const int rows = static_cast<int>(count < 1 ? 1 : count < kMaxRows ? count : kMaxRows);
    return static_cast<i16>(kRowHeight * rows + (bounds.bottom - bounds.top) + 4 * GetSystemMetrics(SM_CYEDGE));
}

void CAnnotationForm::PlaceButtonRow(std::initializer_list<u16> ids, i16 height)
{
    for (u16 id : ids) {
        PalRect bounds{};
        FrmGetObjectBounds(m_hWnd, id, &bounds);
        bounds.y = static_cast<i16>(height - 25);
        FrmSetObjectBounds(m_hWnd, id, &bounds);
    }
}

void CAnnotationForm::ShowControls(std::initializer_list<u16> ids)
{
    for (u16 id : ids)
        FrmShowObject(m_hWnd, id);
}

void CAnnotationForm::LayoutListAndButtons(u16 listID, i16 top, std::initializer_list<u16> buttons)
{
    i16 w = 0, h = 0;
    LayoutFrame(&w, &h);
    PlaceControl(listID, 1, top, static_cast<i16>(w - 2), static_cast<i16>(h - top - 29));
    PlaceButtonRow(buttons, h);
    ShowControls({listID});
    ShowControls(buttons);
    // Laid out while it shows: the moved controls are drawn again where they now stand.
    FrmInvalidateObjects(m_hWnd);
}

void CAnnotationForm::PressControl(u16 id)
{
    if (HWND control = GetDlgItem(id))
        CtlHitControl(control);
}

void CAnnotationForm::PostDrawUpdate() { FrmUpdateForm(m_nFormID, frmDrawUpdateCode); }

CAnnotationFormPpc::CAnnotationFormPpc(CPALForm* form, u16 barID, u16 menuID)
    : m_form(form), m_menuBar(new CMenuBar(form, barID)), m_menuID(menuID)
{
}

CAnnotationFormPpc::~CAnnotationFormPpc() { delete m_menuBar; }

void CAnnotationFormPpc::Create()
{
    m_menuBar->Create(m_form, kMenuBarStyle, kMenuBarWindowID);
    // The menu opens from its button on the bar.
    if (m_menuID) {
        CMenu* menu = m_menuBar->InsertMenuBar(m_menuID);
        m_form->SetMenuHandle(menu ? menu->GetSafeHmenu() : HMENU());
    }
}

void CAnnotationFormPpc::BindTitle(CDataExchange* dx)
{
    if (m_form->GetDlgItem(kFormTitleControlID))
        DDX_Control(dx, kFormTitleControlID, m_title);
}

bool CAnnotationFormPpc::TakeSelectionChange(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_COMMAND || HIWORD(wParam) != CBN_SELCHANGE)
        return false;
    const u16 id = LOWORD(wParam);
    HWND control(static_cast<std::uint32_t>(lParam));
    PalEvent event;
    if (m_listID && id == m_listID)
        event = MakeListSelectEvent(id, control, static_cast<i16>(SendMessageW(control, LB_GETCURSEL, 0, 0)));
    else if (m_comboID && id == m_comboID)
        event = MakePopSelectEvent(m_comboEventID, control, id, ComboSelection(control));
    else
        return false;
    m_form->DispatchEvent(&event);
    return true;
}

namespace {

void FillRows(HWND control, const EntryList& entries, i16 selected, UINT reset, UINT add, UINT select)
{
    if (!control)
        return;
    SendMessageW(control, reset, 0, 0);
    for (u16 row = 0; row < entries.Count(); ++row) {
        std::u16string text = WidenText(entries[row].text.c_str());
        SendMessageW(control, add, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    SendMessageW(control, select, static_cast<WPARAM>(selected), 0);
}

}  // namespace

void FillListBox(HWND list, const EntryList& entries, i16 selected)
{
    FillRows(list, entries, selected, LB_RESETCONTENT, LB_ADDSTRING, LB_SETCURSEL);
}

void FillComboBox(HWND combo, const EntryList& entries, i16 selected)
{
    FillRows(combo, entries, selected, CB_RESETCONTENT, CB_ADDSTRING, CB_SETCURSEL);
}

i16 ComboSelection(HWND combo)
{
    return combo ? static_cast<i16>(SendMessageW(combo, CB_GETCURSEL, 0, 0)) : -1;
}

std::string FieldText(HWND field)
{
    std::u16string text(static_cast<size_t>(GetWindowTextLengthW(field)) + 1, u'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(field, text.data(), static_cast<int>(text.size()))));
    return NarrowText(text);
}

i16 ClampedRow(i16 row, u16 count)
{
    if (count == 0)
        return -1;
    if (row < 0)
        return 0;
    return row >= count ? static_cast<i16>(count - 1) : row;
}

const char* BibleShortName(const BookInfoTables* catalogue, u32 type)
{
    static char name[sizeof BibleBookInfo{}.shortName + 1];
    name[0] = 0;
    const BibleBookInfo* info = catalogue ? catalogue->FindBibleInfo(type, 0) : nullptr;
    if (info) {
        std::memcpy(name, info->shortName, sizeof info->shortName);
        name[sizeof info->shortName] = 0;
    }
    return name;
}

u16 CAnnotationForm::BibleAlert(u16 alertID, u32 bibleType, bool secondToo)
{
    const char* name = BibleShortName(m_host->GetCatalogue(), bibleType);
    return FrmCustomAlert(alertID, name, secondToo ? name : nullptr, nullptr);
}
