// The 40 named colours of the colour chooser's grid, in grid order, as platform colour values
// (0x00BBGGRR). The names are kept with them but not shown.
#pragma once

#include "host/win/WinTypes.h"

struct NamedColor {
    COLORREF color;
    const char16_t* name;
};

constexpr int kNamedColorCount = 40;
extern const NamedColor kNamedColors[kNamedColorCount];

// The index of the colour in the table, or -1.
int FindNamedColor(COLORREF color);
