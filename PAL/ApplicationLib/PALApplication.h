// What every PAL program has over the application base: its creator code and
// preference version, the list of live forms, the drawing-services object, the one PAL
// timer, the message drain for long work, and the preference record with defaults.
#pragma once

#include "PAL/ApplicationLib/AppBase.h"
#include "PAL/system/GrowArray.h"

class CPALForm;
class CUiServices;

class CPALApplication : public CAppBase {
public:
    CPALApplication(u32 creator, i16 prefVersion);
    ~CPALApplication() override;

    // Defaults of the hooks; an override of AppStart or AppStop calls these.
    u32 AppStart(void* launchBlock) override;
    void AppStop() override;
    bool AppPreviewEvent(PalEvent*) override { return false; }
    bool AppHandleEvent(PalEvent*) override { return false; }
    virtual bool AppHandleFormEvent(CPALForm* form, PalEvent* event);
    virtual void GetDefaultPreferences(void* buffer, u16 size);

    int RegisterForm(CPALForm* form);
    // Removes this form (by identity: two form objects may share an id).
    void UnregisterForm(CPALForm* form);
    // Removes the first form in the list with this id.
    void UnregisterForm(u16 formID);
    CPALForm* FindOpenForm(u16 formID) const;
    CPALForm* FindFormByWindow(HWND window) const;
    // Whether a live form runs its modal loop (work from a timer may then wait for its end).
    bool AnyFormRunsModally() const;

    int ReadAppPreferences(void* buffer, u16 wantedSize, u16 prefID);
    int WriteAppPreferences(const void* buffer, u16 size, u16 prefID);

    u32 CreatorCode() const { return m_creator; }
    i16 PreferenceVersion() const { return m_prefVersion; }
    bool PreferencesFound() const { return m_prefsFound != 0; }
    u16 TimerID() const { return m_timerID; }
    void SetTimerID(u16 id) { m_timerID = id; }
    // Forms and gadgets keep the address of this field, not its value.
    CUiServices** UiServicesField() { return &m_pUiServices; }

private:
    u32 m_creator;
    i16 m_prefVersion;
    GrowArray<CPALForm*> m_forms{10};
    u16 m_timerID = 0;
    u8 m_prefsFound = 0;
    CUiServices* m_pUiServices = nullptr;
};

// The global application pointer, set by CPALApplication::AppStart.
extern CPALApplication* g_pApplication;

// Lets the loop handle what is waiting; 1 when a quit request was met (it is posted
// again), 0 when the queue is empty. Long work calls it to keep the screen alive.
int DrainMessages();
// (Re)starts or stops the one PAL timer on the hidden main window.
void SetObjectTimer(CPALApplication* app, u32 periodMs, TIMERPROC procedure);
// Asks the program to stop.
void PostAppStop();
