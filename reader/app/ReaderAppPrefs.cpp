// The application's side of the preferences record: its defaults in this device's units, the
// selection taken from the open databases, and a change made while the program runs spread to
// the databases and the listeners.
#include "reader/app/ReaderApp.h"

void CReaderApp::GetDefaultPreferences(void* buffer, u16 size)
{
    CReaderPreferences::FillDefaults(GetUiServices(), buffer, size);
}

void CReaderApp::SaveSelection(SelectionRecord* record, bool all)
{
    CopySelectionSlots(record, m_modules.OpenSelection(), m_nMode, all);
}

void CReaderApp::ClearSelection(SelectionRecord* record, bool all) { ClearSelectionSlots(record, m_nMode, all); }

bool CReaderApp::SelectionDiffers(const SelectionRecord* a, const SelectionRecord* b, bool all) const
{
    return SelectionSlotsDiffer(*a, *b, m_nMode, all);
}

void CReaderApp::ApplyPrefsChange(const ReaderPrefs* now, const ReaderPrefs* before)
{
    if (now->display.showCrossReferences != before->display.showCrossReferences)
        ReopenTextDatabases();
    if (m_nMode == kProductReader) {
        for (CAppListener* listener : m_listeners)
            listener->OnPrefsChanged(now, before);
        GoToLocation(m_userDatabases.CurrentHistoryItem(), false, 0);
    } else if (m_nMode == kProductConcordance) {
        for (CSearchListener* listener : m_searchListeners)
            listener->OnPrefsChanged(now, before);
    }
}
