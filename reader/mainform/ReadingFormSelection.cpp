// The main pane's text selection by pen and the copy commands. The pen is not tracked yet and
// nothing is copied: the commands pass on.
#include "reader/mainform/ReadingForm.h"

bool CReadingForm::TrackSelection(PalEvent*) { return false; }

void CReadingForm::OnCopyVerses() {}

void CReadingForm::OnCopyActiveVerse() {}

void CReadingForm::OnCopyHighlight() {}
