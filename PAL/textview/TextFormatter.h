// The content source of a text view: expands the tags of its markup and resolves style
// letters. The content formatters implement it.
#pragma once

#include "PAL/system/PalTypes.h"

class CTextView;
class LocationRecord;

class CTextFormatter {
public:
    // A new MemBlock of markup for the tag whose letter `tag` points at, or null.
    // *outConsumed = bytes after "$@" the tag occupies. tag and outConsumed are both null
    // when the view asks for an initial text (see CTextView for the whole contract); callers
    // other than the view may pass a null ioEstimate.
    virtual void* ExpandTag(const u8* tag, u16* outConsumed, u16* ioEstimate, u16 textPos) = 0;
    // A 78-byte style record (native order) followed by u16 runFlags and u16 language,
    // owned by the formatter; null = the letter changes nothing.
    virtual const u8* StyleForLetter(u8 letter, u16* outFontClass, u16 textPos) = 0;
    virtual LocationRecord* LinkAt(CTextView* view, u32* point) = 0;

protected:
    ~CTextFormatter() = default;
};
