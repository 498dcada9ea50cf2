// The bar of the Select Book form that shows the place being chosen: the Bible, the book, the
// chapter, ":" and the verse, the step under way in red. Its buttons jump to a step.
#pragma once

#include "PAL/gadgets/ButtonBarGadget.h"
#include "reader/navigation/VerseSelectorBible.h"

enum CurrentVerseButton : u16 {
    kCurrentBibleButton = 1,
    kCurrentBookButton = 2,
    kCurrentChapterButton = 3,
    kCurrentVerseButton = 4,
};

class CCurrentVerseToolBar : public CButtonBarGadget {
public:
    CCurrentVerseToolBar(CPALForm* form, u16 gadgetID);

    void Open() override;
    void SetFontVariant(u16 variant);
    // mode 0 book, 1 chapter, 2 verse: the button shown in red.
    void UpdateButtons(const VerseSelectorBible& bible, u16 verse, u32 mode);

private:
    void SetText(u16 command, const char* text);

    FontSpec m_barFont{0, 0, 2, 0};
};
