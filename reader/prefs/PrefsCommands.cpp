/*
 * Runs each preference form modally on the application's live record. The text, view and toolbar
 * forms store into it on OK, and a reported change is then applied against a copy taken before the
 * run. The reading forms store without telling the application, and the speed form writes the
 * record itself.
 */
#include "reader/prefs/PrefsCommands.h"

#include <cstring>

#include "PAL/system/MemBlock.h"
#include "content/userdata/ReaderPrefs.h"
#include "reader/prefs/PrefsHost.h"
#include "reader/prefs/ReadingSpeedForm.h"
#include "reader/prefs/TextPrefsForm.h"
#include "reader/prefs/ToolbarPrefsForm.h"
#include "reader/prefs/ViewPrefsForm.h"

namespace {

// Without room for the copy the form is not run, as its change could not be spread.
template <class Form>
void RunOnCopy(CPrefsHost& app, u16 okID)
{
    auto* before = static_cast<ReaderPrefs*>(MemBlockNew(sizeof(ReaderPrefs)));
    if (!before)
        return;
    ReaderPrefs& live = app.Prefs();
    std::memcpy(static_cast<void*>(before), &live, sizeof live);
    {
        Form form(app.InputPanelWatcher());
        form.LoadFromPrefs(live);
        // The form stores only after its OK id, and an unchanged record is not spread.
        if (form.RunModal() == okID && form.StoreToPrefs(&live))
            app.ApplyPrefsChange(&live, before);
    }
    MemBlockFree(before);
}

template <class Form>
void RunOnLive(CPrefsHost& app)
{
    Form form(app.InputPanelWatcher());
    form.LoadFromPrefs(app.Prefs());
    if (form.RunModal() == kPrefsOK)
        form.StoreToPrefs(&app.Prefs());
}

}  // namespace

void RunTextPreferences(CPrefsHost& app) { RunOnCopy<CTextPrefsFormPpc>(app, kPrefsOK); }
void RunViewPreferences(CPrefsHost& app) { RunOnCopy<CViewPrefsFormPpc>(app, kPrefsOK); }
// This form has its own OK id, which the run's result must be compared with.
void RunToolbarPreferences(CPrefsHost& app) { RunOnCopy<CToolbarPrefsFormPpc>(app, kToolbarPrefsOK); }
void RunReadingTextPreferences(CPrefsHost& app) { RunOnLive<CReadingTextPrefsFormPpc>(app); }
void RunReadingViewPreferences(CPrefsHost& app) { RunOnLive<CReadingViewPrefsFormPpc>(app); }

void RunReadingSpeed(CPrefsHost& app)
{
    CReadingSpeedFormPpc form(&app.Prefs(), app.InputPanelWatcher());
    form.RunModal();
}
