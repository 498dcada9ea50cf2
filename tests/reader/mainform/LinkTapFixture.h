// The reader program started over a device with a small Bible (a footnote, a Strong's number),
// its companion (a cross-reference marker or a link), a lexicon and a dictionary, showing Genesis 1
// in form 1000;
// taps at the laid-out place of a text, keys, and the alerts shown by their first words.
#pragma once

#include <string>
#include <vector>

#include "ReaderAppFixture.h"
#include "reader/mainform/ReadingForm.h"

class LinkTapFixture : public ReaderAppFixture {
protected:
    static constexpr u32 kCompanionType = 0x4B4A5658;  // 'KJVX'
    static constexpr u32 kLexiconType = 0x53484542;  // 'SHEB'
    static constexpr u32 kStrongsCode = 430 * 5;
    static constexpr u32 kOtherCode = 1254 * 5;
    static constexpr u32 kNavesPart = 0x4E415650;  // 'NAVP'


    // Starts the program and returns its open form 1000 (the test fails without it).
    struct Modules {
        bool companionLinks = false;  // the companion's markers are invisible links
        bool lexicon = false;
        bool lexiconLacksPassageNumber = false;  // the lexicon holds H1254 only, not 1:1's H430
        // Articles of H430 and H1254 in place of the plain ones, when given.
        std::string article430{}, article1254{};
        // Nave's, and the Bible Dictionary with it for 2: both with the headword "beginning".
        u32 dictionaries = 0;
        // An image database (Bible Maps) with a picture on each of these verses.
        std::vector<u16> imageVerses{};
    };
    CReadingForm& StartReader(Modules modules);
    CReadingForm& StartReader() { return StartReader(Modules{}); }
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
