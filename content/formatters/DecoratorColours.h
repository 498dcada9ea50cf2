// What both word decorators do to a piece's attributes: raise or blend a colour entry by
// the decorator's priority, and carry the fill of a range on past the piece.
#pragma once

#include "PAL/textview/TextLine.h"

constexpr u32 kDecoratorNoColour = 0xFF000000;

// An entry of lower level takes the colour and the priority; one of the same level blends
// with it (or takes it when it has none); one of higher level stays.
void ApplyDecoratorColour(TextAttributeEntry* entry, u32 colour, u8 priority);
// A range ending at `end`: the piece at p is cut there, and when the range goes on past the
// piece the gap and line-end fills take the background (only a set one when
// onlySetBackground) and the gap line the text line's colour.
void ApplyRangeEnd(TextAttributes* io, u32 p, u32 end, bool onlySetBackground);
