/*
 * Checks Windows-style calls served by the host layer on a Unix system: locks, thread slots, named
 * mutexes, the module path and the clock, the channel between instances, and guarded faults. Where
 * a second process is needed, the test forks a child and keeps in step with it through two pipes.
 * The child sets itself up and writes one byte, 'y' or 'n', which also carries its verdict,
 * because a failed expectation inside the child would not reach the parent's test run. The parent
 * then makes its checks and writes a byte on the other pipe to let the child exit.
 */
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "host/sys/Clock.h"
#include "host/sys/FaultGuard.h"
#include "host/sys/InstanceChannel.h"
#include "host/sys/KernelObjects.h"
#include "host/sys/Process.h"
#include "host/sys/RuntimeFolder.h"
#include "host/sys/Sync.h"
#include "host/sys/WaitSet.h"
#include "host/win/WinConstants.h"

TEST(Sync, CriticalSectionsAreRecursiveAndExcludeOtherThreads)
{
    CRITICAL_SECTION section;
    InitializeCriticalSection(&section);
    EnterCriticalSection(&section);
    EnterCriticalSection(&section);  // the same thread again: no deadlock
    // Atomic because this thread reads it while the other thread may be writing it.
    std::atomic<bool> entered{false};
    std::thread other([&] {
        EnterCriticalSection(&section);
        entered = true;
        LeaveCriticalSection(&section);
    });
    // Gives the other thread time to arrive at the lock. A working lock passes whatever the
    // timing, since the section is still held twice here.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(entered);
    // Two enters need two leaves. The join has to come after the second one, as the other thread
    // cannot finish before the section is free.
    LeaveCriticalSection(&section);
    LeaveCriticalSection(&section);
    other.join();
    EXPECT_TRUE(entered);
    DeleteCriticalSection(&section);
}

TEST(Sync, ThreadSlotsHoldOneValuePerThread)
{
    DWORD slot = TlsAlloc();
    ASSERT_NE(slot, TLS_OUT_OF_INDEXES);
    int mine = 1, theirs = 2;
    TlsSetValue(slot, &mine);
    std::thread other([&] {
        // The slot number is shared but its content is not: a thread that has stored nothing reads
        // null, although the main thread has already set its own pointer.
        EXPECT_EQ(TlsGetValue(slot), nullptr);
        TlsSetValue(slot, &theirs);
        EXPECT_EQ(TlsGetValue(slot), &theirs);
    });
    other.join();
    EXPECT_EQ(TlsGetValue(slot), &mine);
    EXPECT_TRUE(TlsFree(slot));
    // A slot that has been given back cannot be freed a second time.
    EXPECT_FALSE(TlsFree(slot));
}

TEST(Sync, ANamedMutexExistsWhileAnotherProcessHoldsIt)
{
    const char16_t* name = u"/test/named-mutex";
    int ready[2], release[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(release), 0);
    // The pipes are made before the fork so that both processes hold the same ends.
    pid_t child = fork();
    if (child == 0) {
        HANDLE m = CreateMutexW(nullptr, FALSE, name);
        // A handle comes back whether or not the name existed, so the last error is what tells the
        // two cases apart. It is read straight after the call, before another call can change it.
        char c = m && GetLastError() == ERROR_SUCCESS ? 'y' : 'n';
        (void)!write(ready[1], &c, 1);
        (void)!read(release[0], &c, 1);
        _exit(0);
    }
    char c = 0;
    // Blocks until the child has its mutex; without this wait the parent could be the first to
    // create the name.
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    EXPECT_EQ(c, 'y') << "the first holder sees no other";
    HANDLE second = CreateMutexW(nullptr, FALSE, name);
    ASSERT_TRUE(second);
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    // The parent lets go of its own handle too, otherwise the name would still be held when it is
    // created again below.
    CloseHandle(second);
    (void)!write(release[1], &c, 1);
    // The child exits without closing its handle, so the end of the process is what frees the
    // name. Waiting here makes sure that end has come.
    waitpid(child, nullptr, 0);
    HANDLE after = CreateMutexW(nullptr, FALSE, name);
    ASSERT_TRUE(after);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS) << "an ended process holds nothing";
    CloseHandle(after);
    EXPECT_FALSE(CloseHandle(after));
}

TEST(Process, TheModulePathUsesBackslashesAndSleepMovesAFakeClock)
{
    char16_t path[261];
    ASSERT_GT(GetModuleFileNameW(HMODULE(), path, 261), 0u);
    EXPECT_EQ(path[0], u'\\');
    EXPECT_EQ(std::u16string(path).find(u'/'), std::u16string::npos);
    // The fake clock starts at 500, so Sleep(1000) must bring the tick count to exactly 1500.
    host::sys::UseFakeClock(500);
    Sleep(1000);
    EXPECT_EQ(GetTickCount(), 1500u);
    host::sys::UseRealClock();
    HANDLE thread = GetCurrentThread();
    SetThreadPriority(thread, THREAD_PRIORITY_IDLE);
    EXPECT_EQ(GetThreadPriority(thread), THREAD_PRIORITY_IDLE);
    SetThreadPriority(thread, THREAD_PRIORITY_NORMAL);
}

TEST(InstanceChannel, PeersOfAnotherUserAreRefused)
{
    EXPECT_TRUE(host::sys::IsSameUser(getuid()));
    EXPECT_FALSE(host::sys::IsSameUser(getuid() + 1));
    int pair[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    // Both ends of the pair belong to this process, so the peer has the same user.
    EXPECT_TRUE(host::sys::PeerIsSameUser(pair[0]));
    close(pair[0]);
    close(pair[1]);
    // A descriptor that cannot be asked for its peer counts as a stranger.
    EXPECT_FALSE(host::sys::PeerIsSameUser(-1));
}

TEST(InstanceChannel, AnotherProcessListsTheWindowsAndDeliversCopyData)
{
    int ready[2], done[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(done), 0);
    pid_t child = fork();
    if (child == 0) {
        // The publishing process: answers until the parent says it is done.
        std::vector<std::uint8_t> received;
        host::sys::ChannelHandlers handlers;
        handlers.listTopLevelWindows = [] {
            return std::vector<host::sys::PeerWindow>{{0, 0x10002, u"Lumera", u"\\bin\\prog"}};
        };
        // Answers with the byte count only for the window it listed, so a result of 3 in the
        // parent shows that the handle and the full payload both arrived.
        handlers.deliverCopyData = [&](std::uint32_t hwnd, std::uintptr_t, const std::vector<std::uint8_t>& data) {
            received = data;
            return static_cast<std::intptr_t>(hwnd == 0x10002 ? data.size() : 0);
        };
        bool started = host::sys::StartInstanceChannel(handlers);
        char c = started ? 'y' : 'n';
        (void)!write(ready[1], &c, 1);
        // The parent's byte makes this descriptor readable, and the callback ends the process from
        // inside the wait loop, which has no other way out.
        host::sys::WatchDescriptor(done[0], [] { _exit(0); });
        for (;;)
            host::sys::WaitForDescriptors(-1);
    }
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, 'y');
    std::vector<host::sys::PeerWindow> windows;
    // Other instances may be running on the same machine, so only the child's windows are kept.
    for (const host::sys::PeerWindow& w : host::sys::ListPeerWindows())
        if (w.pid == static_cast<std::uint32_t>(child))
            windows.push_back(w);
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0].title, u"Lumera");
    EXPECT_EQ(windows[0].modulePath, u"\\bin\\prog");
    std::intptr_t result = 0;
    const char payload[] = "odd";  // three bytes: delivered exactly as sent
    ASSERT_TRUE(host::sys::SendCopyDataToPeer(windows[0], 0, payload, 3, &result));
    EXPECT_EQ(result, 3);
    // One byte over the limit is enough to be refused.
    std::vector<char> tooLarge(host::sys::kMaxCopyData + 1);
    EXPECT_FALSE(host::sys::SendCopyDataToPeer(windows[0], 0, tooLarge.data(), static_cast<std::uint32_t>(tooLarge.size()), &result));
    (void)!write(done[1], &c, 1);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
}

TEST(FaultGuardDeathTest, AFaultThatNoFilterHandlesEndsTheProcessAfterTheFilters)
{
    // In this style the test binary is run again for the death test, rather than continuing in a
    // plain fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto run = [] {
        // The guards are nested and both filters decline. The search therefore goes from the inner
        // filter to the outer one with the same code, and then the signal ends the process; the
        // expected output fixes that order.
        host::sys::RunGuarded(
            [] {
                return host::sys::RunGuarded(
                    [] {
                        DebugBreak();
                        return 0;
                    },
                    [](DWORD code) {
                        std::fprintf(stderr, "inner %08X\n", static_cast<unsigned>(code));
                        return EXCEPTION_CONTINUE_SEARCH;
                    });
            },
            [](DWORD code) {
                std::fprintf(stderr, "outer %08X\n", static_cast<unsigned>(code));
                return EXCEPTION_CONTINUE_SEARCH;
            });
    };
    EXPECT_EXIT(run(), ::testing::KilledBySignal(SIGTRAP), "inner 80000003\nouter 80000003");
}

TEST(FaultGuard, AFilterThatHandlesTheFaultReturnsFromTheGuard)
{
    int seen = 0;
    int result = host::sys::RunGuarded(
        [] {
            // An unmapped address that is not null; read through a volatile so no compiler sees it.
            static volatile std::uintptr_t unmapped = 16;
            auto* nowhere = reinterpret_cast<volatile int*>(unmapped);
            return *nowhere;
        },
        [&](DWORD code) {
            seen = static_cast<int>(code == EXCEPTION_ACCESS_VIOLATION);
            return EXCEPTION_EXECUTE_HANDLER;
        });
    // When the filter takes the fault, the guard returns the fault code in place of the body's
    // value.
    EXPECT_EQ(static_cast<DWORD>(result), EXCEPTION_ACCESS_VIOLATION);
    EXPECT_EQ(seen, 1);
    // Without a fault the body's own value comes back, even with a filter that would decline.
    EXPECT_EQ(host::sys::RunGuarded([] { return 7; }, [](DWORD) { return EXCEPTION_CONTINUE_SEARCH; }), 7);
}
