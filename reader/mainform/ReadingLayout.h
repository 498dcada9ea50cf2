// Where the main form puts its panes, the line between them and the popup's area, from the
// display extent and the command toolbar's place.
#pragma once

#include "PAL/drawing/PalRect.h"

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
