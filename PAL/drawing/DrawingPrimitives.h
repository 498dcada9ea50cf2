// The Palm-style drawing calls: pixels, lines, frames, filled rectangles, clipping,
// bitmaps, pictures and 8-bit text, in draw-window coordinates and the draw state's
// colours, font id and pattern. They report nothing: a failing platform call draws nothing.
#pragma once

#include "PAL/system/PalRect.h"
#include "PAL/system/PalTypes.h"
#include "host/win/WinTypes.h"

namespace host::image {
class Picture;
}

// Lines, both end points included; WinFillLine leaves out the right end (x2) and fills
// nothing for a vertical line.
void WinDrawLine(i16 x1, i16 y1, i16 x2, i16 y2);
void WinEraseLine(i16 x1, i16 y1, i16 x2, i16 y2);
void WinInvertLine(i16 x1, i16 y1, i16 x2, i16 y2);
void WinFillLine(i16 x1, i16 y1, i16 x2, i16 y2);

void WinDrawPixel(i16 x, i16 y);
void WinErasePixel(i16 x, i16 y);
void WinInvertPixel(i16 x, i16 y);

// One pixel wide, just outside the rectangle; the kind is not used.
void WinDrawRectangleFrame(u16 kind, const PalRect* rect);
void WinEraseRectangleFrame(u16 kind, const PalRect* rect);
void WinInvertRectangleFrame(u16 kind, const PalRect* rect);

// A w x h rectangle covers (w + 1) x (h + 1) pixels; the second argument is not used.
void WinDrawRectangle(const PalRect* rect, u16 unused);
void WinEraseRectangle(const PalRect* rect, u16 unused);
void WinInvertRectangle(const PalRect* rect, u16 unused);
// Fills exactly the w x h pixels of the rectangle with the back colour, for strips that
// must not reach into their neighbours.
void EraseRectangleExactly(const PalRect& rect);

// The clip lasts as long as the device context (to the end of the event).
void WinSetClip(const PalRect* rect);
void WinGetClip(PalRect* out);

void WinDrawBitmap(HBITMAP bitmap, i16 x, i16 y);
// Leaves out the pixels of the transparent colour (0x00RRGGBB).
void WinDrawBitmapTransparent(HBITMAP bitmap, i16 x, i16 y, u32 transparentColor);
// `image` is the address of the caller's picture pointer; no picture or no pixel data
// draws nothing.
void WinDrawImage(host::image::Picture* const* image, i16 x, i16 y);
// Nonzero when the bitmap's description was read; each out pointer may be null.
int WinGetBitmapInfo(HBITMAP bitmap, u16* width, u16* height, u16* rowBytes);

// 8-bit text of exactly len bytes (no terminating 0 needed), drawn with its top-left
// corner at (x, y) on cells of the back colour.
void WinDrawChars(const char* text, i16 len, i16 x, i16 y);
void WinDrawCharsMapped(const char* text, i16 len, i16 x, i16 y);
void WinDrawCharsWithTable(const u16* table, const char* text, i16 len, i16 x, i16 y);
i16 FntCharsWidth(const char* text, i16 len);
i16 FntCharsWidthMapped(const char* text, i16 len);
i16 FntCharsWidthWithTable(const u16* table, const char* text, i16 len);
i16 FntCharWidth(char ch);
i16 FntCharWidthMapped(char ch);
i16 FntLineHeight();
i16 FntBaseLine();

// The byte table of the draw state's mapped text: 256 UTF-16 units, 0 = code page.
const u16* NarrowTextTable();
// A new buffer (delete[] by the caller) of len + 1 units: table[byte], or the byte through
// the code page where the table has 0, then a 0. A len below 1 gives just the 0; null
// when memory runs out.
char16_t* MapBytesWithTable(const u16* table, const char* text, i16 len);
char16_t* MapNarrowText(const char* text, i16 len);

// The desktop's width and its height less the shell's band and a shown input panel;
// returns the input panel query's result. Either pointer may be null.
int WinGetDisplayExtent(i16* width, i16* height);
