// The named colours of the chooser's grid.
#include "PAL/forms/ColorTable.h"

#include "host/win/WinTypes.h"

// The order here is the order on screen: entry i sits in row i / 8, column i % 8, so Blue, entry
// 13, is in row 1, column 5, counting from 0. The grid's palette is built from the same entries.
// The number of entries must match kNamedColorCount: a missing one would be filled with zeros and
// show as a second black cell.
const NamedColor kNamedColors[kNamedColorCount] = {
    {RGB(0, 0, 0), u"Black"},
    {RGB(165, 42, 0), u"Brown"},
    {RGB(0, 64, 64), u"Dark Olive Green"},
    {RGB(0, 85, 0), u"Dark Green"},
    {RGB(0, 0, 94), u"Dark Teal"},
    {RGB(0, 0, 139), u"Dark blue"},
    {RGB(75, 0, 130), u"Indigo"},
    {RGB(40, 40, 40), u"Dark grey"},
    {RGB(139, 0, 0), u"Dark red"},
    {RGB(255, 104, 32), u"Orange"},
    {RGB(139, 139, 0), u"Dark yellow"},
    {RGB(0, 147, 0), u"Green"},
    {RGB(56, 142, 142), u"Teal"},
    {RGB(0, 0, 255), u"Blue"},
    {RGB(123, 123, 192), u"Blue-grey"},
    {RGB(102, 102, 102), u"Grey - 40"},
    {RGB(255, 0, 0), u"Red"},
    {RGB(255, 173, 91), u"Light orange"},
    {RGB(50, 205, 50), u"Lime"},
    {RGB(60, 179, 113), u"Sea green"},
    {RGB(127, 255, 212), u"Aqua"},
    {RGB(125, 158, 192), u"Light blue"},
    {RGB(128, 0, 128), u"Violet"},
    {RGB(127, 127, 127), u"Grey - 50"},
    {RGB(255, 192, 203), u"Pink"},
    {RGB(255, 215, 0), u"Gold"},
    {RGB(255, 255, 0), u"Yellow"},
    {RGB(0, 255, 0), u"Bright green"},
    {RGB(64, 224, 208), u"Turquoise"},
    {RGB(192, 255, 255), u"Skyblue"},
    {RGB(72, 0, 72), u"Plum"},
    {RGB(192, 192, 192), u"Light grey"},
    {RGB(255, 228, 225), u"Rose"},
    {RGB(210, 180, 140), u"Tan"},
    {RGB(255, 255, 224), u"Light yellow"},
    {RGB(152, 251, 152), u"Pale green "},
    {RGB(175, 238, 238), u"Pale turquoise"},
    {RGB(104, 131, 139), u"Pale blue"},
    {RGB(230, 230, 250), u"Lavender"},
    {RGB(255, 255, 255), u"White"},
};

// Compares all 32 bits, so kNoColor (0xFF000000) does not match Black (0). The search runs from
// the start, and the lowest index would win if a colour were entered twice.
int FindNamedColor(COLORREF color)
{
    for (int i = 0; i < kNamedColorCount; ++i)
        if (kNamedColors[i].color == color)
            return i;
    return -1;
}
