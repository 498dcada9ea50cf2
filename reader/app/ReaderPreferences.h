// The reader's preferences service: the preferences record with its defaults, its read at
// start and write at stop, the Greek highlight rules kept in it, and the lists of the forms
// that hear of changes. It answers the morphology decorator.
#pragma once

#include "PAL/system/GrowArray.h"
#include "content/formatters/DecoratorHost.h"
#include "content/userdata/ReaderPrefs.h"
#include "study/morphology/GreekMorphologyRules.h"

class CAppListener;
class CPALApplication;
class CSearchListener;
class CUiServices;

inline constexpr u16 kReaderPrefID = 4;

class CReaderPreferences : public CDecoratorHost {
public:
    // The application stores the record and supplies its defaults.
    explicit CReaderPreferences(CPALApplication& app);
    CReaderPreferences(const CReaderPreferences&) = delete;
    CReaderPreferences& operator=(const CReaderPreferences&) = delete;

    // The defaults for a device with these drawing services (null for none).
    static void FillDefaults(CUiServices* ui, void* buffer, u16 size);
    // The stored record, completed from the application's defaults; damaged values are told of.
    void Read();
    bool Write();

    void LoadGreekRules();
    void SaveGreekRules();

    bool AddListener(CAppListener* listener) { return m_listeners.Append(listener); }
    void RemoveListener(CAppListener* listener);
    bool AddSearchListener(CSearchListener* listener) { return m_searchListeners.Append(listener); }
    void RemoveSearchListener(CSearchListener* listener);

    bool IsGreekHighlightingOn() const override { return m_prefs.greekHighlighting != 0; }
    MorphologyRules* GetGreekRules() const override { return const_cast<GreekMorphologyRules*>(&m_greekRules); }

    ReaderPrefs& Record() { return m_prefs; }
    GrowArray<CAppListener*>& Listeners() { return m_listeners; }
    GrowArray<CSearchListener*>& SearchListeners() { return m_searchListeners; }
    GreekMorphologyRules& GreekRules() { return m_greekRules; }

private:
    CPALApplication& m_app;
    ReaderPrefs m_prefs;
    GrowArray<CAppListener*> m_listeners{10};
    GrowArray<CSearchListener*> m_searchListeners{10};
    GreekMorphologyRules m_greekRules;
};
