// The locale settings the program reads (GetLocaleInfoW), with the handheld's defaults of a
// United States locale: date separator "/" and short dates month-day-year.
#pragma once

#include <string>

#include "host/win/WinTypes.h"

using LCID = DWORD;
using LCTYPE = DWORD;

constexpr LCID LOCALE_SYSTEM_DEFAULT = 0x0800;
constexpr LCID LOCALE_USER_DEFAULT = 0x0400;

constexpr LCTYPE LOCALE_SDATE = 0x0000001D;
constexpr LCTYPE LOCALE_STIME = 0x0000001E;
constexpr LCTYPE LOCALE_SSHORTDATE = 0x0000001F;
constexpr LCTYPE LOCALE_IDATE = 0x00000021;

// Copies the setting and its NUL into data; with dataChars 0 returns the size needed. Returns
// the characters written (with the NUL), or 0 with ERROR_INVALID_PARAMETER for an unknown
// setting, ERROR_INSUFFICIENT_BUFFER for a short buffer.
int GetLocaleInfoW(LCID locale, LCTYPE type, LPWSTR data, int dataChars);

namespace host::sys::testing {
// Overrides one setting; an empty value makes the setting missing (the call then fails).
void SetLocaleSetting(LCTYPE type, const std::u16string& value);
void ResetLocaleSettings();
}  // namespace host::sys::testing
