// Locale date parsing: tokens, the two patterns, field order, checks and the year's century.
#include "PAL/system/DateParse.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "PAL/system/GrowArray.h"
#include "PAL/system/MemBlock.h"
#include "host/sys/Locale.h"
#include "host/sys/WinBaseTime.h"

namespace {

// The fields point at entries of ParseDate's `numbers` array, so that array must neither grow nor
// go away while they are used. A null year marks a month-and-day date; all three are null when the
// order is unknown.
struct DateFields {
    const DateToken* day = nullptr;
    const DateToken* month = nullptr;
    const DateToken* year = nullptr;
};

bool TokenIsDigits(const DateToken& token) {
    for (std::uint16_t i = 0; i < token.length; ++i) {
        if (token.text[i] < '0' || token.text[i] > '9') return false;
    }
    return true;
}

// The token is not NUL-terminated, so its length bounds the read. Four digits at most are taken,
// which covers the longest field that ValidateDateFields lets through.
int TokenNumber(const DateToken& token) {
    int value = 0;
    for (std::uint16_t i = 0; i < token.length && i < 4; ++i) value = value * 10 + (token.text[i] - '0');
    return value;
}

// The Gregorian rule: 2024 and 2000 are leap years, 1900 is not.
bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The last day of a month; without a year February may have its leap day.
int LastDayOfMonth(int month, int year, bool hasYear) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2) return (!hasYear || IsLeapYear(year)) ? 29 : 28;
    // The month must already be checked to lie in 1..12, as it indexes the table.
    return kDays[month - 1];
}

// Checks the fields' forms; the day against its month comes once the year is known.
bool ValidateDateFields(const DateFields& fields) {
    // AssignFields leaves all fields null for an order outside 1..6. Otherwise it sets day and
    // month together, so ParseDate may use both without a null test once this function has
    // returned true.
    if (!fields.day && !fields.month && !fields.year) return false;
    // Lengths are checked before values, because TokenNumber reads only the first four digits of a
    // longer token.
    if ((fields.day && fields.day->length > 2) || (fields.month && fields.month->length > 2) ||
        (fields.year && fields.year->length > 4))
        return false;
    if (fields.month && (!TokenIsDigits(*fields.month) || TokenNumber(*fields.month) < 1 || TokenNumber(*fields.month) > 12))
        return false;
    if (fields.day && (!TokenIsDigits(*fields.day) || TokenNumber(*fields.day) < 1 || TokenNumber(*fields.day) > 31))
        return false;
    return true;
}

// Writes `width` characters: fill first, then the first min(width, length) of the source.
void PadField(char* destination, const char* source, std::uint32_t length, std::uint32_t width, char fill) {
    // "7" in a width of 2 becomes "07". No NUL is written; ParseDate relies on its zero-filled
    // block for that.
    std::uint32_t n = length < width ? length : width;
    for (std::uint32_t i = 0; i < width - n; ++i) destination[i] = fill;
    std::memcpy(destination + (width - n), source, n);
}

// Writes exactly four year digits. Three or four digits are taken as they are ("987" becomes
// "0987"); one or two get the century that brings them nearest to the reference year.
void ExpandYear(char* destination, const char* year, std::uint32_t length, std::uint16_t referenceDate) {
    if (length > 2) {
        PadField(destination, year, length, 4, '0');
        return;
    }
    int y = 0;
    for (std::uint32_t i = 0; i < length; ++i) y = y * 10 + (year[i] - '0');
    int current = 1904 + (referenceDate & 127);
    // A tie goes to 20xx. With reference year 2024, "74" is 50 years from both 2074 and 1974 and
    // becomes 2074, while "75" is 51 years from 2075 but 49 from 1975 and becomes 1975.
    bool twentyFirst = std::abs(current - (2000 + y)) <= std::abs(current - (1900 + y));
    destination[0] = twentyFirst ? '2' : '1';
    destination[1] = twentyFirst ? '0' : '9';
    PadField(destination + 2, year, length, 2, '0');
}

// Only the year bits are filled, since ExpandYear reads nothing else. Clamping to 0..127 (1904 to
// 2031) keeps the year from spilling over its seven bits; 2024 gives 120.
std::uint16_t TodayAsReferenceDate() {
    SYSTEMTIME today;
    GetLocalTime(&today);
    int years = today.wYear - 1904;
    return static_cast<std::uint16_t>(years < 0 ? 0 : years > 127 ? 127 : years);
}

// Gives each number its role by the locale order; the caller has made sure that there are two or
// three numbers. The braces list day, month, year, whatever the order in the text.
DateFields AssignFields(const GrowArray<DateToken>& numbers, std::uint16_t order) {
    DateFields fields;
    const DateToken* n = numbers.Items();
    if (numbers.Count() == 3) {
        switch (order) {
        case 1: fields = {&n[1], &n[0], &n[2]}; break;
        case 2: fields = {&n[2], &n[0], &n[1]}; break;
        case 3: fields = {&n[2], &n[1], &n[0]}; break;
        case 4: fields = {&n[1], &n[2], &n[0]}; break;
        case 5: fields = {&n[0], &n[2], &n[1]}; break;
        case 6: fields = {&n[0], &n[1], &n[2]}; break;
        default: break;
        }
    } else if (order >= 1 && order <= 3) {
        // Without a year only the relative place of month and day counts: orders 1 to 3 have the
        // month first, 4 to 6 the day. "24.12" with order 6 is day 24, month 12.
        fields = {&n[1], &n[0], nullptr};
    } else if (order >= 4 && order <= 6) {
        fields = {&n[0], &n[1], nullptr};
    }
    return fields;
}

}  // namespace

char16_t* GetLocaleString(std::uint32_t locale, std::uint32_t item) {
    // The first call, with no buffer, asks for the length including the NUL; the second fills the
    // buffer.
    int chars = GetLocaleInfoW(locale, item, nullptr, 0);
    if (chars <= 0) return nullptr;
    auto* text = new (std::nothrow) char16_t[static_cast<std::size_t>(chars)];
    if (!text) return nullptr;
    if (GetLocaleInfoW(locale, item, text, chars) <= 0) {
        delete[] text;
        return nullptr;
    }
    return text;
}

void InitDateFormat(DateFormat* format) {
    static constexpr std::uint32_t kFull[5] = {kDateTokenNumber, kDateTokenSeparator, kDateTokenNumber,
                                               kDateTokenSeparator, kDateTokenNumber};
    static constexpr std::uint32_t kShort[3] = {kDateTokenNumber, kDateTokenSeparator, kDateTokenNumber};
    std::memcpy(format->fullPattern, kFull, sizeof kFull);
    std::memcpy(format->shortPattern, kShort, sizeof kShort);
    // The loop below copies at most seven characters, so the zeroed eighth byte always ends the
    // text.
    std::memset(format->separator, 0, sizeof format->separator);
    format->order = 0;
    format->reserved = 0;

    if (char16_t* separator = GetLocaleString(LOCALE_USER_DEFAULT, LOCALE_SDATE)) {
        for (std::size_t i = 0; i < 7 && separator[i]; ++i)
            format->separator[i] = separator[i] < 0x100 ? static_cast<char>(separator[i]) : '?';
        delete[] separator;
    }
    // IsSeparatorAt never matches an empty separator, so without this fallback no date could be
    // parsed.
    if (format->separator[0] == '\0') std::strcpy(format->separator, "/");

    // Year-month-day stays in force when the setting is missing or is anything but exactly "0" or
    // "1".
    format->order = 3;
    if (char16_t* order = GetLocaleString(LOCALE_USER_DEFAULT, LOCALE_IDATE)) {
        if (order[0] == u'0' && order[1] == u'\0') format->order = 1;
        else if (order[0] == u'1' && order[1] == u'\0') format->order = 6;
        delete[] order;
    }
}

bool IsSeparatorAt(const char* position, const DateFormat* format) {
    // strnlen stops at the array's end even if all eight bytes are used.
    std::size_t length = strnlen(format->separator, sizeof format->separator);
    // An empty separator would match everywhere without moving on.
    return length > 0 && std::strncmp(position, format->separator, length) == 0;
}

// An empty text counts as digits, a null one does not.
bool IsDigits(const char* text) {
    if (!text) return false;
    for (; *text; ++text) {
        if (*text < '0' || *text > '9') return false;
    }
    return true;
}

// Reads one token after skipping spaces and returns the position behind it. At the end or at an
// unknown character the position does not move on, so callers must stop at those two kinds or they
// would loop forever.
const char* NextDateToken(const char* position, DateToken* out, const DateFormat* format) {
    while (*position == ' ') ++position;
    *out = DateToken{kDateTokenInvalid, 0, position, 0};
    if (*position == '\0') {
        out->kind = kDateTokenEnd;
        return position;
    }
    if (IsSeparatorAt(position, format)) {
        out->kind = kDateTokenSeparator;
        out->length = static_cast<std::uint16_t>(strnlen(format->separator, sizeof format->separator));
        return position + out->length;
    }
    if (*position >= '0' && *position <= '9') {
        // The run is capped at 0xFFFF digits because the token's length has 16 bits.
        const char* end = position;
        while (*end >= '0' && *end <= '9' && end - position < 0xFFFF) ++end;
        out->kind = kDateTokenNumber;
        out->length = static_cast<std::uint16_t>(end - position);
        return end;
    }
    return position;
}

// Scans the text twice: first to match the token kinds against both patterns, then to collect the
// numbers. Only after the fields pass their checks is the result block made.
char* ParseDate(const char* text, const std::uint16_t* referenceDate, const DateFormat* format, std::uint32_t* kindOut) {
    if (!text || !*text || !format) return nullptr;
    std::uint32_t ignoredKind = 0;
    // A null kindOut is pointed at a local, so the later writes need no test.
    if (!kindOut) kindOut = &ignoredKind;
    *kindOut = kDateKindNone;

    bool shortFailed = false;
    bool fullFailed = false;
    std::uint32_t n = 0;
    DateToken token;
    for (const char* position = NextDateToken(text, &token, format);
         token.kind != kDateTokenEnd && token.kind != kDateTokenInvalid; position = NextDateToken(position, &token, format)) {
        // Each pattern is compared only over its own length; n goes on counting, so tokens beyond
        // a pattern do not fail it here.
        if (n < 3 && token.kind != format->shortPattern[n]) shortFailed = true;
        if (n < 5 && token.kind != format->fullPattern[n]) fullFailed = true;
        ++n;
        if (shortFailed && fullFailed) break;
    }
    if (n < 3) return nullptr;
    // "24.12" has three tokens and "24.12." four, so both take the short form; a full date needs
    // at least five matching tokens.
    bool shortForm = n < 5 || fullFailed;
    if (shortFailed && (n < 5 || fullFailed)) return nullptr;

    GrowArray<DateToken> numbers(10);
    for (const char* position = NextDateToken(text, &token, format);
         token.kind != kDateTokenEnd && token.kind != kDateTokenInvalid; position = NextDateToken(position, &token, format)) {
        if (token.kind == kDateTokenNumber && !numbers.Append(token)) return nullptr;
    }
    if (numbers.Count() != (shortForm ? 2u : 3u)) return nullptr;

    DateFields fields = AssignFields(numbers, format->order);
    if (!ValidateDateFields(fields)) return nullptr;

    // Eight characters and the NUL, which the zero-filled block already holds.
    char* result = static_cast<char*>(MemBlockNew(9));
    if (!result) return nullptr;
    int year = 0;
    if (fields.year) {
        ExpandYear(result, fields.year->text, fields.year->length, referenceDate ? *referenceDate : TodayAsReferenceDate());
        // The year is read back from the expanded text so that the leap-year check sees the
        // century too.
        for (int i = 0; i < 4; ++i) year = year * 10 + (result[i] - '0');
    } else {
        std::memcpy(result, "????", 4);
    }
    PadField(result + 4, fields.month->text, fields.month->length, 2, '0');
    PadField(result + 6, fields.day->text, fields.day->length, 2, '0');
    // February 29 only in leap years, and no day beyond its month's last.
    if (TokenNumber(*fields.day) > LastDayOfMonth(TokenNumber(*fields.month), year, fields.year != nullptr)) {
        // For example, 29 February 2023 ends here: 29 is above 28, the block is given back and the
        // kind stays 0.
        MemBlockFree(result);
        return nullptr;
    }
    *kindOut = fields.year ? kDateKindFull : kDateKindMonthDay;
    return result;
}
