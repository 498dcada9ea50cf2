// Critical sections keep threads apart; a thread-local storage slot allocated again
// starts empty, and indexes not allocated are refused.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "host/sys/Clock.h"
#include "host/sys/Events.h"
#include "host/sys/KernelObjects.h"
#include "host/sys/Process.h"
#include "host/sys/Sync.h"
#include "host/win/WinConstants.h"

namespace {

// Runs the host's Windows-style synchronization calls against known outcomes: four threads adding
// to one counter under a lock, the life of thread-local slots, and event waits timed by a fake
// clock. The slot tests free what they allocate, because the slots belong to the whole process and
// the last of them expects to count all 64 free. The event test replaces the clock and puts the
// real one back at its end.
TEST(CriticalSectionTest, KeepsThreadsApart)
{
    CRITICAL_SECTION section;
    InitializeCriticalSection(&section);
    long counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 20000; ++i) {
                EnterCriticalSection(&section);
                // A plain read and write, not an atomic step: without the section two threads
                // could read the same value and one addition would be lost, leaving less than 4 *
                // 20000 = 80000.
                counter = counter + 1;
                LeaveCriticalSection(&section);
            }
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(counter, 80000);
    DeleteCriticalSection(&section);
}

TEST(ThreadStorageTest, ASlotAllocatedAgainStartsEmpty)
{
    DWORD slot = TlsAlloc();
    int stale = 0;
    TlsSetValue(slot, &stale);
    TlsFree(slot);
    DWORD again = TlsAlloc();
    ASSERT_EQ(again, slot) << "the freed index is the first free one";
    EXPECT_EQ(TlsGetValue(again), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);  // a null value is no error
    std::thread([again] { EXPECT_EQ(TlsGetValue(again), nullptr); }).join();
    TlsFree(again);
}

TEST(ThreadStorageTest, IndexesNotAllocatedAreRefused)
{
    DWORD slot = TlsAlloc();
    TlsFree(slot);
    for (DWORD index : {slot, DWORD{64}, TLS_OUT_OF_INDEXES}) {
        // Cleared first so that the error read below comes from this TlsGetValue; a null result
        // alone is also what an empty slot gives.
        SetLastError(0);
        EXPECT_EQ(TlsGetValue(index), nullptr);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
        EXPECT_FALSE(TlsSetValue(index, &slot));
        EXPECT_FALSE(TlsFree(index));
    }
}

TEST(ThreadStorageTest, SixtyFourSlotsThenNoMore)
{
    std::vector<DWORD> slots;
    for (DWORD s = TlsAlloc(); s != TLS_OUT_OF_INDEXES; s = TlsAlloc())
        slots.push_back(s);
    EXPECT_EQ(slots.size(), 64u);
    for (DWORD s : slots)
        EXPECT_TRUE(TlsFree(s));
}

}  // namespace

namespace {

TEST(EventTest, AutoResetEventsResetOnTheWaitAndScheduledOnesSignalOnTime)
{
    host::sys::UseFakeClock(5000);
    HANDLE automatic = CreateEventW(nullptr, FALSE, TRUE, nullptr);
    EXPECT_EQ(WaitForSingleObject(automatic, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(automatic, 0), WAIT_TIMEOUT);
    SetEvent(automatic);
    EXPECT_EQ(WaitForSingleObject(automatic, 100), WAIT_OBJECT_0);

    HANDLE manual = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ASSERT_TRUE(host::sys::SignalEventAtTick(manual, 5000 + 250));
    EXPECT_EQ(WaitForSingleObject(manual, 100), WAIT_TIMEOUT);  // the wait moves the fake clock
    // The wait before took the clock from 5000 to 5100, so this one uses 150 of its 1000 ticks and
    // ends at 5250, when the event is due.
    EXPECT_EQ(WaitForSingleObject(manual, 1000), WAIT_OBJECT_0);
    EXPECT_EQ(GetTickCount(), 5250u);
    EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_OBJECT_0);
    ResetEvent(manual);
    EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_TIMEOUT);

    EXPECT_EQ(WaitForSingleObject(HANDLE(12345u), 0), WAIT_FAILED);
    CloseHandle(automatic);
    CloseHandle(manual);
    host::sys::UseRealClock();
}

}  // namespace
