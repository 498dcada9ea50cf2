/*
 * Shows the catalogue in two check-box lists and turns their ticks into lists.xml and into the
 * choice of the next page. Each activation empties the lists and fills them again; an item carries
 * the catalogue index of its record, by which ticks, descriptions and saved ids are traced back,
 * so the indexes hold only while the catalogue is unchanged. Activation also posts
 * WM_NOTHING_FOUND, whose handler reports an empty result or, where defaults are accepted, goes on
 * without the person. Leaving by Next or Back saves the ticks.
 */
#include "setup/catalogue/SelectFilePage.h"

#include <cstdio>
#include <deque>

#include "host/browser/WebBrowser.h"
#include "host/res/Resources.h"
#include "host/sys/DeviceFolder.h"
#include "host/win/CommonControls.h"
#include "setup/app/FitwellSheed.h"
#include "setup/app/PageControls.h"
#include "setup/app/SetupIds.h"
#include "setup/catalogue/CustomControlSite.h"
#include "setup/catalogue/CustomOccManager.h"
#include "setup/catalogue/DesktopFile.h"
#include "setup/catalogue/ListOrder.h"
#include "setup/catalogue/ExternalDispatch.h"
#include "setup/catalogue/ListsXml.h"

namespace {

// A list view keeps the tick as a state image number in bits 12 to 15 of the item's state: image 1
// (0x1000) is the empty box, image 2 (0x2000) the ticked one.
constexpr UINT kChecked = INDEXTOSTATEIMAGEMASK(2);
constexpr UINT kUnchecked = INDEXTOSTATEIMAGEMASK(1);

// RememberedId of the record's source path, cut from its folder where that lies in the
// installer's folder, so that the whole path is not made for each of thousands of modules:
// the record's own file where it lies at the folder's top, else made in `made`.
const std::string& RememberedIdOf(const SetupComponent& record, const std::string& installerFolder, std::string& made)
{
    // With the installer's folder /a/inst, cut is 8: the source folder /a/inst/ gives the file
    // alone, and /a/inst/sub/ gives sub/ and the file. /a/install/ begins with the same text but
    // has no slash at index 7, so it goes through RememberedId. The size is tested first, so that
    // this index exists.
    const std::string& from = record.sourceFolder;
    const std::size_t cut = installerFolder.size() + 1;
    if (from.size() >= cut && from.starts_with(installerFolder) && from[installerFolder.size()] == '/') {
        if (from.size() == cut)
            return record.file;
        made.assign(from, cut).append(record.file);
        return made;
    }
    made = RememberedId(record.SourcePath(), installerFolder);
    return made;
}

bool IsChecked(HWND list, int item)
{
    return (static_cast<UINT>(::SendMessageW(list, LVM_GETITEMSTATE, static_cast<WPARAM>(item), LVIS_STATEIMAGEMASK)) &
            LVIS_STATEIMAGEMASK) == kChecked;
}

void SetChecked(HWND list, int item, bool checked)
{
    LVITEMW state;
    // The mask confines the change to the tick, so the item stays selected while OnListClick walks
    // the selection.
    state.stateMask = LVIS_STATEIMAGEMASK;
    state.state = checked ? kChecked : kUnchecked;
    ::SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&state));
}

bool IsSelected(HWND list, int item)
{
    return (::SendMessageW(list, LVM_GETITEMSTATE, static_cast<WPARAM>(item), LVIS_SELECTED) & LVIS_SELECTED) != 0;
}

int ItemCount(HWND list) { return static_cast<int>(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0)); }

bool AnyChecked(HWND list)
{
    for (int i = 0, count = ItemCount(list); i < count; ++i)
        if (IsChecked(list, i))
            return true;
    return false;
}

int ItemData(HWND list, int item)
{
    LVITEMW read;
    read.mask = LVIF_PARAM;
    read.iItem = item;
    ::SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&read));
    return static_cast<int>(read.lParam);
}

// An item's catalogue index and its tick, asked in one message.
struct ListRow {
    std::size_t record;
    bool checked;
};

ListRow RowOf(HWND list, int item)
{
    LVITEMW read;
    read.mask = LVIF_PARAM | LVIF_STATE;
    read.stateMask = LVIS_STATEIMAGEMASK;
    read.iItem = item;
    ::SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&read));
    return ListRow{static_cast<std::size_t>(read.lParam), (read.state & LVIS_STATEIMAGEMASK) == kChecked};
}

std::u16string WindowText(HWND hwnd)
{
    // The extra character is room for the terminating null, and the count returned trims the text
    // again: 4 characters are read into 5 and cut back to 4.
    std::u16string text(static_cast<std::size_t>(::GetWindowTextLengthW(hwnd)) + 1, u'\0');
    text.resize(static_cast<std::size_t>(::GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

}  // namespace

CSelectFilePage::CSelectFilePage() : CSetupPage(IDD_SELECT) {}

BOOL CSelectFilePage::OnInitDialog()
{
    BOOL result = CSetupPage::OnInitDialog();
    for (int id : {IDC_APPS_LIST, IDC_DATABASES_LIST}) {
        HWND list = GetDlgItem(id);
        ::SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_CHECKBOXES, LVS_EX_CHECKBOXES);
        LVCOLUMNW column;
        column.mask = LVCF_WIDTH | LVCF_TEXT;
        column.cx = 300;
        char16_t empty[] = u"";
        column.pszText = empty;
        ::SendMessageW(list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
    }
    m_browser.SubclassDlgItem(IDC_DESCRIPTION, this);
    // Description pages are files of the installer's folder, named relative to it.
    host::browser::BrowserSetLocalFolder(m_browser, SheetOf(*this)->Options().installerFolder);
    m_browser.Navigate(u"about:blank");
    // Read before the first activation, which may overwrite these controls with the sentence for
    // an empty list; OnSetActive puts the texts back when a list has items.
    m_appsText = WindowText(GetDlgItem(IDC_APPS_TEXT));
    m_databasesText = WindowText(GetDlgItem(IDC_DATABASES_TEXT));
    return result;
}

void CSelectFilePage::FillList(int listId, int listNumber, int kind, const RememberedStates* states, bool* found)
{
    CFitwellSheed* sheet = SheetOf(*this);
    HWND list = GetDlgItem(listId);
    // Thousands of modules lay the list out once, not once an item.
    ::SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    int count = ItemCount(list);
    std::string id;
    std::u16string name;  // each item's, widened in place: the list keeps its own copy
    for (std::size_t i : ListOrder(sheet->m_catalogue, kind)) {
        const SetupComponent& record = sheet->m_catalogue[i];
        name.clear();
        host::sys::AppendFromUtf8(name, record.name);
        const bool checked =
            !states || states->Checked(listNumber, RememberedIdOf(record, sheet->Options().installerFolder, id),
                                       record.file);
        LVITEMW item;
        item.mask = LVIF_TEXT | LVIF_PARAM | LVIF_STATE;
        item.iItem = count++;
        item.pszText = name.data();
        // The record's place in the catalogue, not its row: the list shows the records of one kind
        // in ListOrder's sequence, so the two numbers can differ.
        item.lParam = static_cast<LPARAM>(i);
        item.stateMask = LVIS_STATEIMAGEMASK;
        item.state = checked ? kChecked : kUnchecked;
        ::SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
        *found = true;
    }
    ::SendMessageW(list, WM_SETREDRAW, TRUE, 0);
}

BOOL CSelectFilePage::OnSetActive()
{
    CFitwellSheed* sheet = SheetOf(*this);
    sheet->SetTitle(kTitleSelect);
    sheet->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    SetItemText(*sheet, IDCANCEL, u"Exit");
    // FillList only appends, so the items of an earlier visit must go first; they would show
    // twice, with indexes into a catalogue that a rescan may have rebuilt.
    for (int id : {IDC_APPS_LIST, IDC_DATABASES_LIST})
        ::SendMessageW(GetDlgItem(id), LVM_DELETEALLITEMS, 0, 0);
    // The remembered ticks of both lists, read once.
    const std::string listsPath = sheet->Options().installerFolder + "/lists.xml";
    RememberedStates states;
    // Without the file FillList gets a null and ticks everything; with it, the remembered states
    // decide.
    const bool haveRemembered = DesktopFileExists(listsPath);
    if (haveRemembered)
        states.Load(listsPath);
    FillList(IDC_DATABASES_LIST, kDatabasesListNumber, kKindDatabase, haveRemembered ? &states : nullptr, &m_dbsFound);
    FillList(IDC_APPS_LIST, kApplicationsListNumber, kKindApplication, haveRemembered ? &states : nullptr,
             &m_appsFound);
    // An empty list says why it is empty.
    SetItemText(*this, IDC_APPS_TEXT,
                ItemCount(GetDlgItem(IDC_APPS_LIST)) == 0 ? u"Setup has found no applications in this folder."
                                                          : m_appsText.c_str());
    SetItemText(*this, IDC_DATABASES_TEXT,
                ItemCount(GetDlgItem(IDC_DATABASES_LIST)) == 0 ? u"Setup has found no databases in this folder."
                                                               : m_databasesText.c_str());
    // Posted, so that activation returns before a message box opens or the wizard is moved on.
    PostMessage(WM_NOTHING_FOUND);
    return CPropertyPage::OnSetActive();
}

std::vector<int> CSelectFilePage::TickedItems(int listId) const
{
    std::vector<int> ticked;
    HWND list = GetDlgItem(listId);
    for (int i = 0, count = ItemCount(list); i < count; ++i)
        if (const ListRow row = RowOf(list, i); row.checked)
            ticked.push_back(static_cast<int>(row.record));
    return ticked;
}

void CSelectFilePage::SaveLists() const
{
    CFitwellSheed* sheet = SheetOf(*this);
    const std::string& folder = sheet->Options().installerFolder;
    std::vector<TickList> lists;
    // The ids written as views: a record's own file where it is its id, else the id made for
    // it, kept here while the lists are written.
    std::deque<std::string> made;
    for (auto [listId, number] : {std::pair{IDC_DATABASES_LIST, kDatabasesListNumber},
                                  std::pair{IDC_APPS_LIST, kApplicationsListNumber}}) {
        TickList& saved = lists.emplace_back(TickList{number, {}});
        HWND list = GetDlgItem(listId);
        const int count = ItemCount(list);
        saved.items.reserve(static_cast<std::size_t>(count));
        std::string id;
        for (int i = 0; i < count; ++i) {
            const ListRow row = RowOf(list, i);
            const std::string& remembered = RememberedIdOf(sheet->m_catalogue[row.record], folder, id);
            // RememberedIdOf returns either the record's own file or `id`, told apart by address.
            // A built id moves into the deque, which leaves its earlier strings in place as it
            // grows; in a vector, short strings would move and their views would dangle. The other
            // views point into the catalogue, which must not change until the lists are written.
            // The emptied `id` is assigned anew before it is read again.
            const std::string_view kept = &remembered == &id ? made.emplace_back(std::move(id)) : remembered;
            saved.items.emplace_back(kept, row.checked);
        }
    }
    SaveListsXml(folder + "/lists.xml", lists);
}

// A result of -1 keeps the wizard on this page, and a dialog id sends it to that page. A ticked
// database leads to the page that follows; applications alone, or nothing ticked and OK pressed,
// lead straight to IDD_FINISH. The ticks are saved in each of these cases, but not when the
// question is declined.
LRESULT CSelectFilePage::OnWizardNext()
{
    bool anyDatabase = AnyChecked(GetDlgItem(IDC_DATABASES_LIST));
    if (!anyDatabase && !AnyChecked(GetDlgItem(IDC_APPS_LIST)) &&
        ::MessageBoxW(m_hWnd, u"Nothing is ticked, so setup will install nothing. Go on to the end?",
                      u"Setup Information", MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return -1;
    SaveLists();
    return anyDatabase ? CPropertyPage::OnWizardNext() : static_cast<LRESULT>(IDD_FINISH);
}

LRESULT CSelectFilePage::OnWizardBack()
{
    // The scan page reads this when it is activated: it then keeps the catalogue and offers Rescan
    // and Next instead of scanning at once.
    SheetOf(*this)->scanned = 1;
    SaveLists();
    return CPropertyPage::OnWizardBack();
}

void CSelectFilePage::OnListClick(int listId, POINT point)
{
    HWND list = GetDlgItem(listId);
    LVHITTESTINFO hit;
    hit.pt = point;
    int item = static_cast<int>(::SendMessageW(list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    if (item >= 0 && (hit.flags & LVHT_ONITEMSTATEICON)) {
        // A click on the box of an unselected item leaves the selected ones alone, and the
        // description as it is.
        if (!IsSelected(list, item))
            return;
        // The list turns the clicked box over itself; the other selected items follow it.
        bool follow = !IsChecked(list, item);
        // This counts on the click being reported before the clicked box turns: if that box is
        // empty now, follow is true and the other selected items are ticked. The clicked item is
        // skipped, or it would be turned twice.
        for (int i = 0; i < ItemCount(list); ++i)
            if (i != item && IsSelected(list, i))
                SetChecked(list, i, follow);
    }
    // LVHT_ONITEM covers the icon, the label and the box, so a click on a selected item's box
    // shows its description too; a click beside the items blanks the browser.
    if (item >= 0 && (hit.flags & LVHT_ONITEM))
        ShowDescription(ItemData(list, item));
    else
        m_browser.Navigate(u"about:blank");
}

void CSelectFilePage::ShowDescription(int catalogueIndex)
{
    const SetupComponent& record = SheetOf(*this)->m_catalogue[static_cast<std::size_t>(catalogueIndex)];
    if (!record.url.empty())
        m_browser.Navigate(host::sys::FromUtf8(record.url));
    else
        LoadHtmlIntoBrowser(m_browser, IDR_DEFAULT_DESCRIPTION);
}

LRESULT CSelectFilePage::OnCustomControlSite(WPARAM wParam, LPARAM lParam)
{
    auto* request = reinterpret_cast<CustomSiteRequest*>(lParam);
    if (wParam != 1 || !request || !request->container)
        return 0;
    // The new site is handed over through the request, and the page keeps no pointer to it. Where
    // 0 is returned, the request is left as it came.
    request->site = new CCustomControlSite(request->container, &ProgramExternalDispatch());
    return 1;
}

void CSelectFilePage::OnNothingFound()
{
    CFitwellSheed* sheet = SheetOf(*this);
    // With nothing found there is no page worth going to, so both buttons are hidden, the reasons
    // are shown and the run fails. With something found and no defaults to accept, nothing happens
    // here and the person chooses.
    if (!m_appsFound && !m_dbsFound) {
        ShowItem(*sheet, ID_WIZBACK, false);
        ShowItem(*sheet, ID_WIZNEXT, false);
        char16_t text[512] = {};
        LoadStringW(HINSTANCE(), IDS_NOTHING_FOUND, text, 512);
        // The general advice, then what this folder showed: which of the causes it was.
        std::u16string message = text;
        if (std::u16string detail = ScanReportText(sheet->m_scanReport); !detail.empty())
            message += u"\n\n" + detail;
        ::MessageBoxW(m_hWnd, message.c_str(), u"Setup Information", MB_OK | MB_ICONASTERISK);
        sheet->Fail();
    } else if (sheet->Options().acceptDefaults) {
        GoOnUnattended();
    }
}

void CSelectFilePage::GoOnUnattended()
{
    // The ticks are the ones a person would see: everything found, but what the last run
    // left unticked in lists.xml. What they leave out is said, and a run they leave nothing
    // for ends without asking anyone.
    CFitwellSheed* sheet = SheetOf(*this);
    const std::string& folder = sheet->Options().installerFolder;
    // One ticked item in either list is enough to go on, but the loops still run to the end so
    // that each unticked item is named.
    bool anything = false;
    for (int listId : {IDC_DATABASES_LIST, IDC_APPS_LIST}) {
        HWND list = GetDlgItem(listId);
        for (int i = 0, count = ItemCount(list); i < count; ++i) {
            if (IsChecked(list, i)) {
                anything = true;
                continue;
            }
            const SetupComponent& record = sheet->m_catalogue[static_cast<std::size_t>(ItemData(list, i))];
            std::string id;
            std::fprintf(stderr,
                         "setup: not installing \"%s\" (%s): it was unticked when setup last ran, as %s/lists.xml "
                         "remembers.\n",
                         record.name.c_str(), RememberedIdOf(record, folder, id).c_str(), folder.c_str());
        }
    }
    if (anything) {
        sheet->AcceptDefault();
        return;
    }
    std::fprintf(stderr,
                 "setup: nothing to install: everything found was unticked when setup last ran (tick it in the "
                 "wizard, or remove %s/lists.xml).\n",
                 folder.c_str());
    sheet->Fail();
}

BOOL CSelectFilePage::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == CustomControlSiteMessage()) {
        *result = OnCustomControlSite(wParam, lParam);
        return TRUE;
    }
    if (message == WM_NOTHING_FOUND) {
        OnNothingFound();
        *result = 0;
        return TRUE;
    }
    if (message == WM_NOTIFY && lParam) {
        // A WM_NOTIFY structure begins with an NMHDR whoever sends it, so hdr may be read at once;
        // ptAction belongs to the item notifications and is read only after the id and code are
        // checked.
        const auto* notify = reinterpret_cast<const NMITEMACTIVATE*>(lParam);
        int id = static_cast<int>(notify->hdr.idFrom);
        if ((id == IDC_APPS_LIST || id == IDC_DATABASES_LIST) &&
            (notify->hdr.code == NM_CLICK || notify->hdr.code == NM_DBLCLK)) {
            OnListClick(id, notify->ptAction);
            *result = 0;
            return TRUE;
        }
    }
    return CSetupPage::OnWndMsg(message, wParam, lParam, result);
}
