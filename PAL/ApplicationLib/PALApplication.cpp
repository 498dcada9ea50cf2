/*
 * Keeps the state that the forms of a program share: the list of live forms, the drawing services
 * and the timer id. AppStart publishes the application and creates the services; forms built after
 * it register themselves and leave the list when destroyed. Preferences are read from the saved
 * record and completed from a resource or from the program's defaults.
 */
#include "PAL/ApplicationLib/PALApplication.h"

#include <cstring>

#include "PAL/ApplicationLib/PALForm.h"
#include "PAL/drawing/UiServices.h"
#include "PAL/system/MemBlock.h"
#include "PAL/system/Preferences.h"
#include "PAL/system/ResourceAccess.h"

CPALApplication* g_pApplication = nullptr;

namespace {

constexpr u32 kPrefResourceType = 0x50524546;  // 'PREF'

}  // namespace

CPALApplication::CPALApplication(u32 creator, i16 prefVersion) : m_creator(creator), m_prefVersion(prefVersion) {}

CPALApplication::~CPALApplication()
{
    delete m_pUiServices;  // when the stop hook never ran
    m_forms.Resize(0);
    // Cleared only when it still points here, so that another application object set since then
    // stays in place.
    if (g_pApplication == this)
        g_pApplication = nullptr;
}

u32 CPALApplication::AppStart(void*)
{
    g_pApplication = this;
    m_pUiServices = CUiServices::Create();
    return 1;
}

void CPALApplication::AppStop()
{
    delete m_pUiServices;
    // The null keeps the destructor from deleting the object again, and lets gadgets that hold the
    // field's address see that it is gone.
    m_pUiServices = nullptr;
}

bool CPALApplication::AppHandleFormEvent(CPALForm*, PalEvent*) { return false; }

void CPALApplication::GetDefaultPreferences(void* buffer, u16 size) { std::memset(buffer, 0, size); }

int CPALApplication::RegisterForm(CPALForm* form)
{
    m_forms.Append(form);
    return 1;
}

void CPALApplication::UnregisterForm(CPALForm* form)
{
    // The search stops at the first match, so the shift of later entries after the removal does
    // not matter.
    for (u32 i = 0; i < m_forms.Count(); ++i) {
        if (m_forms[i] == form) {
            m_forms.Remove(i);
            return;
        }
    }
}

void CPALApplication::UnregisterForm(u16 formID)
{
    for (u32 i = 0; i < m_forms.Count(); ++i) {
        if (m_forms[i]->FormID() == formID) {
            m_forms.Remove(i);
            return;
        }
    }
}

CPALForm* CPALApplication::FindOpenForm(u16 formID) const
{
    for (CPALForm* form : m_forms)
        if (form->FormID() == formID)
            return form;
    return nullptr;
}

bool CPALApplication::AnyFormRunsModally() const
{
    for (CPALForm* form : m_forms)
        if (form->IsRunningModal())
            return true;
    return false;
}

CPALForm* CPALApplication::FindFormByWindow(HWND window) const
{
    for (CPALForm* form : m_forms)
        if (form->m_hWnd == window)
            return form;
    return nullptr;
}

// Fills the buffer from the saved record and completes a short one. When 12 of 20 wanted bytes are
// found, those 12 stay and bytes 12 to 19 come from the defaults; with no record all 20 do.
// PreferencesFound() is true for a short record too.
int CPALApplication::ReadAppPreferences(void* buffer, u16 wantedSize, u16 prefID)
{
    u16 size = wantedSize;
    bool found = PrefGetAppPreferences(m_creator, prefID, buffer, &size, true) != -1;
    m_prefsFound = found ? 1 : 0;
    if (found && size >= wantedSize)
        return 1;
    void* defaults = MemBlockNew(wantedSize);
    if (!defaults)
        return 1;
    u32 handle = 0;
    const void* resource = DmGetResource(kPrefResourceType, prefID, &handle);
    if (resource) {
        // A shorter resource gives its bytes and zeros after them.
        u32 available = GetResourceSize(handle);
        std::memcpy(defaults, resource, available < wantedSize ? available : wantedSize);
        DmReleaseResource(handle);
    } else {
        GetDefaultPreferences(defaults, wantedSize);
    }
    u16 keep = found ? size : 0;
    std::memcpy(static_cast<u8*>(buffer) + keep, static_cast<u8*>(defaults) + keep, wantedSize - keep);
    MemBlockFree(defaults);
    return 1;
}

int CPALApplication::WriteAppPreferences(const void* buffer, u16 size, u16 prefID)
{
    return PrefSetAppPreferences(m_creator, prefID, m_prefVersion, buffer, size, true) == 0 ? 1 : 0;
}

int DrainMessages()
{
    MSG msg;
    CWinThread* thread = AfxGetThread();
    // The message is only looked at here; PumpMessage takes it off the queue. Its false answer
    // means quit, which is posted again so that the outer loop ends as well.
    while (PeekMessageW(&msg, HWND(), 0, 0, PM_NOREMOVE)) {
        if (!thread->PumpMessage()) {
            PostQuitMessage(0);
            return 1;
        }
    }
    return 0;
}

void SetObjectTimer(CPALApplication* app, u32 periodMs, TIMERPROC procedure)
{
    HWND main = app->MainWindow();
    // The running timer is stopped before a new one starts, and a period of 0 ends after this
    // step.
    if (app->TimerID() != 0) {
        KillTimer(main, app->TimerID());
        app->SetTimerID(0);
    }
    if (periodMs != 0)
        app->SetTimerID(static_cast<u16>(SetTimer(main, 1, periodMs, procedure)));
}

// With a null window the message goes to the calling thread's own queue.
void PostAppStop() { PostMessageW(HWND(), kStopMessage, 0, 0); }
