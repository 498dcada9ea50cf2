// The main form's event order, its menu and selector commands, the arrow keys and link taps.
#include "reader/mainform/ReadingForm.h"

bool DirectionOfKey(const PalEvent*, u32*) { return false; }

bool DispatchDirectionKey(GrowArray<CDirectionHandler*>*, const PalEvent*) { return false; }

bool CReadingForm::PreHandleEvent(PalEvent*) { return false; }

bool CReadingForm::HandleEvent(PalEvent*) { return false; }

void CReadingForm::OnTapModeChosen(u16) {}

void CReadingForm::OnTapModeButton() {}

void CReadingForm::OnCommentaryLevelChosen(u8) {}

void CReadingForm::OnCommentaryLevelButton() {}

void CReadingForm::RunNavigationCommand(u16) {}

void CReadingForm::OnSelectVerse() {}

void CReadingForm::OnNextImagedVerse() {}

void CReadingForm::OnHighlightMode() {}

void CReadingForm::OnToggleBookmarkBrowsing() {}

void CReadingForm::SetTapModeChecked(u32) {}

void CReadingForm::OpenSecondPane() {}

void CReadingForm::CloseSecondPane() {}

bool CReadingPopup::OnDirection(u32) { return true; }

bool FollowPaneLink(CReadingForm*, CTextView*, u32) { return true; }
