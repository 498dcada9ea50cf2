// Locale date parsing: the patterns, the field orders, the century of two-digit years, and
// the calendar's month lengths.
#include <gtest/gtest.h>

#include <cstring>

#include "PAL/system/DateParse.h"
#include "PAL/system/MemBlock.h"
#include "host/sys/Locale.h"

namespace {

// Checks how typed dates become eight-character date texts, and how the format that guides the
// parsing is read from the locale. Format() lets InitDateFormat fill in the patterns and then
// overrides separator and order, so the parsing cases do not depend on locale settings. ParseDate
// takes that format with a packed reference date for the century, reports a kind, and returns
// either null or a memory block that the caller frees. The last test goes below it, to the single
// tokens and digit checks.
DateFormat Format(const char* separator, std::uint16_t order) {
    DateFormat format;
    InitDateFormat(&format);
    // strncpy adds no null when it copies all 7 characters, so the field is zeroed first to keep
    // the text terminated.
    std::memset(format.separator, 0, sizeof format.separator);
    std::strncpy(format.separator, separator, 7);
    format.order = order;
    return format;
}

// A packed date with only its year set: 2007 gives 103. The year has 7 bits, so 2031 gives the
// largest value, 127, and 2032 would spill into the month bits.
std::uint16_t ReferenceYear(int year) { return static_cast<std::uint16_t>(year - 1904); }

struct ParseCase {
    const char* text;
    const char* separator;
    // Orders as the cases show them: 1 month-day-year, 2 month-year-day, 3 year-month-day, 4
    // year-day-month, 5 day-year-month, 6 day-month-year. 7 gives no date. When only two numbers
    // are typed, the year drops out and the other two keep their order.
    std::uint16_t order;
    // Settles the century of a year of one or two digits. For "81" in 2030, 1981 is 49 years away
    // and 2081 is 51, so 1981 wins; for "0" in 1950, both 1900 and 2000 are 50 away.
    int currentYear;
    const char* expected;  // null: no date
    std::uint32_t kind;
};

TEST(DateParseTest, TextsGiveTheirDateTexts) {
    // Digit counts matter as well as values: "001" is refused as a month and "12345" as a year,
    // while the three-digit year 123 is taken literally as 0123. One separator may trail two
    // numbers, but none may lead.
    const ParseCase cases[] = {
        // Month-day-year with "/".
        {"3/15/2007", "/", 1, 2007, "20070315", 2},
        {"3/15", "/", 1, 2007, "????0315", 1},
        {"3/15/", "/", 1, 2007, "????0315", 1},
        {" 3 / 15", "/", 1, 2007, "????0315", 1},
        {"12/1/99", "/", 1, 2007, "19991201", 2},
        {"3-15-2007", "/", 1, 2007, nullptr, 0},    // the minus sign is no token
        {"3/15/2007/1", "/", 1, 2007, nullptr, 0},  // four numbers
        {"3/", "/", 1, 2007, nullptr, 0},
        {"/3/15", "/", 1, 2007, nullptr, 0},
        {"13/1/2007", "/", 1, 2007, nullptr, 0},
        {"0/1/2007", "/", 1, 2007, nullptr, 0},
        {"1/32/2007", "/", 1, 2007, nullptr, 0},
        {"1/1/12345", "/", 1, 2007, nullptr, 0},
        {"001/1/2007", "/", 1, 2007, nullptr, 0},
        {"1/1/123", "/", 1, 2007, "01230101", 2},
        // Day-month-year with ".", and the nearer century.
        {"15.3.07", ".", 6, 2007, "20070315", 2},
        {"15.3.95", ".", 6, 2007, "19950315", 2},
        // (The reference date keeps the year in 7 bits, so 2031 is the latest current year.)
        {"1.1.50", ".", 6, 2030, "20500101", 2},
        {"1.1.00", ".", 6, 2030, "20000101", 2},
        {"1.1.81", ".", 6, 2030, "19810101", 2},
        {"1.1.50", ".", 6, 1950, "19500101", 2},
        {"1.1.0", ".", 6, 1950, "20000101", 2},  // a tie goes to the 2000s
        {"15.3", ".", 6, 2007, "????0315", 1},
        // The other orders.
        {"2007/3/15", "/", 3, 2007, "20070315", 2},
        {"3/2007/15", "/", 2, 2007, "20070315", 2},
        {"2007/15/3", "/", 4, 2007, "20070315", 2},
        {"15/2007/3", "/", 5, 2007, "20070315", 2},
        {"15/3", "/", 4, 2007, "????0315", 1},
        {"3/15/2007", "/", 7, 2007, nullptr, 0},
        // A separator of several characters is matched as a whole.
        {"3--15--2007", "--", 1, 2007, "20070315", 2},
        {"3-15", "--", 1, 2007, nullptr, 0},
        // Month lengths: February 29 only in leap years, no April 31.
        {"2/29/2008", "/", 1, 2007, "20080229", 2},
        {"2/29/2007", "/", 1, 2007, nullptr, 0},
        {"2/29/1900", "/", 1, 2007, nullptr, 0},
        {"2/29/2000", "/", 1, 2007, "20000229", 2},
        {"2/29", "/", 1, 2007, "????0229", 1},  // without a year the leap day may be meant
        {"2/30", "/", 1, 2007, nullptr, 0},
        {"4/31/2007", "/", 1, 2007, nullptr, 0},
        {"4/30/2007", "/", 1, 2007, "20070430", 2},
        {"12/31/2007", "/", 1, 2007, "20071231", 2},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.text << " with \"" << c.separator << "\" order " << c.order);
        DateFormat format = Format(c.separator, c.order);
        std::uint16_t reference = ReferenceYear(c.currentYear);
        // 99 is no kind that ParseDate reports, so a kind that was never written shows up.
        std::uint32_t kind = 99;
        char* date = ParseDate(c.text, &reference, &format, &kind);
        EXPECT_EQ(kind, c.kind);
        if (!c.expected) {
            EXPECT_EQ(date, nullptr);
            continue;
        }
        ASSERT_NE(date, nullptr);
        EXPECT_STREQ(date, c.expected);
        // Eight characters and the null.
        EXPECT_EQ(MemBlockSize(date), 9u);
        MemBlockFree(date);
    }
}

// Null and empty texts return before the kind is written, so a caller must set it beforehand.
// "abc" does reach the parser and sets it to 0.
TEST(DateParseTest, NullOrEmptyTextLeavesTheKindAlone) {
    DateFormat format = Format("/", 1);
    std::uint16_t reference = ReferenceYear(2007);
    std::uint32_t kind = 99;
    EXPECT_EQ(ParseDate(nullptr, &reference, &format, &kind), nullptr);
    EXPECT_EQ(ParseDate("", &reference, &format, &kind), nullptr);
    EXPECT_EQ(kind, 99u);
    EXPECT_EQ(ParseDate("abc", &reference, &format, &kind), nullptr);
    EXPECT_EQ(kind, 0u);
}

TEST(DateParseTest, TheFormatComesFromTheLocale) {
    struct Case {
        const char16_t* separator;  // empty: the setting is missing
        const char16_t* order;
        const char* expectedSeparator;
        std::uint16_t expectedOrder;
    };
    // The locale's order 0, 1 or 2 becomes 1, 6 or 3. With the settings missing, the format falls
    // back to "/" and order 3.
    const Case cases[] = {
        {u"/", u"0", "/", 1},
        {u".", u"1", ".", 6},
        {u"-", u"2", "-", 3},
        {u"", u"", "/", 3},
        {u"abcdefghij", u"0", "abcdefg", 1},  // at most 7 characters
    };
    for (const Case& c : cases) {
        host::sys::testing::SetLocaleSetting(LOCALE_SDATE, c.separator);
        host::sys::testing::SetLocaleSetting(LOCALE_IDATE, c.order);
        DateFormat format;
        // Filling with 0x55 shows that InitDateFormat itself clears reserved and terminates the
        // separator, even when cut to 7 characters.
        std::memset(&format, 0x55, sizeof format);
        InitDateFormat(&format);
        EXPECT_STREQ(format.separator, c.expectedSeparator);
        EXPECT_EQ(format.order, c.expectedOrder);
        EXPECT_EQ(format.reserved, 0);
        EXPECT_EQ(format.fullPattern[1], kDateTokenSeparator);
        EXPECT_EQ(format.shortPattern[2], kDateTokenNumber);
    }
    host::sys::testing::ResetLocaleSettings();
    char16_t* separator = GetLocaleString(LOCALE_USER_DEFAULT, LOCALE_SDATE);
    ASSERT_NE(separator, nullptr);
    EXPECT_EQ(std::u16string(separator), u"/");
    // The string comes from new[] and belongs to the caller; an unknown setting gives null
    // instead.
    delete[] separator;
    EXPECT_EQ(GetLocaleString(LOCALE_USER_DEFAULT, 0x7777), nullptr);
}

TEST(DateParseTest, TokensAndDigits) {
    DateFormat format = Format("/", 1);
    DateToken token;
    const char* text = "  12/x";
    const char* next = NextDateToken(text, &token, &format);
    EXPECT_EQ(token.kind, kDateTokenNumber);
    EXPECT_EQ(token.length, 2);
    // The token points into the caller's text, past the blanks, and is no copy, so the text must
    // outlive it.
    EXPECT_EQ(token.text, text + 2);
    next = NextDateToken(next, &token, &format);
    EXPECT_EQ(token.kind, kDateTokenSeparator);
    const char* stuck = NextDateToken(next, &token, &format);
    EXPECT_EQ(token.kind, kDateTokenInvalid);
    // An invalid token does not advance the position; a loop over tokens has to stop there or it
    // would never end.
    EXPECT_EQ(stuck, next);
    NextDateToken("   ", &token, &format);
    EXPECT_EQ(token.kind, kDateTokenEnd);
    // An empty separator never matches, so parsing cannot stand still.
    DateFormat empty = Format("", 1);
    EXPECT_FALSE(IsSeparatorAt("/", &empty));
    EXPECT_FALSE(IsDigits(nullptr));
    // An empty text counts as digits but null does not, so a caller that needs a number must check
    // the length too.
    EXPECT_TRUE(IsDigits(""));
    EXPECT_TRUE(IsDigits("0123"));
    EXPECT_FALSE(IsDigits("12a"));
}

}  // namespace
