// The platform's binary dialog template read into plain structures, every field checked
// against the template's size, and the conversion of dialog units to pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "host/win/WinTypes.h"

namespace host::res {

// A menu, class or title field of a template: nothing, an ordinal (0xFFFF then a WORD),
// or a string.
struct NameOrOrdinal {
    WORD ordinal = 0;  // 0: no ordinal
    std::u16string text;
    bool IsOrdinal() const { return ordinal != 0; }
};

struct DialogItem {
    DWORD style = 0;
    DWORD exStyle = 0;
    SHORT x = 0;
    SHORT y = 0;
    SHORT cx = 0;
    SHORT cy = 0;
    WORD id = 0;
    // Predefined classes given by atom are spelled out: "BUTTON", "EDIT", "STATIC",
    // "LISTBOX", "SCROLLBAR", "COMBOBOX".
    std::u16string className;
    std::u16string title;
    WORD titleOrdinal = 0;  // a title given as an ordinal (a picture's resource id); 0: none
    std::vector<std::uint8_t> creationData;
};

struct DialogTemplate {
    DWORD style = 0;
    DWORD exStyle = 0;
    SHORT x = 0;
    SHORT y = 0;
    SHORT cx = 0;
    SHORT cy = 0;
    NameOrOrdinal menu;
    std::u16string className;  // empty: the dialog class
    WORD classOrdinal = 0;
    std::u16string title;
    // Present with DS_SETFONT only; the coordinates are then dialog units.
    WORD pointSize = 0;
    std::u16string faceName;
    std::vector<DialogItem> items;
};

// Reads `size` bytes of a template. False when the template is cut short anywhere, when
// it is the extended form (not produced for this system), or when a string runs past
// the end; `out` is then unspecified.
bool ParseDialogTemplate(const void* data, std::size_t size, DialogTemplate* out);

// Horizontal and vertical pixels per 4 and per 8 dialog units. A template without a font
// is laid out in pixels (4 x 8); one with a font uses the base units of the 8-point sans
// font at 96 dpi.
struct DialogBaseUnits {
    int x = 4;
    int y = 8;
};
DialogBaseUnits BaseUnitsOf(const DialogTemplate& dialogTemplate);
RECT DialogUnitsToPixels(const DialogBaseUnits& units, SHORT x, SHORT y, SHORT cx, SHORT cy);

// Converts the dialog's and every item's rectangle to pixels in place.
void ToPixels(DialogTemplate* dialogTemplate);

}  // namespace host::res
