// The bar under the panes that offers the books matching what direct verse entry has typed:
// up to seven buttons a row, coloured by the books' groups.
#pragma once

#include "PAL/gadgets/ButtonBarGadget.h"

constexpr u16 kBookSuggestionBarID = 1010;
constexpr u16 kSuggestionsPerRow = 7;

// Where the i-th of the matches goes: its row and its fixed width.
struct SuggestionCell {
    u16 row;
    u8 width;
};
// The rows share the matches evenly, the first rows taking one more; every button is a seventh
// of the width less 16 pixels, one pixel more at the low places while the spare pixels last.
u16 SuggestionRowCount(u16 count);
void LayOutSuggestions(u16 count, i16 displayWidth, SuggestionCell* out);

class CVerseEntryHost;

class CBookSuggestionBar : public CButtonBarGadget {
public:
    CBookSuggestionBar(CPALForm* form, CVerseEntryHost& host) : CButtonBarGadget(form, kBookSuggestionBarID), m_host(host)
    {
    }

    void Open() override {}
    void Update() override { Rebuild(); }
    // Shown while the verse entry types a book: one button per matching book, placed at the
    // bottom of the room the command toolbar leaves.
    void Rebuild();
    const PalRect& BarRect() const { return m_barRect; }

private:
    CVerseEntryHost& m_host;
    PalRect m_barRect{};
};
