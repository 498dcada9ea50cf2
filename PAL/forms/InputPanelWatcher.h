// Keeps the registered forms laid out for the input panel's state, and raises the panel for
// the forms that are not registered (text entry), giving the old state back when a registered
// form returns.
#pragma once

#include "PAL/ApplicationLib/PalEvent.h"
#include "PAL/system/GrowArray.h"
#include "host/win/WinTypes.h"

class CPALForm;

class CInputPanelWatcher {
public:
    // Null when memory runs out.
    static CInputPanelWatcher* Create();
    virtual ~CInputPanelWatcher();
    CInputPanelWatcher(const CInputPanelWatcher&) = delete;
    CInputPanelWatcher& operator=(const CInputPanelWatcher&) = delete;

    virtual bool Enable();
    virtual void Disable();
    // Reacts to a form's event; never takes it (false).
    virtual bool HandleEvent(CPALForm* form, PalEvent* event);
    virtual bool RegisterForm(CPALForm* form);
    virtual void UnregisterForm(CPALForm* form);
    virtual bool Reserved1() { return true; }
    virtual void Reserved2() {}
    virtual bool IsPanelShown();
    // The panel's preference for the active form's window: up, or forced down.
    virtual void ShowPanel(bool show);
    virtual bool Reserved3() { return false; }

    void Suspend() { m_active = 0; }
    void Resume() { m_active = 1; }

    bool IsEnabled() const { return m_enabled != 0; }
    bool IsRegistered(const CPALForm* form) const { return Find(form) != nullptr; }
    bool IsRelayoutPending(const CPALForm* form) const;

    // The panel state kept while an unregistered form is active.
    enum SavedPanelState : u32 { kNoSavedState = 0, kPanelWasUp = 1, kPanelWasDown = 2 };
    u32 SavedState() const { return m_savedState; }

private:
    CInputPanelWatcher() = default;

    struct Entry {
        CPALForm* form;
        u8 relayoutPending;
        u32 kind;  // always 3; nothing reads it
    };
    Entry* Find(const CPALForm* form) const;
    void OnActivated(CPALForm* form);
    void OnPanelChanged(CPALForm* form);

    GrowArray<Entry> m_forms{10};
    u8 m_enabled = 0;
    u8 m_active = 1;
    u32 m_savedState = kNoSavedState;
};

// A form's registration with the watcher for as long as the form lives: a member of the form,
// made in its constructor and gone in its destructor. Nothing without a watcher.
class CInputPanelRegistration {
public:
    CInputPanelRegistration(CInputPanelWatcher* watcher, CPALForm* form);
    ~CInputPanelRegistration();
    CInputPanelRegistration(const CInputPanelRegistration&) = delete;
    CInputPanelRegistration& operator=(const CInputPanelRegistration&) = delete;

    CInputPanelWatcher* Watcher() const { return m_watcher; }

private:
    CInputPanelWatcher* m_watcher;
    CPALForm* m_form;
};

// For a form that keeps its dialog's own layout: the shell fits its controls above the raised
// input panel, and gives them their places back when it goes down.
void FitFormToInputPanel(HWND form);
