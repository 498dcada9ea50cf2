#include "setup/pages/SelectStoragePage.h"

#include <algorithm>
#include <vector>

#include "setup/app/FitwellSheed.h"
#include "setup/app/PageControls.h"
#include "setup/app/SetupIds.h"
#include "setup/device/CopyFailure.h"
#include "setup/device/DeviceConnection.h"

CSelectStoragePage::CSelectStoragePage() : CSetupPage(IDD_STORAGE) {}

BOOL CSelectStoragePage::OnInitDialog()
{
    BOOL result = CSetupPage::OnInitDialog();
    HWND combo = GetDlgItem(IDC_STORAGE_COMBO);
    ::SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    std::vector<std::u16string> storages;
    EnumDeviceStorages(&storages);
    for (std::u16string& storage : storages)
        if (!storage.empty() && storage[0] == u'\\')
            storage.erase(0, 1);
    if (storages.empty())
        return result;
    // The list shows the storages by name; the one the device names first stays chosen
    // ("My Documents" when it is there).
    const std::u16string chosen = storages.front();
    std::sort(storages.begin(), storages.end());
    for (const std::u16string& storage : storages) {
        LRESULT at = ::SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(storage.c_str()));
        if (storage == chosen)
            ::SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
    }
    return result;
}

std::u16string CSelectStoragePage::StorageName() const
{
    HWND combo = GetDlgItem(IDC_STORAGE_COMBO);
    int length = ::GetWindowTextLengthW(combo);
    std::u16string name(static_cast<std::size_t>(length) + 1, u'\0');
    ::GetWindowTextW(combo, name.data(), length + 1);
    name.resize(static_cast<std::size_t>(length));
    return name;
}

void CSelectStoragePage::UpdateButtons()
{
    // Without a storage there is nowhere the reader would look: Next stays off.
    SheetOf(*this)->SetWizardButtons(StorageName().empty() ? PSWIZB_BACK : PSWIZB_BACK | PSWIZB_NEXT);
}

BOOL CSelectStoragePage::OnSetActive()
{
    CFitwellSheed* sheet = SheetOf(*this);
    sheet->SetTitle(kTitleStorage);
    UpdateButtons();
    SetItemText(*sheet, IDCANCEL, u"Exit");
    if (StorageName().empty()) {
        // Said once the page is up, so that the box stands over the page it explains.
        PostMessage(WM_NO_STORAGE);
    } else
        sheet->AcceptDefault();
    return CPropertyPage::OnSetActive();
}

BOOL CSelectStoragePage::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_NO_STORAGE) {
        ::MessageBoxW(m_hWnd, NoStorageText().c_str(), u"Setup Information", MB_OK | MB_ICONASTERISK);
        SheetOf(*this)->Fail();
        *result = 0;
        return TRUE;
    }
    if (message == WM_COMMAND && LOWORD(wParam) == IDC_STORAGE_COMBO && HIWORD(wParam) == CBN_SELCHANGE)
        UpdateButtons();
    return CSetupPage::OnWndMsg(message, wParam, lParam, result);
}
