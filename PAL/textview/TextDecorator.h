// The word decorators of a text view (highlights, grammatical colouring): each may change
// the attributes of every piece of a word it is shown.
#pragma once

#include "PAL/system/PalTypes.h"
#include "PAL/textview/TextLine.h"

class CTextDecorator {
public:
    virtual void SetPriority(u16 priority) = 0;
    virtual u16 GetPriority() = 0;
    // word = the whole word; offset and length the piece within it; textPos the piece's
    // offset in the text.
    virtual void DecorateWord(const u8* word, u16 offset, u16 length, u16 textPos, TextAttributes* attributes) = 0;

protected:
    ~CTextDecorator() = default;
};
