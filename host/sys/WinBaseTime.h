// Time records and calls of the core library (system and local time, file times), and the
// local calendar conversions behind the layer's seconds since 1904, with a fake-time seam.
#pragma once

#include <cstdint>

#include "host/win/WinTypes.h"

struct SYSTEMTIME {
    WORD wYear = 0;
    WORD wMonth = 0;
    WORD wDayOfWeek = 0;
    WORD wDay = 0;
    WORD wHour = 0;
    WORD wMinute = 0;
    WORD wSecond = 0;
    WORD wMilliseconds = 0;
};
static_assert(sizeof(SYSTEMTIME) == 16);

// 100-nanosecond intervals since 1601-01-01 UTC.
struct FILETIME {
    DWORD dwLowDateTime = 0;
    DWORD dwHighDateTime = 0;
};
static_assert(sizeof(FILETIME) == 8);

void GetLocalTime(SYSTEMTIME* time);
void GetSystemTime(SYSTEMTIME* time);
BOOL SystemTimeToFileTime(const SYSTEMTIME* systemTime, FILETIME* fileTime);
BOOL FileTimeToSystemTime(const FILETIME* fileTime, SYSTEMTIME* systemTime);
BOOL FileTimeToLocalFileTime(const FILETIME* fileTime, FILETIME* localFileTime);
BOOL LocalFileTimeToFileTime(const FILETIME* localFileTime, FILETIME* fileTime);

namespace host::sys {

// Seconds between 1904-01-01 and 1970-01-01, the offset of the layer's dates.
constexpr std::uint32_t kSeconds1904To1970 = 2082844800u;

// The current time: microseconds since 1970 UTC (real, or the fake time while it is set).
std::int64_t NowMicroseconds();
// Seconds since 1970 UTC, now.
std::int64_t SecondsSince1970();

// The local calendar: a local date and time taken as seconds since 1904-01-01 00:00 local
// time (no time zone shift afterwards, as the handheld keeps its clock in local time), and
// back. Years outside 1904..2040 give 0 / are clamped by the 32-bit range.
std::uint32_t LocalSecondsFromDate(const SYSTEMTIME& localTime);
SYSTEMTIME DateFromLocalSeconds(std::uint32_t seconds1904);
// The current local time as seconds since 1904.
std::uint32_t LocalSecondsNow();

// Converts between FILETIME and microseconds since 1970 UTC.
FILETIME FileTimeFromMicroseconds(std::int64_t microseconds1970);
std::int64_t MicrosecondsFromFileTime(const FILETIME& fileTime);

namespace testing {
// Freezes "now" at the given UTC time (microseconds since 1970) until UseRealTime.
void UseFakeTime(std::int64_t microseconds1970);
void AdvanceFakeTime(std::int64_t microseconds);
void UseRealTime();
// The local zone's offset from UTC for the conversions, in minutes east of UTC; by default
// the machine's zone. Tests fix it to make local dates reproducible.
void SetTimeZoneOffsetMinutes(int minutesEast);
void UseMachineTimeZone();
}  // namespace testing

}  // namespace host::sys
