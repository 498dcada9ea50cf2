// The links the study formatters record while the text view lays their text out, and the
// way a tap finds one.
#pragma once

#include "PAL/ApplicationLib/GrowArray.h"
#include "PAL/ApplicationLib/PalEvent.h"
#include "PAL/textview/TextView.h"

struct TextLinkRange {
    u16 textPos;
    u16 length;
    u32 code;  // a Strong's number code
};
static_assert(sizeof(TextLinkRange) == 8);

// The link a tap at `offset` lands on: links lie in ascending order, the scan stops at the
// first that starts after the offset, and the end counts as inside, so that a tap on the
// byte just after a link still takes it. Null when none.
template <typename Link>
const Link* FindLinkAt(const GrowArray<Link>& links, u16 offset)
{
    for (const Link& link : links) {
        if (link.textPos > offset)
            return nullptr;
        if (u32(link.textPos) + link.length >= offset)
            return &link;
    }
    return nullptr;
}

// The text offset and rectangle of a tap on the view; false for a tap on no text.
inline bool TappedText(CTextView* view, const u32* point, u16* offset, i16 rect[4])
{
    return view && point && view->HitTest(*point, offset, rect, nullptr);
}
