// 8-bit text and UTF-16: the code pages of the character sets that fonts name.
#pragma once

#include "host/win/WinTypes.h"

constexpr UINT CP_ACP = 0;  // the system's code page: Western, 1252

int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR text, int length, LPWSTR out, int outLength);
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR text, int length, LPSTR out, int outLength,
                        LPCSTR defaultChar, BOOL* usedDefault);

namespace host::gdi {

// 1253 Greek, 1255 Hebrew, 1251 Cyrillic; 1252 for the ANSI and default sets and any other.
UINT CodePageForCharset(BYTE charset);

}  // namespace host::gdi
