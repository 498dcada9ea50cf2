// Custom fonts in the draw state's font table, which owns each font once it is entered.
#include "PAL/drawing/CustomFonts.h"

#include "PAL/drawing/DrawState.h"

i16 RegisterCustomFont(HFONT font, bool bold, CFontIdAllocator* allocator)
{
    i16 standard = bold ? kStandardBoldFontId : kStandardFontId;
    if (!font)
        return standard;
    u16 id = allocator ? allocator->Allocate() : 0;
    if (id == 0) {
        DeleteObject(font);
        return standard;
    }
    FntDefineFont(id, font);
    return static_cast<i16>(id);
}

void ReleaseCustomFontId(i16 id, CFontIdAllocator* allocator)
{
    if (id < static_cast<i16>(kFirstCustomFontId))
        return;
    FntDefineFont(static_cast<u32>(id), HFONT());
    if (allocator)
        allocator->Free(static_cast<u16>(id));
}
