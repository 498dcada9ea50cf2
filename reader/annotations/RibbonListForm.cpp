// The ribbons form: the list refreshed from the ribbon list, and Go To, Edit and Delete.
#include "reader/annotations/RibbonListForm.h"

#include <cstring>

#include "PAL/log/Logger.h"
#include "PAL/system/MemBlock.h"
#include "content/references/LocationRecord.h"
#include "content/userdata/RibbonList.h"
#include "reader/annotations/ReferenceChanges.h"
#include "reader/annotations/RibbonEditForm.h"
#include "reader/annotations/AnnotationHost.h"

// The host hands over a buffer that is freed here once it is copied. A null text becomes an empty
// string.
std::string VerseReference(const CAnnotationHost& host, u16 verse)
{
    char* text = host.GetVerseReferenceText(verse);
    std::string reference = text ? text : "";
    MemBlockFree(text);
    return reference;
}

// Null gives an empty string, and a stored name wins. Otherwise the name is built from the verse
// at each call, so it changes when the ribbon moves.
std::string RibbonShownName(const CAnnotationHost& host, const LocationRecord* ribbon)
{
    if (!ribbon)
        return "";
    if (ribbon->Text()[0])
        return ribbon->Text();
    return "Ribbon at " + VerseReference(host, ribbon->Value());
}

CRibbonListForm::CRibbonListForm(CAnnotationHost& host, CVerseSelectorHost& places)
    : CListPickerForm({kRibbonList, 1, {kRibbonBack, kRibbonGoTo, kRibbonEdit, kRibbonDelete}}, host, kRibbonListFormID),
      m_places(places)
{
}

const char* CRibbonListForm::GetRibbonName(const LocationRecord* ribbon)
{
    m_lastName = RibbonShownName(*m_host, ribbon);
    return m_lastName.c_str();
}

const char* CRibbonListForm::GetReferenceText(u16 verse)
{
    m_lastReference = VerseReference(*m_host, verse);
    return m_lastReference.c_str();
}

// Null while there is no references database or it is closed, so callers test the result before
// each use.
CRibbonList* CRibbonListForm::Ribbons()
{
    return m_references && m_references->IsOpen() ? m_references->GetRibbons() : nullptr;
}

void CRibbonListForm::OnOpen()
{
    m_nChosenRibbonId = 0;
    m_selectedRow = -1;
    Refresh();
}

void CRibbonListForm::OnClose()
{
    CListPickerForm::OnClose();
    m_lastName.clear();
    m_lastReference.clear();
}

// The row's key is the ribbon's id, and the actions look the ribbon up by it, not by its position
// in the list.
void CRibbonListForm::AppendRows(EntryList* rows)
{
    if (CRibbonList* ribbons = Ribbons()) {
        for (LocationRecord* ribbon = ribbons->NextItem(nullptr); ribbon; ribbon = ribbons->NextItem(ribbon))
            rows->Append(RibbonIdOf(ribbon), GetRibbonName(ribbon));
    }
}

// The first tap on a row selects it and a second tap on the same row presses Go To. A row outside
// the list leaves the selection alone.
void CRibbonListForm::OnRowSelected(i16 row)
{
    if (row == m_selectedRow) {
        PressControl(kRibbonGoTo);
        return;
    }
    if (row >= 0 && row < m_rows.Count())
        m_selectedRow = row;
}

// Without a selection the press is swallowed by returning true. With one, the id is stored first
// and false lets the button event go on, so the caller can read m_nChosenRibbonId.
bool CRibbonListForm::OnGoTo()
{
    if (m_selectedRow < 0)
        return true;
    m_nChosenRibbonId = m_rows[static_cast<u16>(m_selectedRow)].key;
    return false;
}

namespace {

// The current ribbon again by its id after a change moved the ribbons; none when there was
// none before or it is gone.
struct CurrentRibbon {
    // The id alone cannot tell "no current ribbon" from the reading ribbon, whose id is 0, so
    // known is kept beside it.
    explicit CurrentRibbon(CRibbonList& ribbons)
        : known(ribbons.GetCurrent() != nullptr), id(RibbonIdOf(ribbons.GetCurrent()))
    {
    }
    void Restore(CRibbonList& ribbons) const { ribbons.SetCurrent(known ? ribbons.FindById(id) : nullptr); }
    bool known;
    u32 id;
};

}  // namespace

// Edits a copy in form 2400 and stores it only after OK and only when something changed.
void CRibbonListForm::OnEdit()
{
    CRibbonList* ribbons = Ribbons();
    if (m_selectedRow < 0 || !ribbons)
        return;
    const u32 id = m_rows[static_cast<u16>(m_selectedRow)].key;
    LocationRecord* stored = ribbons->FindById(id);
    if (!stored)
        return;
    CRibbonEditFormPpc edit(*m_host, m_places);
    edit.SetRibbon(LocationRecord::Clone(stored));
    if (edit.RunModal() != kRibbonEditOK || !edit.m_pRibbon)
        return;
    // The pointer from before the modal run is not reused; the ribbon is found again by its id and
    // may be gone.
    stored = ribbons->FindById(id);
    const LocationRecord* edited = edit.m_pRibbon;
    if (!stored || SameItem(stored, edited))
        return;
    // A name that only repeats the default of the place is no name: it keeps following the place.
    LocationRecord* nameless =
        LocationRecord::Create(edited->Kind(), edited->Value(), edited->DataLength(), edited->Data(), "");
    if (!nameless)
        return;
    // With an empty text, nameless yields the default name of the edited verse. If that default is
    // "Ribbon at John 3:16" and the field held exactly this, the record is stored with no name.
    const bool keepsNoName = edited->Text()[0] == 0 || RibbonShownName(*m_host, nameless) == edited->Text();
    // Taken before Replace, which can move the records and leave the list's current pointer stale.
    const CurrentRibbon current(*ribbons);
    if (ribbons->Replace(stored, keepsNoName ? nameless : edited))
        CommitReferences(*m_references);
    else
        PalTrace("Ribbon %u not changed: its record could not grow", unsigned(id));
    // Runs after a failed Replace too, so the current ribbon is set again on both paths.
    current.Restore(*ribbons);
    LocationRecord::Free(nameless);
    Refresh();
}

void CRibbonListForm::OnDelete()
{
    CRibbonList* ribbons = Ribbons();
    if (m_selectedRow < 0 || !ribbons)
        return;
    const u32 id = m_rows[static_cast<u16>(m_selectedRow)].key;
    CurrentRibbon current(*ribbons);
    if (ribbons->EraseItem(ribbons->FindById(id)))
        CommitReferences(*m_references);
    // When the current ribbon is the one deleted, Restore sets none instead of searching for its
    // id.
    if (current.id == id)
        current.known = false;
    current.Restore(*ribbons);
    Refresh();
}

bool CRibbonListForm::HandleEvent(PalEvent* event)
{
    if (TakeListSelection(event))
        return true;
    if (event->eType != ctlSelectEvent)
        return false;
    switch (event->data.ctlSelect.controlID) {
    case kRibbonGoTo:
        // The one button whose result varies: Edit and Delete are finished here, while a valid Go
        // To is passed on.
        return OnGoTo();
    case kRibbonEdit:
        OnEdit();
        return true;
    case kRibbonDelete:
        OnDelete();
        return true;
    default:
        return false;
    }
}
