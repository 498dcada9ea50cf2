// Local time, the calendar behind seconds since 1904, the locale's date settings and the
// handheld's random generator.
#include <gtest/gtest.h>

#include "host/sys/Locale.h"
#include "host/sys/Random.h"
#include "host/sys/WinBaseTime.h"

namespace {

using namespace host::sys;
namespace fake = host::sys::testing;

// Checks clock, calendar and locale functions and the random generator against fixed values. The
// clock, time zone and locale overrides outlive a single test, so TearDown puts them back after
// each one. The generator test needs no fixture, because it sets its own seed.
class StorageTimeTest : public ::testing::Test {
protected:
    void TearDown() override {
        fake::UseRealTime();
        fake::UseMachineTimeZone();
        fake::ResetLocaleSettings();
    }
};

TEST_F(StorageTimeTest, FakeTimeAndZoneGiveLocalAndSystemTime) {
    // 2007-03-15 23:30:05.250 UTC, in a zone one hour east.
    SYSTEMTIME utc{2007, 3, 0, 15, 23, 30, 5, 250};
    FILETIME stamp;
    ASSERT_TRUE(SystemTimeToFileTime(&utc, &stamp));
    // The fake clock counts microseconds and stands still until it is advanced, so exact values
    // can be expected.
    fake::UseFakeTime(MicrosecondsFromFileTime(stamp));
    fake::SetTimeZoneOffsetMinutes(60);
    SYSTEMTIME system;
    GetSystemTime(&system);
    EXPECT_EQ(system.wHour, 23);
    EXPECT_EQ(system.wMilliseconds, 250);
    SYSTEMTIME local;
    GetLocalTime(&local);
    // 23:30 UTC plus 60 minutes is 00:30 on the 16th, so the day and the weekday must move along
    // with the hour.
    EXPECT_EQ(local.wDay, 16);
    EXPECT_EQ(local.wHour, 0);
    EXPECT_EQ(local.wDayOfWeek, 5);  // Friday
    // This count follows UTC: the zone's hour is not in it, and the 250 milliseconds are dropped.
    EXPECT_EQ(SecondsSince1970(), 1174001405);
    FILETIME localStamp;
    ASSERT_TRUE(FileTimeToLocalFileTime(&stamp, &localStamp));
    EXPECT_EQ(MicrosecondsFromFileTime(localStamp) - MicrosecondsFromFileTime(stamp), 3600LL * 1000000);
    fake::AdvanceFakeTime(1000000);
    EXPECT_EQ(SecondsSince1970(), 1174001406);
}

TEST_F(StorageTimeTest, LocalSecondsSince1904RoundTrip) {
    struct Case {
        SYSTEMTIME date;
        std::uint32_t seconds;
    };
    // The first and last rows are the two ends of an unsigned 32-bit count. The third is a leap
    // day: 35123 days of 86400 seconds plus 12 hours is 3034670400.
    const Case cases[] = {
        {{1904, 1, 0, 1, 0, 0, 0, 0}, 0},
        {{1970, 1, 0, 1, 0, 0, 0, 0}, kSeconds1904To1970},
        {{2000, 2, 0, 29, 12, 0, 0, 0}, 3034670400u},
        {{2040, 2, 0, 6, 6, 28, 15, 0}, 0xFFFFFFFFu},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LocalSecondsFromDate(c.date), c.seconds);
        SYSTEMTIME back = DateFromLocalSeconds(c.seconds);
        EXPECT_EQ(back.wYear, c.date.wYear);
        EXPECT_EQ(back.wMonth, c.date.wMonth);
        EXPECT_EQ(back.wDay, c.date.wDay);
        EXPECT_EQ(back.wHour, c.date.wHour);
        EXPECT_EQ(back.wSecond, c.date.wSecond);
    }
    // Dates that do not exist, and dates out of the range, give 0.
    EXPECT_EQ(LocalSecondsFromDate({2007, 2, 0, 29, 0, 0, 0, 0}), 0u);
    EXPECT_EQ(LocalSecondsFromDate({2007, 4, 0, 31, 0, 0, 0, 0}), 0u);
    EXPECT_EQ(LocalSecondsFromDate({1903, 12, 0, 31, 0, 0, 0, 0}), 0u);
    EXPECT_EQ(LocalSecondsFromDate({2040, 2, 0, 6, 6, 28, 16, 0}), 0u);
}

TEST_F(StorageTimeTest, LocaleDefaultsAndOverrides) {
    WCHAR text[8];
    EXPECT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDATE, text, 8), 2);
    EXPECT_EQ(std::u16string(text), u"/");
    EXPECT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_IDATE, text, 8), 2);
    EXPECT_EQ(std::u16string(text), u"0");
    // With no buffer and size 0 the call returns the size needed, the NUL included: 2 for "0".
    EXPECT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_IDATE, nullptr, 0), 2);
    fake::SetLocaleSetting(LOCALE_SDATE, u"-/-");
    // "-/-" needs four units with its NUL, so a buffer of three gives 0.
    EXPECT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDATE, text, 3), 0);  // no room for the NUL
    EXPECT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDATE, text, 8), 4);
    EXPECT_EQ(std::u16string(text), u"-/-");
    fake::SetLocaleSetting(LOCALE_SDATE, u"");
    // An empty setting returns 0, the same as the unknown type below.
    EXPECT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDATE, text, 8), 0);
    EXPECT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, 0x7777, text, 8), 0);
}

TEST(StorageRandomTest, TheClassicSequence) {
    SRand(1);
    EXPECT_EQ(Rand(), 41);
    EXPECT_EQ(Rand(), 18467);
    EXPECT_EQ(Rand(), 6334);
    EXPECT_EQ(Rand(), 26500);
    // Seeding again with the same value must restart the sequence from 41.
    SRand(1);
    EXPECT_EQ(Rand(), 41);
    SRand(12345);
    for (int i = 0; i < 1000; ++i) {
        int value = Rand();
        ASSERT_GE(value, 0);
        ASSERT_LE(value, kRandMax);
    }
}

}  // namespace
