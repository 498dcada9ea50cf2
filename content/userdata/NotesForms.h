// What the notes entry points need of the reader's notes forms: run the notes list and the
// Edit Note form modally, reset the forms' shared state, and the forms' clean-up hook. The
// reader implements it.
#pragma once

#include "PAL/system/PalTypes.h"

class CNotesForms {
public:
    virtual ~CNotesForms() = default;
    // Clears the first u16 of the forms' shared state block.
    virtual void ResetSharedState() = 0;
    // The forms' clean-up hook, called first when the notes database closes; the forms have
    // nothing to clean up.
    virtual void Stub() {}
    // Build the form (21000, the notes list; 7100, Edit Note for the verse key), run it with
    // RunModal and destroy it.
    virtual void RunNotesList() = 0;
    virtual void RunEditNote(const u16* verse) = 0;
};

// Set by the application while it runs; null runs no form.
extern CNotesForms* g_pNotesForms;
