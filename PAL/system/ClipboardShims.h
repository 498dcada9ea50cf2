// The Palm-style clipboard over the platform's: text only (format 0), stored as Unicode
// text with each lone LF widened to CR LF.
#pragma once

#include <string>

#include "PAL/system/PalTypes.h"
#include "host/win/WinTypes.h"

constexpr u32 kClipboardTextFormat = 0;

// Empties the clipboard and, for format 0, stores the text. Unlike the layer's other
// calls the result is the platform's BOOL of closing the clipboard: non-zero on success,
// 0 when the clipboard could not be opened. Callers rely on this, so it stays.
BOOL ClipboardAddItem(u32 format, const char* text, u16 length);
// Appends the text to the clipboard's Unicode text. The layer's error convention: 0 on
// success, 3074 when the clipboard cannot be opened or the format is not 0, 258 when out
// of memory.
u16 ClipboardAppendItem(u32 format, const char* text, u16 length);
// The clipboard's Unicode text as it is stored (CR LF kept); empty when it holds none or
// cannot be opened.
std::u16string ClipboardGetText();
