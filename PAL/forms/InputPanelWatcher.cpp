// The input-panel watcher: relayouts of registered forms after panel changes, the panel raised
// for the others and its state given back on return.
#include "PAL/forms/InputPanelWatcher.h"

#include <new>

#include "PAL/ApplicationLib/EventQueue.h"
#include "PAL/ApplicationLib/FormFunctions.h"
#include "PAL/ApplicationLib/PALForm.h"
#include "PAL/drawing/DrawState.h"
#include "PAL/gadgets/MenuBar.h"
#include "host/shell/Shell.h"
#include "host/win/WinConstants.h"
#include "host/win/WinUser.h"

namespace {

constexpr u16 kPanelSetting = 1044;
constexpr u16 kLayoutSetting = 1045;

void AskForPanel(HWND window, bool up) { SHSipPreference(window, up ? SIP_UP : SIP_FORCEDOWN); }

bool IsActiveWindow(const CPALForm* form) { return form->GetSafeHwnd() && form->GetSafeHwnd() == GetActiveWindow(); }

// A form the watcher does not lay out gets the shell's full-screen sizing.
void FitToPanel(const CPALForm* form)
{
    if (HWND window = form->GetSafeHwnd())
        FitFormToInputPanel(window);
}

}  // namespace

CInputPanelRegistration::CInputPanelRegistration(CInputPanelWatcher* watcher, CPALForm* form)
    : m_watcher(watcher), m_form(form)
{
    if (m_watcher)
        m_watcher->RegisterForm(m_form);
}

CInputPanelRegistration::~CInputPanelRegistration()
{
    if (m_watcher)
        m_watcher->UnregisterForm(m_form);
}

void FitFormToInputPanel(HWND form) { SHHandleWMSettingChange(form, SPI_SETSIPINFO, 0, nullptr); }

CInputPanelWatcher* CInputPanelWatcher::Create() { return new (std::nothrow) CInputPanelWatcher(); }

CInputPanelWatcher::~CInputPanelWatcher() { m_forms.Resize(0); }

bool CInputPanelWatcher::Enable()
{
    m_enabled = 1;
    return true;
}

void CInputPanelWatcher::Disable() { m_enabled = 0; }

bool CInputPanelWatcher::RegisterForm(CPALForm* form)
{
    m_forms.Append(Entry{form, 0, 3});
    return true;
}

void CInputPanelWatcher::UnregisterForm(CPALForm* form)
{
    for (u32 i = 0; i < m_forms.Count(); ++i) {
        if (m_forms[i].form == form) {
            m_forms.Remove(i);
            return;
        }
    }
}

CInputPanelWatcher::Entry* CInputPanelWatcher::Find(const CPALForm* form) const
{
    for (const Entry& entry : m_forms)
        if (entry.form == form)
            return const_cast<Entry*>(&entry);
    return nullptr;
}

bool CInputPanelWatcher::IsRelayoutPending(const CPALForm* form) const
{
    const Entry* entry = Find(form);
    return entry && entry->relayoutPending;
}

bool CInputPanelWatcher::IsPanelShown()
{
    SIPINFO info;
    info.cbSize = sizeof info;
    return SipGetInfo(&info) && (info.fdwFlags & SIPF_ON);
}

void CInputPanelWatcher::ShowPanel(bool show) { AskForPanel(FrmGetActiveForm(), show); }

bool CInputPanelWatcher::HandleEvent(CPALForm* form, PalEvent* event)
{
    if (!m_active || !form || !event)
        return false;
    switch (event->eType) {
    case frmOpenEvent:
        // An unregistered form's controls and bar are all made by now (the activation came
        // while they were not). The panel raised for it stands until a registered form comes
        // back: one without a bar gets the shell's, whose keyboard button lowers it meanwhile.
        if (HWND window = form->GetSafeHwnd(); window && !Find(form)) {
            host::shell::EnsureMenuBar(window, kMenuBarWindowID);
            FitToPanel(form);
        }
        break;
    case frmUpdateEvent:
        if (event->data.frmUpdate.updateCode == frmRelayoutUpdateCode)
            if (Entry* entry = Find(form))
                entry->relayoutPending = 0;
        break;
    case frmActivatedEvent:
        OnActivated(form);
        break;
    case settingsChangedEvent:
        if (event->data.settingsChanged.setting == kPanelSetting && !Find(form))
            FitToPanel(form);
        if (event->data.settingsChanged.setting == kPanelSetting && IsActiveWindow(form)) {
            OnPanelChanged(form);
        } else if (event->data.settingsChanged.setting == kPanelSetting) {
            // Raised or lowered over a box above the form: laid out again once it is active.
            if (Entry* entry = Find(form))
                entry->relayoutPending = 1;
        } else if (event->data.settingsChanged.setting == kLayoutSetting) {
            form->SetLayoutPending(1);
            if (IsActiveWindow(form))
                FrmUpdateForm(form->FormID(), frmRelayoutUpdateCode);
        }
        break;
    default:
        break;
    }
    return false;
}

void CInputPanelWatcher::OnActivated(CPALForm* form)
{
    Entry* entry = Find(form);
    if (!entry) {
        if (m_savedState == kNoSavedState)
            m_savedState = IsPanelShown() ? kPanelWasUp : kPanelWasDown;
        AskForPanel(form->GetSafeHwnd(), true);
        FitToPanel(form);
        return;
    }
    if (m_savedState != kNoSavedState) {
        const bool wasUp = m_savedState == kPanelWasUp;
        m_savedState = kNoSavedState;
        if (wasUp != IsPanelShown()) {
            // The panel change comes back as a settings change, which relays the form out.
            AskForPanel(form->GetSafeHwnd(), wasUp);
            return;
        }
    }
    if (entry->relayoutPending)
        FrmUpdateForm(form->FormID(), frmRelayoutUpdateCode);
}

void CInputPanelWatcher::OnPanelChanged(CPALForm* form)
{
    for (Entry& entry : m_forms)
        entry.relayoutPending = 1;
    for (const Entry& entry : m_forms) {
        if (!IsActiveWindow(entry.form))
            continue;
        PalEvent changed;
        changed.eType = inputPanelChangedEvent;
        changed.data.inputPanelChanged.one = 1;
        changed.data.inputPanelChanged.shown = IsPanelShown() ? 1 : 0;
        EvtAddEventToQueue(&changed);
        FrmUpdateForm(entry.form->FormID(), frmRelayoutUpdateCode);
        break;
    }
    FrmUpdateForm(form->FormID(), frmRelayoutUpdateCode);
}
