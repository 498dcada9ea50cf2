// The Bookmark Options form: its popup of categories in name order, its items walked along
// each category's chain, and the steps of its buttons.
#include "reader/annotations/BookmarkOptionsForm.h"

#include <cstring>

#include "PAL/ApplicationLib/Alerts.h"
#include "PAL/ApplicationLib/FormFunctions.h"
#include "PAL/log/Logger.h"
#include "PAL/system/MemBlock.h"
#include "content/references/LocationRecord.h"
#include "content/userdata/LocationText.h"
#include "content/userdata/ReaderPrefs.h"
#include "content/userdata/ReferencesDatabase.h"
#include "reader/annotations/AnnotationHost.h"
#include "reader/annotations/BookmarkEditForm.h"
#include "reader/annotations/CategoriesForm.h"
#include "reader/annotations/ReferenceChanges.h"
#include "reader/annotations/SortBookmarksForm.h"

namespace {

constexpr u16 kAlertCategoryOfOtherBible = 1032;
constexpr u16 kAlertBookmarkOfOtherBible = 1041;
constexpr u16 kAlertNoneInCategory = 1042;
constexpr u16 kAlertNone = 1043;
// These row numbers must match the order in which BuildCategories appends its two fixed rows.
constexpr i16 kEditCategoriesRow = 0;
constexpr i16 kAllCategoriesRow = 1;

// A block of GetLocationTitle or GetLocationNote as a string, freed.
std::string TakeText(char* block)
{
    std::string text = block ? block : "";
    MemBlockFree(block);
    return text;
}

}  // namespace

CBookmarkOptionsForm::CBookmarkOptionsForm(CAnnotationHost& host) : CAnnotationForm(host, kBookmarkOptionsFormID) {}

void CBookmarkOptionsForm::OnOpen()
{
    // Clears the result of an earlier run, so a caller that finds m_pChosenItem set knows it came
    // from this one. A row of -1 lets Refresh select the cursor item.
    m_selectedRow = -1;
    m_nChosenCategory = kNoCategoryChoice;
    m_pChosenItem = nullptr;
    Refresh();
}

void CBookmarkOptionsForm::OnClose()
{
    m_categories.Clear();
    m_items.Clear();
}

bool CBookmarkOptionsForm::ShowsAllCategories() const
{
    return ComboSelection(const_cast<CBookmarkOptionsForm*>(this)->Control(kBookmarkPopup)) == kAllCategoriesRow;
}

void CBookmarkOptionsForm::BuildCategories()
{
    m_categories.Clear();
    m_categories.Append(kFixedRowKey, "Edit Categories...");
    m_categories.Append(kFixedRowKey, "General - All");
    // Only the order of the rows is sorted. Each row keeps its category number as key, so a row
    // must be turned into a category through its key, not its position.
    GrowArray<u16> order{10};
    m_references->SortCategoriesByName(order);
    for (u16 category : order) {
        CBookmarkCategory* record = m_references->GetCategory(category);
        m_categories.Append(category, record ? record->GetName() : "");
    }
    const u16 current = m_host->Prefs().currentCategory;
    // A current category equal to the count means "all": with 5 categories a stored 5 selects the
    // all row, while a stored 3 selects the row whose key is 3.
    const i16 row = current < m_references->GetCategoryCount() ? m_categories.RowOfKey(current) : kAllCategoriesRow;
    HWND popup = Control(kBookmarkPopup);
    FillComboBox(popup, m_categories, row < 0 ? kAllCategoriesRow : row);
    RECT bounds{};
    if (popup && ::GetWindowRect(popup, &bounds)) {
        // On Windows the height given to a combo box includes its drop-down list, so it is set
        // apart from the width and kept for OnUpdate, which places the control again.
        m_popupHeight = DropDownHeight(kBookmarkPopup);
        ::SetWindowPos(popup, HWND(), 0, 0, bounds.right - bounds.left, m_popupHeight, SWP_NOMOVE | SWP_NOZORDER);
    }
}

// Lists the categories from first up to, but not including, end. Items found further along a
// category's chain get the number of the category the chain started from as key, so the commands
// on a row address the category the user sees.
void CBookmarkOptionsForm::BuildItems(u16 first, u16 end)
{
    m_items.Clear();
    const LocationRecord* cursor = m_references->GetCursorItem();
    for (u16 category = first; category < end; ++category) {
        for (u16 c = category; c != kNoCategory; c = m_references->ChainNext(c)) {
            CBookmarkCategory* record = m_references->GetCategory(c);
            if (!record)
                break;
            for (LocationRecord* item = record->NextItem(nullptr); item; item = record->NextItem(item)) {
                char* title = GetLocationTitle(item);
                // An item without a title gets no row, so row numbers count the listed entries and
                // not the items of the chain.
                if (!title)
                    continue;
                // The cursor item takes over the selection whenever it is listed, replacing the
                // row selected before.
                if (item == cursor)
                    m_selectedRow = static_cast<i16>(m_items.Count());
                m_items.Append(category, title, item);
                MemBlockFree(title);
            }
        }
    }
}

void CBookmarkOptionsForm::Refresh()
{
    if (!m_references || !m_references->IsOpen())
        return;
    BuildCategories();
    // BuildCategories has just set the popup from the preference, so this row reflects the stored
    // category and not a choice that was refused.
    const i16 row = ComboSelection(Control(kBookmarkPopup));
    if (row == kAllCategoriesRow || row < 0 || row >= m_categories.Count()) {
        BuildItems(0, m_references->GetCategoryCount());
    } else {
        const u16 category = static_cast<u16>(m_categories[static_cast<u16>(row)].key);
        BuildItems(category, static_cast<u16>(category + 1));
    }
    // Keeps the selection within the new list. After the last of 4 items (row 3) is deleted, 3
    // remain and row 2 is selected; an unset row becomes 0, and an empty list gives -1.
    if (m_items.Count() == 0)
        m_selectedRow = -1;
    else if (m_selectedRow >= m_items.Count())
        m_selectedRow = static_cast<i16>(m_items.Count() - 1);
    else if (m_selectedRow < 0)
        m_selectedRow = 0;
    FillListBox(Control(kBookmarkList), m_items, m_selectedRow);
    PostDrawUpdate();
}

void CBookmarkOptionsForm::OnUpdate()
{
    i16 w = 0, h = 0;
    LayoutFrame(&w, &h);
    // The list starts at 55 and is h - 84 high, so it ends 29 above the bottom, which leaves room
    // for the button row: with h = 240 it is 156 high and ends at 211.
    PlaceControl(kBookmarkList, 1, 55, static_cast<i16>(w - 2), static_cast<i16>(h - 84));
    PalRect label{};
    FrmGetObjectBounds(m_hWnd, kBookmarkLabel, &label);
    PlaceControl(kBookmarkLabel, 8, 27, label.width, label.height);
    PlaceControl(kBookmarkPopup, 70, 25, static_cast<i16>(w - 71), m_popupHeight);
    PlaceButtonRow({kBookmarkBack, kBookmarkGoTo, kBookmarkEdit, kBookmarkSort, kBookmarkDelete}, h);
    ShowControls({kBookmarkLabel, kBookmarkPopup, kBookmarkList, kBookmarkBack, kBookmarkGoTo, kBookmarkEdit,
                  kBookmarkSort, kBookmarkDelete});
}

void CBookmarkOptionsForm::OnCategoryChosen(i16 row)
{
    if (row == kEditCategoriesRow) {
        // This row is a command and not a category. Refresh afterwards picks up any edits and puts
        // the popup back on the stored category.
        CBookmarkCategoriesFormPpc categories(*m_host);
        categories.RunModal();
        Refresh();
        return;
    }
    if (row < 0 || row >= m_categories.Count())
        return;
    const u16 value =
        row == kAllCategoriesRow ? m_references->GetCategoryCount() : static_cast<u16>(m_categories[u16(row)].key);
    const u32 bible = m_host->GetMainBibleType();
    if (m_references->CheckCategoryBible(value, bible, nullptr) != 0)
        BibleAlert(kAlertCategoryOfOtherBible, bible);
    else
        m_host->Prefs().currentCategory = value;
    // Needed after a refusal too: the popup already shows the refused row, and filling it again
    // restores the stored one.
    Refresh();
}

void CBookmarkOptionsForm::OnRowSelected(i16 row)
{
    // Choosing the selected row again acts as Go To: with row 2 selected, a tap on row 5 selects
    // it and a second tap on row 5 opens it.
    if (row == m_selectedRow)
        PressControl(kBookmarkGoTo);
    else if (row >= 0 && row < m_items.Count())
        m_selectedRow = row;
}

bool CBookmarkOptionsForm::ReportEmpty()
{
    if (m_items.Count() != 0)
        return false;
    FrmAlert(ShowsAllCategories() ? kAlertNone : kAlertNoneInCategory);
    return true;
}

void CBookmarkOptionsForm::OnGoTo(PalEvent*, bool* handled)
{
    *handled = true;
    // The event counts as handled until a mark has passed every check, so an early return keeps
    // the form open. Only the last step marks it unhandled, letting the press close the form with
    // Go To as its result.
    if (ReportEmpty() || m_selectedRow < 0)
        return;
    const EntryList::Entry& entry = m_items[static_cast<u16>(m_selectedRow)];
    const u32 bible = m_host->GetMainBibleType();
    if (m_references->CheckCategoryBible(static_cast<u16>(entry.key), bible, nullptr) != 0) {
        BibleAlert(kAlertBookmarkOfOtherBible, bible);
        return;
    }
    m_nChosenCategory = static_cast<u16>(entry.key);
    // Points at the database's own record, not a copy, so the caller has to use it before the
    // database changes.
    m_pChosenItem = entry.item;
    *handled = false;
}

void CBookmarkOptionsForm::OnEdit()
{
    if (ReportEmpty() || m_selectedRow < 0)
        return;
    // Copied by value, so the row's data does not depend on the list while the edit form runs.
    const EntryList::Entry entry = m_items[static_cast<u16>(m_selectedRow)];
    const u16 category = static_cast<u16>(entry.key);
    // The old title and note are kept as strings to compare with what the form returns; with no
    // difference in text or category, nothing is written.
    const std::string title = TakeText(GetLocationTitle(entry.item));
    const std::string note = TakeText(GetLocationNote(entry.item));
    CBookmarkEditFormPpc form(*m_host);
    CBookmarkEditForm::Replace(&form.m_pszTitle, title.c_str());
    CBookmarkEditForm::Replace(&form.m_pszNote, note.c_str());
    form.m_nCategory = category;
    if (form.RunModal() != kBookmarkEditOK)
        return;
    const bool categoryChanged = form.m_nCategory != category;
    const bool textChanged = title != (form.m_pszTitle ? form.m_pszTitle : "") ||
                             note != (form.m_pszNote ? form.m_pszNote : "");
    if (!categoryChanged && !textChanged)
        return;
    std::string text;
    // Title and note go into one text, parted by a line break. A null text further down tells
    // ChangeBookmark that only the category changed.
    if (textChanged)
        text = std::string(form.m_pszTitle ? form.m_pszTitle : "") + '\n' + (form.m_pszNote ? form.m_pszNote : "");
    // The item is found afresh: the edit form's run left the records as they were, but the
    // entry's pointer is the one thing this form may not keep across a change.
    if (!ChangeBookmark(*m_references, category, entry.item, form.m_nCategory, textChanged ? text.c_str() : nullptr))
        PalTrace("Bookmark not changed: it could not be stored in its new place, the old one is kept");
    // With all categories shown, an item that changed category moves to another row, so the old
    // row number would select a different item. With -1, Refresh selects the cursor item, or the
    // first row when that is not listed.
    if (categoryChanged && !textChanged && m_host->Prefs().currentCategory >= m_references->GetCategoryCount())
        m_selectedRow = -1;
    Refresh();
}

void CBookmarkOptionsForm::OnDelete()
{
    if (ReportEmpty() || m_selectedRow < 0)
        return;
    const EntryList::Entry& entry = m_items[static_cast<u16>(m_selectedRow)];
    // RemoveItem gets a copy to look for, since the listed pointer refers to the very record that
    // is being removed. Without memory for the copy nothing is deleted.
    LocationRecord* item = LocationRecord::Clone(entry.item);
    if (item) {
        m_references->RemoveItem(static_cast<u16>(entry.key), item);
        LocationRecord::Free(item);
        CommitReferences(*m_references);
    }
    // The rows still hold pointers from before the removal, so the list is rebuilt.
    Refresh();
}

void CBookmarkOptionsForm::OnSort()
{
    if (ReportEmpty())
        return;
    CSortBookmarksFormPpc form(*m_host);
    if (form.RunModal() == kSortOK)
        Refresh();
}

bool CBookmarkOptionsForm::HandleEvent(PalEvent* event)
{
    // Without an open database every event is left unhandled, so the handlers below can use
    // m_references without testing it.
    if (!m_references || !m_references->IsOpen())
        return false;
    if (event->eType == popSelectEvent) {
        const PopSelectData pop = PopSelectOf(event);
        if (pop.controlID != kBookmarkPopupEvent)
            return false;
        OnCategoryChosen(pop.selection);
        return true;
    }
    if (event->eType == lstSelectEvent) {
        const ListSelectData list = ListSelectOf(event);
        if (list.listID != kBookmarkList)
            return false;
        OnRowSelected(list.selection);
        return true;
    }
    if (event->eType != ctlSelectEvent)
        return false;
    // Handled is assumed, and OnGoTo may clear it. Buttons not listed here, Back among them, go on
    // unhandled to the form's default treatment.
    bool handled = true;
    switch (event->data.ctlSelect.controlID) {
    case kBookmarkGoTo:
        OnGoTo(event, &handled);
        break;
    case kBookmarkEdit:
        OnEdit();
        break;
    case kBookmarkSort:
        OnSort();
        break;
    case kBookmarkDelete:
        OnDelete();
        break;
    default:
        handled = false;
        break;
    }
    return handled;
}
