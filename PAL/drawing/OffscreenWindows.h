// Windows that are bitmaps: offscreen drawing targets, rectangle copies between windows
// and bitmaps, and saving and restoring an area of the draw window.
#pragma once

#include "PAL/system/PalRect.h"
#include "PAL/system/PalTypes.h"
#include "host/win/WinTypes.h"

constexpr u16 kOffscreenBitmapError = 0x0503;

// A bitmap compatible with the screen, in a window handle for WinSetDrawWindow, or null
// with *error 1283. The format is not used.
HWND WinCreateOffscreenWindow(i16 width, i16 height, u16 format, u16* error);
// Deletes the handle when it is a bitmap; a window is left alone.
void WinDeleteWindow(HWND windowOrBitmap);
// A plain pixel copy of the source rectangle to (destX, destY), whatever the mode.
void WinCopyRectangle(HWND source, HWND destination, const PalRect* sourceRect, i16 destX, i16 destY, u16 mode);
// A new offscreen bitmap holding that rectangle of the draw window; null with *error 1283.
HWND WinSaveBits(const PalRect* rect, u16* error);
// Copies the whole bitmap to (x, y) of the draw window and deletes it.
void WinRestoreBits(HWND bitmap, i16 x, i16 y);
