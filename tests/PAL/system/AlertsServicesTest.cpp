// Alerts run over scripted taps, and the system services: parameter texts, random
// numbers, date words, seconds since 1904 and rectangles.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "PAL/ApplicationLib/Alerts.h"
#include "PAL/system/MemBlock.h"
#include "PAL/system/Rectangles.h"
#include "PAL/system/SystemServices.h"
#include "host/display/headless/HeadlessBackend.h"
#include "host/sys/Clock.h"
#include "host/sys/Random.h"
#include "host/sys/Sound.h"
#include "host/sys/WinBaseTime.h"
#include "host/win/DialogTesting.h"
#include "host/win/MessageLoop.h"
#include "host/win/WinUser.h"

namespace {

// Runs alerts against scripted input and checks the system services by direct calls. For an alert,
// a hook is installed first; once the modal dialog is up it copies the message into shown and
// scripts a tap or key, which the alert's own loop then takes and turns into the return value. The
// service tests need no window, and those that set a fake time or zone put the real one back
// before they end.
class AlertTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host::win::ResetWindowManager();
        host::sys::UseFakeClock(1000);
    }
    void TearDown() override
    {
        // The hooks capture the fixture or a test's locals by reference, so none may stay
        // installed after the test.
        host::win::SetModalDialogHook(nullptr);
        host::win::ResetWindowManager();
        host::sys::UseRealClock();
    }

    // Runs the alert, reads its message once it is up, and taps the button `pressed`.
    u16 Run(const char* s1, const char* s2, const char* s3, int pressed)
    {
        // The hook stays installed after Run returns, so pressed is captured by value; shown is
        // reached through the fixture, which lives longer.
        host::win::SetModalDialogHook([&, pressed](HWND dialog) {
            char16_t text[128] = {};
            GetDlgItemTextW(dialog, kAlertTextControlID, text, 128);
            shown = text;
            RECT r;
            GetWindowRect(GetDlgItem(dialog, pressed), &r);
            // Two pixels in from the corner lands inside the button, in the screen coordinates
            // that GetWindowRect gives.
            host::display::ScriptTap(r.left + 2, r.top + 2);
        });
        return FrmCustomAlert(1001, s1, s2, s3);
    }

    std::u16string shown;
};

TEST_F(AlertTest, ParametersAreSubstitutedOnceAndTheButtonEndsTheAlert)
{
    // The expected texts all fit one message, "Delete ^1 from ^2?^3 (^1)", with 1006 and 1007 as
    // its buttons.
    struct Case {
        const char* s1;
        const char* s2;
        const char* s3;
        int pressed;
        const char16_t* expected;
    } cases[] = {
        {"Notes", "Card", "!", 1006, u"Delete Notes from Card?! (Notes)"},   // ^1 twice gets s1 in both places
        {"Notes", nullptr, nullptr, 1007, u"Delete Notes from ? (Notes)"},     // an absent text is nothing
        {"a ^2 b", "^1", "^3", 1006, u"Delete a ^2 b from ^1?^3 (a ^2 b)"},   // inserted text is not scanned again
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.s1, c.s2, c.s3, c.pressed), c.pressed);
        EXPECT_EQ(shown, c.expected);
    }
}

TEST_F(AlertTest, FrmAlertShowsEmptyParametersAndAMissingAlertFails)
{
    host::win::SetModalDialogHook([&](HWND dialog) {
        char16_t text[128] = {};
        GetDlgItemTextW(dialog, kAlertTextControlID, text, 128);
        shown = text;
        // Posted rather than sent, so the dialog closes from the alert's loop after the hook has
        // returned.
        PostMessageW(dialog, WM_CLOSE, 0, 0);
    });
    EXPECT_EQ(FrmAlert(1001), 0) << "closed otherwise than by a button";
    EXPECT_EQ(shown, u"Delete  from ? ()");
    // An alert that cannot be found gives 0xFFFF, distinct from the 0 of one that was closed.
    EXPECT_EQ(FrmAlert(4321), 0xFFFF);
}

TEST_F(AlertTest, EscapeAnswersAnAlertOfOneButtonOnly)
{
    // Escape is that button when the alert only tells something, also one of id 0, as the
    // program's alerts number their first button; a question waits for its answer.
    struct Case {
        u16 alert;
        u16 expected;
    } cases[] = {{1002, 1008}, {1003, 0}, {1001, 1007}};
    for (const Case& c : cases) {
        // Escape, then a tap where the question's No stands.
        host::win::SetModalDialogHook([&](HWND dialog) {
            // Zeroed so that an alert without a control 1007 still gets a definite tap, at (2, 2),
            // instead of one at an undefined point.
            RECT r{};
            GetWindowRect(GetDlgItem(dialog, 1007), &r);
            host::display::ScriptKey(VK_ESCAPE);
            host::display::ScriptTap(r.left + 2, r.top + 2);
        });
        // For 1001 the answer 1007 comes from the tap, which shows that the Escape before it was
        // passed over.
        EXPECT_EQ(FrmAlert(c.alert), c.expected) << "alert " << c.alert;
    }
}

TEST(TxtParamString, KeepsThePlaceholdersOfNullParametersAndScansOnce)
{
    // A null parameter leaves its placeholder in the text, whereas a null alert text is replaced
    // by nothing. Only ^0 to ^3 are placeholders; ^4, ^9 and a lone ^ at the end are copied as
    // they are.
    struct Case {
        const char* pattern;
        const char* p[4];
        const char* expected;
    } cases[] = {
        {"^0-^1-^2-^3", {"a", "b", nullptr, "d"}, "a-b-^2-d"},
        {"^1^1", {nullptr, "x", nullptr, nullptr}, "xx"},
        {"^1 and ^2", {nullptr, "^2", "two", nullptr}, "^2 and two"},
        {"end ^", {"a", "b", "c", "d"}, "end ^"},
        {"^4 ^9", {"a", "b", "c", "d"}, "^4 ^9"},
    };
    for (const Case& c : cases) {
        char* text = TxtParamString(c.pattern, c.p[0], c.p[1], c.p[2], c.p[3]);
        ASSERT_NE(text, nullptr);
        EXPECT_STREQ(text, c.expected) << c.pattern;
        // The block is exactly the text and its null: "a-b-^2-d" has 8 characters and takes 9
        // bytes. The caller owns it and frees it with MemBlockFree.
        EXPECT_EQ(MemBlockSize(text), std::strlen(c.expected) + 1);
        MemBlockFree(text);
    }
}

TEST(SysRandom, EveryCallSeedsAndZeroSeedsFromTheSecond)
{
    // The reference numbers are drawn straight from the generator with known seeds, then compared
    // with what SysRandom gives for the same seeds.
    host::sys::SRand(1);
    const int first = host::sys::Rand();
    host::sys::SRand(86400);
    const int fromSecond = host::sys::Rand();
    EXPECT_EQ(SysRandom(1), first);
    EXPECT_EQ(SysRandom(1), first) << "a seed restarts the sequence";
    // The clock stands at 86400.2 s, moves to 86400.9 and then to 86401.1. The fraction is
    // dropped, so the first two calls seed with 86400 and the third with 86401.
    host::sys::testing::UseFakeTime(86400LL * 1000000 + 200000);
    EXPECT_EQ(SysRandom(0), fromSecond);
    host::sys::testing::AdvanceFakeTime(700000);
    EXPECT_EQ(SysRandom(0), fromSecond) << "0 in the same second gives the same number";
    host::sys::testing::AdvanceFakeTime(200000);
    host::sys::SRand(86401);
    const int nextSecond = host::sys::Rand();
    EXPECT_EQ(SysRandom(0), nextSecond);
    host::sys::testing::UseRealTime();
    for (u32 seed = 1; seed < 100; ++seed) {
        const i16 n = SysRandom(seed);
        EXPECT_GE(n, 0);
        EXPECT_LE(n, 32767);
    }
}

TEST(DateSecondsToDate, DatesAreDayMonthAndYearSince1904)
{
    // Seconds from 1904-01-01 to 1970-01-01: 24107 days of 86400 seconds.
    constexpr u32 k1970 = 2082844800u;
    struct Case {
        u32 seconds;
        int day, month, year;
    } cases[] = {
        {k1970 + 86400, 2, 1, 66},     // 1970-01-02 00:00
        {k1970, 1, 1, 66},
        {0, 1, 1, 66},                 // anything up to 1970 is 1970-01-01
        {k1970 + 86399, 1, 1, 66},
        {k1970 + 59 * 86400, 1, 3, 66},  // 1970-03-01
        {3034627200u, 29, 2, 96},      // 2000-02-29
    };
    // Without an offset the cases at midnight, and the one a second before it, cannot slip into a
    // neighbouring day.
    host::sys::testing::SetTimeZoneOffsetMinutes(0);
    for (const Case& c : cases) {
        u16 date = 0;
        DateSecondsToDate(c.seconds, &date);
        // The date is packed into 16 bits: day from bit 11 up, month in bits 7 to 10, years since
        // 1904 in the low 7 bits. 2000-02-29 is 29, 2 and 96, that is 59392 + 256 + 96 = 59744.
        EXPECT_EQ(date >> 11, c.day) << c.seconds;
        EXPECT_EQ((date >> 7) & 0xF, c.month) << c.seconds;
        EXPECT_EQ(date & 0x7F, c.year) << c.seconds;
    }
    host::sys::testing::UseMachineTimeZone();
}

TEST(TimGetSeconds, CountsLocalSecondsSince1904)
{
    host::sys::testing::SetTimeZoneOffsetMinutes(60);
    host::sys::testing::UseFakeTime(86400LL * 1000000);  // 1970-01-02 00:00 UTC is 01:00 local
    // 2082931200 is the 1970 offset plus one day; the zone's 60 minutes are added, so a positive
    // offset means local time ahead of UTC.
    EXPECT_EQ(TimGetSeconds(), 2082931200u + 3600u);
    host::sys::testing::UseRealTime();
    host::sys::testing::UseMachineTimeZone();
}

TEST(SndPlayFile, PlaysTheNamedFile)
{
    host::sys::testing::ClearPlayedSounds();
    SndPlayFile("\\Windows\\sndZELError.wav");
    ASSERT_EQ(host::sys::testing::PlayedSounds().size(), 1u);
    EXPECT_NE(host::sys::testing::PlayedSounds()[0].find(u"sndZELError.wav"), std::u16string::npos);
    // Conversion stops at the first character that is no digit, and a null text counts as 0.
    EXPECT_EQ(StrAToI("-42x"), -42);
    EXPECT_EQ(StrAToI(nullptr), 0);
}

TEST(Rectangles, EdgesAndIntersections)
{
    // The fields are x, y, width and height, so this covers x from 10 to 39 and y from 20 to 59.
    PalRect r{10, 20, 30, 40};
    EXPECT_TRUE(RctPtInRectangle(10, 20, &r));
    EXPECT_FALSE(RctPtInRectangle(40, 20, &r)) << "the right edge is outside";
    EXPECT_FALSE(RctPtInRectangle(10, 60, &r)) << "the bottom edge is outside";
    EXPECT_TRUE(RctPtInRectangle(39, 59, &r));

    PalRect inset = r;
    // An inset moves each edge, so the size changes by twice the amount: width 30 - 10 = 20 and
    // height 40 - 10 = 30. The inset of -5 below grows the height back to 40.
    RctInsetRectangle(&inset, 5);
    EXPECT_EQ(inset.x, 15);
    EXPECT_EQ(inset.width, 20);
    RctInsetRectangle(&inset, -5);
    EXPECT_EQ(inset.height, 40);

    PalRect out{1, 2, 3, 4};
    // Starts at x 40, just where r ends (10 + 30), so the two share an edge but no point.
    PalRect touching{40, 20, 10, 10};
    EXPECT_FALSE(RctGetIntersection(&r, &touching, &out));
    EXPECT_EQ(out.x, 1) << "left as it was";
    PalRect overlapping{30, 50, 100, 100};
    // Across, the overlap runs from 30 to 40, the right edge of r; down, from 50 to 60, its bottom
    // edge.
    EXPECT_TRUE(RctGetIntersection(&r, &overlapping, &out));
    EXPECT_EQ(out.x, 30);
    EXPECT_EQ(out.y, 50);
    EXPECT_EQ(out.width, 10);
    EXPECT_EQ(out.height, 10);
}

}  // namespace
