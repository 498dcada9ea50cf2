// Dates typed by the user, read by the locale's separator and day-month-year order into
// the eight-character date text YYYYMMDD ("????MMDD" when no year was given).
#pragma once

#include <cstdint>

// The token kinds of a date text.
constexpr std::uint32_t kDateTokenInvalid = 0;
constexpr std::uint32_t kDateTokenEnd = 1;
constexpr std::uint32_t kDateTokenNumber = 2;
constexpr std::uint32_t kDateTokenSeparator = 3;

// What ParseDate reports through its kind.
constexpr std::uint32_t kDateKindNone = 0;
constexpr std::uint32_t kDateKindMonthDay = 1;
constexpr std::uint32_t kDateKindFull = 2;

struct DateFormat {
    std::uint32_t fullPattern[5];   // number, separator, number, separator, number
    std::uint32_t shortPattern[3];  // number, separator, number
    char separator[8];              // 8-bit text, at most 7 characters
    std::uint16_t order;            // 1 m d y, 2 m y d, 3 y m d, 4 y d m, 5 d y m, 6 d m y
    std::uint16_t reserved;
};
static_assert(sizeof(DateFormat) == 44);

// One token: it points into the parsed text; nothing is copied.
struct DateToken {
    std::uint16_t kind;
    std::uint16_t reserved;
    const char* text;
    std::uint16_t length;
};
static_assert(sizeof(DateToken) == (sizeof(const char*) == 8 ? 24 : 12));

// A new wide copy of one locale setting (delete[] by the caller), or null when the
// setting is not available.
char16_t* GetLocaleString(std::uint32_t locale, std::uint32_t item);

// Fills the format from the user's default locale.
void InitDateFormat(DateFormat* format);

// The data of a new 9-byte MemBlock (YYYYMMDD and a 0 byte) or null. *kindOut becomes 2
// for a full date, 1 for month and day only, 0 for no date; a null or empty text returns
// null and leaves the kind alone. The year of *referenceDate (bits 0..6: year - 1904)
// chooses the century of a two-digit year; a null reference takes today's year.
char* ParseDate(const char* text, const std::uint16_t* referenceDate, const DateFormat* format,
                std::uint32_t* kindOut);

// The steps of ParseDate.
const char* NextDateToken(const char* position, DateToken* out, const DateFormat* format);
bool IsSeparatorAt(const char* position, const DateFormat* format);
bool IsDigits(const char* text);
