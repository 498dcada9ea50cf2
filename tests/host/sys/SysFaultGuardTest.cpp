// The fault guard: real faults and traps reach the filter with the platform's exception
// codes; a filter that handles one makes RunGuarded return the code, and one that goes
// on searching lets the process die of the signal.
#include <gtest/gtest.h>

#include <signal.h>

#include <cstdio>
#include <vector>

#include "host/sys/FaultGuard.h"
#include "host/sys/Process.h"

namespace {

using host::sys::RunGuarded;

// The faults themselves, kept from the sanitizers, which would report them first.
__attribute__((no_sanitize("address", "undefined"))) void WriteThroughNull()
{
    volatile int* volatile nowhere = nullptr;
    *nowhere = 1;
}

__attribute__((no_sanitize("undefined"))) void DivideByZero()
{
    volatile int zero = 0, dividend = 7;  // both unknown, so a real division is made
    volatile int result = dividend / zero;
    (void)result;
}

volatile int g_depthLimit = 1 << 30;  // far beyond any stack

__attribute__((no_sanitize("address", "undefined"))) int RecurseForever(int depth)
{
    if (depth >= g_depthLimit)
        return 0;
    volatile char frame[4096];
    frame[0] = static_cast<char>(depth);
    return RecurseForever(depth + 1) + frame[0];
}

struct Fault {
    const char* what;
    void (*cause)();
    DWORD code;
};

class FaultGuardTest : public ::testing::TestWithParam<Fault> {};

TEST_P(FaultGuardTest, TheFilterGetsTheCodeAndHandlingItReturnsIt)
{
    std::vector<DWORD> seen;
    int result = RunGuarded(
        [] {
            GetParam().cause();
            return 7;
        },
        [&seen](DWORD code) {
            seen.push_back(code);
            return EXCEPTION_EXECUTE_HANDLER;
        });
    EXPECT_EQ(static_cast<DWORD>(result), GetParam().code);
    EXPECT_EQ(seen, std::vector<DWORD>{GetParam().code});
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FaultGuardTest,
    ::testing::Values(Fault{"DebugBreak", [] { DebugBreak(); }, EXCEPTION_BREAKPOINT},
                      Fault{"NullWrite", WriteThroughNull, EXCEPTION_ACCESS_VIOLATION},
                      Fault{"IntegerDivideByZero", DivideByZero, EXCEPTION_INT_DIVIDE_BY_ZERO},
                      Fault{"TrapInstruction", [] { __builtin_trap(); }, EXCEPTION_ILLEGAL_INSTRUCTION},
                      Fault{"StackOverflow", [] { RecurseForever(0); }, EXCEPTION_ACCESS_VIOLATION},
                      Fault{"BusSignal", [] { raise(SIGBUS); }, EXCEPTION_ACCESS_VIOLATION}),
    [](const ::testing::TestParamInfo<Fault>& info) { return std::string(info.param.what); });

TEST(FaultGuard, WithoutAFaultTheBodysResultComesBack)
{
    bool asked = false;
    EXPECT_EQ(RunGuarded([] { return 42; }, [&asked](DWORD) { return asked = true, EXCEPTION_EXECUTE_HANDLER; }),
              42);
    EXPECT_FALSE(asked);
}

// Filters are asked innermost first; the outer one that handles the fault ends both
// guards, and guards work again afterwards.
TEST(FaultGuard, NestedGuardsAskInnermostFirst)
{
    std::vector<int> order;
    int outer = RunGuarded(
        [&order] {
            RunGuarded(
                [] {
                    DebugBreak();
                    return 0;
                },
                [&order](DWORD) {
                    order.push_back(1);
                    return EXCEPTION_CONTINUE_SEARCH;
                });
            order.push_back(99);  // never reached
            return 0;
        },
        [&order](DWORD) {
            order.push_back(2);
            return EXCEPTION_EXECUTE_HANDLER;
        });
    EXPECT_EQ(static_cast<DWORD>(outer), EXCEPTION_BREAKPOINT);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(static_cast<DWORD>(RunGuarded(
                  [] {
                      WriteThroughNull();
                      return 0;
                  },
                  [](DWORD) { return EXCEPTION_EXECUTE_HANDLER; })),
              EXCEPTION_ACCESS_VIOLATION);
}

TEST(FaultGuard, TheHandlersBeforeTheFirstGuardComeBackAfterTheLast)
{
    struct sigaction before {};
    sigaction(SIGTRAP, nullptr, &before);
    RunGuarded([] { return RunGuarded([] { return 0; }, [](DWORD) { return 0; }); }, [](DWORD) { return 0; });
    RunGuarded(
        [] {
            return RunGuarded(
                [] {
                    DebugBreak();
                    return 0;
                },
                [](DWORD) { return EXCEPTION_CONTINUE_SEARCH; });
        },
        [](DWORD) { return EXCEPTION_EXECUTE_HANDLER; });
    struct sigaction after {};
    sigaction(SIGTRAP, nullptr, &after);
    EXPECT_EQ(reinterpret_cast<void*>(after.sa_handler), reinterpret_cast<void*>(before.sa_handler));
}

// What the program's entry points do: the filter shows its message and searches on.
void BreakWithAFilterThatSearchesOn()
{
    RunGuarded(
        [] {
            DebugBreak();
            return 0;
        },
        [](DWORD code) {
            std::fprintf(stderr, "filter saw 0x%08X\n", code);
            return EXCEPTION_CONTINUE_SEARCH;
        });
}

void WriteNullWithAFilterThatSearchesOn()
{
    RunGuarded(
        [] {
            WriteThroughNull();
            return 0;
        },
        [](DWORD code) {
            std::fprintf(stderr, "filter saw 0x%08X\n", code);
            return EXCEPTION_CONTINUE_SEARCH;
        });
}

TEST(FaultGuardDeathTest, AnUnhandledTrapEndsTheProcessWithItsSignal)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(BreakWithAFilterThatSearchesOn(), ::testing::KilledBySignal(SIGTRAP), "filter saw 0x80000003");
    EXPECT_EXIT(WriteNullWithAFilterThatSearchesOn(), ::testing::KilledBySignal(SIGSEGV), "filter saw 0xC0000005");
}

}  // namespace
