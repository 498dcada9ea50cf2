// Colour entries raised or blended by priority, and the fills that join a range's pieces.
#include "content/formatters/DecoratorColours.h"

#include "PAL/textview/TextView.h"

// Settles competing claims on a colour entry by level, then fits the piece to the range covering
// it. Colours must go in first, since ApplyRangeEnd copies the background and line colours of
// entries 1 and 2 into the fill entries 4 to 6.
void ApplyDecoratorColour(TextAttributeEntry* entry, u32 colour, u8 priority)
{
    if (entry->level < priority) {
        entry->colour = colour;
        entry->level = priority;
    } else if (entry->level == priority) {
        entry->colour = entry->colour == kDecoratorNoColour ? colour : CTextView::BlendRGB(&entry->colour, &colour);
    }
}

void ApplyRangeEnd(TextAttributes* io, u32 p, u32 end, bool onlySetBackground)
{
    // With p 100, length 10 and end 104 the length becomes 4, so only the box fill is flagged.
    if (p + io->length > end)
        io->length = static_cast<u16>(end - p);
    if (p + io->length < end) {
        const u32 background = io->entries[1].colour;
        if (!onlySetBackground || background != kDecoratorNoColour)
            io->entries[4].colour = io->entries[5].colour = background;
        io->entries[6].colour = io->entries[2].colour;
        io->flags |= kAttrFillGap | kAttrFillLineEnd | kAttrFillBox;
    } else if (p + io->length == end) {
        io->flags |= kAttrFillBox;
    }
}
