// Where the main form puts its panes, the line between them and the popup's area, from the
// display extent and the command toolbar's place.
#pragma once

#include "PAL/system/PalRect.h"

struct ReadingLayoutInput {
    i16 width;
    i16 height;              // the display extent, input panel excluded
    bool toolbarShown;
    i16 toolbarHeight;
    bool toolbarAtTop;
    bool split;              // two panes
};

struct ReadingLayout {
    i16 top;                 // the first row under the toolbar band
    i16 paneHeight;
    PalRect pane1;
    PalRect pane2;           // zero in single view
    PalRect separator;       // zero in single view
    PalRect popupArea;
};

ReadingLayout ComputeReadingLayout(const ReadingLayoutInput& in);

// The lines a page moves by: those wholly shown, less the one kept in view when the
// preferences ask for it, and never none.
inline u16 PageLines(u16 wholeLines, bool keepLastLine)
{
    const u16 lines = keepLastLine && wholeLines > 1 ? u16(wholeLines - 1) : wholeLines;
    return lines < 1 ? 1 : lines;
}
