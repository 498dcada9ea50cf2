// The ribbon edit form: the place button that runs the verse selector, and the name field whose
// every change renames the form's copy of the ribbon.
#include "reader/annotations/RibbonEditForm.h"

#include <string>

#include "PAL/ApplicationLib/FieldShims.h"
#include "PAL/system/NarrowText.h"
#include "content/references/LocationRecord.h"
#include "host/win/WinUser.h"
#include "reader/annotations/RibbonListForm.h"
#include "reader/navigation/VerseSelectorForm.h"

CRibbonEditForm::CRibbonEditForm(CAnnotationHost& host, CVerseSelectorHost& places)
    : CAnnotationForm(host, kRibbonEditFormID), m_places(places)
{
}

// The copy is freed here, so a caller that wants to keep the edited ribbon must store it before
// the form goes out of scope.
CRibbonEditForm::~CRibbonEditForm() { LocationRecord::Free(m_pRibbon); }

// Takes ownership of the record. Null is ignored, so a failed Create or Clone leaves the ribbon
// already held. The argument must not be the held record itself, which would be freed and then
// kept.
void CRibbonEditForm::SetRibbon(LocationRecord* ribbon)
{
    if (!ribbon)
        return;
    LocationRecord::Free(m_pRibbon);
    m_pRibbon = ribbon;
}

void CRibbonEditForm::OnOpen()
{
    ShowRibbon();
    if (HWND name = Control(kRibbonEditName))
        ::SetFocus(name);
}

// Fills both controls from the copy. Runs at opening and again after a new place, because a ribbon
// without a name shows one made from its verse.
void CRibbonEditForm::ShowRibbon()
{
    if (!m_pRibbon)
        return;
    const std::string name = RibbonShownName(*m_host, m_pRibbon);
    const std::u16string reference = WidenText(VerseReference(*m_host, m_pRibbon->Value()).c_str());
    if (HWND place = Control(kRibbonEditPlace))
        SetWindowTextW(place, reference.c_str());
    HWND field = Control(kRibbonEditName);
    // Setting the text can raise EN_CHANGE, which WindowProc turns into OnNameChanged. Without the
    // flag the shown default would be stored as the ribbon's own name.
    m_fillingName = true;
    FldSetMaxChars(field, kRibbonNameLength);
    FldSetText(field, name.c_str());
    // The whole name is selected, so the first key typed replaces it.
    FldSetSelection(field, 0, static_cast<u16>(name.size()));
    m_fillingName = false;
}

void CRibbonEditForm::OnNameChanged()
{
    if (m_fillingName || !m_pRibbon)
        return;
    std::string name = FieldText(Control(kRibbonEditName));
    if (name.size() > kRibbonNameLength)
        name.resize(kRibbonNameLength);
    // The name is part of the record, so a new record is built from the old one's fields;
    // SetRibbon frees the old one only afterwards.
    SetRibbon(LocationRecord::Create(m_pRibbon->Kind(), m_pRibbon->Value(), m_pRibbon->DataLength(),
                                     m_pRibbon->Data(), name.c_str()));
}

void CRibbonEditForm::OnChoosePlace()
{
    if (!m_pRibbon)
        return;
    CVerseSelectorFormPpc selector(m_places);
    selector.verse = m_pRibbon->Value();
    if (!selector.RunSelectBook() || selector.verse == m_pRibbon->Value())
        return;
    // Passes on the stored text, not the shown one, so a nameless ribbon stays nameless and
    // ShowRibbon gives it the default of the new verse.
    SetRibbon(LocationRecord::Create(m_pRibbon->Kind(), selector.verse, m_pRibbon->DataLength(), m_pRibbon->Data(),
                                     m_pRibbon->Text()));
    ShowRibbon();
}

bool CRibbonEditForm::HandleEvent(PalEvent* event)
{
    if (event->eType == keyDownEvent) {
        // The event carries no key; the name is read from the field itself.
        OnNameChanged();
        return true;
    }
    if (event->eType == ctlSelectEvent && event->data.ctlSelect.controlID == kRibbonEditPlace) {
        OnChoosePlace();
        return true;
    }
    return false;
}

LRESULT CRibbonEditFormPpc::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND && LOWORD(wParam) == kRibbonEditName && HIWORD(wParam) == EN_CHANGE) {
        PalEvent changed;
        changed.eType = keyDownEvent;
        DispatchEvent(&changed);
        return 0;
    }
    return CPpcForm::WindowProc(message, wParam, lParam);
}
