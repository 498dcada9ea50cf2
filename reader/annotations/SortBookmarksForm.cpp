// The sort form: the order chosen, the sort run inside OK, and its progress on the bar.
#include "reader/annotations/SortBookmarksForm.h"

#include "PAL/log/Logger.h"
#include "host/classlib/DataExchange.h"
#include "reader/annotations/ReferenceChanges.h"
#include "content/userdata/ReaderPrefs.h"
#include "content/userdata/ReferencesDatabase.h"
#include "reader/annotations/AnnotationHost.h"

CSortBookmarksForm::CSortBookmarksForm(CAnnotationHost& host)
    : CPALForm(kSortBookmarksFormID), m_host(host), m_inputPanel(host.InputPanelWatcher(), this)
{
}

// Verse order is the default at each opening. Both buttons are set, so just one is checked
// whatever was chosen before.
void CSortBookmarksForm::OnOpen()
{
    SendMessageW(GetDlgItem(kSortByVerse), BM_SETCHECK, BST_CHECKED, 0);
    SendMessageW(GetDlgItem(kSortByName), BM_SETCHECK, BST_UNCHECKED, 0);
    CPALForm::OnOpen();
}

// Returns false even after sorting, so OK still goes on to its usual handling; the sort and the
// write are done by then.
bool CSortBookmarksForm::HandleEvent(PalEvent* event)
{
    if (event->eType != ctlSelectEvent || event->data.ctlSelect.controlID != kSortOK)
        return false;
    CReferencesDatabase* db = m_host.GetReferencesDatabase();
    if (!db || !db->IsOpen())
        return false;
    const u16 category = m_host.Prefs().currentCategory;
    // If neither button is checked no sort runs and m_sorted keeps its value.
    if (SendMessageW(GetDlgItem(kSortByVerse), BM_GETCHECK, 0, 0) == BST_CHECKED)
        m_sorted = db->SortByVerse(category, SortProgressCallback, this);
    else if (SendMessageW(GetDlgItem(kSortByName), BM_GETCHECK, 0, 0) == BST_CHECKED)
        m_sorted = db->SortByTitle(category, SortProgressCallback, this);
    if (!m_sorted)
        PalTrace("Sort stopped: an item could not be placed, the old order is kept");
    CommitReferences(*db);
    return false;
}

void CSortBookmarksFormPpc::DoDataExchange(CDataExchange* dx) { DDX_Control(dx, kSortProgressBar, m_progress); }

BOOL CSortBookmarksFormPpc::OnInitDialog()
{
    // The base initialization goes first; the bar gets its range only when that succeeded.
    if (!CSortBookmarksForm::OnInitDialog())
        return FALSE;
    m_progress.SetRange(0, 100);
    return TRUE;
}

void CSortBookmarksFormPpc::ShowProgress(u32 percent)
{
    int lower = 0, upper = 100;
    m_progress.GetRange(lower, upper);
    // A percent of 130 shows as 100. The comparison is unsigned and comes before the cast, so a
    // huge value cannot turn into a negative position.
    m_progress.SetPos(percent > u32(upper) ? upper : int(percent));
}

void SortProgressCallback(u32 percent, void* form)
{
    // Must cast to the type that HandleEvent passed as this; the virtual call then reaches the
    // form that has the bar.
    if (form)
        static_cast<CSortBookmarksForm*>(form)->ShowProgress(percent);
}
