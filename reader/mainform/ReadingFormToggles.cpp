// The main form's moves by key and its display toggles. Backspace and space step back and
// forward as the View menu's Previous and Next do; the moves by verse, page and chapter and the
// display toggles are not taken here yet: those keys and commands pass on.
#include "reader/app/ReaderApp.h"
#include "reader/mainform/ReadingForm.h"

namespace {

constexpr u16 kPreviousCommand = 1201;
constexpr u16 kNextCommand = 1202;

}  // namespace

bool CReadingForm::OnDirection(u32) { return false; }

bool CReadingForm::RunKeyCommand(const PalEvent* event)
{
    if (event->eType != keyDownEvent)
        return false;
    switch (event->data.keyDown.chr) {
    case 8: return m_pReader->RunMenuCommand(kPreviousCommand);
    case 32: return m_pReader->RunMenuCommand(kNextCommand);
    default: return false;
    }
}

bool CReadingForm::RunDisplayToggle(u16) { return false; }

bool CReadingForm::RunCommandBarCommand(u16) { return false; }
