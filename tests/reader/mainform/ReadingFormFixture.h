// The reader program started over a device with a small Bible (a footnote, a Strong's number)
// and its companion (a cross-reference marker and a link), showing Genesis 1 in form 1000;
// taps at the laid-out place of a text, keys, and the alerts shown by their first words.
#pragma once

#include <string>
#include <vector>

#include "ReaderAppFixture.h"
#include "reader/mainform/ReadingForm.h"

class ReadingFormFixture : public ReaderAppFixture {
protected:
    static constexpr u32 kCompanionType = 0x4B4A5658;  // 'KJVX'
    static constexpr u32 kStrongsCode = 430 * 5;

    void SetUp() override;

    // Starts the program and returns its open form 1000 (the test fails without it).
    CReadingForm& StartReader(bool companionLinks = false);
    // The global verse index of a place counted from 1.
    u16 Verse(u16 book, u16 chapter, u16 verse) const;
    // A pen tap on the view's word that holds the offset, through the screen, and the
    // program run until idle; false when no such word is on the screen.
    bool TapAt(CTextView& view, u16 offset);
    void PressKey(int key);
    // The popup's text as the view holds it, without its NUL.
    std::string PopupText();
    const LocationRecord* CurrentItem();
    u32 HistoryCount();

    CReadingForm* m_form = nullptr;
};
