// The faces of the TrueType families by font key: face name, heights per size index,
// character set and byte table, and the logical-font record each request gets.
#pragma once

#include "PAL/drawing/FontRequest.h"
#include "host/gdi/WinGdi.h"

struct TrueTypeFace {
    u32 key;
    const char16_t* faceName;
    LONG heights[kFontSizeCount];
    BYTE charset;  // for the plain and italic styles; the bold ones use the default set
    // The byte table of the face's 8-bit text, or null for text in the code page.
    const u16* (*byteTable)();
};

// The face of one of the sixteen keys the TrueType factory serves, or null.
const TrueTypeFace* FindTrueTypeFace(u32 key);

// A size index outside 0..3 is drawn as size 2, whose height every face gives it.
constexpr u16 NormalisedSizeIndex(u16 sizeIndex) { return sizeIndex < kFontSizeCount ? sizeIndex : 2; }

// The logical-font record of the request's size and style in this face.
void FillTrueTypeLogFont(const TrueTypeFace& face, const FontSpec& spec, LOGFONTW* out);
