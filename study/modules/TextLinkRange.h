// The links the study formatters record while the text view lays their text out, and the
// way a tap finds one.
#pragma once

#include "PAL/system/PalTypes.h"
#include "PAL/textview/TextView.h"
#include "content/formatters/CoveringRecord.h"

struct TextLinkRange {
    u16 textPos;
    u16 length;
    u32 code;  // a Strong's number code
};
static_assert(sizeof(TextLinkRange) == 8);

// The text offset and rectangle of a tap on the view; false for a tap on no text.
inline bool TappedText(CTextView* view, const u32* point, u16* offset, i16 rect[4])
{
    return view && point && view->HitTest(*point, offset, rect, nullptr);
}
