// The clipboard of the core library, kept in this process: the data handle passes to the
// clipboard when SetClipboardData succeeds and is freed when the clipboard is emptied.
#pragma once

#include "host/win/WinTypes.h"

constexpr UINT CF_TEXT = 1;
constexpr UINT CF_UNICODETEXT = 13;

BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
BOOL EmptyClipboard();
// Needs the clipboard open; returns the handle, or null (the caller keeps the data then).
HANDLE SetClipboardData(UINT format, HANDLE memory);
// Needs the clipboard open; the handle stays the clipboard's.
HANDLE GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);
