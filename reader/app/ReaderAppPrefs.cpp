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
    SelectionRecord open{};
    open.bible = m_mainBible.BibleType();
    open.bibleCompanion = m_mainBible.CompanionType();
    open.secondBible = m_secondBible.BibleType();
    open.secondBibleCompanion = m_secondBible.CompanionType();
    open.crossReferences = m_crossReferences.IsModuleOpen() ? m_crossReferences.Type() : 0;
    open.strongsLexicon = m_strongsLexicon.Selection();
    open.dictionary = m_dictionaries.Selection();
    open.images = m_images.Selection();
    open.commentary = m_commentary.Selection();
    open.concordance = m_concordance.Selection();
    open.strongsConcordance = m_strongsConcordance.Selection();
    // Bound only in the explorer mode; the other modes keep the type chosen for it.
    open.explorer = m_explorer.Type();
    CopySelectionSlots(record, open, m_nMode, all);
}

void CReaderApp::ClearSelection(SelectionRecord* record, bool all) { ClearSelectionSlots(record, m_nMode, all); }

bool CReaderApp::SelectionDiffers(const SelectionRecord* a, const SelectionRecord* b, bool all) const
{
    return SelectionSlotsDiffer(*a, *b, m_nMode, all);
}

void CReaderApp::ReopenTextDatabases()
{
    const u32 mainType = m_mainBible.BibleType();
    const u32 mainCompanion = m_mainBible.CompanionType();
    const u32 secondType = m_secondBible.BibleType();
    const u32 secondCompanion = m_secondBible.CompanionType();
    const u32 crossReferences = m_crossReferences.Type();
    if (mainType != 0)
        m_mainBible.Open(mainType, mainCompanion);
    if (secondType != 0)
        m_secondBible.Open(secondType, secondCompanion);
    if (crossReferences != 0)
        m_crossReferences.Open(crossReferences);
}

void CReaderApp::ApplyPrefsChange(const ReaderPrefs* now, const ReaderPrefs* before)
{
    if (now->display.showCrossReferences != before->display.showCrossReferences)
        ReopenTextDatabases();
    if (m_nMode == kProductReader) {
        for (CAppListener* listener : m_listeners)
            listener->OnPrefsChanged(now, before);
        GoToLocation(CurrentHistoryItem(), false, 0);
    } else if (m_nMode == kProductConcordance) {
        for (CSearchListener* listener : m_searchListeners)
            listener->OnPrefsChanged(now, before);
    }
}
