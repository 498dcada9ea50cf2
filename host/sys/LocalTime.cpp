// System and local time, file times and the local calendar, over the machine's clock and
// time zone or over a fake time and a fixed zone for tests.
#include <ctime>
#include <mutex>
#include <optional>

#include "host/sys/WinBaseTime.h"

namespace host::sys {

namespace {

// 100-ns intervals between 1601-01-01 and 1970-01-01.
constexpr std::int64_t kFileTimeEpochOffset = 116444736000000000LL;

// An empty optional means the machine's clock or zone is used. The two are set independently, both
// under the one mutex.
struct TimeState {
    std::mutex mutex;
    std::optional<std::int64_t> fakeNow;
    std::optional<int> zoneMinutes;
};

TimeState& State() {
    static TimeState state;
    return state;
}

// Days since 1970-01-01 of a civil date (proleptic Gregorian), and back.
std::int64_t DaysFromCivil(std::int64_t year, unsigned month, unsigned day) {
    // Years are counted from March here, so January and February belong to the year before and a
    // leap day falls at the year's end, where it shifts no month.
    year -= month <= 2;
    // An era is 400 years, or 146097 days. The 399 makes the division round down for negative
    // years.
    std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    auto yearOfEra = static_cast<unsigned>(year - era * 400);
    // March counts as month 0, and (153 * m + 2) / 5 is the number of days before month m: 31 for
    // April, 61 for May. The -3 wraps as unsigned, but the sum comes out right.
    unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // 719468 is the day number of 1970-01-01 counted from 0000-03-01. That date gives era 4 and
    // day 135080 of it: 584388 + 135080 - 719468 = 0.
    return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

void CivilFromDays(std::int64_t days, std::int64_t* year, unsigned* month, unsigned* day) {
    days += 719468;
    std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    auto dayOfEra = static_cast<unsigned>(days - era * 146097);
    // Takes the leap days out before dividing by 365. The last term matters on an era's final day,
    // 146096: 146096 - 100 + 4 - 1 = 145999 gives year 399, where 146000 would give 400.
    unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // The month counted from March: day 306 gives 1532 / 153 = 10, which is January, so the year
    // below goes up by one.
    unsigned mp = (5 * dayOfYear + 2) / 153;
    *day = dayOfYear - (153 * mp + 2) / 5 + 1;
    *month = mp < 10 ? mp + 3 : mp - 9;
    *year = static_cast<std::int64_t>(yearOfEra) + era * 400 + (*month <= 2);
}

bool IsLeapYear(std::int64_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month must be 1 to 12, as it indexes the table; IsValidDate tests it before calling.
unsigned DaysInMonth(std::int64_t year, unsigned month) {
    static constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// The day of the week is not looked at, and a leap second (60) is refused.
bool IsValidDate(const SYSTEMTIME& t) {
    return t.wMonth >= 1 && t.wMonth <= 12 && t.wDay >= 1 && t.wDay <= DaysInMonth(t.wYear, t.wMonth) &&
           t.wHour < 24 && t.wMinute < 60 && t.wSecond < 60 && t.wMilliseconds < 1000;
}

// Microseconds since 1970 of a calendar time taken as it stands (no zone).
std::int64_t MicrosecondsOfDate(const SYSTEMTIME& t) {
    std::int64_t days = DaysFromCivil(t.wYear, t.wMonth, t.wDay);
    std::int64_t seconds = days * 86400 + t.wHour * 3600 + t.wMinute * 60 + t.wSecond;
    return seconds * 1000000 + static_cast<std::int64_t>(t.wMilliseconds) * 1000;
}

SYSTEMTIME DateOfMicroseconds(std::int64_t micro) {
    // Seconds and days round down, not toward zero, so that the remainders stay positive before
    // 1970. For -1 microsecond the second is -1 and the rest 999999, which reads 23:59:59.999 on
    // 1969-12-31.
    std::int64_t seconds = micro >= 0 ? micro / 1000000 : -((-micro + 999999) / 1000000);
    std::int64_t rest = micro - seconds * 1000000;
    std::int64_t days = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
    std::int64_t inDay = seconds - days * 86400;
    std::int64_t year = 0;
    unsigned month = 0;
    unsigned day = 0;
    CivilFromDays(days, &year, &month, &day);
    SYSTEMTIME t;
    t.wYear = static_cast<WORD>(year);
    t.wMonth = static_cast<WORD>(month);
    t.wDay = static_cast<WORD>(day);
    // The remainder may be as low as -6, so 11 is added to keep it positive: day 0 gives 4, day -1
    // gives 3, with Sunday as 0.
    t.wDayOfWeek = static_cast<WORD>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
    t.wHour = static_cast<WORD>(inDay / 3600);
    t.wMinute = static_cast<WORD>(inDay / 60 % 60);
    t.wSecond = static_cast<WORD>(inDay % 60);
    t.wMilliseconds = static_cast<WORD>(rest / 1000);
    return t;
}

// The zone offset at a UTC instant, in microseconds.
std::int64_t ZoneOffsetAt(std::int64_t utcMicro) {
    {
        TimeState& state = State();
        std::lock_guard lock(state.mutex);
        // A fixed zone holds for every instant, with no summer time.
        if (state.zoneMinutes) return static_cast<std::int64_t>(*state.zoneMinutes) * 60 * 1000000;
    }
    time_t seconds = static_cast<time_t>(utcMicro / 1000000);
    struct tm local {};
    // An instant the C library cannot break down counts as UTC.
    if (!localtime_r(&seconds, &local)) return 0;
    return static_cast<std::int64_t>(local.tm_gmtoff) * 1000000;
}

}  // namespace

std::int64_t NowMicroseconds() {
    {
        TimeState& state = State();
        std::lock_guard lock(state.mutex);
        // The fake time stands still between calls until a test moves it.
        if (state.fakeNow) return *state.fakeNow;
    }
    struct timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

std::int64_t SecondsSince1970() {
    std::int64_t micro = NowMicroseconds();
    // Rounds down, so half a second before 1970 is -1 and not 0.
    return micro >= 0 ? micro / 1000000 : -((-micro + 999999) / 1000000);
}

// Returns 0 for an invalid date and for one outside the 32-bit count, so 0 cannot be told from the
// count's own first second.
std::uint32_t LocalSecondsFromDate(const SYSTEMTIME& localTime) {
    if (!IsValidDate(localTime)) return 0;
    std::int64_t seconds = MicrosecondsOfDate(localTime) / 1000000 + kSeconds1904To1970;
    if (seconds < 0 || seconds > 0xFFFFFFFFLL) return 0;
    return static_cast<std::uint32_t>(seconds);
}

SYSTEMTIME DateFromLocalSeconds(std::uint32_t seconds1904) {
    // Widened before the subtraction, so counts earlier than 1970 become negative times instead of
    // wrapping.
    return DateOfMicroseconds((static_cast<std::int64_t>(seconds1904) - kSeconds1904To1970) * 1000000);
}

std::uint32_t LocalSecondsNow() {
    SYSTEMTIME local;
    GetLocalTime(&local);
    // LocalSecondsFromDate divides toward zero, so before 1970 leftover milliseconds would round
    // the time up to the next second.
    local.wMilliseconds = 0;
    return LocalSecondsFromDate(local);
}

FILETIME FileTimeFromMicroseconds(std::int64_t microseconds1970) {
    std::int64_t ticks = microseconds1970 * 10 + kFileTimeEpochOffset;
    // Times before 1601 have no file time and become 0.
    if (ticks < 0) ticks = 0;
    FILETIME out;
    out.dwLowDateTime = static_cast<DWORD>(static_cast<std::uint64_t>(ticks));
    out.dwHighDateTime = static_cast<DWORD>(static_cast<std::uint64_t>(ticks) >> 32);
    return out;
}

std::int64_t MicrosecondsFromFileTime(const FILETIME& fileTime) {
    std::uint64_t ticks = (static_cast<std::uint64_t>(fileTime.dwHighDateTime) << 32) | fileTime.dwLowDateTime;
    // The top bit is masked off so the ticks fit a signed value. Ten ticks make a microsecond, and
    // a remainder below that is lost.
    return (static_cast<std::int64_t>(ticks & 0x7FFFFFFFFFFFFFFFULL) - kFileTimeEpochOffset) / 10;
}

namespace testing {

void UseFakeTime(std::int64_t microseconds1970) {
    TimeState& state = State();
    std::lock_guard lock(state.mutex);
    state.fakeNow = microseconds1970;
}

void AdvanceFakeTime(std::int64_t microseconds) {
    TimeState& state = State();
    std::lock_guard lock(state.mutex);
    // Does nothing while the real clock is in use.
    if (state.fakeNow) *state.fakeNow += microseconds;
}

void UseRealTime() {
    TimeState& state = State();
    std::lock_guard lock(state.mutex);
    state.fakeNow.reset();
}

void SetTimeZoneOffsetMinutes(int minutesEast) {
    TimeState& state = State();
    std::lock_guard lock(state.mutex);
    state.zoneMinutes = minutesEast;
}

void UseMachineTimeZone() {
    TimeState& state = State();
    std::lock_guard lock(state.mutex);
    state.zoneMinutes.reset();
}

}  // namespace testing

}  // namespace host::sys

using namespace host::sys;

void GetSystemTime(SYSTEMTIME* time) {
    if (time) *time = DateOfMicroseconds(NowMicroseconds());
}

void GetLocalTime(SYSTEMTIME* time) {
    if (!time) return;
    // The clock is read once, so the offset belongs to the same instant as the time it is added
    // to.
    std::int64_t now = NowMicroseconds();
    *time = DateOfMicroseconds(now + ZoneOffsetAt(now));
}

BOOL SystemTimeToFileTime(const SYSTEMTIME* systemTime, FILETIME* fileTime) {
    // From 1601 on the ticks cannot be negative, so the clamp to 0 never hides a wrong date here.
    if (!systemTime || !fileTime || !IsValidDate(*systemTime) || systemTime->wYear < 1601 || systemTime->wYear > 30827)
        return FALSE;
    *fileTime = FileTimeFromMicroseconds(MicrosecondsOfDate(*systemTime));
    return TRUE;
}

BOOL FileTimeToSystemTime(const FILETIME* fileTime, SYSTEMTIME* systemTime) {
    // Refused here because the conversion would drop the top bit and return a plausible but wrong
    // date.
    if (!fileTime || !systemTime || (fileTime->dwHighDateTime & 0x80000000u)) return FALSE;
    *systemTime = DateOfMicroseconds(MicrosecondsFromFileTime(*fileTime));
    return TRUE;
}

BOOL FileTimeToLocalFileTime(const FILETIME* fileTime, FILETIME* localFileTime) {
    if (!fileTime || !localFileTime) return FALSE;
    // The offset is the one in force at the file's own time, not today's. Going through
    // microseconds turns the last decimal digit of the ticks to 0.
    std::int64_t utc = MicrosecondsFromFileTime(*fileTime);
    *localFileTime = FileTimeFromMicroseconds(utc + ZoneOffsetAt(utc));
    return TRUE;
}

BOOL LocalFileTimeToFileTime(const FILETIME* localFileTime, FILETIME* fileTime) {
    if (!localFileTime || !fileTime) return FALSE;
    // The input is read in full before the output is written, so both pointers may name the same
    // FILETIME.
    std::int64_t local = MicrosecondsFromFileTime(*localFileTime);
    *fileTime = FileTimeFromMicroseconds(local - ZoneOffsetAt(local));
    return TRUE;
}
