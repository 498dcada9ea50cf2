// What the Select Book form shows of the main Bible: its versification, its book table (none
// when no text is open), its catalogue record and the font variant of its text.
#pragma once

#include "PAL/system/PalTypes.h"
#include "content/references/BookTableView.h"

class BookInfoTables;
class Versification;

struct VerseSelectorBible {
    const Versification* versification = nullptr;
    BookTable bookTable;
    const BookInfoTables* catalogue = nullptr;
    u32 type = 0;
    u32 companionType = 0;
    u16 fontVariant = 0;
};
