// The process and thread calls: the module path in the device's form, per-thread last
// error and priority, sleeping on the fake clock, the counter, the debugger output and
// the kernel-handle table.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include "host/sys/Clock.h"
#include "host/sys/DeviceFolder.h"
#include "host/sys/KernelObjects.h"
#include "host/sys/Process.h"
#include "host/sys/Sync.h"
#include "host/sys/WinBaseFiles.h"
#include "host/win/WinConstants.h"

namespace {

// Checks the process and thread calls first, then the table that maps handles to kernel objects.
// The module path, the clock and the kept debugger output are shared by the whole process, so
// tests that change them clear them or put them back. OnAnotherThread runs a call to its end on a
// new thread, which lets a test compare that thread's state with its own. The table tests register
// objects that count themselves, so the count shows when closing a handle destroys its object.
template <typename F>
void OnAnotherThread(F f)
{
    std::thread(f).join();
}

TEST(ProcessTest, TheModulePathIsTheExecutableWithBackslashes)
{
    std::string exe = std::filesystem::read_symlink("/proc/self/exe").string();
    std::replace(exe.begin(), exe.end(), '/', '\\');
    char16_t path[261] = {};
    DWORD n = GetModuleFileNameW(HMODULE(), path, 261);
    EXPECT_EQ(host::sys::ToUtf8(path), exe);
    // The string is UTF-16 and exe is UTF-8, so the two lengths agree as long as the path is
    // ASCII.
    EXPECT_EQ(n, exe.size());

    char16_t shortBuffer[5];
    // A buffer of five holds four characters and the terminator, and the returned length leaves
    // the terminator out.
    EXPECT_EQ(GetModuleFileNameW(HMODULE(), shortBuffer, 5), 4u);
    EXPECT_EQ(std::u16string(shortBuffer), host::sys::FromUtf8(exe.substr(0, 4)));
    EXPECT_EQ(GetModuleFileNameW(HMODULE(), nullptr, 10), 0u);

    host::sys::SetModuleFileNameForTests(u"\\Program Files\\Orvane\\bible.exe");
    GetModuleFileNameW(HMODULE(), path, 261);
    EXPECT_EQ(std::u16string(path), u"\\Program Files\\Orvane\\bible.exe");
    // The name set above would outlast this test. The check below shows that the real path is
    // back.
    host::sys::SetModuleFileNameForTests(u"");
    GetModuleFileNameW(HMODULE(), path, 261);
    EXPECT_EQ(host::sys::ToUtf8(path), exe);
}

TEST(ProcessTest, IdsAreTheProcessAndThreadOfTheCaller)
{
    EXPECT_EQ(GetCurrentProcessId(), static_cast<DWORD>(getpid()));
    DWORD mainThread = GetCurrentThreadId();
    DWORD otherThread = 0;
    OnAnotherThread([&] { otherThread = GetCurrentThreadId(); });
    EXPECT_NE(mainThread, otherThread);
    EXPECT_NE(otherThread, 0u);
    EXPECT_TRUE(GetCurrentThread());
    EXPECT_NE(GetCurrentThread(), INVALID_HANDLE_VALUE);
}

TEST(ProcessTest, LastErrorAndPriorityBelongToEachThread)
{
    SetLastError(ERROR_ALREADY_EXISTS);
    ASSERT_TRUE(SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_IDLE));
    OnAnotherThread([] {
        // The new thread starts with no error and normal priority, although the main thread has
        // just changed both of its own.
        EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
        EXPECT_EQ(GetThreadPriority(GetCurrentThread()), THREAD_PRIORITY_NORMAL);
        SetLastError(ERROR_ACCESS_DENIED);
        SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_HIGHEST);
    });
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_EQ(GetThreadPriority(GetCurrentThread()), THREAD_PRIORITY_IDLE);

    // 7 is not an accepted priority. The call must fail and leave the idle priority as it was.
    EXPECT_FALSE(SetThreadPriority(GetCurrentThread(), 7));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(GetThreadPriority(GetCurrentThread()), THREAD_PRIORITY_IDLE);
    // Priority stays with the thread, and later tests run on this one.
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_NORMAL);
}

TEST(ProcessTest, SleepMovesTheFakeClockInsteadOfWaiting)
{
    // The fake clock starts at 1000 ms, so sleeping 60000 ms brings the tick count to 61000. The
    // real time spent only has to stay below 30 s, half of what a true sleep would take.
    host::sys::UseFakeClock(1000);
    auto before = std::chrono::steady_clock::now();
    Sleep(60000);
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(30));
    EXPECT_EQ(GetTickCount(), 61000u);
    host::sys::UseRealClock();

    DWORD start = GetTickCount();
    Sleep(20);
    // The unsigned difference stays right even if the tick count wraps past zero during the sleep.
    EXPECT_GE(GetTickCount() - start, 20u);
}

TEST(ProcessTest, ThePerformanceCounterRisesAtItsFrequency)
{
    LARGE_INTEGER frequency, first, second;
    ASSERT_TRUE(QueryPerformanceFrequency(&frequency));
    EXPECT_GT(frequency.QuadPart, 0);
    ASSERT_TRUE(QueryPerformanceCounter(&first));
    Sleep(10);
    ASSERT_TRUE(QueryPerformanceCounter(&second));
    // 10 ms is a hundredth of a second, so the counter must rise by at least a hundredth of its
    // ticks per second.
    EXPECT_GE(second.QuadPart - first.QuadPart, frequency.QuadPart / 100);
    EXPECT_FALSE(QueryPerformanceCounter(nullptr));
    EXPECT_FALSE(QueryPerformanceFrequency(nullptr));
}

TEST(ProcessTest, DebuggerOutputIsKeptAndGoesToStandardErrorOnlyWhenAsked)
{
    host::sys::ClearDebugOutputForTests();
    unsetenv("BIBLE_DEBUG_OUTPUT");
    testing::internal::CaptureStderr();
    OutputDebugStringW(u"quiet\r\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    setenv("BIBLE_DEBUG_OUTPUT", "1", 1);
    testing::internal::CaptureStderr();
    OutputDebugStringW(u"loud \u00e9\r\n");
    // The single UTF-16 unit 00E9 comes out as the two UTF-8 bytes C3 A9, and the line ending
    // passes through unchanged.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "loud \xc3\xa9\r\n");
    unsetenv("BIBLE_DEBUG_OUTPUT");

    // Both lines are kept, whatever the variable said when each was written.
    EXPECT_EQ(host::sys::DebugOutputForTests(), (std::vector<std::u16string>{u"quiet\r\n", u"loud \u00e9\r\n"}));
}

TEST(ProcessTest, DebuggerOutputKeepsTheLatestThousandLines)
{
    host::sys::ClearDebugOutputForTests();
    for (int i = 0; i < 1005; ++i)
        OutputDebugStringW(host::sys::FromUtf8(std::to_string(i)).c_str());
    std::vector<std::u16string> lines = host::sys::DebugOutputForTests();
    // Of the lines "0" to "1004", the first five have been dropped, which leaves "5" to "1004".
    ASSERT_EQ(lines.size(), 1000u);
    EXPECT_EQ(lines.front(), u"5");
    EXPECT_EQ(lines.back(), u"1004");
}

// Adds one to the caller's counter while it lives. The counter has to outlive the object, because
// the destructor writes to it.
class CountedObject final : public host::sys::KernelObject {
public:
    explicit CountedObject(int* alive) : m_alive(alive) { ++*m_alive; }
    ~CountedObject() override { --*m_alive; }

private:
    int* m_alive;
};

TEST(KernelObjectsTest, HandlesNameTheirObjectsUntilClosed)
{
    int alive = 0;
    std::vector<HANDLE> handles;
    for (int i = 0; i < 100; ++i)
        handles.push_back(host::sys::RegisterKernelObject(std::make_unique<CountedObject>(&alive)));
    EXPECT_EQ(alive, 100);
    for (std::size_t i = 0; i < handles.size(); ++i) {
        EXPECT_NE(handles[i].id(), 0u);
        EXPECT_NE(handles[i].id(), 1u);
        EXPECT_NE(handles[i], INVALID_HANDLE_VALUE);
        // Each handle is compared with all those before it, so every pair is checked once.
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_NE(handles[i], handles[j]);
        EXPECT_NE(host::sys::LookupKernelObject(handles[i]), nullptr);
    }
    HANDLE first = handles.front();
    EXPECT_TRUE(CloseHandle(first));
    // Closing the only handle destroys the object before CloseHandle returns.
    EXPECT_EQ(alive, 99);
    EXPECT_EQ(host::sys::LookupKernelObject(first), nullptr);
    // Cleared first, so that the error read below can only come from the failed close.
    SetLastError(0);
    EXPECT_FALSE(CloseHandle(first));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(CloseHandle(HANDLE()));
    EXPECT_FALSE(CloseHandle(INVALID_HANDLE_VALUE));
    for (std::size_t i = 1; i < handles.size(); ++i)
        CloseHandle(handles[i]);
    EXPECT_EQ(alive, 0);
}

// An object whose destructor closes another handle: closing must not hold the table.
class ClosesAnother final : public host::sys::KernelObject {
public:
    explicit ClosesAnother(HANDLE other) : m_other(other) {}
    ~ClosesAnother() override { CloseHandle(m_other); }

private:
    HANDLE m_other;
};

TEST(KernelObjectsTest, AnObjectMayCloseAnotherAsItEnds)
{
    int alive = 0;
    HANDLE inner = host::sys::RegisterKernelObject(std::make_unique<CountedObject>(&alive));
    HANDLE outer = host::sys::RegisterKernelObject(std::make_unique<ClosesAnother>(inner));
    EXPECT_TRUE(CloseHandle(outer));
    // Only the inner object is counted, so 0 shows that the close made from the outer one's
    // destructor went through.
    EXPECT_EQ(alive, 0);
}

// A handle's marks are its own and go with it: a closed handle has none to read or set.
TEST(KernelObjectsTest, AHandlesMarksGoWithIt)
{
    int alive = 0;
    HANDLE marked = host::sys::RegisterKernelObject(std::make_unique<CountedObject>(&alive));
    HANDLE other = host::sys::RegisterKernelObject(std::make_unique<CountedObject>(&alive));
    EXPECT_EQ(host::sys::HandleMarks(marked), 0u);
    EXPECT_TRUE(host::sys::SetHandleMarks(marked, 3));
    EXPECT_EQ(host::sys::HandleMarks(marked), 3u);
    EXPECT_EQ(host::sys::HandleMarks(other), 0u);
    EXPECT_TRUE(CloseHandle(marked));
    EXPECT_EQ(host::sys::HandleMarks(marked), 0u);
    // Marks cannot be set on a closed handle or on the invalid one, and the call says so by
    // returning false.
    EXPECT_FALSE(host::sys::SetHandleMarks(marked, 1));
    EXPECT_FALSE(host::sys::SetHandleMarks(INVALID_HANDLE_VALUE, 1));
    EXPECT_TRUE(CloseHandle(other));
}

// Handles held long, and many held at once, keep naming their own objects while thousands of
// others come and go, and no closed handle's id names a later object.
TEST(KernelObjectsTest, HandlesHeldLongKeepTheirObjectsWhileOthersComeAndGo)
{
    int alive = 0;
    std::vector<HANDLE> held;
    std::vector<KernelObject*> objects;
    const auto add = [&] {
        auto object = std::make_unique<CountedObject>(&alive);
        // The plain pointer is taken before ownership moves to the table. It is used later only
        // for comparison, while the handle is still open.
        objects.push_back(object.get());
        held.push_back(host::sys::RegisterKernelObject(std::move(object)));
    };
    add();
    std::vector<std::uint32_t> closed;
    for (int i = 0; i < 5000; ++i) {
        HANDLE passing = host::sys::RegisterKernelObject(std::make_unique<CountedObject>(&alive));
        ASSERT_NE(passing, held.front());
        closed.push_back(passing.id());
        ASSERT_TRUE(CloseHandle(passing));
        // One object is added before the loop and one at every tenth step, so 501 are held at the
        // end while 5000 others have come and gone.
        if (i % 10 == 0)
            add();
    }
    EXPECT_EQ(alive, static_cast<int>(held.size()));
    for (std::size_t i = 0; i < held.size(); ++i) {
        EXPECT_EQ(host::sys::LookupKernelObject(held[i]), objects[i]);
        EXPECT_EQ(std::count(closed.begin(), closed.end(), held[i].id()), 0);
    }
    // Sorting brings equal ids next to each other, so adjacent_find would meet any id given out
    // twice.
    std::sort(closed.begin(), closed.end());
    EXPECT_EQ(std::adjacent_find(closed.begin(), closed.end()), closed.end()) << "an id given twice";
    for (HANDLE handle : held)
        EXPECT_TRUE(CloseHandle(handle));
    EXPECT_EQ(alive, 0);
}

// A handle closed while the process exits, by an object that outlives main, still finds its
// object: the table is not gone before the objects that hold handles in it.
TEST(KernelObjectsTest, AHandleClosedAtExitStillFindsItsObject)
{
    // The threadsafe style runs the test program anew for the child, so the table has not been
    // made there by earlier tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Static, because a function given to atexit cannot capture anything and the handle must still
    // be there after main.
    static HANDLE heldToTheEnd;
    // The exit code tells what happened: 0 if the close found its object, 3 if it did not, and 1
    // if the exit handler never ended the process itself.
    EXPECT_EXIT(
        {
            // Registered before the table is first made in this fresh process, so it runs after
            // anything the table's making registers.
            std::atexit([] { std::_Exit(CloseHandle(heldToTheEnd) ? 0 : 3); });
            static int alive = 0;
            heldToTheEnd = host::sys::RegisterKernelObject(std::make_unique<CountedObject>(&alive));
            std::exit(1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
