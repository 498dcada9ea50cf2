// A window's text set and read as 8-bit text of the system code page.
#pragma once

#include <string>

#include "PAL/system/PalTypes.h"
#include "host/win/WinTypes.h"

void SetWindowTextNarrow(HWND window, const char* text);
void ClearWindowText(HWND window);
// At most size - 1 characters into out, which always ends with a NUL (size 0 writes nothing).
void GetWindowTextNarrow(HWND window, char* out, u16 size);
// A field's whole text in the narrow code page, read without a memory block, so that a text
// never reads as empty when memory runs short.
std::string FieldText(HWND field);
