// The categories form: its list of the user's categories, the current category, and the new,
// edit and delete steps through form 3200 and the references database.
#include "reader/annotations/CategoriesForm.h"

#include "PAL/ApplicationLib/Alerts.h"
#include "content/userdata/ReaderPrefs.h"
#include "content/userdata/ReferencesDatabase.h"
#include "reader/annotations/AnnotationHost.h"
#include "reader/annotations/EditCategoryForm.h"
#include "reader/annotations/ReferenceChanges.h"

namespace {

constexpr u16 kAlertItemsWillBeLost = 1004;
constexpr u16 kAlertCategoryOfOtherBible = 1032;
// FrmAlert answers with the index of the button pressed, counted from 0, so 0 is the alert's first
// button.
constexpr u16 kAlertOK = 0;

}  // namespace

// The form is modal and only collects values; nothing is written until it returns OK. A missing or
// closed database, a cancel or a failed AddCategory each return false before the current category
// is changed or anything is committed.
bool CreateCategoryByForm(CAnnotationHost& host)
{
    CReferencesDatabase* db = host.GetReferencesDatabase();
    if (!db || !db->IsOpen())
        return false;
    CEditCategoryFormPpc form(host);
    form.SetName("New Category");
    // Without a look a highlight made in the new category could not be seen: it starts with a
    // light background, which the user may change or clear here.
    form.m_rgbBack = kNewCategoryBackground;
    form.m_bBackColour = 1;
    if (form.RunModal() != kEditCategoryOK)
        return false;
    // Null asks for a fresh header, whose chain links are set to kNoCategory instead of being
    // copied from an existing category.
    CategoryHeader header = form.MakeHeader(nullptr);
    if (db->AddCategory(form.m_szName, &header) != 0)
        return false;
    // The new category is taken to be the last one, so the count is read after the add: with 5
    // categories now present, its index is 4.
    host.Prefs().currentCategory = static_cast<u16>(db->GetCategoryCount() - 1);
    CommitReferences(*db);
    return true;
}

CBookmarkCategoriesForm::CBookmarkCategoriesForm(CAnnotationHost& host)
    : CListPickerForm({kCategoriesList, 16, {kCategoriesBack, kCategoriesNew, kCategoriesEdit, kCategoriesDelete}}, host,
                      kCategoriesFormID)
{
}

// Category 0 is never listed, so row r stands for category r + 1 throughout this form. The current
// category 3 therefore selects row 2.
void CBookmarkCategoriesForm::OnOpen()
{
    const u16 current = m_host->Prefs().currentCategory;
    m_selectedRow = -1;
    // The stored index may no longer fit: 0, an index at or past the count, or a category that the
    // check refuses for the main Bible leaves no row selected. The preference itself is not
    // altered here.
    if (m_references && current != 0 && current < m_references->GetCategoryCount() &&
        m_references->CheckCategoryBible(current, m_host->GetMainBibleType(), nullptr) == 0)
        m_selectedRow = static_cast<i16>(current - 1);
    Refresh();
}

void CBookmarkCategoriesForm::AppendRows(EntryList* rows)
{
    const u16 count = m_references ? m_references->GetCategoryCount() : 0;
    for (u16 c = 1; c < count; ++c) {
        // A category without a record still gets a row, with empty text. Skipping it would shift
        // the later rows and break the rule that row r is category r + 1.
        CBookmarkCategory* category = m_references->GetCategory(c);
        rows->Append(0, category ? category->GetName() : "");
    }
}

void CBookmarkCategoriesForm::OnRowSelected(i16 row)
{
    // A tap on the row already selected acts as Back. This comparison must come before
    // m_selectedRow is set below, or the first tap on any row would look like a second one.
    if (row == m_selectedRow) {
        PressControl(kCategoriesBack);
        return;
    }
    if (row < 0 || row >= m_rows.Count())
        return;
    const u16 category = static_cast<u16>(row + 1);
    const u32 bible = m_host->GetMainBibleType();
    if (m_references->CheckCategoryBible(category, bible, nullptr) != 0) {
        BibleAlert(kAlertCategoryOfOtherBible, bible);
        // m_selectedRow still holds the earlier row at this point, so the refresh works from that
        // and not from the refused one.
        Refresh();
        return;
    }
    m_selectedRow = row;
    m_host->Prefs().currentCategory = category;
}

void CBookmarkCategoriesForm::OnNew()
{
    if (!CreateCategoryByForm(*m_host))
        return;
    const u16 count = m_references->GetCategoryCount();
    // The new category has index count - 1 and its row is one less again: with a count of 5,
    // category 4 sits in row 3.
    m_selectedRow = static_cast<i16>(count - 2);
    Refresh();
}

void CBookmarkCategoriesForm::OnEdit()
{
    if (m_selectedRow < 0)
        return;
    const u16 category = static_cast<u16>(m_selectedRow + 1);
    CBookmarkCategory* record = m_references->GetCategory(category);
    if (!record)
        return;
    // A copy is taken before any write, because MakeHeader needs the old chain links and other
    // kept fields after the form has run.
    const CategoryHeader old = record->GetHeader();
    CEditCategoryFormPpc form(*m_host);
    form.LoadCategory(record->GetName(), old);
    // LoadCategory switches highlighting on whatever the header says, so the stored state has to
    // be put back after it, not before.
    form.m_bHighlight = HighlightingOn(old) ? 1 : 0;
    if (form.RunModal() != kEditCategoryOK)
        return;
    // The name and the header are two separate writes; the commit follows once both are made, and
    // the refresh then reads the new name.
    m_references->RenameCategory(category, form.m_szName, true);
    CategoryHeader header = form.MakeHeader(&old);
    m_references->SetCategoryHeader(category, &header, true);
    CommitReferences(*m_references);
    Refresh();
}

void CBookmarkCategoriesForm::OnDelete()
{
    if (m_selectedRow < 0)
        return;
    const u16 category = static_cast<u16>(m_selectedRow + 1);
    // Asked for items anywhere in the chain: an emptied head may still have continuations.
    if (ChainItemCount(*m_references, category) > 0 && FrmAlert(kAlertItemsWillBeLost) != kAlertOK)
        return;
    // A category with no items anywhere in its chain gets here without a question; otherwise the
    // first button of the alert must have been pressed.
    m_references->DeleteCategory(category);
    CommitReferences(*m_references);
    // The selection and the preference both named the deleted category, so both are cleared. Index
    // 0 selects no row when the form is next opened.
    m_selectedRow = -1;
    m_host->Prefs().currentCategory = 0;
    Refresh();
}

bool CBookmarkCategoriesForm::HandleEvent(PalEvent* event)
{
    // The handlers below use m_references without testing it, so this check has to stay ahead of
    // them.
    if (!m_references)
        return false;
    if (TakeListSelection(event))
        return true;
    if (event->eType != ctlSelectEvent)
        return false;
    switch (event->data.ctlSelect.controlID) {
    case kCategoriesNew:
        OnNew();
        return true;
    case kCategoriesEdit:
        OnEdit();
        return true;
    case kCategoriesDelete:
        OnDelete();
        return true;
    default:
        return false;
    }
}
