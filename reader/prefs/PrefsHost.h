// What the preference commands need of the reader application: the live preferences record,
// the spreading of a change made to it, and the input-panel watcher that the forms register
// with (its presence also decides the toolbar choices). The application implements it.
#pragma once

class CInputPanelWatcher;
struct ReaderPrefs;

class CPrefsHost {
public:
    virtual ReaderPrefs& Prefs() = 0;
    // Tells every part what differs between the two records.
    virtual void ApplyPrefsChange(const ReaderPrefs* now, const ReaderPrefs* before) = 0;
    // Null on a device without an input panel.
    virtual CInputPanelWatcher* InputPanelWatcher() const = 0;

protected:
    ~CPrefsHost() = default;
};
