// The Choose Category form: its entries in name order, the one-tap choice and New.
#include "reader/annotations/ChooseCategoryForm.h"

#include "PAL/ApplicationLib/FormFunctions.h"
#include "content/userdata/ReaderPrefs.h"
#include "content/userdata/ReferencesDatabase.h"
#include "reader/annotations/AnnotationHost.h"
#include "reader/annotations/CategoriesForm.h"

CChooseCategoryForm::CChooseCategoryForm(CAnnotationHost& host) : CAnnotationForm(host, kChooseCategoryFormID) {}

void CChooseCategoryForm::OnOpen() { Rebuild(); }

// Only the rows are dropped; m_nChosenCategory stays for whoever ran the form.
void CChooseCategoryForm::OnClose() { m_entries.Clear(); }

// Rows are in name order, so a row number says nothing about the category's index. Each entry
// carries that index as its key, and the selection code reads it back from there. Without a
// database the order stays empty and so does the list.
void CChooseCategoryForm::Rebuild()
{
    m_entries.Clear();
    m_currentRow = -1;
    GrowArray<u16> order{10};
    if (m_references)
        m_references->SortCategoriesByName(order);
    const u32 bible = m_host->GetMainBibleType();
    for (u16 category : order) {
        if (category == 0 || m_references->CheckCategoryBible(category, bible, nullptr) != 0)
            continue;
        // The row is noted before the entry is appended, when Count() is exactly the row it will
        // get: with two entries present, the current category becomes row 2. If it is filtered out
        // above, m_currentRow stays -1.
        if (category == m_host->Prefs().currentCategory)
            m_currentRow = static_cast<i16>(m_entries.Count());
        CBookmarkCategory* record = m_references->GetCategory(category);
        m_entries.Append(category, record ? record->GetName() : "");
    }
    FillListBox(Control(kChooseCategoryList), m_entries, m_currentRow);
    PostDrawUpdate();
}

void CChooseCategoryForm::OnUpdate()
{
    i16 w = 0, h = 0;
    LayoutFrame(&w, &h);
    PlaceControl(kChooseCategoryText, 1, 16, static_cast<i16>(w - 2), 88);
    PlaceControl(kChooseCategoryList, 1, 104, static_cast<i16>(w - 2), static_cast<i16>(h - 145));
    // Both buttons keep their own size and are only moved to the bottom right: in a frame 240
    // wide, Cancel starts at 120 and New at 180.
    for (u16 id : {kChooseCategoryCancel, kChooseCategoryNew}) {
        PalRect bounds{};
        FrmGetObjectBounds(m_hWnd, id, &bounds);
        PlaceControl(id, static_cast<i16>(w - (id == kChooseCategoryCancel ? 120 : 60)), static_cast<i16>(h - 25),
                     bounds.width, bounds.height);
    }
    // OK stays hidden: a tap on a row, the selected one too, chooses and closes.
    ShowControls({kChooseCategoryText, kChooseCategoryList, kChooseCategoryCancel, kChooseCategoryNew});
}

bool CChooseCategoryForm::HandleEvent(PalEvent* event)
{
    if (event->eType == lstSelectEvent) {
        const ListSelectData list = ListSelectOf(event);
        if (list.listID != kChooseCategoryList || list.selection < 0 || list.selection >= m_entries.Count())
            return false;
        // The choice is stored before OK is pressed, so it is already in place when the form
        // reacts to that press.
        m_nChosenCategory = static_cast<u16>(m_entries[static_cast<u16>(list.selection)].key);
        PressControl(kChooseCategoryOK);
        return true;
    }
    if (event->eType == ctlSelectEvent && event->data.ctlSelect.controlID == kChooseCategoryNew) {
        // A successful creation has also made the new category current, so the rebuild marks its
        // row, provided it passes the Bible check. A cancelled one leaves the list alone, yet the
        // event still counts as handled.
        if (CreateCategoryByForm(*m_host)) {
            Rebuild();
            FrmUpdateForm(kChooseCategoryFormID, frmRelayoutUpdateCode);
        }
        return true;
    }
    return false;
}
