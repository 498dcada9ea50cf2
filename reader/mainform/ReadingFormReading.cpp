// Reading mode on the main form. The reading loops are not run yet: a start leaves the pane
// where it is, and every scroll step may go on.
#include "reader/mainform/ReadingForm.h"

void CReadingForm::RunReading(u32) {}

bool CReadingForm::OnScrollStep(void*) { return true; }

void CReadingForm::OnReadingState(u32, u32) {}
