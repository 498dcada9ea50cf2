// Form 3350, the tap mode: whether tapping text marks it, by words or by letters, and whether
// a mark goes into the current category or into one chosen each time.
#pragma once

#include "PAL/ApplicationLib/PALForm.h"
#include "reader/common/ComboBinding.h"

constexpr u16 kHighlightModeFormID = 3350;
constexpr u16 kHighlightModeOK = 3351;

class CHighlightModeForm : public CPALForm {
public:
    CHighlightModeForm();

    void OnOpen() override;
    bool HandleEvent(PalEvent* event) override;

    u16 m_nTapMode = 0;

private:
    u8 m_enabled = 0;
    u16 m_highlightIndex = 0;    // 0 by words, 1 by letters
    u16 m_addBookmarkIndex = 0;  // 0 current category, 1 chosen from the list
    CComboBinding m_highlight;
    CComboBinding m_addBookmark;
};

// The two indexes of a tap mode, and back.
void SplitTapMode(u16 mode, u16* highlightIndex, u16* addBookmarkIndex);
u16 JoinTapMode(bool enabled, u16 highlightIndex, u16 addBookmarkIndex);

// Runs the form on the mode; the mode it ends with (the same one when it was closed otherwise).
u16 RunTapModeForm(u16 mode);
