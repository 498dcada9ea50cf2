// The preferences record's defaults, read and write, the Greek rules it keeps, and the
// listener lists.
#include "reader/app/ReaderPreferences.h"

#include <algorithm>
#include <cstring>

#include "PAL/ApplicationLib/PALApplication.h"
#include "PAL/drawing/SystemStubs.h"
#include "PAL/drawing/UiServices.h"
#include "PAL/system/Preferences.h"
#include "content/userdata/UserDataDamage.h"

namespace {

template <typename T>
void RemoveFrom(GrowArray<T*>& list, T* listener)
{
    for (u32 i = 0; i < list.Count(); ++i) {
        if (list[i] == listener) {
            list.Remove(i);
            return;
        }
    }
}

}  // namespace

CReaderPreferences::CReaderPreferences(CPALApplication& app) : m_app(app) {}

void CReaderPreferences::FillDefaults(CUiServices* ui, void* buffer, u16 size)
{
    // Reading speed: 200 ms a step in ticks, in the drawing services' coordinate units.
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

void CReaderPreferences::Read()
{
    m_app.ReadAppPreferences(&m_prefs, sizeof m_prefs, kReaderPrefID);
    // A damaged stored value is told of as a damaged user database is, with where its copy is.
    PrefDamagedValue damaged{};
    while (PrefTakeDamagedValue(&damaged))
        ReportUserDataDamage(kReaderPrefsWhat, damaged.copyPath);
    ReaderPrefs defaults;
    m_app.GetDefaultPreferences(&defaults, sizeof defaults);
    TakeDefaultsForOutOfRange(&m_prefs, defaults);
}

bool CReaderPreferences::Write() { return m_app.WriteAppPreferences(&m_prefs, sizeof m_prefs, kReaderPrefID) != 0; }

void CReaderPreferences::LoadGreekRules() { m_greekRules.Load(m_prefs.morphologyRuleBits, m_prefs.morphologyStyles); }

void CReaderPreferences::SaveGreekRules() { m_greekRules.Save(m_prefs.morphologyRuleBits); }

void CReaderPreferences::RemoveListener(CAppListener* listener) { RemoveFrom(m_listeners, listener); }

void CReaderPreferences::RemoveSearchListener(CSearchListener* listener) { RemoveFrom(m_searchListeners, listener); }
