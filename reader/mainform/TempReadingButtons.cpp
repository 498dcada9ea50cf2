/*
 * Empty bodies for the command bar's reading buttons; ReadingButtonAt finds none.
 */
#include "reader/mainform/ReadingCommandBar.h"
void CReadingCommandBar::ShowReadingButtons(bool) {}
void CReadingCommandBar::HideReadingButtons() {}
bool CReadingCommandBar::ReadingButtonAt(const PalEvent*, u32*) { return false; }
