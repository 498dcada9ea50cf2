// The notes list and Edit Note forms run modally for the notes entry points.
#include "reader/annotations/ReaderNotesForms.h"

#include "content/userdata/NotesForms.h"
#include "reader/annotations/NoteEditForm.h"
#include "reader/annotations/NotesListForm.h"

namespace {

class CReaderNotesForms final : public CNotesForms {
public:
    explicit CReaderNotesForms(CAnnotationHost& host) : m_host(host) {}
    // The forms keep no state between runs.
    void ResetSharedState() override {}
    void RunNotesList() override
    {
        CNotesListFormPpc form(m_host);
        form.RunModal();
    }
    void RunEditNote(const u16* verse) override
    {
        CNoteEditFormPpc form(m_host, verse);
        form.RunModal();
    }

private:
    CAnnotationHost& m_host;
};

}  // namespace

std::unique_ptr<CNotesForms> MakeReaderNotesForms(CAnnotationHost& host) { return std::make_unique<CReaderNotesForms>(host); }
