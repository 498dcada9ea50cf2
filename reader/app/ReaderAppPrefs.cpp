// The application's side of the preferences record: its defaults, its read at start and
// write at stop, the selection taken from the open databases, and a change made while the
// program runs spread to the databases and the listeners.
#include <algorithm>
#include <cstring>

#include "PAL/drawing/SystemStubs.h"
#include "PAL/drawing/UiServices.h"
#include "PAL/system/Preferences.h"
#include "content/userdata/UserDataDamage.h"
#include "reader/app/ReaderApp.h"

void CReaderApp::GetDefaultPreferences(void* buffer, u16 size)
{
    // Reading speed: 200 ms a step in ticks, in the drawing services' coordinate units.
    CUiServices* ui = GetUiServices();
    i16 unit = 1;
    if (ui)
        ui->AdjustCoordinates(1, 1, &unit);
    u32 speed = SysTicksPerSecond() * 200 / 1000;
    if (unit > 0)
        speed /= static_cast<u32>(unit);
    // Scrolling a step at a time needs drawing through an off-screen bitmap.
    const u32 readingMode = !ui || ui->OffscreenDrawingEnabled() ? kReadingAutoScroll : kReadingManual;

    ReaderPrefs defaults;
    FillDefaultPreferences(&defaults, speed, readingMode);
    std::memset(buffer, 0, size);
    std::memcpy(buffer, &defaults, std::min<std::size_t>(size, sizeof defaults));
}

void CReaderApp::ReadPreferences()
{
    ReadAppPreferences(&m_prefs, sizeof m_prefs, kReaderPrefID);
    // A damaged stored value is told of as a damaged user database is, with where its copy is.
    PrefDamagedValue damaged{};
    while (PrefTakeDamagedValue(&damaged))
        ReportUserDataDamage(kReaderPrefsWhat, damaged.copyPath);
    ReaderPrefs defaults;
    GetDefaultPreferences(&defaults, sizeof defaults);
    TakeDefaultsForOutOfRange(&m_prefs, defaults);
}

bool CReaderApp::WritePreferences() { return WriteAppPreferences(&m_prefs, sizeof m_prefs, kReaderPrefID) != 0; }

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
