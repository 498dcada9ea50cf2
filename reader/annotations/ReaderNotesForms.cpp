// The notes list and Edit Note forms run modally for the notes entry points.
#include "reader/annotations/ReaderNotesForms.h"

#include "content/userdata/NotesForms.h"
#include "reader/annotations/NoteEditForm.h"
#include "reader/annotations/NotesListForm.h"

namespace {

class CReaderNotesForms final : public CNotesForms {
public:
    // The forms keep no state between runs.
    void ResetSharedState() override {}
    void RunNotesList() override
    {
        CNotesListFormPpc form;
        form.RunModal();
    }
    void RunEditNote(const u16* verse) override
    {
        CNoteEditFormPpc form(verse);
        form.RunModal();
    }
};

}  // namespace

CNotesForms* ReaderNotesForms()
{
    static CReaderNotesForms forms;
    return &forms;
}
