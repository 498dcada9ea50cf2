// The Preferences... command of the concordance form: the form runs on the live record and a
// confirmed change is applied against the copy taken before it, so listeners see both.
#include <cstring>

#include "PAL/system/MemBlock.h"
#include "content/userdata/ReaderPrefs.h"
#include "study/StudyHost.h"
#include "study/concordance/ConcordancePrefsForm.h"

u16 RunConcordancePrefsForm(CStudyHost& host)
{
    ReaderPrefs& prefs = host.Prefs();
    auto* before = static_cast<ReaderPrefs*>(MemBlockNew(sizeof(ReaderPrefs)));
    if (!before)
        return 0;
    std::memcpy(before, &prefs, sizeof(ReaderPrefs));
    CConcordancePrefsForm form(host.InputPanelWatcher());
    form.LoadFromPrefs(&prefs);
    const u16 result = form.RunModal();
    if (result == kConcordancePrefsOK && form.StoreToPrefs(&prefs))
        host.ApplyPrefsChange(&prefs, before);
    MemBlockFree(before);
    return result;
}
