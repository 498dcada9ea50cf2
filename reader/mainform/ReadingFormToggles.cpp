// The main form's moves by key and its display toggles. The moves by verse, page and chapter
// and the toggles are not taken here yet: every such key and command passes on.
#include "reader/mainform/ReadingForm.h"

bool CReadingForm::OnDirection(u32) { return false; }

bool CReadingForm::RunKeyCommand(const PalEvent*) { return false; }

bool CReadingForm::RunDisplayToggle(u16) { return false; }

bool CReadingForm::RunCommandBarCommand(u16) { return false; }

void CReadingForm::OnBookSuggestionPicked(u16) {}
